/*
 * Registers a side's units and troops and answers the battle's questions by walking those lists
 * anew on each call. AddUnit splits units by isStatic, and the searches and value sums pass over
 * the dead. AssignPowerIndex has to run before AddPowerStrength, which files values under the
 * indices it sets. ReleaseUnits deletes what the side holds while Reset only forgets it, so a side
 * that still holds units must be released before it is reset.
 */
#include "battle/sides/Person.h"

#include <algorithm>
#include <cmath>

#include "battle/field/model/NewGameModel.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "core/Random.h"
#include "core/loop/GameMngBase.h"
#include "core/view/F_Chara.h"
#include "world/ContextSettings.h"
#include "world/unit/UnitData.h"

namespace {

// Straight-line distance between the foot points. The cast to double comes before the subtraction,
// so far-apart coordinates cannot overflow an integer.
double MapDistance(const Unit& a, const Unit& b) {
  const double dx = static_cast<double>(a.footX) - b.footX;
  const double dy = static_cast<double>(a.footY) - b.footY;
  return std::sqrt(dx * dx + dy * dy);
}

// The unit's world value.
std::int32_t ValueOf(const Unit& unit) {
  return unit.data != nullptr ? unit.data->valueCache : 0;
}

// Sums are built in 64 bits and clamped here: two units worth 2000000000 each give 2147483647
// rather than a negative number.
std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

Person::Person(GameMngBase* root, std::int32_t sideNumber) : gameManager(root), side(sideNumber) {}

// A virtual call in a destructor runs this class's version, so a derived class that overrides
// ReleaseUnits must free its own parts in its own destructor.
Person::~Person() {
  ReleaseUnits();
}

void Person::Reset() {
  troops.clear();
  units.clear();
  staticUnits.clear();
  fieldUnits_.clear();
  offsetMissiles.clear();
  attributeTally.clear();
  unitCount = 0;
  healers_ = 0;
  // Null when the window's model is of another type; FindCollidingMissile then finds nothing.
  model = gameManager != nullptr ? dynamic_cast<NewGameModel*>(gameManager->window.model) : nullptr;
}

void Person::SetSide(PowerData* sidePower, bool isAttacking, Person* opposing) {
  power = sidePower;
  attacking = isAttacking;
  opponent = opposing;
  mode = 100;
}

// The order matters: lists emptied, links between units and troops cut, and only then the deletes.
void Person::ReleaseUnits() {
  // The lists are taken first: a unit's destructor finds its side empty.
  std::vector<Unit*> ownUnits;
  std::vector<Unit*> ownStatic;
  std::vector<Troop*> ownTroops;
  ownUnits.swap(units);
  ownStatic.swap(staticUnits);
  ownTroops.swap(troops);
  fieldUnits_.clear();
  // Units and troops go together: none looks at another while it goes.
  for (Troop* troop : ownTroops) troop->members.clear();
  for (Unit* unit : ownUnits) unit->troop = nullptr;
  for (Unit* unit : ownUnits) delete unit;
  for (Unit* unit : ownStatic) delete unit;
  for (Troop* troop : ownTroops) delete troop;
  // Missiles are not deleted here: clearing inUse hands a pooled one back, and others are merely
  // dropped from the list.
  for (FieldMissile* missile : offsetMissiles) {
    if (auto* pooled = dynamic_cast<F_Chara*>(missile)) pooled->inUse = 0;
  }
  offsetMissiles.clear();
  voiceUnits.clear();
  unitCount = 0;
  healers_ = 0;
}

// Has to run before ReleaseUnits, which leaves no units to level up.
void Person::EndBattle() {
  for (Unit* unit : units) unit->CheckLevelUp();
}

bool Person::IsDefeated() const {
  return std::none_of(units.begin(), units.end(), [](const Unit* unit) {
    // One of the three is enough: a unit with move 0 and speed 0 still holds the side once its
    // actionMeter reaches UnitActionBdr. A radius of 0 rules it out regardless.
    const bool present = unit->move != 0 || unit->speed != 0 || unit->actionMeter >= UnitActionBdr;
    return present && unit->radius != 0 && !unit->dead;
  });
}

// Looks among the mobile units first and turns to the immobile ones only if the nearest is farther
// away than its own escapeRange. The result holds the nearest unit overall, its distance, and the
// nearest mobile unit, or the immobile one again if no mobile unit was found. On equal distances
// the earlier unit in the list wins.
NearestUnit Person::FindNearestUnit(const Unit& from) {
  NearestUnit result;
  Unit* candidate = nullptr;
  double best = 2147483647.0;
  for (Unit* unit : units) {
    if (unit->dead || unit == &from) continue;
    if (unit->stealth > 0) {
      // Stealth is a percentage chance to be overlooked: at 30, a roll of 12 skips the unit and a
      // roll of 30 does not. The roll is made anew on each search, so two searches in a row may
      // differ.
      const std::int32_t roll = static_cast<std::int32_t>(Rand() / 32768.0 * 100);
      if (unit->stealth > roll) continue;
    }
    const double distance = MapDistance(*unit, from);
    if (distance < best) {
      best = distance;
      candidate = unit;
    }
  }
  // With an escapeRange of 100 and a distance of 80 the search ends here, even if an immobile unit
  // stands closer.
  if (candidate != nullptr && candidate->escapeRange >= best) return {candidate, best, candidate};
  Unit* nearest = candidate;
  for (Unit* unit : staticUnits) {
    if (unit->dead || unit == &from) continue;
    const double distance = MapDistance(*unit, from);
    if (distance < best) {
      best = distance;
      nearest = unit;
    }
  }
  if (nearest == nullptr) return result;
  return {nearest, best, candidate != nullptr ? candidate : nearest};
}

// The list is in registration order, not sorted, and may hold the asking unit itself. It lives in
// a member that the next call overwrites, so a caller must not keep the reference across calls.
const std::vector<UnitDistance>& Person::ListUnitsByDistance(const Unit& from) {
  distances_.clear();
  for (Unit* unit : units) {
    if (unit->dead) continue;
    if (unit->troop == nullptr && !UnitElementHeal) continue;
    distances_.push_back({unit, MapDistance(*unit, from)});
  }
  return distances_;
}

std::int32_t Person::SumUnitValue() const {
  std::int64_t sum = 0;
  for (const Unit* unit : units) {
    if (!unit->dead) sum += ValueOf(*unit);
  }
  return Saturate(sum);
}

// Returns the member itself, so the next call changes what an earlier caller still refers to.
Person::Strength& Person::SumMemberStrength() {
  std::int64_t all = 0;
  std::int64_t inTroops = 0;
  for (const Unit* unit : units) {
    if (unit->dead) continue;
    all += ValueOf(*unit);
    if (unit->troop != nullptr) inTroops += ValueOf(*unit);
  }
  strength.all = Saturate(all);
  strength.inTroops = Saturate(inTroops);
  return strength;
}

void Person::AssignPowerIndex(const std::vector<PowerData*>& powers) {
  for (Unit* unit : units) {
    const auto it = std::find(powers.begin(), powers.end(), unit->power);
    // A power missing from the list shares index 0 with the first power.
    unit->powerIndex = it != powers.end() ? static_cast<std::int32_t>(it - powers.begin()) : 0;
  }
}

void Person::AddPowerStrength(std::vector<std::int32_t>& tally) const {
  for (const Unit* unit : units) {
    if (unit->dead || unit->powerIndex < 0) continue;
    const auto index = static_cast<std::size_t>(unit->powerIndex);
    // The tally grows on demand: index 3 on a tally of two entries makes it four, the new ones
    // starting at 0. Existing values stay, so several sides can add into one tally.
    if (index >= tally.size()) tally.resize(index + 1, 0);
    tally[index] = Saturate(static_cast<std::int64_t>(tally[index]) + ValueOf(*unit));
  }
}

void Person::TallyMemberAttributes() {
  attributeTally.clear();
  std::int32_t living = 0;
  for (const Unit* unit : units) {
    if (unit->dead || unit->data == nullptr) continue;
    ++living;
    for (const auto& [attribute, level] : unit->data->resistances) {
      // Level 10 adds 5, level 5 adds nothing, level 0 takes away 20. A unit without an entry for
      // the attribute adds nothing but still counts as living.
      attributeTally[attribute] += level == 0 ? -20 : level - 5;
    }
  }
  for (auto& [attribute, total] : attributeTally) {
    // Two living units at level 10 total 10, which reaches 5 * 2 and earns the mark; one at 10 and
    // one at 0 total -15 and keep that number.
    if (total >= 5 * living) total = kFullyResisted;
  }
}

void Person::AddOffsetMissile(FieldMissile* missile) {
  if (missile == nullptr) return;
  // Each missile is held once, so adding it twice does no harm and the firing order stays.
  if (std::find(offsetMissiles.begin(), offsetMissiles.end(), missile) == offsetMissiles.end())
    offsetMissiles.push_back(missile);
}

void Person::RemoveMissile(FieldMissile* missile) {
  std::erase(offsetMissiles, missile);
}

FieldMissile* Person::FindCollidingMissile(const FieldMissile& missile) {
  if (missile.SkillOffsets().empty() || model == nullptr) return nullptr;
  return model->FindInterceptedMissile(missile, offsetMissiles);
}

bool Person::IsAnyUnitBusy() const {
  return std::any_of(units.begin(), units.end(),
                     [](const Unit* unit) { return !unit->dead && !IsUnitIdle(*unit); });
}

bool Person::IsUnitIdle(const Unit& unit) {
  return unit.route.empty() && unit.targetX == Unset && unit.evadeX == Unset;
}

// A troop without a leader or leader's data counts as 10000. The strict comparison makes this fit
// for std::sort, which may put troops of equal order in either sequence.
bool Person::CompareTroopRank(const Troop* a, const Troop* b) {
  const Unit* ua = a->GetLeader();
  const Unit* ub = b->GetLeader();
  const std::int32_t oa = ua != nullptr && ua->data != nullptr ? ua->data->troopOrder : 10000;
  const std::int32_t ob = ub != nullptr && ub->data != nullptr ? ub->data->troopOrder : 10000;
  return oa < ob;
}

// ---- Registration ----

void Person::AddTroop(Troop* troop) {
  troops.push_back(troop);
}

void Person::AddUnit(Unit* unit) {
  // Immobile units stay out of unitCount and the battle field's list.
  if (unit->isStatic) {
    staticUnits.push_back(unit);
    return;
  }
  units.push_back(unit);
  fieldUnits_.push_back(unit);
  ++unitCount;
  if (unit->hasHeal) ++healers_;
}

// Only the count drops; the unit stays in the lists until they are emptied.
void Person::OnUnitLeftField() {
  --unitCount;
}

UnitSide* Person::Opponent() const {
  return opponent;
}
