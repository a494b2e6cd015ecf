/*
 * Works out chips, sizes, tags, colours and cut-in settings from plain values, keeping no state
 * between calls. LifeChipIndex picks a number that LifeChipName turns into an image name, and
 * MiniMapWindowSize takes a grid such as MiniMapGridSize returns. BoardSize and DeadBoardAlpha
 * count phases on the same scale, so a change to the growing time affects both.
 */
#include "battle/ui/screen/BattleScreenRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Sjis.h"

std::int32_t LifeChipIndex(std::int32_t hp, std::int32_t maxHp, bool dead, bool escaped) {
  // Tested before dead, so a unit with both flags shows as having left.
  if (escaped) return kLifeChipLeft;
  if (dead) return kLifeChipDead;
  // No maximum: nothing to divide by; alive with HP shows full.
  if (maxHp <= 0) return hp > 0 ? 20 : 0;
  // 37 of 80 HP gives 9.25 and so chip 9. In double precision 15 of 100 comes out just under 3 and
  // gives chip 2, so integer arithmetic would change some chips.
  const double steps = static_cast<double>(hp) / static_cast<double>(maxHp) / 0.05;
  if (steps <= 0) return 0;
  if (steps >= 20) return 20;
  return static_cast<std::int32_t>(steps);
}

std::string LifeChipName(std::int32_t index) {
  if (index == kLifeChipLeft) return "t_hpL";
  if (index == kLifeChipDead) return "t_hpD";
  // Any other index is pulled into range: -1 names "t_hp0", 25 names "t_hp20".
  return "t_hp" + std::to_string(std::clamp(index, 0, 20));
}

GridSize MiniMapGridSize(std::int32_t mapWidth, std::int32_t mapHeight) {
  if (mapWidth <= 0 || mapHeight <= 0) return {};
  const std::int32_t longer = std::max(mapWidth, mapHeight);
  const std::int32_t shorter = std::min(mapWidth, mapHeight);
  // A map of 120 by 90 gives 112.5, rounded to 113, and so a grid of 150 by 113. A very narrow map
  // can round to 0 on its shorter side.
  const auto scaled = static_cast<std::int32_t>(
      static_cast<double>(shorter) / static_cast<double>(longer) * kMiniMapGridSide + 0.5);
  if (mapWidth >= mapHeight) return {kMiniMapGridSide, scaled};
  return {scaled, kMiniMapGridSide};
}

GridSize MiniMapWindowSize(GridSize grid) {
  // A grid of 150 by 150 gives the root of 5625 + 5625, about 106.07, and a window of 318 by 159.
  // The height term is integer arithmetic and drops fractions.
  const double half = std::sqrt(static_cast<double>(grid.height * (grid.height / 2) / 2) +
                                static_cast<double>(grid.width) * grid.width * 0.25);
  return {static_cast<std::int32_t>(half * 3 + 0.5), static_cast<std::int32_t>(half * 1.5 + 0.5)};
}

double MiniMapScale(std::int32_t windowSide, std::int32_t stageFrom, std::int32_t stageTo) {
  const double extent = std::fabs(static_cast<double>(stageTo) - stageFrom);
  // Keeps the division below from dividing by zero. The order of the two ends does not matter: a
  // side of 300 over -500 to 1000 gives 0.2.
  if (extent <= 0) return 0;
  return windowSide / extent;
}

std::string RankTag(const RankFacts& facts) {
  if (facts.masterOrTalent) {
    static const char* const kTags[] = {"[一般]", "[上士]", "[重臣]", "[宿将]", "[ﾏｽﾀｰ]"};
    std::string tag = facts.rank >= 0 && facts.rank <= 4 ? kTags[facts.rank] : "[人材]";
    // These flags replace the rank's tag, and the first one set wins, so a free agent who is also
    // roaming shows as a free agent.
    if (facts.freeAgent) {
      tag = "[傭兵]";
    } else if (facts.roaming) {
      tag = "[浪人]";
    } else if (facts.subVassal) {
      tag = "[陪臣]";
    } else if (facts.loyalVassal) {
      tag = "[宿将]";
    }
    return Sjis(tag);
  }
  if (facts.leaderFreeAgent) return Sjis("[傭兵]");
  if (facts.wild || !facts.hasTroop) return Sjis("[自動]");
  return {};
}

AbilityTone AbilityColour(std::int32_t current, std::int32_t record, std::int32_t cap) {
  // The order decides ties: a value equal to both record and cap is white. With record 50 and cap
  // 80, 60 is yellow, 80 red and 40 green.
  if (current == record) return AbilityTone::White;
  if (current == cap) return AbilityTone::Red;
  if (current > record) return AbilityTone::Yellow;
  return AbilityTone::Green;
}

GridSize BoardSize(std::int32_t phase, std::int32_t displayTime, bool speakerDead) {
  if (phase <= kBoardGrowFrames) {
    const std::int32_t p = std::max(phase, 0);
    // The steps are whole numbers, 23 and 6, so phase 16 gives 368 by 96 and the full 380 is
    // reached at phase 17.
    return {kBoardWidth / kBoardGrowFrames * p, kBoardHeight / kBoardGrowFrames * p};
  }
  if (speakerDead || phase <= displayTime + kBoardGrowFrames) return {kBoardWidth, kBoardHeight};
  // With display time 100, phase 117 gives 357 by 90. At phase 132 the height reaches 0, which is
  // also BoardEndPhase.
  const std::int32_t gone = phase - displayTime - kBoardGrowFrames;
  return {std::max(kBoardWidth - kBoardWidth / kBoardGrowFrames * gone, 0),
          std::max(kBoardHeight - kBoardHeight / kBoardGrowFrames * gone, 0)};
}

std::int32_t DeadBoardAlpha(std::int32_t phase, std::int32_t displayTime) {
  if (phase < displayTime + kBoardGrowFrames) return 255;
  // Joins the constant part without a jump: at displayTime + 16 it gives -128 + 383 = 255, one
  // frame later 247.
  return std::max((displayTime - phase) * 8 + 383, 0);
}

CutinSettings ReadCutinSettings(const std::vector<std::pair<std::string, std::int32_t>>& entries,
                                bool fullbody) {
  CutinSettings s;
  s.type = fullbody ? 3 : 0;
  auto find = [&entries](const char* key) -> const std::pair<std::string, std::int32_t>* {
    // With a repeated key the first entry counts.
    for (const auto& entry : entries) {
      if (entry.first == key) return &entry;
    }
    return nullptr;
  };
  auto read = [&find](const char* key, std::int32_t& into) {
    if (const auto* entry = find(key)) into = entry->second;
  };
  // Must be read before the switch: the type sets presets, and the keys read after it override
  // them.
  read("type", s.type);
  switch (s.type) {
    case 1:
      s.trans = 10;
      break;
    case 2:
      s.slide = 40;
      s.trans = 10;
      break;
    case 3:
      s.wakeTime = 0;
      s.phantom = 0;
      s.slide = 32;
      break;
    default:
      break;
  }
  // For these two the key's presence is enough; its number is ignored, even 0.
  s.noPicture = find("nopic") != nullptr;
  s.stop = find("stop") != nullptr;
  read("wake_time", s.wakeTime);
  read("alpha", s.alpha);
  read("phantom", s.phantom);
  read("zoom", s.zoom);
  if (const auto* y = find("y")) {
    // Tells a given y of 0 from a missing one.
    s.hasY = true;
    s.y = y->second;
  }
  if (const auto* y2 = find("y2")) {
    s.hasY2 = true;
    s.y2 = y2->second;
  }
  read("top", s.top);
  read("inflate", s.inflate);
  read("slide", s.slide);
  read("shift", s.shift);
  read("trans", s.trans);
  // The other spellings are read last, so they win when both are present.
  read("fantom", s.phantom);
  read("infrate", s.inflate);
  if (const auto* flash = find("flash")) {
    s.hasFlash = true;
    s.flash = flash->second;
  }
  // Lengths and steps that are divided by or counted down from.
  s.wakeTime = std::max(s.wakeTime, 1);
  // Limits come after all reading, so they also catch presets: type 3 sets a wakeTime of 0, which
  // ends up as 1.
  s.trans = std::max(s.trans, 1);
  s.slide = std::max(s.slide, 1);
  s.phantom = std::clamp(s.phantom, 0, kMaxAfterImages);
  s.alpha = std::clamp(s.alpha, 0, 255);
  return s;
}

std::uint32_t CutinFlashColour(std::int32_t value) {
  const std::int32_t v = std::max(value, 0);
  const auto channel = [](std::int32_t digit) {
    // Without the cap a number of 1000 or more would spill into the next channel: 1234 gives 28 ×
    // 12 = 336 for red.
    return static_cast<std::uint32_t>(std::min(28 * digit, 255));
  };
  // 905 gives red 252, green 0 and blue 140, together 0x8C00FC.
  return channel(v / 100) | channel((v % 100) / 10) << 8 | channel(v % 10) << 16;
}
