/*
 * Answers questions about the running battle from the live units, sides and missile pools, keeping
 * no results between calls. Questions about a side go through Queried or Searched, which put the
 * unwatched battle's commanders in place of sides 2 and 4 while it simulates. SideOf, EnemySide
 * and PlayerSide give the game's own controllers instead. Lookups by name use the flow's unit
 * registry, and InfoOf turns a unit into the record that callers receive. Work is charged to the
 * running script as it is done.
 */
#include "battle/sides/fight/SideQueries.h"

#include <algorithm>

#include "battle/combat/CombatPools.h"
#include "battle/combat/Missile.h"
#include "battle/combat/SimpleMissile.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/Person.h"
#include "battle/sides/commander/Enemy.h"
#include "battle/sides/fight/UnwatchedBattle.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitWorld.h"
#include "core/WorkMeter.h"
#include "flow/GameEvent.h"
#include "flow/UnitRegistry.h"
#include "script/GameData.h"
#include "world/skill/SkillData.h"

namespace {

// What the queries cost a running script (WorkMeter; free otherwise): each
// unit or missile looked at one unit, each unit's name copied by its length.
void ChargeUnits(std::size_t count) {
  WorkMeter::Charge(static_cast<std::int64_t>(count));
}

BattleUnitInfo InfoOf(const Unit& unit) {
  BattleUnitInfo info;
  // A unit without a record gets an empty name instead of being left out.
  info.name = unit.data != nullptr ? unit.data->id : std::string();
  WorkMeter::ChargeText(info.name);
  info.side = unit.SideNumber();
  info.dead = unit.dead;
  info.x = unit.footX;
  info.y = unit.footY;
  info.hp = unit.hp;
  info.maxHp = unit.maxHp;
  // The active flag belongs to the troop; a unit in no troop counts as active.
  info.active = unit.troop == nullptr || unit.troop->active;
  // Points at the live unit, while the values above are read once, at the time of the question.
  info.sprite = &unit;
  return info;
}

bool IsDeadOnSide(const Unit* unit) {
  return unit->dead;
}

template <class T>
std::int32_t InFlight(const std::string& skill) {
  std::int32_t count = 0;
  // The charge follows the pool's size, not the matches: sizes of 200 and 50 cost 250 in
  // SkillsInFlight even if only three missiles match.
  ChargeUnits(CombatPool<T>().Size());
  CombatPool<T>().ForEach([&](const T& missile) {
    // Entries not in use are skipped, as are missiles without a skill, which have no name to
    // compare.
    if (missile.inUse != 0 && missile.skill != nullptr && missile.skill->name == skill) ++count;
  });
  return count;
}

}  // namespace

SideQueries::SideQueries(GameEvent& flow, Person* player, Person* enemy, Person* allied)
    : flow_(flow), sides_{player, enemy, allied} {}

Person* SideQueries::SideOf(std::int32_t number) const {
  // Side numbers are not array positions: 1, 2 and 4 map to slots 0, 1 and 2, and 3 gives null
  // like other unknown numbers.
  switch (number) {
    case 1:
      return sides_[0];
    case 2:
      return sides_[1];
    case 4:
      return sides_[2];
    default:
      return nullptr;
  }
}

const Person* SideQueries::Queried(std::int32_t number) const {
  // Only 2 and 4 are redirected. During a simulation side 4 is answered by Commander(4), while
  // side 1 still comes from SideOf.
  if (unwatched_->IsSimulating() && (number == 2 || number == 4))
    return unwatched_->Commander(number);
  return SideOf(number);
}

std::optional<BattleUnitInfo> SideQueries::FindUnit(const std::string& name) const {
  // The "::" is needed: the member of the same name would otherwise hide the registry's function.
  const Unit* unit = ::FindUnit(flow_, name);
  if (unit == nullptr) return std::nullopt;
  return InfoOf(*unit);
}

std::optional<BattleUnitInfo> SideQueries::FindUnitByDefinition(const std::string& name) const {
  const Unit* unit = ::FindUnitByDefinition(flow_, name, IsDeadOnSide);
  if (unit == nullptr) return std::nullopt;
  return InfoOf(*unit);
}

std::vector<BattleUnitInfo> SideQueries::FindUnitsByDefinition(const std::string& name,
                                                               bool livingOnly) const {
  std::vector<BattleUnitInfo> found;
  for (const Unit* unit : ::FindUnitsByDefinition(flow_, name, livingOnly, IsDeadOnSide))
    found.push_back(InfoOf(*unit));
  return found;
}

std::vector<BattleUnitInfo> SideQueries::LivingUnits(std::int32_t side) const {
  std::vector<BattleUnitInfo> living;
  if (const Person* person = Queried(side)) {
    // The dead are paid for as well, since the loop looks at them: ten units with four dead cost
    // 10, plus the text of six names.
    ChargeUnits(person->units.size());
    for (const Unit* unit : person->units) {
      if (!unit->dead) living.push_back(InfoOf(*unit));
    }
  }
  return living;
}

std::vector<std::string> SideQueries::UnitsInRect(const IntRect& rect, std::int32_t side) const {
  std::vector<std::string> names;
  NewGameModel* model = TheUnitWorld().model;
  if (model == nullptr) return names;
  std::vector<FieldUnit*> found;
  // The model returns field units of a base type; the loop keeps those that are battle units with
  // a record, as only they have a name to report.
  model->CollectUnitsInRect(rect, side, &found);
  for (FieldUnit* field : found) {
    const auto* unit = dynamic_cast<const Unit*>(field);
    if (unit == nullptr || unit->data == nullptr) continue;
    // Charged before the copy is made, so the script pays for the text first.
    WorkMeter::ChargeText(unit->data->id);
    names.push_back(unit->data->id);
  }
  return names;
}

void SideQueries::AddUnitSkill(const std::string& name, const std::string& skill, bool front) {
  Unit* unit = ::FindUnit(flow_, name);
  // Without a unit, game data or a skill name nothing changes, and the caller is not told.
  if (unit == nullptr || flow_.data == nullptr || skill.empty()) return;
  unit->AddSkill(flow_.data->GetSkill(skill), front);
}

void SideQueries::RemoveUnitSkill(const std::string& name, const std::string& skill) {
  Unit* unit = ::FindUnit(flow_, name);
  if (unit == nullptr || flow_.data == nullptr || skill.empty()) return;
  unit->RemoveSkill(flow_.data->GetSkill(skill));
}

// The side's units, each of which the answer may look at.
const Person* SideQueries::Searched(std::int32_t number) const {
  const Person* person = Queried(number);
  if (person != nullptr) ChargeUnits(person->units.size());
  return person;
}

bool SideQueries::IsSideDefeated(std::int32_t side) const {
  const Person* person = Searched(side);
  // A missing side counts as defeated; the neighbouring questions answer 0 units and not busy for
  // it.
  return person == nullptr || person->IsDefeated();
}

std::int32_t SideQueries::SideUnitCount(std::int32_t side) const {
  const Person* person = Queried(side);
  return person != nullptr ? person->UnitCount() : 0;
}

bool SideQueries::IsAnyUnitBusy(std::int32_t side) const {
  const Person* person = Searched(side);
  return person != nullptr && person->IsAnyUnitBusy();
}

std::int32_t SideQueries::PendingReinforcements() const {
  if (!unwatched_->IsSimulating()) return 0;
  // A negative delay is reported as none: -1 gives 0, while 3 stays 3.
  return std::max(unwatched_->DefeatDelay(), 0);
}

std::int32_t SideQueries::SkillsInFlight(const std::string& skill) const {
  // The two missile types live in separate pools, so both are searched and their counts added.
  return InFlight<Missile>(skill) + InFlight<SimpleMissile>(skill);
}

void SideQueries::ToStage(std::int32_t& x, std::int32_t& y) const {
  const NewGameStage* stage = TheUnitWorld().stage;
  if (stage == nullptr) return;
  // Both coordinates are read before either is overwritten, as the transform takes them together.
  // Without a stage they stay as given.
  const IntPoint point = stage->ToStage({x, y});
  x = point.x;
  y = point.y;
}

bool SideQueries::IsBattleRunning() const {
  return flow_.battleRunning;
}

FieldSide* SideQueries::EnemySide() const {
  // Taken straight from the slots, so a running simulation does not change which side this names.
  return sides_[1];
}

FieldSide* SideQueries::PlayerSide() const {
  return sides_[0];
}
