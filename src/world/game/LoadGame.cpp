// Checking and loading a save file. The file is read a piece at a time, as
// far as its sections go, into a fresh world (variables and records) before
// anything of the current world changes; a damaged file, or one past the
// bounds of a game that could have written it (world/game/SaveBounds.h),
// raises LoadException and leaves the world as it was.

#include <exception>
#include <istream>
#include <string>
#include <tuple>
#include <vector>

#include "core/Sjis.h"
#include "core/files/RefusedFiles.h"
#include "script/GameData.h"
#include "script/save/LoadException.h"
#include "script/save/SaveFileBuffer.h"
#include "script/save/SaveReadBounds.h"
#include "script/save/SaveStream.h"
#include "world/game/GameFlowLinks.h"
#include "world/game/GameSetupSteps.h"
#include "world/game/SaveBounds.h"
#include "world/game/SaveFolder.h"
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

// Opens the file for reading its sections; LoadException when it cannot be
// read or is larger than any save a game writes (refused from its size).
void OpenSave(SaveFileBuffer& file, const std::string& path) {
  if (!SaveStaysInFolder(path)) throw LoadException("");
  switch (file.Open(path, kMostSaveFileBytes)) {
    case SaveFileBuffer::Opened::Ready:
      return;
    case SaveFileBuffer::Opened::TooLarge:
      ReportRefusedFile(path, Sjis("大きすぎます（") + std::to_string(kMostSaveFileBytes >> 20) +
                                  Sjis("MBまで）"));
      break;
    case SaveFileBuffer::Opened::Missing:
      break;
  }
  throw LoadException("");
}

// Entries up to the section end, each a key and a record read into a new
// record (taking one from the bound of its kind); kept in the table when one
// is given (the first of a key stays).
template <class Record, class Table>
void ReadSection(std::istream& in, SaveBound bound, void (*load)(std::istream&, Record&),
                 Table* table) {
  std::string key;
  for (ReadSaveString(in, key); key != kSaveSectionEnd; ReadSaveString(in, key)) {
    TakeSaveBound(in, bound, 1);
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
    TakeSaveBound(in, SaveBound::VariableBytes, ScriptVariables::BytesOf(name, text));
    world.variables.emplace_back(name, text, number);
  }
  ReadSection(in, SaveBound::Units, UnitData::Load, &world.units);
  ReadSection(in, SaveBound::Spots, SpotData::Load, &world.spots);
  ReadSection(in, SaveBound::Powers, PowerData::Load, &world.powers);
}

// Checks the flow's sections against the records read before them: after
// this the real reading of those sections cannot fail.
void CheckFlowSections(std::istream& in, const LoadedWorld& world) {
  GameFlowLinks& links = FlowLinks();
  links.LoadTurnSection(in, true);
  links.LoadMapObjects(in, true,
                       [&](const std::string& name) { return world.spots.contains(name); });
}

// Reads the world's sections and checks the flow's sections against them,
// within the bounds of a game; where the flow's sections begin.
std::streampos ReadAndCheck(std::istream& in, LoadedWorld& world) {
  const SaveReadBounds bounds(in, kSaveReadBounds);
  ReadEntries(in, world);
  const std::streampos flowSections = in.tellg();
  CheckFlowSections(in, world);
  return flowSections;
}

// Runs a reading pass; whatever it throws leaves as LoadException. Debug
// mode names a file past a bound.
template <class Pass>
void AsLoadFailure(const std::string& path, Pass pass) {
  try {
    pass();
  } catch (const SaveBoundExceeded& refused) {
    ReportRefusedFile(path, refused.Reason());
    throw;
  } catch (const LoadException&) {
    throw;
  } catch (const std::exception&) {
    throw LoadException("");
  }
}

}  // namespace

void GameData::CheckSaveStream(std::istream& in) {
  LoadedWorld world;
  ReadAndCheck(in, world);
}

void GameData::CheckSaveFile(Text fileName) {
  const std::string path = SavePath(fileName);
  AsLoadFailure(path, [&] {
    SaveFileBuffer file;
    OpenSave(file, path);
    std::istream in(&file);
    CheckSaveStream(in);
  });
}

void GameData::LoadGame(Text fileName) {
  const std::string path = SavePath(fileName);
  LoadedWorld world;
  SaveFileBuffer file;
  std::istream in(&file);
  std::streampos flowSections;
  AsLoadFailure(path, [&] {
    OpenSave(file, path);
    // The flow's sections are checked against the file's own records before
    // the world changes, and read for real once it has.
    flowSections = ReadAndCheck(in, world);
  });

  // The whole file has been read: the world is replaced.
  variables_.Clear();
  ClearRecordTables();
  for (auto& [name, text, number] : world.variables) variables_.Add(name, std::move(text), number);
  std::vector<std::tuple<std::string, std::string, std::int32_t>>().swap(world.variables);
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
  AsLoadFailure(path, [&] {
    in.clear();
    in.seekg(flowSections);
    const SaveReadBounds bounds(in, kSaveReadBounds);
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
