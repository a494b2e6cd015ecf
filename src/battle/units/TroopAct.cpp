// A troop's per-frame step (delayed approaches, goals, re-forming and
// activation on its own frame counter) and its retreat.

#include <algorithm>
#include <limits>

#include "battle/field/model/NewGameModel.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitSide.h"
#include "battle/units/UnitWorld.h"
#include "core/Sjis.h"
#include "flow/GameEvent.h"
#include "flow/UnitRegistry.h"
#include "world/ContextSettings.h"
#include "world/spot/SpotData.h"

// Act counts the troop's running battle frames and hangs its steps on multiples of that count, so
// the walks over the members run only now and then. The orders it derives go out through
// MoveInFormation, while goalX, goalUnit and delayTimer say which order is pending. KeepFormation
// and Reform share reformPending to switch between gathering the troop and sending it on.
// CheckActivation only answers whether the condition holds; Act sets the flag. Retreat stands
// outside the frame step and settles a refuge before any member starts to leave.
void Troop::Act() {
  const UnitWorld& world = TheUnitWorld();
  if (ended || isSelection || world.flow == nullptr || !world.flow->battleRunning) return;
  const std::int32_t t = ++frameCounter;
  if (delayTimer != Unset) {
    --delayTimer;
    // The move is given when the count passes zero: a delay of 2 goes 1, 0, -1 and fires on the
    // third step. Unset is written after the move, so it also replaces whatever the move leaves in
    // the timer.
    if (delayTimer < 0) {
      MoveInFormation(delayX, delayY, false, false, delayFacing);
      delayTimer = Unset;
    }
  }
  if (t % 40 == 0 && deployPoint != nullptr) TheUnitLinks().CheckCastleFallBack(*this);
  const bool hasGoal = goalX != Unset;
  // Arrival is sampled on the first eight living members, and one of them nearer than 200 ends the
  // goal for the whole troop. With nobody alive the dead leader is measured instead, so the goal
  // can still end.
  if (t % 20 == 0 && hasGoal && goalUnit == nullptr) {
    std::vector<Unit*> tested;
    for (Unit* unit : members) {
      if (!unit->dead) tested.push_back(unit);
      if (tested.size() == 8) break;
    }
    if (tested.empty() && GetLeader() != nullptr) tested.push_back(GetLeader());
    for (Unit* unit : tested) {
      if (units::DistanceBetween(unit->MapPoint(), {goalX, goalY}) < 200) {
        goalUnit = nullptr;
        goalX = goalY = Unset;
        SetOrderMode(0);
        break;
      }
    }
  }
  // goalX is read afresh here because the arrival step may just have cleared it: at frame 420 both
  // steps are due.
  if (t % 210 == 0 && goalX != Unset && goalUnit == nullptr) {
    MoveInFormation(goalX, goalY, goalMoveFlag, true, facing);
  }
  if (t % 100 == 0) KeepFormation();
  if (t % 40 == 0 && !active && activationKind != Activation::None && CheckActivation()) {
    active = true;
  }
}

void Troop::KeepFormation() {
  // Following a unit comes before the keepForm tests, so it goes on for troops that do not keep
  // formation. Every member is sent to the same spot.
  if (goalX != Unset && goalUnit != nullptr) {
    MoveInFormation(goalUnit->modelPosition.x, goalUnit->modelPosition.y, true, true, facing);
    return;
  }
  if (keepForm == 0 && !UnitKeepForm) return;
  const Unit* leader = GetLeader();
  Unit* first = FirstLiving();
  if (leader == nullptr || first == nullptr) return;
  if (leader->IsPlayerControlled() && !leader->isAuto) return;
  if (side != nullptr && side->GetMode() == 4) return;
  if (leader->isAuto && first->commandMode != 2) return;
  // A pending re-form is repeated until half the others stand near the reference member; then the
  // march to the goal is ordered again and the flag drops.
  if (reformPending) {
    if (!IsInFormation(0.5)) {
      Reform();
      return;
    }
    if (goalX != Unset) {
      MoveInFormation(goalX, goalY, goalMoveFlag, true, facing);
    } else if (goalUnit != nullptr) {
      MoveInFormation(goalUnit->footX, goalUnit->footY, false, false,
                      FacingToward(facing, goalUnit->MapPoint(), first->MapPoint()));
    }
    reformPending = false;
    return;
  }
  if (!IsInFormation(0.5)) Reform();
}

void Troop::Reform() {
  Unit* first = FirstLiving();
  if (first == nullptr) return;
  if (keepForm == 2) {
    MoveInFormation(first->footX, first->footY, false, false, first->facing * kQuarterPi);
  } else {
    // The living member nearest the goal becomes the centre, so the troop gathers around its front
    // and faces the goal. Without a goal the first living member's own place is the reference.
    // Equal distances keep the earlier member.
    IntPoint reference = first->MapPoint();
    if (goalX != Unset) {
      reference = {goalX, goalY};
    } else if (goalUnit != nullptr) {
      reference = goalUnit->FootPoint();
    }
    Unit* centre = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (Unit* unit : members) {
      if (unit->dead) continue;
      const double distance = units::DistanceBetween(unit->FootPoint(), reference);
      if (distance < best) {
        best = distance;
        centre = unit;
      }
    }
    if (centre == nullptr) return;
    MoveInFormation(centre->modelPosition.x, centre->modelPosition.y, false, false,
                    FacingToward(facing, reference, centre->modelPosition));
  }
  reformPending = true;
}

bool Troop::CheckActivation() {
  const UnitWorld& world = TheUnitWorld();
  UnitSide* enemy = side != nullptr ? side->Opponent() : nullptr;
  switch (activationKind) {
    case Activation::Rect: {
      if (world.model == nullptr || enemy == nullptr) return false;
      std::vector<FieldUnit*> found;
      // The model's search by stage rectangle only gathers candidates; the screen point of each
      // decides. The right and bottom edges are excluded, so with left 100 and right 200 a unit at
      // 199 counts and one at 200 does not.
      world.model->CollectUnitsInRect(activationStageRect, enemy->SideNumber(), &found);
      for (FieldUnit* unit : found) {
        const IntPoint screen = world.stage != nullptr ? world.stage->ToScreen(unit->modelPosition)
                                                       : unit->modelPosition;
        const IntRect& r = activationRect;
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom)
          return true;
      }
      return false;
    }
    case Activation::Range: {
      const Unit* first = FirstLiving();
      if (first == nullptr || enemy == nullptr) return false;
      for (const Unit* unit : enemy->UnitList()) {
        if (!unit->dead &&
            units::DistanceBetween(unit->MapPoint(), first->MapPoint()) < activationValue) {
          return true;
        }
      }
      return false;
    }
    case Activation::ByTroop: {
      if (world.flow == nullptr) return false;
      const Unit* unit = FindUnitByDefinition(*world.flow, activationTroopName,
                                              [](const Unit* u) { return u->dead; });
      return unit != nullptr && unit->troop != nullptr && unit->troop->active;
    }
    case Activation::Time:
      return world.flow != nullptr && world.flow->battleTime > activationValue;
    default:
      return false;
  }
}

std::string Troop::Retreat() {
  Unit* leader = GetLeader();
  if (leader == nullptr) return {};
  const UnitWorld& world = TheUnitWorld();
  const std::string name =
      leader->data != nullptr && leader->data->gameData != nullptr ? leader->data->GetName() : "";
  const bool betweenArmies = world.flow != nullptr && world.flow->attackingLeaders > 0;
  // Only a defending troop of the side's own power, in a battle with attacking leaders, needs a
  // refuge. The search comes before any change, so a failed retreat leaves the members fighting
  // and the record untouched.
  if (side != nullptr && !side->IsAttacker() && betweenArmies && !leader->isAllyPower &&
      leader->data != nullptr) {
    SpotData* refuge =
        TheUnitLinks().FindNearestFriendlySpot(leader->data->GetSpotData(), side->Power());
    if (refuge == nullptr) {
      return name + Sjis("の部隊は退却に失敗しました\n退却出来る領地がありません");
    }
    leader->data->retreatSpot = refuge;
    ++refuge->retreatCount;
  }
  for (Unit* unit : members) {
    if (!unit->dead) unit->StartRetreat(true);
  }
  return {};
}
