/*
 * Applies what a hit's status key asks for and, tick by tick, lets a unit recover from it. A key
 * either names a gauge, which is pushed down, or a one-shot effect that moves HP, MP or experience
 * or may kill. A gauge counts as on below 0; RecoveryTick raises it again and RefreshSickFlash
 * then drops the icons of gauges that are off. The key table, the icon table and statusGauge share
 * one index order, so a change to one must be made in all three.
 */
#include "battle/combat/Statuses.h"

#include <algorithm>
#include <array>
#include <limits>

#include "battle/combat/Damage.h"
#include "battle/field/objects/FloatingTexts.h"
#include "battle/units/Damager.h"
#include "battle/units/Unit.h"
#include "core/Random.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"

namespace {

// The gauges' keys, in gauge order (poison, paralysis, silence, confusion,
// illusion, stone, fear), and their icon codes.
constexpr std::array<const char*, 7> kGaugeKeys = {"poi", "para",  "sil", "conf",
                                                   "ill", "stone", "fear"};
constexpr std::array<std::int32_t, 7> kIconCodes = {
    StatusCode::Poison,   StatusCode::Paralysis, StatusCode::Silence, StatusCode::Confusion,
    StatusCode::Illusion, StatusCode::Stone,     StatusCode::Fear};

// Sums are taken in 64 bits and cut here, so 2147483647 plus 10 stays 2147483647 instead of
// wrapping to a negative number.
std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The two ends are independent: taking 50 from a unit with 30 leaves it 0, and the receiver still
// gains 50. Either pointer may be null.
void MoveExperience(UnitData* from, UnitData* to, std::int64_t amount) {
  if (amount <= 0) return;
  if (from != nullptr) {
    from->exp = amount >= from->exp ? 0 : from->exp - static_cast<std::uint32_t>(amount);
  }
  if (to != nullptr) {
    const std::int64_t total = static_cast<std::int64_t>(to->exp) + amount;
    to->exp = static_cast<std::uint32_t>(
        std::min<std::int64_t>(total, std::numeric_limits<std::uint32_t>::max()));
  }
}

}  // namespace

std::int32_t StatusCodeOf(std::size_t gauge) {
  return gauge < kIconCodes.size() ? kIconCodes[gauge] : -1;
}

std::int32_t GaugeOfKey(const std::string& key) {
  for (std::size_t i = 0; i < kGaugeKeys.size(); ++i) {
    if (key == kGaugeKeys[i]) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void ApplyBadStatus(const std::string& key, std::int32_t amount, Unit& target, Damager& source,
                    std::int32_t damage) {
  if (target.dead || target.isStatic) return;
  Unit* user = source.shooter;
  const char* chip = nullptr;
  const std::int32_t gauge = GaugeOfKey(key);
  if (gauge >= 0) {
    std::int32_t& value = target.statusGauge[static_cast<std::size_t>(gauge)];
    value =
        Clamp32(std::max<std::int64_t>(static_cast<std::int64_t>(value) - amount, UnitStatusMin));
  } else if (key == "suck") {
    // Only HP really gained counts. At 90 of 100 HP, 30 damage heals 10, lowers healCap by 5 and
    // adds 10 to the pending number.
    if (user != nullptr && user->healCap > 0) {
      const std::int32_t before = user->hp;
      user->hp = std::min(Clamp32(static_cast<std::int64_t>(user->hp) + damage), user->maxHp);
      const std::int32_t gained = user->hp - before;
      if (gained > 0) {
        user->healCap -= gained / 2;
        user->pendingNumber = Clamp32(static_cast<std::int64_t>(user->pendingNumber) + gained);
      }
    }
    chip = "t_suck";
  } else if (key == "magsuck") {
    target.mp = Clamp32(static_cast<std::int64_t>(target.mp) - amount);
    if (user != nullptr) user->mp = Clamp32(static_cast<std::int64_t>(user->mp) + amount);
    chip = "t_magsuck";
  } else if (key == "drain") {
    MoveExperience(target.data, user != nullptr ? user->data : nullptr,
                   static_cast<std::int64_t>(UnitDrainMul) * amount);
    chip = "t_drain";
  } else if (key == "death") {
    // The amount only opens the gate; the roll must then reach the target's death level. Level 0
    // always dies, a level above 10 never does.
    if (amount > UnitStatusDeath) {
      const std::int32_t level = AttributeLevel(target, "death");
      if (RandInt(0, 10) >= level) {
        target.TakeDamage(kKillOutright, user, source.damageSkill, nullptr);
        chip = "t_death";
      }
    }
  }
  // Simple units stop here: their gauges and drains are already applied, but they get no icons or
  // flying text.
  if (target.isSimple) return;
  if (!target.dead) {
    for (std::size_t i = 0; i < target.statusGauge.size(); ++i) {
      if (target.statusGauge[i] < 0) target.sickFlash.AddStatus(kIconCodes[i]);
    }
  }
  if (chip != nullptr) SpawnFlyText(target, chip, false, 0);
}

void RecoveryTick(Unit& unit) {
  if (unit.dead) return;
  const bool poisoned = unit.HasStatus(Status::Poison);
  // Poison blocks regeneration but not a negative hprec. HP above the maximum is left alone while
  // hprec is not negative: 120 of 100 stays 120 with hprec 5, but drops to 100 with -5.
  if (!(poisoned && unit.hprec >= 0) && (unit.hp <= unit.maxHp || unit.hprec < 0)) {
    unit.hp = std::min(Clamp32(static_cast<std::int64_t>(unit.hp) + unit.hprec), unit.maxHp);
    // Death by negative regeneration ends the tick, so MP and gauges are not touched afterwards.
    if (unit.hp < 0) {
      SkillData* none = unit.gameData != nullptr ? unit.gameData->GetSkill("") : nullptr;
      unit.TakeDamage(kKillOutright, &unit, none, nullptr);
      return;
    }
  }
  const bool silenced = unit.HasStatus(Status::Silence);
  if (!(silenced && unit.mprec >= 0) && (unit.mp <= unit.maxMp || unit.mprec < 0)) {
    // The upper bound is kept at 0 or more because std::clamp needs its bounds in order.
    unit.mp = std::clamp(Clamp32(static_cast<std::int64_t>(unit.mp) + unit.mprec), 0,
                         std::max(unit.maxMp, 0));
  }
  for (std::int32_t& gauge : unit.statusGauge) {
    gauge = std::min(Clamp32(static_cast<std::int64_t>(gauge) + UnitStatusRec), UnitStatusHp);
  }
  RefreshSickFlash(unit);
}

void RefreshSickFlash(Unit& unit) {
  if (unit.dead || unit.isStatic || unit.isSimple || !unit.sickFlash.IsShown()) return;
  for (std::size_t i = 0; i < unit.statusGauge.size(); ++i) {
    const std::int32_t code = kIconCodes[i];
    if (unit.statusGauge[i] >= 0 && unit.sickFlash.statuses.count(code) != 0) {
      unit.sickFlash.RemoveStatus(code);
    }
  }
}
