/*
 * Moves the sprite of an effect skill from its user to one unit. LaunchHeal takes a Heal from the
 * pool, sets its path, calls ApplyDamage and either returns the sprite at once or adds it to the
 * world. Act then advances it each frame, as a fall or along an arc, until Arrive calls
 * ApplyDamage a second time for the feedback alone. The applies and shows flags tell the two calls
 * apart, and inUse marks a sprite that is still taken.
 */
#include "battle/combat/Heal.h"

#include <algorithm>
#include <cmath>

#include "battle/combat/CombatPools.h"
#include "battle/combat/Damage.h"
#include "battle/combat/SkillLaunch.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "core/Random.h"
#include "core/image/ChipUV.h"
#include "core/loop/GameWindow.h"
#include "world/skill/SkillData.h"

namespace {

IntPoint CentreOf(const Unit& unit) {
  return {unit.rect.left + unit.Width() / 2, unit.rect.top + unit.Height() / 2};
}

// inWorld is false for a sprite that was never added to its owner and so has nothing to be removed
// from.
void GiveBack(Heal& heal, bool inWorld) {
  if (inWorld && heal.owner != nullptr) heal.owner->RemoveChara(&heal, true);
  heal.inUse = 0;
}

}  // namespace

// With anime 4 and interval 5, count 12 shows frame 2. An interval of 0 counts as 1 to avoid a
// division by zero, and the clamp keeps the index within kSkillFrameMax.
CharaImage SkillFrame(const SkillData& skill, std::int32_t animCount) {
  if (skill.anime > 0) {
    const std::int32_t index = animCount / std::max(skill.animeInterval, 1);
    return CharaImage::Chip(&skill.frames[static_cast<std::size_t>(
        std::clamp(index, 0, std::min(skill.anime, kSkillFrameMax) - 1))]);
  }
  return CharaImage::Chip(&skill.frames[0]);
}

std::int32_t NextAnimCount(const SkillData& skill, std::int32_t animCount) {
  if (skill.anime <= 0) return animCount;
  ++animCount;
  return animCount >= skill.anime * std::max(skill.animeInterval, 1) ? 0 : animCount;
}

void LaunchHeal(Unit& target, Unit& user, SkillData& skill) {
  Unit& start = skill.drop ? target : user;
  const IntPoint centre = CentreOf(start);
  Heal* heal = CombatPool<Heal>().Acquire(
      user.owner, {centre.x - skill.w / 2, centre.y - skill.h / 2, centre.x - skill.w / 2 + skill.w,
                   centre.y - skill.h / 2 + skill.h});
  // Without a free sprite the skill is lost altogether, its effect included, since ApplyDamage
  // comes later.
  if (heal == nullptr) return;
  heal->alpha = skill.a;
  heal->colour = static_cast<std::uint32_t>(skill.color) & 0xFFFFFF;
  heal->z = 0;
  heal->viewFilter = 1;
  heal->healSkill = &skill;
  const IntPoint from = CentreOf(user);
  heal->fromX = from.x;
  heal->fromY = from.y;
  heal->healTarget = &target;
  heal->sideNumber = user.SideNumber();
  // Progress is in degrees of a half turn; a skill of speed 0 starts at its end.
  heal->progress = skill.speed == 0 ? 180 : 0;
  heal->animCount = 0;
  heal->SetDamager(&user, nullptr, &skill, false, true, false);
  // r is zero or negative, so subtracting it raises the arc: a draw of 16384 gives r = -32, and a
  // skill of height 0 gets base 128.
  const std::int32_t r = static_cast<std::int32_t>(std::trunc(Rand() * -64.0 / 32768));
  const std::int32_t base = skill.height + 96 - r;
  const std::int32_t facing = user.facing;
  // The sign chooses the side on which the arc bulges. Facings 1..3 and 5..7 settle it; the others
  // leave it to the parity of the random base.
  bool positive = base % 2 == 0;
  if (facing >= 5 && facing <= 7) positive = true;
  if (facing >= 1 && facing <= 3) positive = false;
  heal->healHeight = positive ? base : -base;
  if (skill.drop) {
    // For a drop, healHeight is instead the distance still to fall.
    heal->healHeight = skill.speed == 0 ? 0 : skill.height;
    heal->Offset(0, -heal->healHeight);
    heal->z = -heal->healHeight / 2;
  }
  const bool immediate = skill.drop ? heal->healHeight == 0 : heal->progress >= 180;
  if (immediate) {
    heal->applies = heal->shows = true;
  } else {
    heal->applies = true;
    if (heal->owner != nullptr) heal->owner->AddChara(heal);
  }
  ApplyDamage(*heal, target);
  PlaySkillSound(skill, user.owner, heal->rect);
  const IntPoint middle{heal->rect.left + heal->Width() / 2, heal->rect.top + heal->Height() / 2};
  ShakeForSkill(skill, user.owner, middle);
  // Given back only now because the sound and the shake still read its rectangle.
  if (immediate) GiveBack(*heal, false);
}

void Heal::Act() {
  if (inUse == 0 || healSkill == nullptr || healTarget == nullptr) return;
  const SkillData& s = *healSkill;
  animCount = NextAnimCount(s, animCount);
  const Unit& target = *healTarget;
  // Taken anew each frame, so the sprite follows a moving target.
  const IntPoint goal = CentreOf(target);
  if (s.drop) {
    if (healHeight > 0) {
      const std::int32_t step =
          std::min(static_cast<std::int32_t>(std::trunc(s.speed)), healHeight);
      // A drop of no speed comes down at once.
      healHeight -= step > 0 ? step : healHeight;
      if (owner != nullptr) {
        owner->SetCharaFoot(this, goal.x, target.rect.bottom - healHeight);
      } else {
        SetBottomCenter(goal.x, target.rect.bottom - healHeight);
      }
    }
    if (healHeight <= 0) Arrive();
    return;
  }
  if (progress < 180) {
    const std::int32_t step = static_cast<std::int32_t>(std::trunc(s.speed));
    // A speed below 1 truncates to 0 and would never arrive, so it jumps to the end.
    progress = step > 0 ? progress + step : 180;
    const IntPoint from{fromX, fromY};
    const std::int32_t distance =
        static_cast<std::int32_t>(std::trunc(units::DistanceBetween(from, goal)));
    const std::int32_t half = distance / 2;
    const double a = progress * kDegree;
    // u runs along the line to the goal and v across it. At distance 200 and healHeight 128, 90
    // degrees gives u = 100 and v = 128, and 180 degrees gives u = 200 and v = 0. Rotating by beta
    // turns the pair into screen offsets.
    const double u = half - std::cos(a) * half;
    const double v = std::sin(a) * healHeight;
    const double toward = AngleBetween(goal.x, goal.y, from.x, from.y);
    const double beta =
        (static_cast<std::int32_t>(std::trunc(toward * 180 / kPi)) % 360) * kDegree + kHalfPi;
    const std::int32_t x =
        fromX + static_cast<std::int32_t>(std::trunc(std::cos(beta) * u - std::sin(beta) * v));
    const std::int32_t y =
        fromY - static_cast<std::int32_t>(std::trunc(std::sin(beta) * u + std::cos(beta) * v));
    if (owner != nullptr) {
      owner->SetCharaCenter(this, x, y, true);
    } else {
      SetCenter(x, y);
    }
    // The lift grows up to 90 degrees and is back at 0 by 180; a skill of height 50 peaks at z =
    // -180.
    z = -static_cast<std::int32_t>(
        std::trunc((90 - std::abs(progress - 90)) * (s.height * 0.02 + 1) + 0.5));
  }
  if (progress >= 180) Arrive();
}

void Heal::Arrive() {
  // A target that died on the way gets no feedback, but the sprite is still given back.
  if (healTarget != nullptr && !healTarget->dead) {
    applies = false;
    shows = true;
    ApplyDamage(*this, *healTarget);
  }
  GiveBack(*this, true);
}

CharaImage Heal::GetChip() {
  return healSkill != nullptr ? SkillFrame(*healSkill, animCount) : CharaImage{};
}

std::int32_t Heal::GetLayer() {
  return healSkill != nullptr ? healSkill->layer : 1;
}
