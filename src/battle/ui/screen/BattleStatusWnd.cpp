/*
 * Paints the status sheet of one battle unit and slides its window in at the top right of the
 * screen. Open stores the unit, draws the sheet, then sets the window's rectangle and starts its
 * motion; Close drops the unit again. Draw takes the current values from the Unit and the base
 * values from its UnitData record, and it still draws a shorter sheet when that record is null.
 * The sheet is painted from fixed pixel boxes, so the helpers before Draw and the boxes inside it
 * have to agree with each other.
 */
#include "battle/ui/screen/BattleStatusWnd.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitLinks.h"
#include "core/Sjis.h"
#include "core/image/AtlasChips.h"
#include "core/image/ChipBitmaps.h"
#include "core/image/FaceBitmaps.h"
#include "core/image/FlagBitmaps.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/fade/WndMotion.h"
#include "ui/font/UiFonts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace {

// Colours are packed with blue in the high byte and red in the low byte, which is why 0xC8C8FF has
// its 255 in red.
constexpr std::uint32_t kRaceColour = 0xC8FFC8;    // RGB(200, 255, 200)
constexpr std::uint32_t kFemaleColour = 0xC8C8FF;  // RGB(255, 200, 200)
constexpr std::uint32_t kMaleColour = 0xFFC8C8;    // RGB(200, 200, 255)
// With icons 24 wide and a gap of 2, the lefts run 190, 216 and so on to 346, whose right edge is
// exactly 370, so a row holds seven icons.
constexpr std::int32_t kIconLeft = 190;
constexpr std::int32_t kIconRight = 370;
constexpr std::int32_t kIconSide = 24;

// Row 0 spans 110 to 130 and row 12 spans 350 to 370, so the thirteen rows stay inside the etched
// frame drawn from 100 to 380.
IntRect LabelBox(std::int32_t row) {
  return {10, 110 + 20 * row, 76, 130 + 20 * row};
}
IntRect ValueBox(std::int32_t row) {
  return {76, 110 + 20 * row, 166, 130 + 20 * row};
}

// Two texts measured together and centred as one line, each in its colour,
// both clipped to the box.
void DrawPair(platform::DrawContext& dc, const std::string& first, std::uint32_t firstColour,
              const std::string& second, std::uint32_t secondColour, const IntRect& box) {
  const std::int32_t firstWidth = dc.MeasureText(first).width;
  const std::int32_t total = firstWidth + dc.MeasureText(second).width;
  // In a box from 50 to 370, a pair 200 wide starts at 110. A pair 400 wide would start at 10, so
  // the maximum holds it at 50 and the excess is cut on the right, keeping the start of the first
  // text readable.
  const std::int32_t left = std::max(box.left, box.left + (box.right - box.left - total) / 2);
  DrawTextLine(dc, first, {left, box.top, box.right, box.bottom}, firstColour,
               platform::HAlign::Left);
  // The second text is skipped when the first already fills the box, since its own box would then
  // have no width.
  if (!second.empty() && left + firstWidth < box.right)
    DrawTextLine(dc, second, {left + firstWidth, box.top, box.right, box.bottom}, secondColour,
                 platform::HAlign::Left);
}

// A null word means that nothing is to be printed. The colour is a pointer to the shared colour
// variable, so its value is read when the line is drawn.
struct AttributeWord {
  const char* word;
  std::uint32_t* colour;
};

// Low levels mean weakness and high ones resistance. Level 5 is the neutral middle and gets no
// word, and neither does a level outside 0 to 10.
AttributeWord LevelWord(std::int32_t level) {
  switch (level) {
    case 0:
      return {"に致命", &ColorGreen};
    case 1:
      return {"に激弱", &ColorGreen};
    case 2:
    case 3:
      return {"に弱い", &ColorGreen};
    case 4:
      return {"に微弱", &ColorWhite};
    case 6:
      return {"に微強", &ColorWhite};
    case 7:
    case 8:
      return {"に強い", &ColorYellow};
    case 9:
      return {"に超強", &ColorYellow};
    case 10:
      return {"に無敵", &ColorYellow};
    default:
      return {nullptr, &ColorWhite};
  }
}

// The gauge is an index into the unit's statusGauge, and the colour is used only while that gauge
// is below zero.
struct StatusTab {
  const char* key;
  std::size_t gauge;
  std::uint32_t colour;
};

}  // namespace

// The window is built on the first call, and later calls return the same object.
BattleStatusWnd& TheBattleStatusWnd() {
  static BattleStatusWnd window;
  return window;
}

void BattleStatusWnd::Setup() {
  skinName = "bstatus";
  FrameWnd::Setup(kTiled, 1, kWidth, kHeight, kWidth, kHeight, 0, 200, false, false);
}

// Without a record, the facts read from it keep their defaults, while the leader, wild and troop
// facts are still filled from the unit itself.
RankFacts BattleStatusWnd::FactsOf(const Unit& unit) {
  RankFacts facts;
  const UnitData* record = unit.data;
  if (record != nullptr) {
    facts.masterOrTalent = record->IsMasterOrTalent();
    facts.rank = record->GetRank();
    facts.freeAgent = record->IsFreeAgent();
    facts.roaming = !record->roamingSpot.empty();
    facts.subVassal = !record->employer.empty();
    const PowerData* power = record->GetPower();
    facts.loyalVassal = power != nullptr && power->IsLoyalVassal(*record);
  }
  facts.leaderFreeAgent = unit.leaderData != nullptr && unit.leaderData->IsFreeAgent();
  facts.wild = unit.isWild;
  facts.hasTroop = unit.troop != nullptr;
  return facts;
}

std::uint32_t BattleStatusWnd::ToneColour(AbilityTone tone) {
  switch (tone) {
    case AbilityTone::Red:
      return ColorRed;
    case AbilityTone::Yellow:
      return ColorYellow;
    case AbilityTone::Green:
      return ColorGreen;
    case AbilityTone::White:
    default:
      return ColorWhite;
  }
}

// Asking for the unit already shown returns at once, so the motion does not restart while the same
// unit stays selected.
void BattleStatusWnd::Open(Unit& shown, GameData& data) {
  if (unit == &shown) return;
  // Close sets unit to null, so it has to run before the new unit is stored; the other way round
  // Draw would find no unit and paint nothing.
  Close(false);
  unit = &shown;
  Draw(data);
  // The whole window, border included, at its own size: a box of the
  // content's size would scale the texture down and blur the letters.
  rect = {ScreenWidth - windowRect.right, 0, ScreenWidth, windowRect.bottom};
  restingRect = rect;
  // The point handed to the motion is at the window's own height, a quarter of the screen width
  // right of its centre. On a screen 1024 wide with a window 412 wide, the centre is 818 and the
  // point 1074.
  const IntPoint from{ScreenWidth / 4 + (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  motion = InitMotion(*this, 0, true, from, std::nullopt, 10, 10);
  FadeWnd::Open(&motion);
  if (owner != nullptr && owner->owner != nullptr) owner->owner->PlaySe("open", nullptr);
}

// Forgetting the unit lets a later Open of the same unit draw a fresh sheet instead of returning
// early.
std::int32_t BattleStatusWnd::Close(bool animate) {
  const std::int32_t result = FadeWnd::Close(animate);
  unit = nullptr;
  return result;
}

// Needs a unit and a content surface with a device context, and returns without painting when
// either is lacking.
void BattleStatusWnd::Draw(GameData& data) {
  if (unit == nullptr || !ContentSurface().HasDC()) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  const Unit& u = *unit;
  UnitData* record = u.data;
  // Painting the whole area first wipes the previous unit's sheet, which matters because text is
  // drawn with a transparent background.
  FillRectColor(kWindowKeyColour, dc, {0, 0, kWidth, kHeight});
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  dc.DrawEdge({10, 100, 180, 380}, platform::EdgeKind::Etched);
  // The counter is raised for each icon drawn, so it must start from zero on every Draw.
  iconsPlaced = 0;

  if (record != nullptr) {
    // Chip, flag and face.
    const std::string chipName = record->GetImage(true);
    if (const platform::BitmapPtr chip = GetChipBitmap(chipName)) {
      const IntRect size = GetChipRect(chipName);
      const std::int32_t w = size.right - size.left, h = size.bottom - size.top;
      if (w > 0 && h > 0) {
        // The chip is centred in a 40 by 40 corner: a 32 by 32 chip lands at 4, 4. One larger than
        // 40 would get a negative offset, so it is held at 0.
        dc.TransparentBlt(std::max((40 - w) / 2, 0), std::max((40 - h) / 2, 0), w, h, chip.get(), 0,
                          0, w, h, AtlasColourKey(AtlasSet::Unit));
      }
    }
    if (PowerData* power = record->GetPower()) {
      if (const auto flag = GetFlagBitmaps(power->flag); flag && flag->left) {
        dc.TransparentBlt(340, 8, kFlagSize, kFlagSize, flag->left.get(), 0, 0, kFlagSize,
                          kFlagSize, kWindowKeyColour);
      }
    }
    DrawFace(record->GetFace(), dc, false, 270, 300, 370, 400);

    // Name and race, level, class and sex.
    dc.SelectFont(GetUiFont(UiFont::Normal16));
    // An empty race name stays empty, without brackets, and DrawPair then centres the unit's name
    // alone.
    std::string race = data.GetProperty(record->race, "name", "race").text;
    if (!race.empty()) race = "  (" + race + data.GetContextString("race_suffix", "") + ")";
    DrawPair(dc, data.GetProperty(record->definition, "name", "unit").text, ColorWhite, race,
             kRaceColour, {50, 0, 370, 25});
    const std::string classLine = "Lv" + std::to_string(record->level) + "  " +
                                  data.GetProperty(record->unitClass, "name", "class").text;
    // Any sex other than 1 or 2 gives an empty text, so the colour chosen for it below is never
    // drawn.
    const std::string sex = record->sex == 1   ? Sjis(" (男性)")
                            : record->sex == 2 ? Sjis(" (女性)")
                                               : std::string();
    DrawPair(dc, classLine, ColorWhite, sex, record->sex == 2 ? kFemaleColour : kMaleColour,
             {50, 25, 370, 50});
  }

  // Rank tag, experience, money, merit.
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  rankTag = RankTag(FactsOf(u));
  DrawTextLine(dc, rankTag, {10, 50, 60, 70}, ColorOrange, platform::HAlign::Left);
  if (record != nullptr) {
    DrawTextLine(dc, "EXP " + std::to_string(record->exp) + "/" + std::to_string(record->nextExp),
                 {50, 50, 320, 70}, ColorCyan, platform::HAlign::Center);
    DrawTextLine(dc, Sjis("所持金 ") + std::to_string(record->money), {280, 50, 380, 70},
                 record->money < 0 ? ColorMagenta : ColorYellow, platform::HAlign::Center);
    if (!record->master)
      DrawTextLine(dc, Sjis("戦功 ") + std::to_string(record->merits), {140, 70, 380, 94},
                   ColorYellow, platform::HAlign::Left);
  }

  // Sight.
  const bool fog = TheUnitLinks().IsFogOn();
  const bool blindMode = data.GetVar("@mode_blind").number == 1;
  const bool viewUnit = record != nullptr && record->GetValue("view_unit").text == "on";
  // A positive viewRange is enough by itself. Otherwise the unit needs a troop or view_unit set to
  // on, and the battle needs fog or blind mode.
  const bool sightShown =
      u.viewRange > 0 || ((u.troop != nullptr || viewUnit) && (fog || blindMode));
  // The printed number comes from the record's view_range, not from u.viewRange, which only helps
  // decide whether sight is shown. A missing record or a zero falls back to the context setting,
  // 16 by default.
  std::int32_t range = record != nullptr ? record->GetValue("view_range").number : 0;
  if (range == 0) range = data.GetContextInt("unit_view_range", 16);
  const IntRect sightBox{280, 70, 380, 94};
  // Both texts share one box 100 pixels wide here, so they use the smaller font and are set
  // against opposite edges.
  if (sightShown && u.noCover) {
    dc.SelectFont(GetUiFont(UiFont::Normal12));
    DrawTextLine(dc, Sjis("遮蔽しない"), sightBox, ColorCyan, platform::HAlign::Left);
    DrawTextLine(dc, Sjis("視界") + std::to_string(range), sightBox, ColorCyan,
                 platform::HAlign::Right);
  } else if (sightShown) {
    DrawTextLine(dc, Sjis("視界 ") + std::to_string(range), sightBox, ColorCyan,
                 platform::HAlign::Center);
  } else if (u.noCover) {
    DrawTextLine(dc, Sjis("遮蔽しない"), sightBox, ColorCyan, platform::HAlign::Center);
  }

  // The value rows.
  dc.SelectFont(GetUiFont(UiFont::Normal16));
  // The order is tied to the row tests in the loop below: 0 is the movement type, 1 and 2 are HP
  // and MP, 3 to 11 the nine abilities and 12 the summons. Moving a label means moving its branch
  // or array entry too.
  static const char* const kLabels[kRows] = {"移動型", "HP",     "MP",    "攻撃", "防御",
                                             "魔力",   "魔抵抗", "素早",  "技術", "HP復",
                                             "MP復",   "移動",   "召喚残"};
  // This array and base share one order and are read at row - 3, so row 3 is attack and row 11 is
  // move.
  const std::int32_t current[9] = {u.attack, u.defense, u.magic, u.magdef, u.speed,
                                   u.dext,   u.hprec,   u.mprec, u.move};
  const std::int32_t base[9] = {
      record ? record->attack : 0, record ? record->defense : 0, record ? record->magic : 0,
      record ? record->magdef : 0, record ? record->speed : 0,   record ? record->dext : 0,
      record ? record->hprec : 0,  record ? record->mprec : 0,   record ? record->move : 0};
  // abilityCap's order: attack, defense, magic, magdef, speed, dext, move,
  // hprec, mprec.
  static const std::size_t kCapIndex[9] = {0, 1, 2, 3, 4, 5, 7, 8, 6};
  const std::int32_t summonMax = std::max(u.summonMax, 0);
  // With room for three summons and two already out, the row reads 1/3. A unit that has no summon
  // shows 0 on the left.
  const std::int32_t summonLeft =
      u.hasSummon ? summonMax - static_cast<std::int32_t>(u.summoned.size()) : 0;
  for (std::int32_t row = 0; row < kRows; ++row) {
    std::string text;
    std::uint32_t colour = ColorWhite;
    if (row == 0) {
      text = data.GetProperty(u.movetype, "name", "movetype").text;
    } else if (row == 1) {
      text = std::to_string(u.hp) + "/" + std::to_string(u.maxHp);
    } else if (row == 2) {
      text = std::to_string(u.mp) + "/" + std::to_string(u.maxMp);
    } else if (row == 12) {
      text = std::to_string(summonLeft) + "/" + std::to_string(summonMax);
    } else {
      const std::size_t i = static_cast<std::size_t>(row - 3);
      text = std::to_string(current[i]) + "/" + std::to_string(base[i]);
      // The cap has its own order, hence the lookup: row 11 is move, index 8 here, but its cap is
      // entry 6.
      colour = ToneColour(AbilityColour(current[i], base[i], u.abilityCap[kCapIndex[i]]));
    }
    valueTexts[row] = text;
    valueColours[row] = colour;
    DrawTextLine(dc, Sjis(kLabels[row]), LabelBox(row), ColorWhite, platform::HAlign::Right);
    DrawTextLine(dc, text, ValueBox(row), colour, platform::HAlign::Right);
  }

  // Skill icons: cut to their box, rows closer with many skills.
  const bool crowded = u.skills.size() > 28;
  const std::int32_t iconHeight = crowded ? 20 : kIconSide;
  const std::int32_t rowStep = crowded ? 22 : 26;
  IntRect box{kIconLeft, 100, kIconLeft + kIconSide, 100 + iconHeight};
  // The box moves on even when a skill has no icon, leaving a gap, and nothing is drawn once the
  // box passes 400. In crowded rows the icon loses its bottom 4 pixels rather than being scaled.
  auto place = [&](const SkillData* skill, bool advance) {
    if (skill != nullptr && box.bottom <= 400) {
      if (const platform::BitmapPtr icon = skill->GetIcon(record)) {
        dc.BitBlt(box.left, box.top, kIconSide, iconHeight, icon.get(), 0, 0);
        ++iconsPlaced;
      }
    }
    if (!advance) return;
    box.left += kIconSide + 2;
    box.right += kIconSide + 2;
    if (box.right > kIconRight) {
      box = {kIconLeft, box.top + rowStep, kIconLeft + kIconSide, box.bottom + rowStep};
    }
  };
  for (const SkillData* skill : u.skills) place(skill, true);
  if (record != nullptr) {
    for (const std::string& name : record->skills) {
      SkillData* skill = data.GetSkill(name);
      // Unknown names and skills of other kinds are passed over before place is called, so they
      // take up no box.
      if (skill == nullptr || skill->func != SkillKind::Status) continue;
      place(skill, true);
    }
  }
  // The charge skill comes last and takes the next free box, so there is no need to advance.
  if (u.chargeSkill != nullptr) place(u.chargeSkill, false);

  // Resistances, weakest attribute value first.
  std::vector<std::pair<std::string, std::int32_t>> attributes(u.resistances.begin(),
                                                               u.resistances.end());
  // The order follows the attribute's own value, not the unit's level in it; attributes of equal
  // value keep their order from u.resistances.
  std::stable_sort(attributes.begin(), attributes.end(), [&data](const auto& a, const auto& b) {
    return data.GetAttributeValue(a.first) < data.GetAttributeValue(b.first);
  });
  const auto shownCount = std::count_if(attributes.begin(), attributes.end(),
                                        [](const auto& entry) { return entry.second != 5; });
  // A column from 210 to 400 takes 11 lines at a step of 16 and 14 lines at 13.
  const std::int32_t step = shownCount >= 16 ? 13 : 16;
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  IntRect line{190, 210, 280, 228};
  for (const auto& [name, level] : attributes) {
    const AttributeWord word = LevelWord(level);
    if (word.word == nullptr) continue;
    // Columns start at 190 and 280. A third would end at 460, past the sheet's width of 380, so
    // its lines are not drawn.
    if (line.right <= kWidth)
      DrawTextLine(dc, data.GetAttributeName(name) + Sjis(word.word), line, *word.colour,
                   platform::HAlign::Left);
    line.top += step;
    line.bottom += step;
    if (line.bottom > 400) line = {line.left + 90, 210, line.right + 90, 228};
  }

  // Healing left and the status tabs.
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  DrawTextLine(dc, Sjis("回復残量 ") + std::to_string(std::max(u.healCap, 0)), {10, 70, 380, 94},
               ColorYellow, platform::HAlign::Left);
  static const StatusTab kTabs[7] = {
      {"poi", Status::Poison, 0xFF00FF},   {"para", Status::Paralysis, 0xFFFF00},
      {"ill", Status::Illusion, 0x00C8FF}, {"sil", Status::Silence, 0xC8C8C8},
      {"fear", Status::Fear, 0xFFC8C8},    {"conf", Status::Confusion, 0x00FF00},
      {"stone", Status::Stone, 0xC8C8C8}};
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  // Seven tabs of 54 pixels take 378 of the 380 available, in the bottom strip below the frame.
  for (std::int32_t k = 0; k < 7; ++k) {
    const StatusTab& tab = kTabs[k];
    const std::int32_t gauge = u.statusGauge[tab.gauge];
    DrawTextLine(dc, data.GetAttributeName(tab.key) + std::to_string(gauge),
                 {54 * k, 400, 54 * k + 54, 420}, gauge >= 0 ? ColorWhite : tab.colour,
                 platform::HAlign::Center);
  }
  FrameWnd::Redraw();
}
