// A battle unit's per-frame step: timers and marks, motion plans, contact,
// and the decisions of its decision ticks (cavalry hit-and-run among them),
// paced by its speed. The target search and the chase live in
// UnitPursuit.cpp.

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/field/model/NewGameModel.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/units/SkillModes.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitCombat.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitSide.h"
#include "core/Random.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/skill/SkillData.h"

namespace {

using units::AngleToward;
using units::DistanceBetween;

// The ring's flash colours by kind.
constexpr std::uint32_t kFlashColours[7] = {0x00FF00, 0xFFFF00, 0x00FFFF, 0xFF8000,
                                            0x0000FF, 0xFF0000, 0xFF00FF};
// Shown on the odd frames of a flash, in turn with the colour of its kind on the even ones.
constexpr std::uint32_t kMagenta = 0xFF00FF;

// A meter grows without passing the 32-bit range however long nothing
// resets it.
std::int32_t Grow(std::int32_t meter, std::int32_t step) {
  // The sum is taken in 64 bits because a 32-bit one could overflow before the clamp sees it.
  const std::int64_t next = static_cast<std::int64_t>(meter) + step;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(next, std::numeric_limits<std::int32_t>::min() / 2,
                               std::numeric_limits<std::int32_t>::max() / 2));
}

// Null counts as neither, so callers can pass the result of a search that found no skill.
bool IsSwordOrForward(const SkillData* skill) {
  return skill != nullptr && (skill->func == SkillKind::Sword || skill->forward);
}

}  // namespace

// Runs one frame in a fixed order: timers and marks, then a running plan, knock-back, contact, and
// at last either a plain step or a decision tick. An early return skips the later stages but not
// the timers, which have already moved on.
void Unit::Act() {
  if (dead) return;
  const bool running = gameEvent != nullptr && gameEvent->battleRunning;
  // While the battle is not running, only plans and walking go on; meters, timers and marks stand
  // still.
  if (!running) {
    if (IsPlanRunning()) {
      ++animCounter;
      if (AdvancePlan()) return;
    }
    StepAlongRoute();
    if (IsIdle()) animCounter = 0;
    return;
  }
  if (viewRange != 0) {
    // The count starts after a reveal, so a player's unit clears the fog on every 31st frame (30
    // counts down to 0, then the reveal) and others on every 51st.
    if (fogTimer < 1) {
      TheUnitLinks().RevealFog(*this);
      fogTimer = IsPlayerControlled() ? 30 : 50;
    } else {
      --fogTimer;
    }
  }
  // Both meters fill by speed, so the pace of decisions follows it: with a threshold of 1000,
  // speed 50 needs 20 frames from zero and speed 100 needs 10. The search timer counts plain
  // frames.
  decisionMeter = Grow(decisionMeter, speed);
  actionMeter = Grow(actionMeter, speed);
  searchTimer = Grow(searchTimer, 1);
  allyAheadState = 0;

  // This must come before the flash below: for ring modes under 7 it rewrites the colour and would
  // wipe out the flash.
  circleMark.Blink(-1);
  if (circleMark.flashFrames > 0) {
    --circleMark.flashFrames;
    const std::int32_t kind = circleMark.flashKind;
    // The bound protects the seven-entry table; a kind outside it still counts down but leaves the
    // colour alone.
    if (kind >= 0 && kind <= 6) {
      circleMark.colour = (circleMark.flashFrames & 1) != 0 ? kMagenta : kFlashColours[kind];
    }
  }
  ShowPendingNumber();
  if (hitTimer > 0) --hitTimer;
  if (voiceTimer > 0) {
    --voiceTimer;
    if (voiceTimer == 0) SpeakQueuedVoice();
  }
  if (voiceMinTime > 0) --voiceMinTime;
  if (lifeBarTimer > 0) {
    --lifeBarTimer;
    if (lifeBarTimer == 0 && !isSimple) UpdateLifeBar(false);
  }
  if (isTkool) {
    weapon.Tick();
    weapon2.Tick();
  }
  if (IsPlanRunning()) {
    ++animCounter;
    if (AdvancePlan()) return;
  }
  if (knockDistance != 0) {
    KnockStep();
    if (IsPlanRunning() || knockDistance != 0) return;
  }
  // The meters above have kept growing during this wait, so a decision can fall due as soon as the
  // troop is active.
  if (troop != nullptr && troop->activateTwice && !troop->active) return;

  UnitCombat& combat = TheUnitCombat();
  bool melee = false;
  // A unit on its way out gives up its contact, which switches off the repeat and contact strikes
  // further down.
  if (retreating || HasStatus(Status::Fear) || castleTarget != nullptr) {
    contactEnemy = nullptr;
  } else {
    Unit* before = contactEnemy;
    contactEnemy = model != nullptr ? static_cast<Unit*>(model->FindContactEnemy(this)) : nullptr;
    // True just on the frame when contact begins; passing straight from one enemy to another does
    // not count. Since melee is a local, the right to strike lasts that one frame.
    const bool newly = before == nullptr && contactEnemy != nullptr;
    if (runUp >= 1 && newly) {
      if (IsPlayerControlled()) {
        melee = (!skills.empty() && skills.front()->func == SkillKind::Sword) ||
                (chosenSkill != nullptr && chosenSkill->func == SkillKind::Sword);
        // The stop-skills mode overrides a sword in first place.
        if (IsStopSkills(chosenSkill)) melee = false;
      } else if (attackStyle == 0) {
        melee = true;
      } else {
        // Bravery works as a percentage: at 30, about three first contacts in ten lead to a
        // strike.
        melee = hasSword && RandInt(0, 100) < bravery;
      }
    }
    if (contactEnemy != nullptr) {
      ++animCounter;
      squeezeFrames = 0;
    }
  }
  // Each frame in contact uses up one repeat, whether or not the skill fires, and ends the frame,
  // so no decision is taken meanwhile. The action meter restarts only after a shot that did fire.
  if (repeatSkill != nullptr && repeatCount > 0 && contactEnemy != nullptr) {
    --repeatCount;
    const bool fired = FireSkill(repeatSkill);
    if (repeatCount < 1) repeatSkill = nullptr;
    if (fired) actionMeter = 0;
    return;
  }
  // These two stand before the meter test and so can happen on any frame, not just on decision
  // ticks.
  if (combat.UseChosenSpecial(*this)) return;
  if (combat.ChargeOnContact(*this)) return;
  // Between decisions a unit without contact walks on. One in contact strikes if melee allows it;
  // failing that it stands, unless an order is still held, which keeps it walking.
  if (decisionMeter < UnitActionBdr) {
    if (contactEnemy == nullptr) {
      StepAlongRoute();
    } else if (!(melee && combat.HitOnContact(*this)) && orderHold > 0) {
      StepAlongRoute();
    }
    return;
  }
  DecisionTick();
}

// The random start, up to a tenth of the threshold below zero, keeps units of equal speed from all
// deciding on the same frame. Whatever the meter held above the threshold is lost.
void Unit::RestartDecisionMeter() {
  decisionMeter = RandInt(-(UnitActionBdr / 10), 0);
}

// The spread lies on both sides of zero, so searches drift apart while their average interval
// stays about the same.
void Unit::RestartSearchTimer() {
  searchTimer = RandInt(-(UnitSearchBdr / 10), UnitSearchBdr / 10);
}

// Skills used just before may have started a plan, which then has charge of the movement.
void Unit::WalkUnlessPlan() {
  if (!IsPlanRunning()) StepAlongRoute();
}

// Returns true when the tick is used up by morale or flight. The waits lowered here are counted in
// decision ticks, not frames, so they run out sooner for a fast unit.
bool Unit::StartDecisionTick() {
  UnitCombat& combat = TheUnitCombat();
  RestartDecisionMeter();
  if (skillWait > 0) --skillWait;
  for (auto& [group, wait] : gunDelays) {
    if (wait > 0) --wait;
  }
  // The factor returns one tick after the count reaches zero: a timer of 2 goes to 1, then 0, and
  // the third tick restores full speed.
  if (slowTimer > 0) {
    --slowTimer;
  } else {
    speedFactor = 1.0;
  }
  if (orderHold > 0) --orderHold;
  FindTargets();
  if (combat.CheckMorale(*this)) return true;
  if (!retreating && !HasStatus(Status::Fear)) return false;
  // True means the unit left the field, so it must neither walk nor recover afterwards.
  if (!combat.Flee(*this, false)) {
    StepAlongRoute();
    combat.RecoveryTick(*this);
  }
  return true;
}

// A held order blocks both moves unless the chase is free. In a free chase, a ranged unit of
// attack style 0 does not back away from an enemy it touches.
void Unit::ChaseOrKeepAway(bool freeChase, bool closeFighter, bool onTile) {
  if (freeChase) {
    ChaseTarget(true, onTile);
    if (!closeFighter && (attackStyle != 0 || contactEnemy == nullptr)) KeepDistance();
  } else if (orderHold <= 0) {
    if (closeFighter) {
      ChaseTarget(false, onTile);
    } else {
      KeepDistance();
    }
  }
}

void Unit::DecisionTick() {
  UnitCombat& combat = TheUnitCombat();
  if (StartDecisionTick()) return;
  if (castleTarget != nullptr && combat.UpdateCastleFallBack(*this)) {
    // Read before the skills run, as they can change the meter; recovery goes by its state at the
    // start.
    const bool full = actionMeter >= UnitActionBdr;
    combat.UseSkills(*this);
    speedFactor = 1.0;
    slowTimer = 0;
    WalkUnlessPlan();
    if (full) combat.RecoveryTick(*this);
    return;
  }
  if (commandMode == 3) {
    if (orderHold <= 0) KeepDistance();
    const bool full = actionMeter >= UnitActionBdr;
    combat.UseSkills(*this);
    WalkUnlessPlan();
    if (full) combat.RecoveryTick(*this);
    return;
  }
  // Asked before the waypoint is dropped below, because the answer depends on whether the route is
  // empty.
  const bool freeChase = HasFreeChase();
  const bool closeFighter = IsCloseFighter();
  const bool onTile = IsOnOccupiedTile();
  if (onTile) {
    ClearTarget();
    PopWaypoint(true);
  }
  ChaseOrKeepAway(freeChase, closeFighter, onTile);
  const bool full = actionMeter >= UnitActionBdr;
  combat.UseSkills(*this);
  if (!IsPlanRunning()) {
    // Comes before the step so that a new evade point or a stop already counts for this tick's
    // walking.
    if (!IsPlayerControlled()) CavalryHitAndRun();
    StepAlongRoute();
  }
  if (full) combat.RecoveryTick(*this);
}

// Side mode 5 and confusion grant the chase outright, past the veto at the end. A unit without a
// side counts as mode 100, which is not 0 and so frees a wild or troopless one.
bool Unit::HasFreeChase() const {
  const std::int32_t mode = side != nullptr ? side->GetMode() : 100;
  if (mode == 5 || HasStatus(Status::Confusion)) return true;
  bool free = commandMode == 2 || (!IsPlayerControlled() && (mode == 3 || HasSatelliteCentre()));
  if (!free && (isWild || troop == nullptr || freeMove != 0)) {
    const bool defendsCastle = gameEvent != nullptr && gameEvent->IsCastleBattle() &&
                               side != nullptr && !side->IsAttacker();
    // Dividing by 2.0 keeps the half exact: 50 of 101 is below 50.5, while a whole-number half of
    // 50 would miss it.
    free = mode != 0 || hp < maxHp / 2.0 || defendsCastle;
  }
  // An order still being walked, or a goal set for the troop, takes the permission back.
  if (free && ((orderHold > 0 && !route.empty()) || (troop != nullptr && troop->goalX != Unset))) {
    free = false;
  }
  return free;
}

// One skill decides. For a player's unit it is the chosen skill if the unit owns it, else the
// first one not disabled. Other units, and a player's "special" choice that is no skill of the
// unit, go by the first non-special skill, or simply the first. With none left the answer is
// false.
bool Unit::IsCloseFighter() const {
  const SkillData* skill = nullptr;
  const bool concrete = chosenSkill != nullptr && skillSet.count(chosenSkill) != 0;
  if (IsPlayerControlled() &&
      !(chosenSkill != nullptr && !concrete && chosenSkill->name == "special")) {
    if (concrete) {
      skill = chosenSkill;
    } else {
      for (SkillData* own : skills) {
        if (disabledSkills.count(own) == 0) {
          skill = own;
          break;
        }
      }
    }
  } else {
    for (SkillData* own : skills) {
      if (own->special <= 0) {
        skill = own;
        break;
      }
    }
    if (skill == nullptr && !skills.empty()) skill = skills.front();
  }
  return IsSwordOrForward(skill);
}

// ---- Cavalry ----

void Unit::CavalryHitAndRun() {
  if (cavalryRange == 0 || chaseTarget == nullptr) return;
  const bool castleBattle = gameEvent != nullptr && gameEvent->IsCastleBattle();
  if (castleBattle && side != nullptr && !side->IsAttacker()) return;
  const bool swordFirst = !skills.empty() && IsSwordOrForward(skills.front());
  const bool loose = side != nullptr && side->IsLooseFormation();
  const bool softTarget =
      targetUnit != nullptr && (targetUnit->attackStyle == 2 ||
                                (targetUnit->attackStyle == 1 && targetUnit->data != nullptr &&
                                 !targetUnit->data->frontLine));
  // Here the unit fights on instead of circling, and a sword unit also forgets its evade point.
  if (loose || contactEnemy != nullptr || softTarget) {
    if (swordFirst) evadeX = evadeY = Unset;
    return;
  }
  const IntPoint here = MapPoint();
  // The angle runs from the target toward the unit, so the step leads straight away from it. With
  // the target at (100,100), the unit at (100,160) and escapeRun 50, the point is about (100,260).
  if (hitTimer > 0 || DistanceBetween(here, chaseTarget->MapPoint()) <= cavalryRange) {
    const IntPoint point =
        units::StepAlong(here, AngleToward(chaseTarget->MapPoint(), here), 2 * escapeRun);
    if (stage == nullptr || stage->IsPointVisible(100, point)) {
      evadeX = point.x;
      evadeY = point.y;
      PopWaypoint(true);
      ClearTarget();
    } else if (swordFirst) {
      evadeX = evadeY = Unset;
    }
    return;
  }
  // Beyond the range and not recently hit, the unit holds its place.
  StopMoving();
}

void Unit::CavalryStop() {
  if (cavalryRange == 0 || chaseTarget == nullptr) return;
  if (gameEvent != nullptr && gameEvent->IsCastleBattle()) return;
  if (side != nullptr && side->IsLooseFormation()) return;
  // The margin makes the stop come early: a range of 200 already halts the unit at 300.
  if (DistanceBetween(MapPoint(), chaseTarget->MapPoint()) <= cavalryRange + 100) PopWaypoint(true);
}

// Waking is lasting, since the range is cleared: with 150, an enemy at 151 leaves the unit asleep
// and one at 150 wakes it.
bool Unit::StaysAsleep() {
  if (wakeRange == 0) return false;
  if (nearestDistance > wakeRange) {
    StopMoving();
    return true;
  }
  wakeRange = 0;
  return false;
}

bool Unit::HasSatelliteCentre() const {
  return satelliteCentre != nullptr && satelliteCentre != this && !satelliteCentre->dead;
}

// ---- Orders and voices ----

void Unit::SetCommandMode(std::int32_t mode) {
  commandMode = mode;
  const std::int32_t sideMode = side != nullptr ? side->GetMode() : 100;
  // The mode is already stored, but a confused unit or one on a side in mode 5 keeps its current
  // movement.
  if (mode == 1 && IsPlayerControlled() && sideMode != 5 && !HasStatus(Status::Confusion)) {
    PopWaypoint(true);
    ClearTarget();
    evadeX = evadeY = Unset;
  } else if (mode == 3) {
    ClearTarget();
  } else if (mode == 0 && isAuto && isPlayerUnit) {
    PopWaypoint(true);
  }
}

void Unit::QueueVoice(const std::string& key, std::int32_t delay) {
  voiceKey = key;
  // A new key replaces the one waiting. Delay 10 with a minimum of 25 waits 25 frames.
  voiceTimer = std::max(delay, voiceMinTime);
}

bool Unit::IsUnderDirectHand() const {
  return IsPlayerControlled() && !isAuto && commandMode != 2 && troop != nullptr &&
         (troop->selected || selected);
}

void Unit::SpeakQueuedVoice() {
  // The timer has already run out, so a line refused here is dropped, not postponed.
  if (IsUnderDirectHand() || retreating || IsImmobilised()) return;
  if (data == nullptr || gameData == nullptr || voiceKey.empty()) return;
  const ScriptBlock lines = gameData->SelectVoiceList(*data, voiceKey);
  if (lines.items.empty()) return;
  const ScriptData line = ListItem(
      lines, static_cast<std::size_t>(RandInt(0, static_cast<std::int32_t>(lines.items.size()))));
  if (!line.text.empty()) TheUnitLinks().ShowUnitMessage(*this, line.text, true);
}
