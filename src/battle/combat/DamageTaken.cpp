/*
 * Takes hit points from a unit and carries out what follows. TakeDamage is the entry: a survivor
 * may be knocked back and set off the skill's after-hit skill, while a unit at 0 or below goes
 * through Fall, which runs the steps of a death in a fixed order. Units with isSimple set take the
 * same path without number text, speech or remains, and they launch their follow-up skills with
 * asVolley off.
 */
#include "battle/combat/DamageTaken.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/combat/Missile.h"
#include "battle/combat/SkillLaunch.h"
#include "battle/field/objects/FloatingTexts.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitLinks.h"
#include "core/Random.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/skill/SkillData.h"

namespace {

constexpr double kTwoPi = 2 * kPi;

// Subtracts in 64 bits and clamps, so a huge amount leaves the value at the 32-bit minimum instead
// of wrapping round to a positive one. A negative amount adds.
std::int32_t Sub(std::int32_t value, std::int32_t amount) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      static_cast<std::int64_t>(value) - amount, std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max()));
}

IntPoint SpriteCentre(const Unit& unit) {
  return {unit.rect.left + unit.Width() / 2, unit.rect.top + unit.Height() / 2};
}

// The skill of the name fired by the user at the unit (a skill of nobody
// from the unit when there is no user).
void FireAt(const std::string& name, Unit* user, Unit& unit, bool asVolley) {
  if (name.empty() || unit.gameData == nullptr) return;
  LaunchAt(unit.gameData->GetSkill(name), user, &unit, unit.isSimple, asVolley);
}

void Knock(Unit& unit, Unit* attacker, const SkillData& skill, Missile* missile) {
  if (skill.knock == 0 || (attacker == nullptr && missile == nullptr)) return;
  const std::int64_t n = std::int64_t{skill.knockPower} + 1;
  // The draw is scaled to 0..knockPower and must reach the resistance. With power 4 a draw of 0.5
  // gives trunc(2.5) = 2, which moves a unit of resistance 2 but not one of 3.
  if (static_cast<std::int64_t>(std::trunc(RandDouble(0, 1) * n)) < unit.knockResist) return;
  unit.knockDistance = skill.knock;
  // The guard above leaves the attacker non-null whenever there is no missile.
  unit.knockAngle = missile != nullptr
                        ? missile->GetKnockAngle(SpriteCentre(unit))
                        : units::AngleToward(attacker->FootPoint(), unit.FootPoint());
  unit.knockSpeed = skill.knockSpeed != 0 ? skill.knockSpeed : UnitKnockSpeed;
  if (skill.knock < 0) {
    // A pull toward the hitter.
    unit.knockDistance = -skill.knock;
    // The sign becomes a half turn, so the distance stays positive: knock -30 at angle 0 becomes
    // 30 at kPi.
    unit.knockAngle = std::fmod(unit.knockAngle + kPi, kTwoPi);
  }
}

void CreditMerit(Unit& unit, Unit* attacker) {
  // A unit that kills itself (its own negative regeneration) earns its
  // leader nothing.
  if (unit.troop == nullptr || attacker == nullptr || attacker == &unit) return;
  // A confused attacker earns no merit for the kill.
  if (attacker->leaderData == nullptr || attacker->HasStatus(Status::Confusion)) return;
  const std::int32_t value = unit.data != nullptr ? unit.data->valueCache : 0;
  attacker->leaderData->merits += value;
  if (attacker->troop != nullptr) {
    if (Unit* leader = attacker->troop->GetLeader()) leader->merit += value;
  }
}

void SpeakLastWords(Unit& unit) {
  if (unit.data == nullptr || unit.data->gameData == nullptr) return;
  const std::string text = unit.data->GetUnitValue("dead").text;
  if (text.empty()) return;
  if (unit.data->gameData->hero == unit.data) {
    TheUnitLinks().ShowPlayerTalk(unit, text);
  } else {
    TheUnitLinks().ShowUnitMessage(unit, text, false);
  }
}

// The break skill and whether it fired.
struct BreakSkill {
  std::string name;
  std::int32_t reserve = 0;
  bool fired = false;
};

// A break skill listed in the killing skill's yorozu fires by that percentage: 30 fires on rolls
// 0..29. One that is not listed always fires. The name and reserve are returned even when the roll
// fails, because Fall uses them to hold the simulation.
BreakSkill FireBreakSkill(Unit& unit, const SkillData* killing, bool asVolley) {
  BreakSkill result;
  if (unit.data == nullptr || unit.data->gameData == nullptr) return result;
  result.name = unit.data->GetValue("break").text;
  if (result.name.empty()) return result;
  result.reserve = unit.data->GetValue("lost_reserve").number;
  bool fires = true;
  if (killing != nullptr) {
    const auto listed = killing->yorozu.find(result.name);
    if (listed != killing->yorozu.end()) fires = RandInt(0, 100) < listed->second;
  }
  if (fires) {
    FireAt(result.name, nullptr, unit, asVolley);
    result.fired = true;
  }
  return result;
}

void StartCorpse(Unit& unit, const BreakSkill& broken) {
  // A facing outside 0..7 falls back to 4, which keeps the frame index valid.
  const std::int32_t f = unit.facing >= 0 && unit.facing < 8 ? unit.facing : 4;
  const ChipUV* image = &unit.chip;
  // Each of the four frames lasts 8 ticks: counter 20 gives 20 / 8 = 2, the third frame.
  if (unit.isTkool)
    image = &unit.tkoolFrames[static_cast<std::size_t>(f)][(unit.animCounter / 8) % 4];
  const std::uint16_t order = f >= 4 ? kUVOrderMirrorX : 0;
  if (broken.fired) {
    unit.corpse.Start(unit, image, order, broken.reserve, true);
  } else {
    unit.corpse.Start(unit, image, order, 0, false);
  }
}

void RunDeathEvent(Unit& unit, Unit* attacker) {
  if (unit.deadEvent.empty() || unit.gameEvent == nullptr) return;
  GameEvent& flow = *unit.gameEvent;
  // The locals are set before the event starts so that it can read them; a missing party is an
  // empty string.
  flow.SetLocalVar("dead_event_a",
                   attacker != nullptr && attacker->data != nullptr ? attacker->data->id : "");
  flow.SetLocalVar("dead_event_d", unit.data != nullptr ? unit.data->id : "");
  flow.StartEvent(unit.deadEvent, nullptr, nullptr, true);
}

bool Fall(Unit& unit, Unit* attacker, SkillData* skill) {
  const bool simulated = unit.isSimple;
  // Only a net loss is shown. An outright kill has reset the number to 0 and so floats none.
  if (!simulated && unit.pendingNumber < 0) {
    SpawnNumberText(unit.pendingNumber, unit, unit.IsAttacking());
    unit.pendingNumber = 0;
  }
  CreditMerit(unit, attacker);
  if (!simulated) SpeakLastWords(unit);
  const BreakSkill broken = FireBreakSkill(unit, skill, !simulated);
  if (simulated) {
    if (!broken.name.empty()) {
      TheUnitLinks().HoldSimulation(broken.reserve != 0 ? broken.reserve : 10);
    }
  } else {
    StartCorpse(unit, broken);
  }
  if (unit.data != nullptr && unit.data->gameData != nullptr) {
    unit.data->dead = UnitData::ResolveBattleLoss(unit.power, *unit.data, unit.GetBattleLoss());
  }
  // A unit without a troop sets off the after-death skill only when bit 0 of afterdeathNumber is
  // set.
  if (skill != nullptr && !skill->afterdeath.empty() &&
      (unit.troop != nullptr || (skill->afterdeathNumber & 1) != 0)) {
    FireAt(skill->afterdeath, attacker, unit, !simulated);
  }
  // The corpse and the skills above take the unit as it stood, so it vanishes only after them.
  unit.Vanish();
  RunDeathEvent(unit, attacker);
  return true;
}

}  // namespace

namespace combat {

bool TakeDamage(Unit& unit, std::int32_t damage, Unit* attacker, SkillData* skill,
                Missile* missile) {
  // A unit already marked dead returns before anything changes and does not go through Fall again.
  if (unit.dead) return true;
  if (!unit.isSimple) {
    unit.pendingNumber = damage == kKillOutright ? 0 : Sub(unit.pendingNumber, damage);
  }
  unit.hp = Sub(unit.hp, damage);
  if (unit.hp <= 0) return Fall(unit, attacker, skill);
  if (!unit.isSimple) unit.UpdateLifeBar(true);
  // 144 is a multiple of 8, so the timer restarts without losing its phase: 139 has remainder 3
  // and becomes 147.
  unit.hitTimer = 144 + unit.hitTimer % 8;
  ++unit.hitCount;
  if (skill != nullptr) {
    Knock(unit, attacker, *skill, missile);
    FireAt(skill->afterhit, attacker, unit, !unit.isSimple);
  }
  return false;
}

}  // namespace combat
