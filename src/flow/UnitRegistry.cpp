/*
 * Keeps the battle units findable under two keys in the game-flow object, queues notices there and
 * picks a board for a speaking unit. Registration fills the name table and the definition table
 * together, and the lookups read them without changing them. Each lookup charges the work meter
 * before it searches, so a miss costs too. Unit pointers are stored and handed back as they are;
 * nothing here deletes a unit.
 */
#include "flow/UnitRegistry.h"

#include "core/WorkMeter.h"
#include "flow/GameEvent.h"
#include "script/WorkCharges.h"
#include "world/unit/UnitData.h"

void RegisterUnit(GameEvent& flow, Unit* unit, const UnitData& record) {
  // Without the erase the earlier entry would stay in the table, and a lookup could still find the
  // unit it names.
  if (record.talent || record.master) flow.unitsByName.erase(record.id);
  flow.unitsByName.emplace(record.id, unit);
  flow.unitsByDefinition.emplace(record.definition, unit);
}

// A running script pays for each name looked up by its length and the
// steps down the table, and for each unit of a definition looked at: the
// table's node, the unit and its record lie apart in memory (WorkMeter).
constexpr std::int64_t kUnitLookedAt = 2;

Unit* FindUnit(const GameEvent& flow, const std::string& name) {
  ChargeLookup(name, flow.unitsByName.size());
  auto it = flow.unitsByName.find(name);
  return it != flow.unitsByName.end() ? it->second : nullptr;
}

Unit* FindUnitByDefinition(const GameEvent& flow, const std::string& definition,
                           const UnitDeadTest& isDead) {
  ChargeLookup(definition, flow.unitsByDefinition.size());
  auto [first, last] = flow.unitsByDefinition.equal_range(definition);
  // An empty range must leave here, because the last line reads the first entry.
  if (first == last) return nullptr;
  for (auto it = first; it != last; ++it) {
    WorkMeter::Charge(kUnitLookedAt);
    // An empty test counts every unit as living, so the first one is returned.
    if (!isDead || !isDead(it->second)) return it->second;
  }
  // Here all of them are dead, so a result that is not null may still be a dead unit.
  return first->second;
}

const std::vector<Unit*>& FindUnitsByDefinition(const GameEvent& flow,
                                                const std::string& definition, bool livingOnly,
                                                const UnitDeadTest& isDead) {
  // The list is shared by all callers: a call for another definition empties it too, so copy it
  // before a nested lookup.
  static std::vector<Unit*> found;
  found.clear();
  ChargeLookup(definition, flow.unitsByDefinition.size());
  auto [first, last] = flow.unitsByDefinition.equal_range(definition);
  for (auto it = first; it != last; ++it) {
    WorkMeter::Charge(kUnitLookedAt);
    if (livingOnly && isDead && isDead(it->second)) continue;
    found.push_back(it->second);
  }
  return found;
}

void QueueWorldMessage(GameEvent& flow, const std::string& text, const std::string& sound,
                       const std::string& face, const std::string& answerVariable,
                       std::int32_t value) {
  // The value moves to second place in the entry, as decimal text.
  flow.worldMessages.push_back({text, std::to_string(value), sound, face, answerVariable});
}

std::size_t ChooseSpeechBoard(const std::array<SpeechBoardState, kSpeechBoards>& boards,
                              const Unit* unit) {
  for (std::size_t i = 0; i < boards.size(); ++i) {
    if (unit != nullptr && boards[i].unit == unit) return i;
  }
  for (std::size_t i = 0; i < boards.size(); ++i) {
    if (boards[i].unit == nullptr) return i;
  }
  std::size_t oldest = 0;
  for (std::size_t i = 1; i < boards.size(); ++i) {
    // Strictly less keeps the lower index on a tie: depths 7, 3, 3 choose board 1.
    if (boards[i].depth < boards[oldest].depth) oldest = i;
  }
  return oldest;
}
