/*
 * Makes units run in two ways: a retreat off the field, begun on demand or by falling health, and
 * a fall back to a castle. A retreat sets its flag and running speed, then Flee chooses where to
 * run on each call until the unit is out of view and withdraws. The castle run is renewed by its
 * own update until the unit is inside. Both use the unit's move, pace and voice, so a unit already
 * retreating cannot begin a castle run.
 */
#include "battle/combat/Retreat.h"

#include <cmath>

#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Castler.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitSide.h"
#include "core/Random.h"
#include "flow/GameEvent.h"
#include "world/ContextSettings.h"

namespace {

using units::DistanceBetween;

std::int32_t SideMode(const Unit& unit) {
  return unit.side != nullptr ? unit.side->GetMode() : 100;
}

// The hit points left as a share of the maximum; a unit without a maximum
// counts as unhurt.
double HealthShare(const Unit& unit) {
  return unit.maxHp > 0 ? static_cast<double>(unit.hp) / unit.maxHp : 1.0;
}

// Worked out from baseMove, not move, so starting a run twice does not raise the speed twice.
std::int32_t RunningMove(const Unit& unit) {
  return static_cast<std::int32_t>(std::trunc(unit.baseMove * UnitRetreatSpeed + 0.5));
}

void StartRetreatVoice(Unit& unit) {
  if (unit.troop == nullptr || unit.isSimple) return;
  unit.retreatVoice.Start(static_cast<std::int32_t>(std::trunc(RandDouble(0, 1) * 64)) - 64);
}

void ResetPace(Unit& unit) {
  unit.speedFactor = 1.0;
  unit.slowTimer = 0;
}

bool EnemyTouches(Unit& unit) {
  return unit.model != nullptr && unit.model->FindContactEnemy(&unit) != nullptr;
}

}  // namespace

namespace combat {

bool StartRetreat(Unit& unit, bool forced) {
  if (unit.retreating) return false;
  // Has to come first: it sets move back to baseMove and stops the voice, both of which are set up
  // below.
  if (!unit.isSimple && unit.castleTarget != nullptr) EndCastleFallBack(unit);
  ResetPace(unit);
  unit.retreating = true;
  unit.retreatForced = forced;
  unit.move = RunningMove(unit);
  StartRetreatVoice(unit);
  if (!unit.isSimple && unit.data != nullptr && unit.data->gameData != nullptr) {
    const std::string text = unit.data->GetUnitValue("retreat").text;
    if (!text.empty()) TheUnitLinks().ShowUnitMessage(unit, text, false);
  }
  unit.StopMoving();
  // The flag must be set by now, since Flee withdraws only a retreating unit. True means the unit
  // has left at once.
  return Flee(unit, true);
}

void StopRetreat(Unit& unit) {
  if (SideMode(unit) == 4 || !unit.retreating) return;
  unit.move = unit.baseMove;
  ResetPace(unit);
  unit.retreating = false;
  unit.ClearTarget();
  if (!unit.isSimple) unit.retreatVoice.Stop();
}

bool CheckMorale(Unit& unit) {
  if (unit.noEscape) return false;
  const double share = HealthShare(unit);
  if (unit.retreatTendency > 0 && !unit.retreating) {
    // With a tendency of 0.3 a unit breaks below 30% health but rallies only above 36%, so it does
    // not waver around one value. Forced retreats, isAllyPower units and sides in mode 4 do not
    // rally here.
    if (unit.retreatTendency > share) {
      unit.StartRetreat(false);
      return true;
    }
    return false;
  }
  if (!unit.isAllyPower && !unit.retreatForced && SideMode(unit) != 4 &&
      unit.retreatTendency * 1.2 < share) {
    unit.StopRetreat();
  }
  return false;
}

bool Flee(Unit& unit, bool replan) {
  if (unit.IsImmobilised()) return false;
  GameEvent* flow = unit.gameEvent;
  if (unit.retreating && flow != nullptr && flow->dungeonFloor) {
    if (const auto way = TheUnitLinks().DungeonEntrance())
      unit.MoveTo(way->x, way->y, false, false);
    ResetPace(unit);
    return false;
  }
  const IntPoint here = unit.MapPoint();
  if (unit.retreating && unit.stage != nullptr) {
    const std::int32_t margin = unit.isSimple ? 600 : unit.isAllyPower ? 400 : 200;
    // A unit in contact with an enemy may not leave yet, except a simple one, for which contact is
    // not tested.
    if (!unit.stage->IsPointVisible(margin, here) && (unit.isSimple || !EnemyTouches(unit))) {
      unit.Withdraw();
      return true;
    }
  }
  ResetPace(unit);
  // A unit on the move keeps its route unless the draw is 0. The withdrawal test stands above this
  // so that it is not skipped.
  if (!replan && !unit.IsIdle() && RandInt(0, 8) != 0) return false;
  const bool early = flow == nullptr || flow->battleTime <= 100;
  if (early && unit.chaseTarget == nullptr && unit.side != nullptr) {
    if (UnitSide* opposing = unit.side->Opponent()) {
      const NearestUnit found = opposing->FindNearestUnit(unit);
      unit.nearestObject = found.nearest;
      unit.chaseTarget = found.preferred;
      unit.nearestDistance = found.distance;
    }
  }
  const Unit* enemy =
      unit.chaseTarget != nullptr && !unit.chaseTarget->retreating ? unit.chaseTarget : nullptr;
  if (!early && unit.stage != nullptr) {
    const IntRect& field = unit.stage->stageRect;
    const IntPoint middle{field.left + (field.right - field.left) / 2,
                          field.top + (field.bottom - field.top) / 2};
    const IntPoint edge = unit.stage->EdgePointToward(middle, here);
    const double toEdge = DistanceBetween(here, edge);
    const double toEnemy =
        enemy != nullptr ? DistanceBetween(here, enemy->MapPoint()) : 2147483647.0;
    // With the edge 800 away, an enemy at 900 lets the unit run for the edge, while one at 600
    // makes it run from the enemy. Without an enemy the edge wins.
    if (toEdge <= 500 || toEnemy > toEdge) {
      unit.MoveTo(edge.x, edge.y, true, false);
      return false;
    }
  }
  // Without an enemy to run from, the heading is straight down the screen.
  const double away = enemy != nullptr ? units::AngleToward(enemy->FootPoint(), here) : kPi;
  const IntPoint point = units::StepAlong(here, away, 1000);
  unit.MoveTo(point.x, point.y, true, false);
  return false;
}

void FallBackToCastle(Unit& unit, Castler& castle) {
  if (unit.retreating) return;
  unit.castleTarget = &castle;
  ResetPace(unit);
  unit.contactEnemy = nullptr;
  unit.move = RunningMove(unit);
  StartRetreatVoice(unit);
  unit.StopMoving();
  UpdateCastleFallBack(unit);
}

// True only while the unit is still on its way; arriving, a retreat or side mode 3 ends the run.
bool UpdateCastleFallBack(Unit& unit) {
  Castler* castle = unit.castleTarget;
  if (castle == nullptr) return false;
  if (SideMode(unit) != 3 && !unit.retreating) {
    if (castle->Contains(unit)) {
      EndCastleFallBack(unit);
      return false;
    }
    unit.MoveTo(castle->x, castle->y, false, false);
    return true;
  }
  EndCastleFallBack(unit);
  return false;
}

void EndCastleFallBack(Unit& unit) {
  unit.castleTarget = nullptr;
  ResetPace(unit);
  unit.move = unit.baseMove;
  if (!unit.isSimple) unit.retreatVoice.Stop();
}

}  // namespace combat
