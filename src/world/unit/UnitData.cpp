// Building a unit record and answering its definition values.

#include "world/unit/UnitData.h"

#include <algorithm>

#include "core/Random.h"
#include "core/Sjis.h"
#include "core/WorkMeter.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"

// Cuts at the first plus sign, so "guard+12+4" gives "guard". With no plus sign, find gives npos
// and substr takes the whole text, so a plain definition name comes back unchanged.
std::string DefinitionNameOf(std::string_view id) {
  return std::string(id.substr(0, id.find('+')));
}

namespace {

// With no property named, the lookup asks whether the definition exists at all, not whether it has
// some key.
bool HasUnitDefinitionOf(const GameData& data, std::string_view definition) {
  return data.HasProperty("unit", std::nullopt, definition);
}

// The class of a unit of the definition as it is built (a class change
// later may give it another).
std::string ClassOf(const GameData& data, const std::string& definition, bool unitDefinition) {
  // An id without a unit definition is made straight from a class, so its definition name is
  // already the class name.
  if (!unitDefinition) return definition;
  return data.GetScenarioProperty(definition, "class", "unit").text;
}

// The list of the unit definition when it has the key (either form), else
// of the class definition; where the database holds it, null for none.
const ScriptBlock* UnitOrClassListIn(const GameData& data, std::string_view definition,
                                     std::string_view unitClass, std::string_view key) {
  // The presence of the key decides, not the length of the list: a unit definition that has the
  // key with an empty list still hides the list of its class.
  if (data.HasScenarioProperty("unit", key, definition)) {
    return data.FindScenarioPropertyList("unit", definition, key);
  }
  return data.FindScenarioPropertyList("class", unitClass, key);
}

// Gives the caller its own copy and charges one step for each item before making it. Code that
// only counts or walks the list, as RecordsMade and BuildMembers do, takes the pointer from
// UnitOrClassListIn instead.
ScriptBlock UnitOrClassListOf(const GameData& data, std::string_view definition,
                              std::string_view unitClass, std::string_view key) {
  const ScriptBlock* list = UnitOrClassListIn(data, definition, unitClass, key);
  if (list == nullptr) return ScriptBlock();
  WorkMeter::ChargeEach(list->items.size(), 1);
  return *list;
}

// A unit definition's own name, or its class's when it has none.
std::string NameOfDefinition(const GameData& data, const std::string& definition,
                             const std::string& unitClass) {
  // Here the text decides, unlike in GetValue: a unit name that is present but empty also falls
  // back to the class's name.
  std::string name = data.GetScenarioProperty(definition, "name", "unit").text;
  if (!name.empty()) return name;
  return data.GetScenarioProperty(unitClass, "name", "class").text;
}

}  // namespace

std::string UnitNameOfId(const GameData& data, std::string_view id) {
  // The living record comes first because its class may have changed since it was built, and
  // GetName falls back to the class it has now. Without a record, the class is worked out as Build
  // would do it.
  if (const UnitData* record = data.FindUnit(id)) return record->GetName();
  const std::string definition = DefinitionNameOf(id);
  return NameOfDefinition(data, definition,
                          ClassOf(data, definition, HasUnitDefinitionOf(data, definition)));
}

bool UnitData::HasUnitDefinition() const {
  return HasUnitDefinitionOf(Data(), definition);
}

bool UnitData::UnitHas(std::string_view key) const {
  return Data().HasScenarioProperty("unit", key, definition);
}

bool UnitData::ClassHas(std::string_view key) const {
  return Data().HasScenarioProperty("class", key, unitClass);
}

ScriptBlock UnitData::UnitOrClassList(std::string_view key) const {
  return UnitOrClassListOf(Data(), definition, unitClass, key);
}

ScriptData UnitData::GetValue(std::string_view key) const {
  // A key in the unit definition wins even when its value is 0 or empty; the class is asked only
  // when the unit lacks the key in both forms.
  if (UnitHas(key)) return Data().GetScenarioProperty(definition, key, "unit");
  return Data().GetScenarioProperty(unitClass, key, "class");
}

ScriptData UnitData::GetUnitValue(std::string_view key) const {
  return Data().GetScenarioProperty(definition, key, "unit");
}

ScriptData UnitData::GetValueAny(std::string_view key) const {
  // The choice is made once for the whole definition, not for each key: when a unit definition
  // exists but lacks this key, the class's value is not used.
  if (HasUnitDefinition()) return GetUnitValue(key);
  return Data().GetScenarioProperty(unitClass, key, "class");
}

std::int32_t UnitData::GetPercentValue(std::string_view key) const {
  // A missing key and a written 0 differ: the first gives 50, the second 0. A written 130 is cut
  // to 100.
  if (!UnitHas(key)) return 50;
  return std::clamp(GetUnitValue(key).number, 0, 100);
}

std::int32_t UnitData::GetBrave() const {
  std::int32_t brave = 50;
  if (UnitHas("brave")) {
    brave = GetUnitValue("brave").number;
  } else if (Data().HasProperty("race", std::string_view("brave"), race)) {
    // The race stands in only when the unit definition has no value of its own, and the class is
    // not asked. With neither, the 50 set above remains. The clamp below covers both sources.
    brave = Data().GetProperty(race, "brave", "race").number;
  }
  return std::clamp(brave, 0, 100);
}

std::int32_t UnitData::GetCost() {
  // The definition is read on the first call and the number kept in the record. Code that changes
  // what the cost depends on must set costCache back to Unset for this to read it again.
  if (costCache == Unset) costCache = GetValue("cost").number;
  return costCache;
}

bool UnitData::IsNoTraining() {
  // Kept as 1 or 0 rather than a bool, so that "not read yet" has a value of its own beside yes
  // and no.
  if (noTrainingCache == Unset) noTrainingCache = GetValue("no_training").text == "on" ? 1 : 0;
  return noTrainingCache == 1;
}

bool UnitData::IsPoliticsUnit() const {
  std::string politics = GetValue("politics").text;
  return politics == "on" || politics == "fix" || politics == "erase" || politics == "unique";
}

// Counts without building anything. Members are made without members of their own, so one level is
// enough: a list of 5 names gives 6. Build may make fewer, as BuildMembers skips masters and
// talents already in the world.
std::size_t UnitData::RecordsMade(const GameData& data, std::string_view definitionName,
                                  bool withMembers) {
  if (!withMembers) return 1;
  const std::string definition = DefinitionNameOf(definitionName);
  const std::string unitClass = ClassOf(data, definition, HasUnitDefinitionOf(data, definition));
  const ScriptBlock* members = UnitOrClassListIn(data, definition, unitClass, "member");
  return 1 + (members != nullptr ? members->items.size() : 0);
}

// The order of the steps matters. The definition and class names come first because the value
// lookups use them; the skills come before the line, which may depend on the first skill; the
// items come last, on top of the finished skill list.
void UnitData::Build(PowerData* power, UnitData& record, GameData& data, const std::string& id,
                     bool withMembers) {
  // Must be set before any lookup on the record, since Data() dereferences this pointer.
  record.gameData = &data;
  record.id = id;
  record.definition = DefinitionNameOf(id);
  const bool unitDefinition = record.HasUnitDefinition();
  record.unitClass = ClassOf(data, record.definition, unitDefinition);
  // The race comes from one definition only: a unit definition without a race does not take its
  // class's.
  if (unitDefinition) {
    record.race = data.GetScenarioProperty(record.definition, "race", "unit").text;
  } else {
    record.race = data.GetScenarioProperty(record.unitClass, "race", "class").text;
  }

  std::string sex = record.GetValue("sex").text;
  record.sex = sex == "male" ? 1 : sex == "female" ? 2 : 0;
  record.talent = record.GetUnitValue("talent").text == "on";
  record.actor = record.GetUnitValue("actor").text == "on";
  record.trust = 100;
  std::string arbeit = record.GetUnitValue("arbeit").text;
  // Any other text leaves the field alone, which is 0 in a newly constructed record.
  if (arbeit == "on") record.arbeit = 1;
  if (arbeit == "power") record.arbeit = 2;
  if (arbeit == "fix") record.arbeit = 3;
  record.InitSkillsAndConsti(false);

  std::int32_t level = record.GetValue("level").number;
  // A level of 0 counts as none given; Unset makes InitLevel take the level of the class.
  InitLevel(power, record, level == 0 ? Unset : level);

  std::int32_t enable = record.GetUnitValue("enable").number;
  std::int32_t enableMax = record.GetUnitValue("enable_max").number;
  // This stands when there is no range to draw from: with enable 3 and enable_max 0 the turn is 3.
  // With 3 and 5, the call below gets the bounds 3 and 6. An enable_max of INT32_MAX is kept out
  // because adding 1 would overflow.
  record.enableTurn = enable;
  // Guarded in 64 bits: the upper bound is enable_max + 1.
  if (enableMax >= enable && enableMax < INT32_MAX)
    record.enableTurn = RandInt(enable, enableMax + 1);

  // Runs before BuildItems, so an item put at the front of the skills does not decide the line.
  record.InitLine();
  record.money = record.GetUnitValue("money").number;
  if (withMembers) record.BuildMembers(power);
  record.ChangeClass();
  // Follows ChangeClass because that may build the skills anew; the items are then added to the
  // list it leaves.
  record.BuildItems();
}

void UnitData::BuildMembers(PowerData* power) {
  // Read where it lies: the list may name thousands, and every unit of the
  // definition reads it.
  GameData& data = Data();
  const ScriptBlock* list = UnitOrClassListIn(data, definition, unitClass, "member");
  if (list == nullptr) return;
  // A running script pays for the list as if it were copied.
  WorkMeter::ChargeEach(list->items.size(), 1);
  for (const auto& item : list->items) {
    // The members past the world's most units are left out (the unit
    // itself joins the table after its members; a running script paid for
    // them all before).
    if (!WorkMeter::IsOpen() && data.UnitsLeft() < 2) break;
    const std::string& name = ListItemText(item.get());
    UnitData* existing = data.FindUnit(name);
    // A master or talent already in the world keeps its place and is not drawn into this troop.
    // For other names a record is requested even when one exists.
    if (existing && existing->IsMasterOrTalent()) continue;
    // Passing false keeps members from building members of their own, so definitions that name
    // each other cannot recurse.
    UnitData* member = data.CreateUnit(name, power, false);
    // The id is taken from the record made, not from the list, because the two may differ.
    members.push_back(member->id);
  }
}

void UnitData::BuildItems() {
  ScriptBlock list = UnitOrClassList("item");
  bool front = true;
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    ScriptData entry = ListItem(list, i);
    // An entry with a number other than 0 is no item but a switch between front and back. The list
    // "a, 1, b, 1, c" puts a in front, b at the back and c in front again.
    if (entry.number != 0) {
      front = !front;
      continue;
    }
    AddItem(entry.text, front);
  }
  // Done once after the last item rather than in AddItem, so AddItem leaves the skill list as
  // inserted.
  if (!list.items.empty()) Data().NormalizeSkillList(skills);
}

void UnitData::AddItem(const std::string& item, bool front) {
  WorkMeter::ChargeText(item);
  if (front) {
    // Every skill moves one place.
    WorkMeter::ChargeEach(skills.size(), 1);
    // The two lists run in opposite orders: giving a and then b in front leaves frontItems as a, b
    // but the skills starting with b, a.
    frontItems.push_back(item);
    skills.insert(skills.begin(), item);
  } else {
    backItems.push_back(item);
    skills.push_back(item);
  }
  itemSkills.push_back(item);
}

void UnitData::InitLine() {
  frontLine = false;
  std::string line = GetValue("line").text;
  if (!line.empty()) {
    // Any text but "back" means the front line. Only without a text does the first skill decide,
    // and a unit with no skills then stays at the back.
    frontLine = line != "back";
  } else if (!skills.empty()) {
    frontLine = Data().GetSkill(skills.front())->func == SkillKind::Sword;
  }
}

bool UnitData::IsEnabled() const {
  // The turn itself counts: with enableTurn 3 the unit is enabled from turn 3 on.
  return Data().CurrentTurn() >= enableTurn;
}

std::string UnitData::GetName() const {
  return NameOfDefinition(Data(), definition, unitClass);
}

std::string UnitData::GetNameWithClass() const {
  return GetName() + Sjis("（") + Data().GetScenarioProperty(unitClass, "name", "class").text +
         Sjis("）");
}

const std::map<std::string, std::int32_t>& UnitData::GetLeaderSkills() const {
  // One map serves all units, so asking a second unit overwrites what the first one's reference
  // shows. Copy the result before comparing two units.
  static std::map<std::string, std::int32_t> skills;
  skills.clear();
  ScriptBlock list = Data().HasProperty("unit", std::string_view("leader_skill"), definition)
                         ? Data().GetScenarioPropertyList("unit", definition, "leader_skill")
                         : Data().GetScenarioPropertyList("class", unitClass, "leader_skill");
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    ScriptData entry = ListItem(list, i);
    // emplace keeps the first entry, so a skill listed twice has the number of its first mention.
    skills.emplace(entry.text, entry.number);
  }
  return skills;
}
