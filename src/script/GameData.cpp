#include "script/GameData.h"

#include "core/WorkMeter.h"
#include "script/WorkCharges.h"
#include "script/vars/TurnSource.h"

namespace {

GameData*& CurrentInstance() {
  static GameData* instance = nullptr;
  return instance;
}

// The record of the id; the lookup is charged to a running script.
template <class Table>
auto FindIn(const Table& table, std::string_view id) -> decltype(table.begin()->second.get()) {
  ChargeLookup(id, table.size());
  auto it = table.find(id);
  return it == table.end() ? nullptr : it->second.get();
}

}  // namespace

GameData* CurrentGameData() {
  return CurrentInstance();
}

void SetCurrentGameData(GameData* data) {
  CurrentInstance() = data;
}

GameData::GameData() = default;

GameData::~GameData() {
  ReleaseRecords();
  if (CurrentGameData() == this) SetCurrentGameData(nullptr);
}

void GameData::ReleaseRecords() {
  zones_.Clear();
  roamers.clear();
  skills.clear();
  variables_.Clear();
  variables_.ReleaseErased();
  units.clear();
  retiredUnits_.clear();
  spots.clear();
  powers.clear();
  retiredPowers_.clear();
  spareSpots.clear();
  neutralPower.reset();
}

void GameData::Reset() {
  ReleaseRecords();
  hero = nullptr;
  playerPower = nullptr;
  spareSpotIndex = 0;
  support_range = my_range = myhelp_range = 0;
  spot_capacity = war_capacity = max_unit = gain_per = 0;
  difficulty = 0;
  autoSaveTurn = Unset;
  scenario_.clear();
  ++scenarioChanges_;
  chainLookups_.Clear();
  database_.Clear();
  contextInts_.clear();
  contextStrings_.clear();
  zoneSpots_.clear();
  storyBlocks_.clear();
  friendPowers_.clear();
  jointFrontPowers_.clear();
  mercenaries_.clear();
}

UnitData* GameData::FindUnit(Text id) const {
  return FindIn(units, id);
}

PowerData* GameData::FindPower(Text id) const {
  return FindIn(powers, id);
}

SpotData* GameData::FindSpot(Text id) const {
  return FindIn(spots, id);
}

std::int32_t GameData::CurrentTurn() const {
  return turnSource_ ? turnSource_->CurrentTurn() : 0;
}

std::vector<std::string> ListTexts(const ScriptBlock& list) {
  std::vector<std::string> texts;
  texts.reserve(list.items.size());
  for (const auto& item : list.items) {
    auto* data = dynamic_cast<const ScriptData*>(item.get());
    texts.push_back(data ? data->text : std::string());
    WorkMeter::ChargeText(texts.back());
  }
  return texts;
}

const std::string& ListItemText(const ScriptElement* item) {
  static const std::string none;
  auto* data = dynamic_cast<const ScriptData*>(item);
  const std::string& text = data ? data->text : none;
  WorkMeter::ChargeText(text);
  return text;
}

ScriptData ListItem(const ScriptBlock& list, std::size_t index) {
  if (index >= list.items.size()) return {};
  auto* data = dynamic_cast<const ScriptData*>(list.items[index].get());
  return data ? *data : ScriptData();
}
