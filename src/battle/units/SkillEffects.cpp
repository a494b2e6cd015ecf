/*
 * Turns skill records into flash values, once for each record, and spawns flashes from them. The
 * results sit in one map keyed by the record's address, so a record changed after its first use
 * keeps its old effect until ClearSkillEffects. The map must also be cleared before records are
 * freed, or a new record at a reused address would find the old values.
 */
#include "battle/units/SkillEffects.h"

#include <algorithm>
#include <map>

#include "battle/field/objects/FloatingTexts.h"
#include "battle/units/UnitText.h"
#include "world/skill/SkillData.h"

namespace {

std::map<const SkillData*, FlashEffect>& Effects() {
  static std::map<const SkillData*, FlashEffect> effects;
  return effects;
}

FlashEffect Convert(const SkillData& skill) {
  FlashEffect e;
  e.w = skill.w;
  e.h = skill.h;
  e.a = skill.a;
  // Keeps the low 24 bits, so a color of -1 becomes 0xFFFFFF.
  e.color = static_cast<std::uint32_t>(skill.color) & 0xFFFFFF;
  e.ground = skill.layer;
  e.sounds = skill.sound;
  e.shake = skill.shake;
  e.time = skill.time;
  e.anime = skill.anime;
  e.animeInterval = std::max(skill.animeInterval, 1);
  // An anime of 0 still reads one frame. Reading ends at the first empty chip, so frames can be
  // shorter than anime says.
  const std::int32_t count = std::clamp(skill.anime, 1, kSkillFrameMax);
  for (std::int32_t i = 0; i < count; ++i) {
    if (IsChipEmpty(skill.frames[i])) break;
    e.frames.push_back(skill.frames[i]);
  }
  e.resizeInterval = skill.resizeInterval;
  e.resizeX = units::RoundHalf(skill.resizeX);
  e.resizeY = units::RoundHalf(skill.resizeY);
  e.resizeA = skill.resizeA;
  e.resizeXStart = skill.resizeXStart;
  e.resizeYStart = skill.resizeYStart;
  e.resizeAStart = skill.resizeAStart;
  e.resizeXMin = skill.resizeXMin;
  e.resizeYMin = skill.resizeYMin;
  e.resizeAMin = skill.resizeAMin;
  e.resizeXMax = skill.resizeXMax;
  e.resizeYMax = skill.resizeYMax;
  e.resizeAMax = skill.resizeAMax;
  return e;
}

}  // namespace

// Later additions do not move map entries, so the returned reference holds until
// ClearSkillEffects.
const FlashEffect& FlashEffectOf(const SkillData& skill) {
  auto& effects = Effects();
  auto found = effects.find(&skill);
  if (found == effects.end()) found = effects.emplace(&skill, Convert(skill)).first;
  return found->second;
}

void ClearSkillEffects() {
  Effects().clear();
}

void ShowSkillFlash(GameWindow* owner, const SkillData& skill, std::int32_t x, std::int32_t y,
                    std::int32_t size) {
  if (owner == nullptr) return;
  SpawnFlashObj(size, FlashEffectOf(skill), owner, size, x, y);
}
