// A troop's members, its leader's settings, its orders and its tests.

#include "battle/units/Troop.h"

#include <algorithm>
#include <cmath>

#include "battle/field/stage/NewGameStage.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitSide.h"
#include "battle/units/UnitText.h"
#include "battle/units/UnitWorld.h"
#include "core/Random.h"
#include "core/WorkMeter.h"
#include "core/loop/GameMngBase.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/DefinitionBounds.h"

namespace {

// The row length a setting gives: at least one unit a row.
std::int32_t BreastWidthOf(std::int32_t value) {
  // Zero and negative settings become 1.
  return std::max(value, 1);
}

std::int32_t ContextBreastWidth() {
  GameData* data = TheUnitWorld().data;
  return BreastWidthOf(data != nullptr ? data->GetContextInt("btl_breast_width", 15) : 15);
}

}  // namespace

Troop::Troop() : breastWidth(ContextBreastWidth()) {}

Troop::Troop(UnitSide* ownSide) : Troop() {
  const UnitWorld& world = TheUnitWorld();
  gameManager = world.root;
  side = ownSide;
  frameCounter = RandInt(0, 100);
  if (side != nullptr) side->AddTroop(this);
  // Only play mode 2 puts the troop on the task list; Refresh takes it off under the same test
  // when the troop ends.
  if (world.flow != nullptr && world.flow->playMode == 2 && gameManager != nullptr) {
    gameManager->task.AddTask(this);
  }
}

Troop::~Troop() {
  // Done in every play mode, so the list is not left with a pointer to a deleted troop.
  if (gameManager != nullptr) gameManager->task.RemoveTask(this, false);
}

// Turns the troop into an empty selection. The old members are merely forgotten: their selected
// flags stay as they are, unlike in ReleaseMembers.
void Troop::Reset(UnitSide* ownSide) {
  gameManager = TheUnitWorld().root;
  side = ownSide;
  members.clear();
  // The count belongs to the old list; kept, it would make searches skip members added later.
  knownDead_ = 0;
  ended = false;
  isSelection = true;
  selected = handle = activateTwice = reformPending = goalMoveFlag = false;
  keepForm = formationMode = extent = 0;
  facing = kPi;
  breastWidth = ContextBreastWidth();
  frameCounter = 0;
  deployPoint = nullptr;
  goalUnit = nullptr;
  goalX = goalY = Unset;
  delayTimer = Unset;
  active = true;
  activationKind = Activation::None;
  frontUnit = nullptr;
  candidates.clear();
}

// ---- Members ----

Troop::Making::Making(Troop& troop) : troop_(troop) {
  // While a Making lives, AddUnit only notes that the extent is due. Adding 50 units then costs
  // one UpdateExtent, not 50. It is a count, so Makings may be nested and the outermost one does
  // the work.
  ++troop_.making_;
}

Troop::Making::~Making() {
  if (--troop_.making_ > 0 || !troop_.extentPending_) return;
  troop_.extentPending_ = false;
  troop_.UpdateExtent();
}

// A selection only borrows units: it marks them selected, ignores one it already holds and leaves
// their troop pointer alone. A real troop becomes the unit's troop and does not look for
// duplicates, so the caller must add each unit once.
void Troop::AddUnit(Unit* unit) {
  if (unit == nullptr) return;
  if (isSelection) {
    if (std::find(members.begin(), members.end(), unit) != members.end()) return;
    unit->selected = true;
    members.push_back(unit);
    UpdateExtent();
    return;
  }
  members.push_back(unit);
  unit->troop = this;
  if (making_ > 0) {
    extentPending_ = true;
  } else {
    UpdateExtent();
  }
  // The first unit in is the leader, and later members do not change the settings. The size is
  // tested after the push, so 1 means this unit is the first.
  if (members.size() == 1) TakeLeaderSettings(*unit);
}

void Troop::TakeLeaderSettings(Unit& leader) {
  if (leader.data == nullptr || leader.data->gameData == nullptr) return;
  const UnitData& record = *leader.data;
  const ScriptData form = record.GetValue("keep_form");
  // The word for on gives 1, otherwise the number itself counts. Only a result of 0 lets the
  // context's "semi" turn it on, and then just for an automatic leader.
  keepForm = units::On(form) ? 1 : form.number;
  if (keepForm == 0 && leader.isAuto &&
      record.gameData->GetContextString("unit_keep_form", "off") == "semi") {
    keepForm = 1;
  }
  const std::int32_t breast = record.GetValue("breast_width").number;
  // Zero means no setting of its own and takes the context's length; a negative one becomes 1.
  breastWidth = breast != 0 ? BreastWidthOf(breast) : ContextBreastWidth();
  ReadActivation(leader);
}

// Needs a leader with data and game data, which TakeLeaderSettings has tested. A word that matches
// none of the cases leaves the troop's active state as it was.
void Troop::ReadActivation(Unit& leader) {
  const UnitData& record = *leader.data;
  GameData& data = *record.gameData;
  std::string word = record.GetValue("active").text;
  // A trailing 2 is a flag and not part of the word: "rect2" sets activateTwice and is then read
  // as "rect".
  if (!word.empty() && word.back() == '2') {
    activateTwice = true;
    word.pop_back();
  }
  // The unit's own list replaces the class's list as a whole; the two are not merged item by item.
  const ScriptBlock numbers =
      data.HasScenarioProperty("unit", "activenum", record.definition)
          ? data.GetScenarioPropertyList("unit", record.definition, "activenum")
          : data.GetScenarioPropertyList("class", record.unitClass, "activenum");
  auto number = [&](std::size_t i) { return ListItem(numbers, i).number; };
  // Places and ranges on the field, held to what the field holds.
  auto place = [&](std::size_t i) { return defbounds::Within(number(i), defbounds::kFieldReach); };
  if (word == "rect") {
    active = false;
    activationKind = Activation::Rect;
    activationRect = {place(0), place(1), place(2), place(3)};
    NewGameStage* stage = TheUnitWorld().stage;
    if (stage != nullptr) {
      const IntRect& r = activationRect;
      // Each edge is read from a different corner after conversion: left from the top left, top
      // from the top right, right from the bottom right and bottom from the bottom left.
      activationStageRect = {stage->ToStage({r.left, r.top}).x, stage->ToStage({r.right, r.top}).y,
                             stage->ToStage({r.right, r.bottom}).x,
                             stage->ToStage({r.left, r.bottom}).y};
    } else {
      activationStageRect = activationRect;
    }
  } else if (word == "range") {
    active = false;
    activationKind = Activation::Range;
    activationValue = place(0);
  } else if (word == "troop") {
    active = false;
    activationKind = Activation::ByTroop;
    activationTroopName = ListItem(numbers, 0).text;
  } else if (word == "time") {
    active = false;
    activationKind = Activation::Time;
    // A time is no place on the field, so it is not held to the field's reach.
    activationValue = number(0);
  } else if (word == "never") {
    active = false;
    // Never has no kind of its own: it is stored as a range of 0.
    activationKind = Activation::Range;
    activationValue = 0;
  }
}

// A unit that is no member is left untouched. A removed one loses its selected flag but keeps its
// troop pointer.
void Troop::RemoveMember(Unit* unit) {
  const auto it = std::find(members.begin(), members.end(), unit);
  if (it == members.end()) return;
  (*it)->selected = false;
  members.erase(it);
  UpdateExtent();
}

// Lets the units go without harming them: they lose their selected flag and the living ones
// refresh their marks.
void Troop::ReleaseMembers() {
  for (Unit* unit : members) {
    unit->selected = false;
    if (!unit->dead) unit->UpdateMarkColor(Unset);
  }
  members.clear();
  UpdateExtent();
}

void Troop::EraseMembers() {
  for (Unit* unit : members) unit->Vanish();
  Refresh();
}

// To be called after members die. A selection throws its dead out and is forgotten once empty. A
// real troop keeps its dead in the list and ends when nobody lives.
void Troop::Refresh() {
  UpdateExtent();
  UnitLinks& links = TheUnitLinks();
  if (isSelection) {
    for (Unit* unit : members) {
      // The flag must fall before the erase, after which the unit can no longer be reached from
      // here.
      if (unit->dead) unit->selected = false;
    }
    std::erase_if(members, [](const Unit* unit) { return unit->dead; });
    if (members.empty()) {
      links.ForgetTroop(*this);
    } else {
      links.RefreshSelectionViews();
    }
    return;
  }
  if (FirstLiving() != nullptr) {
    if (IsLeaderPlayerControlled()) links.RefreshSelectionViews();
    return;
  }
  // Later calls for a finished troop stop here, so the ending steps run once.
  if (ended) return;
  ended = true;
  if (IsLeaderPlayerControlled()) links.ForgetTroop(*this);
  const UnitWorld& world = TheUnitWorld();
  if (world.flow != nullptr && world.flow->playMode == 2 && gameManager != nullptr) {
    gameManager->task.RemoveTask(this, false);
  }
}

// Remembers how many members at the front are dead, so repeated searches do not walk over them
// again: with dead, dead, living, dead it returns 2. The count is right only while those front
// units stay dead and in place. A selection always starts at 0.
std::size_t Troop::SkipKnownDead() const {
  if (isSelection) return 0;
  // The list may have shrunk since the last call, and a larger count would lead past its end.
  knownDead_ = std::min(knownDead_, members.size());
  while (knownDead_ < members.size() && members[knownDead_]->dead) {
    ++knownDead_;
    ++visits_;
  }
  return knownDead_;
}

// Passing the last result as after walks through the living members one by one. The search goes on
// behind that unit even if it has died since, but a unit that is no member gives null.
Unit* Troop::NextLivingMember(bool skipRetreating, const Unit* after) const {
  auto it = members.begin() + static_cast<std::ptrdiff_t>(SkipKnownDead());
  if (after != nullptr) {
    it = std::find(members.begin(), members.end(), after);
    if (it == members.end()) return nullptr;
    ++it;
  }
  for (; it != members.end(); ++it) {
    ++visits_;
    if ((*it)->dead) continue;
    if (skipRetreating && (*it)->retreating) continue;
    return *it;
  }
  return nullptr;
}

// Retreating members count as long as they are not dead.
std::int32_t Troop::LivingCount() const {
  visits_ += members.size();
  return static_cast<std::int32_t>(
      std::count_if(members.begin(), members.end(), [](const Unit* unit) { return !unit->dead; }));
}

// ---- Orders ----

void Troop::SetDestination(std::int32_t x, std::int32_t y) {
  // Sets the fire points alone; no move is ordered here. Unset in both clears them.
  for (Unit* unit : members) {
    if (unit->dead) continue;
    unit->firePointX = x;
    unit->firePointY = y;
  }
}

void Troop::ClearDestinations() {
  SetDestination(Unset, Unset);
}

void Troop::SetOrderMode(std::int32_t mode) {
  // The dead get the mode as well, unlike in most other orders here.
  for (Unit* unit : members) {
    unit->SetCommandMode(mode);
    unit->ClearTarget();
  }
}

void Troop::SetGoal(Unit* unit, double newFacing) {
  if (unit == nullptr) return;
  goalUnit = unit;
  // The goal is the unit, so the coordinates are just 0, which differs from the Unset of a troop
  // without a goal.
  goalX = goalY = 0;
  MoveInFormation(unit->modelPosition.x, unit->modelPosition.y, true, true, newFacing);
}

void Troop::SetGoal(std::int32_t x, std::int32_t y, double newFacing) {
  goalUnit = nullptr;
  goalX = x;
  goalY = y;
  // One Unset coordinate is enough to store the goal without ordering a move, which is how a goal
  // is cleared.
  if (x != Unset && y != Unset) {
    MoveInFormation(x, y, false, true, newFacing);
    goalMoveFlag = false;
  }
}

void Troop::MoveTo(std::int32_t x, std::int32_t y, double newFacing) {
  // Without a living member the old goal stays, whereas SetGoal stores the new one first and then
  // finds nobody to move.
  if (FirstLiving() == nullptr) return;
  goalUnit = nullptr;
  goalX = x;
  goalY = y;
  MoveInFormation(x, y, false, true, newFacing);
}

void Troop::MoveInFormation(std::int32_t x, std::int32_t y, bool sameSpot, bool clearTarget,
                            double newFacing) {
  if (FirstLiving() == nullptr) return;
  const std::vector<IntPoint>& slots = ComputeFormationSlots(x, y, sameSpot, newFacing);
  const std::vector<Unit*> sorted = SortedLiving();
  // A script's order pays for each living member sorted twice, given its
  // slot and its move (its route is charged where it is searched).
  WorkMeter::ChargeEach(1 + sorted.size(), kMemberFormed);
  // Member i takes slot i, so both lists must keep the order they were made in. With 10 members
  // and 8 slots the last two get no order.
  for (std::size_t i = 0; i < sorted.size() && i < slots.size(); ++i)
    sorted[i]->OrderMove(slots[i].x, slots[i].y, clearTarget);
}

void Troop::SetFormationMode(std::int32_t mode) {
  formationMode = mode;
  // The mode is stored even when nobody lives. Otherwise the troop forms up again around the foot
  // of its first living member, with its present facing.
  if (Unit* first = FirstLiving()) MoveInFormation(first->footX, first->footY, false, true, facing);
}

void Troop::SetTargetUnit(Unit* target, bool delayed) {
  // A troop under the player's leader is not sent anywhere: the target is noted if that leader is
  // automatic and ignored if not.
  if (IsLeaderPlayerControlled()) {
    if (IsLeaderAuto()) goalUnit = target;
    return;
  }
  goalUnit = target;
  Unit* first = FirstLiving();
  if (target == nullptr) {
    for (Unit* unit : members) {
      if (!unit->dead) unit->PopWaypoint(true);
    }
    return;
  }
  // With nobody living both points are the target's, so FacingToward returns the present facing.
  const IntPoint from = first != nullptr ? first->MapPoint() : target->MapPoint();
  delayFacing = FacingToward(facing, target->MapPoint(), from);
  delayTimer = RandInt(0, 100);
  delayX = target->footX;
  delayY = target->footY;
  // The random wait stands only if a delay was asked for and the first living member already has a
  // route; otherwise it is 0. The number is drawn in either case.
  if (first == nullptr || first->route.empty() || !delayed) delayTimer = 0;
}

void Troop::Halt() {
  for (Unit* unit : members) {
    if (!unit->dead) unit->StopMoving();
  }
}

void Troop::SetSelected(bool flag) {
  // This is the troop's own flag; the selected flags of its members are not touched. It is set
  // before the marks are refreshed.
  selected = flag;
  for (Unit* unit : members) {
    if (!unit->dead) unit->UpdateMarkColor(Unset);
  }
}

// ---- Tests ----

bool Troop::IsBeaten() const {
  // A member marked dead but still retreating keeps the troop from being beaten. An empty troop
  // counts as beaten.
  return std::none_of(members.begin(), members.end(),
                      [](const Unit* unit) { return !unit->dead || unit->retreating; });
}

bool Troop::HasMovableMember() const {
  // One member that is living, not retreating, not immobilised and not confused is enough; an
  // empty troop has none.
  return std::any_of(members.begin(), members.end(), [](const Unit* unit) {
    return !unit->dead && !unit->retreating && !unit->IsImmobilised() &&
           !unit->HasStatus(Status::Confusion);
  });
}

bool Troop::IsLeaderPlayerControlled() const {
  // A troop without a leader answers false here and in the two tests below.
  const Unit* leader = GetLeader();
  return leader != nullptr && leader->IsPlayerControlled();
}

bool Troop::IsLeaderAuto() const {
  const Unit* leader = GetLeader();
  return leader != nullptr && leader->isAuto;
}

bool Troop::IsLeaderUncontrollable() const {
  const Unit* leader = GetLeader();
  return leader != nullptr && leader->isUncontrollable;
}

// ---- Orders of troops ----

namespace {

const UnitData* LeaderRecord(const Troop* troop) {
  const Unit* leader = troop != nullptr ? troop->GetLeader() : nullptr;
  return leader != nullptr ? leader->data : nullptr;
}

}  // namespace

bool CompareTroopDeployOrder(const Troop* a, const Troop* b) {
  const UnitData* ra = LeaderRecord(a);
  const UnitData* rb = LeaderRecord(b);
  // A troop without a leader's record goes behind those with one, and two such troops are equal.
  // Returning true for equals would break the strict order that sorting needs.
  if (ra == nullptr || rb == nullptr) return ra != nullptr && rb == nullptr;
  // The front line goes first whatever its number: a front troop of order 9 comes before a rear
  // one of order 1. Within a line the lower number leads.
  if (ra->frontLine != rb->frontLine) return ra->frontLine;
  return ra->troopOrder < rb->troopOrder;
}

bool CompareTroopDeployOrderCavalryLast(const Troop* a, const Troop* b) {
  const UnitData* ra = LeaderRecord(a);
  const UnitData* rb = LeaderRecord(b);
  if (ra == nullptr || rb == nullptr) return ra != nullptr && rb == nullptr;
  if (ra->frontLine != rb->frontLine) return ra->frontLine;
  // Both records were found through the leaders, so neither leader can be null here. A
  // cavalryRange other than 0 marks cavalry, which goes behind the others of its line.
  const bool cavalryA = a->GetLeader()->cavalryRange != 0;
  const bool cavalryB = b->GetLeader()->cavalryRange != 0;
  if (cavalryA != cavalryB) return !cavalryA;
  return ra->troopOrder < rb->troopOrder;
}

bool CompareMemberTroopSort(const Unit* a, const Unit* b) {
  // Equal values put neither unit first, so only a stable sort keeps such members in their present
  // order.
  return a->troopSort < b->troopSort;
}

double FacingToward(double defaultAngle, IntPoint first, IntPoint second) {
  // Two equal points give no direction, so the caller's angle is returned.
  if (first == second) return defaultAngle;
  return AngleBetween(first.x, first.y, second.x, second.y);
}
