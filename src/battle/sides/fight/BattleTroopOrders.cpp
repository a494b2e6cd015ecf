/*
 * Turns scripted orders into changes on live Troop and Unit objects, either by calling the
 * object's own operation or by writing its fields. UnitsOf finds the units, each listed with its
 * troop, that a caller can hand back to the order methods. AddTroop and ClearPlayerSelection reach
 * a side controller through the lookup given to the constructor, and a missing controller leaves
 * the sides untouched. Both forms of UseSkill end in ForceSkill, which resolves the name and
 * charges the script.
 */
#include "battle/sides/fight/BattleTroopOrders.h"

#include <utility>

#include "battle/combat/SkillUse.h"
#include "battle/sides/Person.h"
#include "battle/units/Deployment.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitText.h"
#include "core/Unset.h"
#include "core/WorkMeter.h"
#include "flow/GameEvent.h"
#include "flow/UnitRegistry.h"
#include "script/GameData.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace {

// Handed to the registry search, which takes its test for a dead unit as a function.
bool IsDead(const Unit* unit) {
  return unit->dead;
}

// What a script pays (WorkMeter) for a skill it makes a unit use: the
// skill's missiles or strikes made, with their sprites.
constexpr std::int64_t kSkillForced = 1000;

// A forced use of the skill, when the name is a skill the scenario defines.
void ForceSkill(GameData& data, Unit& unit, const std::string& name) {
  SkillData* skill = data.GetSkill(name);
  if (skill == nullptr || skill->func == SkillKind::None) return;
  // Charged per unit and only after the name has resolved: a troop of six with one dead member
  // costs 5 * 1000 = 5000, an unknown name nothing.
  WorkMeter::Charge(kSkillForced);
  combat::UseSkill(unit, *skill, true);
}

}  // namespace

BattleTroopOrders::BattleTroopOrders(GameEvent& flow, GameData& data, SideLookup sides)
    : flow_(flow), data_(data), sides_("BattleTroopOrders::sides", std::move(sides)) {}

std::vector<TroopUnit> BattleTroopOrders::UnitsOf(const std::string& definition,
                                                  bool livingOnly) const {
  std::vector<TroopUnit> found;
  for (Unit* unit : FindUnitsByDefinition(flow_, definition, livingOnly, IsDead)) {
    // The mask keeps the low three bits of the facing, so the result lies in 0..7: 9 becomes 1 and
    // -1 becomes 7.
    found.push_back(
        {unit, unit->troop, unit->dead, unit->MapPoint(), unit->facing & 7, unit->rect});
  }
  return found;
}

void BattleTroopOrders::AddTroop(UnitData& leader, std::int32_t side, IntPoint point,
                                 double angle) {
  // An unset lookup is treated like a side without a controller: no troop is made.
  Person* person = sides_ ? sides_(side) : nullptr;
  if (person == nullptr) return;
  Troop* troop =
      MakeTroopOf(*person, person->Power(), leader, units::On(leader.GetValue("handle")));
  if (troop == nullptr) return;
  // The formation is laid out before the hook runs, so a listener gets a troop that already has
  // its places.
  troop->ArrangeFormation(point.x, point.y, angle);
  if (troopAdded) troopAdded(*troop);
}

// ---- Units ----

void BattleTroopOrders::Vanish(Unit& unit) {
  unit.Vanish();
}

void BattleTroopOrders::UseSkill(Unit& unit, const std::string& skill) {
  ForceSkill(data_, unit, skill);
}

// ---- Troops ----

void BattleTroopOrders::EraseMembers(Troop& troop) {
  troop.EraseMembers();
}

void BattleTroopOrders::SetGoalPoint(Troop& troop, IntPoint point) {
  // A point goal replaces a unit goal; without this the troop would keep its old target beside the
  // new coordinates.
  troop.goalUnit = nullptr;
  troop.goalX = point.x;
  troop.goalY = point.y;
}

void BattleTroopOrders::MoveInFormation(Troop& troop, IntPoint point, double angle) {
  troop.MoveInFormation(point.x, point.y, false, true, angle);
  // Cleared after the call, so the flag ends false whatever MoveInFormation left in it.
  troop.goalMoveFlag = false;
}

void BattleTroopOrders::SetGoal(Troop& troop, Unit& target, double angle) {
  troop.SetGoal(&target, angle);
}

void BattleTroopOrders::MoveTo(Troop& troop, IntPoint point, double angle) {
  troop.MoveTo(point.x, point.y, angle);
}

void BattleTroopOrders::SetOrderMode(Troop& troop, std::int32_t mode) {
  troop.SetOrderMode(mode);
}

void BattleTroopOrders::SetFormationMode(Troop& troop, std::int32_t mode) {
  troop.SetFormationMode(mode);
}

std::optional<IntPoint> BattleTroopOrders::Anchor(const Troop& troop) const {
  // A troop without a living member has no anchor, which callers must expect.
  const Unit* first = troop.FirstLiving();
  if (first == nullptr) return std::nullopt;
  return first->MapPoint();
}

double BattleTroopOrders::FormationAngle(const Troop& troop) const {
  return troop.facing;
}

void BattleTroopOrders::Halt(Troop& troop) {
  troop.Halt();
}

void BattleTroopOrders::PopWaypoints(Troop& troop) {
  for (Unit* unit : troop.members) unit->PopWaypoint(false);
}

void BattleTroopOrders::SetActive(Troop& troop, bool active) {
  troop.active = active;
}

void BattleTroopOrders::SetNoControl(Troop& troop, bool on) {
  // The flag sits on each unit, not on the troop, so this loop reaches the present members only,
  // the dead included.
  for (Unit* unit : troop.members) unit->isUncontrollable = on;
}

void BattleTroopOrders::Retreat(Troop& troop) {
  // A troop with nowhere to go stays; the script shows nothing of it.
  troop.Retreat();
}

void BattleTroopOrders::SetSpeed(Troop& troop, std::int32_t speed) {
  for (Unit* unit : troop.members) unit->speed = speed;
}

void BattleTroopOrders::UseSkill(Troop& troop, const std::string& skill) {
  // The list may grow while skills are used (summons join their troop).
  const std::vector<Unit*> members = troop.members;
  for (Unit* unit : members) {
    // Death is tested at each member's turn, so one killed by an earlier use in this loop is
    // passed over.
    if (!unit->dead) ForceSkill(data_, *unit, skill);
  }
}

void BattleTroopOrders::SetDestination(Troop& troop, std::optional<IntPoint> point) {
  if (point) {
    troop.SetDestination(point->x, point->y);
  } else {
    troop.ClearDestinations();
  }
}

// ---- The player's side ----

void BattleTroopOrders::ClearPlayerSelection() {
  Person* player = sides_ ? sides_(1) : nullptr;
  if (player != nullptr) {
    for (Troop* troop : player->TroopList()) {
      // Goes through the troop's own setter; the pass below then clears units whose own flag is
      // still set.
      if (troop->selected) troop->SetSelected(false);
    }
    for (Unit* unit : player->UnitList()) {
      if (!unit->selected) continue;
      unit->selected = false;
      // Dead units lose the selection flag but keep their mark colour.
      if (!unit->dead) unit->UpdateMarkColor(Unset);
    }
  }
  // Runs even without a player controller, and last, so the views are rebuilt from the cleared
  // flags.
  TheUnitLinks().RefreshSelectionViews();
}
