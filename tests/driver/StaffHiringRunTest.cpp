// The computer powers of the default scenario hire new troop leaders: in a
// seeded watched game a power ends a turn with a leader that did not exist
// when the turn began, hired fresh (no member promoted), of a race and a
// class its own staff list names, leading a troop of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ScenePlay.h"
#include "core/files/Scramble.h"
#include "script/save/SaveStream.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace fs = std::filesystem;

namespace {

// The records of a save file: its units, territories and powers by key.
struct SavedRecords {
  std::map<std::string, std::unique_ptr<UnitData>> units;
  std::map<std::string, std::unique_ptr<SpotData>> spots;
  std::map<std::string, std::unique_ptr<PowerData>> powers;
};

template <class Record>
void ReadRecords(std::istream& in, std::map<std::string, std::unique_ptr<Record>>& table) {
  std::string key;
  for (ReadSaveString(in, key); in && key != kSaveSectionEnd; ReadSaveString(in, key)) {
    auto record = std::make_unique<Record>();
    Record::Load(in, *record);
    table.emplace(key, std::move(record));
  }
}

SavedRecords ReadSave(const fs::path& file) {
  const std::string bytes = testsupport::ReadBytes(file);
  std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  const std::size_t length = DescrambleData(data.data(), data.size());
  std::istringstream in(
      std::string(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length)));
  std::int32_t difficulty = 0, turn = 0;
  std::string scenario, leader;
  SaveTime time;
  ReadSaveHeader(in, difficulty, scenario, leader, turn, time);
  std::string name, text;
  std::int32_t number = 0;
  for (ReadSaveString(in, name); in && name != kSaveSectionEnd; ReadSaveString(in, name)) {
    ReadSaveString(in, text);
    ReadSaveInt(in, number);
  }
  SavedRecords records;
  ReadRecords(in, records.units);
  ReadRecords(in, records.spots);
  ReadRecords(in, records.powers);
  return records;
}

// A troop leader standing in one of a power's territories.
struct Leader {
  const UnitData* unit;
  const PowerData* power;
};

std::vector<Leader> TroopLeaders(const SavedRecords& world) {
  std::vector<Leader> leaders;
  for (const auto& [id, power] : world.powers) {
    for (const std::string& territory : power->territories) {
      auto spot = world.spots.find(territory);
      if (spot == world.spots.end()) continue;
      for (const std::string& member : spot->second->members) {
        auto unit = world.units.find(member);
        if (unit != world.units.end() && unit->second->troopLeader) {
          leaders.push_back({unit->second.get(), power.get()});
        }
      }
    }
  }
  return leaders;
}

class StaffHiringRunTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"a_default", "a_system"}) {
      testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
    }
  }
  // The world of a watched game of the seed when its turn reaches the
  // number.
  SavedRecords WorldAtTurn(int seed, int turn) {
    const std::string name = "seed" + std::to_string(seed) + "_turn" + std::to_string(turn);
    const fs::path log = out.Path() / (name + ".txt");
    const fs::path save = out.Path() / (name + ".sav");
    EXPECT_EQ(sceneplay::RunDriver("--root '" + root.Path().string() + "' --out '" +
                                       out.Path().string() + "' --watch --seed " +
                                       std::to_string(seed) + " --turns " + std::to_string(turn) +
                                       " --frames 30000 --save '" + save.string() + "'",
                                   log),
              0)
        << testsupport::ReadBytes(log);
    EXPECT_NE(testsupport::ReadBytes(log).find("watched " + std::to_string(turn) + " turns"),
              std::string::npos)
        << testsupport::ReadBytes(log);
    return ReadSave(save);
  }

  testsupport::TempDir root;
  testsupport::TempDir out;
};

// Seed 7: new leaders come in the computer powers' phases of the first turn.
TEST_F(StaffHiringRunTest, ComputerPowersHireNewLeadersOfTheirOwnKind) {
  const SavedRecords before = WorldAtTurn(7, 1);
  const SavedRecords after = WorldAtTurn(7, 2);
  ASSERT_FALSE(TroopLeaders(before).empty());
  std::set<std::string> hiringPowers;
  for (const Leader& leader : TroopLeaders(after)) {
    const UnitData& unit = *leader.unit;
    if (before.units.count(unit.id) != 0) continue;
    SCOPED_TRACE(unit.id + " of " + leader.power->id);
    hiringPowers.insert(leader.power->id);
    // Hired for the power, not a person won over: no talent, no master.
    EXPECT_FALSE(unit.talent || unit.master);
    // Of a race and a class that the power's staff list names.
    EXPECT_EQ(leader.power->staff.count(unit.race), 1u);
    EXPECT_EQ(leader.power->staff.count(unit.unitClass), 1u);
    // It leads a troop of its own: soldiers hired with it, if any.
    for (const std::string& member : unit.members) {
      EXPECT_EQ(before.units.count(member), 0u) << member;
      ASSERT_EQ(after.units.count(member), 1u) << member;
      EXPECT_FALSE(after.units.at(member)->troopLeader) << member;
    }
  }
  EXPECT_FALSE(hiringPowers.empty());
}

}  // namespace
