// Checking and loading a save file. The file is read whole into a fresh
// world (variables and records) before anything of the current world
// changes; a damaged file raises LoadException and leaves the world as it
// was.

#include <exception>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/files/Scramble.h"
#include "platform/sys/Files.h"
#include "script/GameData.h"
#include "script/save/LoadException.h"
#include "script/save/SaveStream.h"
#include "world/game/GameFlowLinks.h"
#include "world/game/GameSetupSteps.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// What a save file holds of the world, read but not yet in place.
struct LoadedWorld {
  std::vector<std::tuple<std::string, std::string, std::int32_t>> variables;
  std::map<std::string, RecordPtr<UnitData>, std::less<>> units;
  std::map<std::string, RecordPtr<SpotData>, std::less<>> spots;
  std::map<std::string, RecordPtr<PowerData>, std::less<>> powers;
};

// The descrambled bytes of the file; LoadException when it cannot be read.
std::string ReadSaveBytes(std::string_view fileName) {
  std::vector<std::uint8_t> bytes;
  if (!platform::ReadFile(GameData::SavePath(fileName), bytes)) throw LoadException("");
  const std::size_t length = DescrambleData(bytes.data(), bytes.size());
  return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// Entries up to the section end, each a key and a record read into a new
// record; kept in the table when one is given (the first of a key stays).
template <class Record, class Table>
void ReadSection(std::istream& in, void (*load)(std::istream&, Record&), Table* table) {
  std::string key;
  for (ReadSaveString(in, key); key != kSaveSectionEnd; ReadSaveString(in, key)) {
    auto* record = new Record;
    RecordPtr<Record> owned = MakeRecordPtr(record);
    load(in, *record);
    if (table) table->emplace(key, std::move(owned));
  }
}

// The header and the four sections of entries, into the world.
void ReadEntries(std::istream& in, LoadedWorld& world) {
  std::int32_t difficulty = 0, turn = 0;
  std::string scenario, leader;
  SaveTime time;
  ReadSaveHeader(in, difficulty, scenario, leader, turn, time);
  std::string name, text;
  for (ReadSaveString(in, name); name != kSaveSectionEnd; ReadSaveString(in, name)) {
    std::int32_t number = 0;
    ReadSaveString(in, text);
    ReadSaveInt(in, number);
    world.variables.emplace_back(name, text, number);
  }
  ReadSection(in, UnitData::Load, &world.units);
  ReadSection(in, SpotData::Load, &world.spots);
  ReadSection(in, PowerData::Load, &world.powers);
}

// Checks the flow's sections against the records read before them: after
// this the real reading of those sections cannot fail.
void CheckFlowSections(std::istream& in, const LoadedWorld& world) {
  GameFlowLinks& links = FlowLinks();
  links.LoadTurnSection(in, true);
  links.LoadMapObjects(in, true,
                       [&](const std::string& name) { return world.spots.contains(name); });
}

// Runs a reading pass; whatever it throws leaves as LoadException.
template <class Pass>
void AsLoadFailure(Pass pass) {
  try {
    pass();
  } catch (const LoadException&) {
    throw;
  } catch (const std::exception&) {
    throw LoadException("");
  }
}

}  // namespace

void GameData::CheckSaveStream(std::istream& in) {
  LoadedWorld world;
  ReadEntries(in, world);
  CheckFlowSections(in, world);
}

void GameData::CheckSaveFile(Text fileName) {
  AsLoadFailure([&] {
    std::istringstream in(ReadSaveBytes(fileName));
    CheckSaveStream(in);
  });
}

void GameData::LoadGame(Text fileName) {
  LoadedWorld world;
  std::istringstream in;
  std::streampos flowSections;
  AsLoadFailure([&] {
    in.str(ReadSaveBytes(fileName));
    ReadEntries(in, world);
    flowSections = in.tellg();
    // The flow's sections are checked against the file's own records before
    // the world changes, and read for real once it has.
    CheckFlowSections(in, world);
  });

  // The whole file has been read: the world is replaced.
  variables_.Clear();
  ClearRecordTables();
  for (auto& [name, text, number] : world.variables) variables_.Add(name, std::move(text), number);
  units = std::move(world.units);
  spots = std::move(world.spots);
  powers = std::move(world.powers);
  const std::int32_t savedCapacity = HasVar("@spot_capacity") ? GetVar("@spot_capacity").number : 0;
  const std::string savedScenario = HasVar("@scenario") ? GetVar("@scenario").text : "";
  for (auto& [key, unit] : units) unit->gameData = this;
  for (auto& [key, spot] : spots) {
    spot->gameData = this;
    if (spot->capacity == 0) spot->capacity = savedCapacity;
  }
  for (auto& [key, power] : powers) {
    power->gameData = this;
    if (power->baseLevel == Unset) {
      power->baseLevel = GetProperty(savedScenario, "base_level", "scenario").number;
    }
  }

  GameFlowLinks& links = FlowLinks();
  AsLoadFailure([&] {
    in.clear();
    in.seekg(flowSections);
    links.LoadTurnSection(in, false);
    links.LoadMapObjects(in, false, {});
  });

  for (auto& [key, unit] : units) {
    if (unit->roamingSpot.empty()) continue;
    if (SpotData* spot = FindSpot(unit->roamingSpot)) MakeRoamer(*unit, *spot);
  }
  RestoreScenarioNumbers(*this);
  ShowGameModeTitle(*this);
  for (auto& [key, power] : powers) {
    if (power->player) {
      playerPower = power.get();
      break;
    }
  }
  for (auto& [key, unit] : units) {
    if (unit->hero) {
      hero = unit.get();
      break;
    }
  }
  links.ResetEventStack();
  // No event runs any more: the values of the world that was replaced go.
  variables_.ReleaseErased();
  links.ResumeAfterLoad();
  links.AfterLoad();
  autoSaveTurn = CurrentTurn();
  RecountRecordBytes();
}
