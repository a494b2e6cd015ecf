// Two saves of one game compared but for the header's time of writing and
// the scramble's key: the time lies after the header's texts, at no fixed
// offset, and nothing else of the world may differ unnoticed.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "SaveCompare.h"
#include "core/Random.h"
#include "core/files/Scramble.h"
#include "script/save/SaveStream.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace {

// What a save file holds, as the save writer lays it out.
struct SaveParts {
  std::int32_t difficulty = 1;
  // 20 bytes and more: the time lies past the 64th byte of the file.
  std::string scenario = "frontier_longer_name";
  std::string leader = "altea";
  std::int32_t turn = 12;
  SaveTime time{2024, 5, 0, 17, 9, 41, 0};
  std::string world = std::string("money\0", 6) + std::string(300, 'w');
  std::uint32_t keySeed = 7;  // the generator's state when the key is drawn
  bool scrambled = true;
};

std::string Build(const SaveParts& parts) {
  std::ostringstream out;
  if (parts.scrambled) out << std::string(ScrambleHeaderSize, '\0');
  WriteSaveHeader(out, parts.difficulty, parts.scenario, parts.leader, parts.turn, parts.time);
  out << parts.world;
  std::string bytes = out.str();
  if (parts.scrambled) {
    SeedRand(parts.keySeed);
    ScrambleData(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
  }
  return bytes;
}

TEST(SaveCompareTest, SavesThatDifferOnlyInTheTimeOfWritingAgree) {
  const SaveParts plain;
  {
    // With a scenario name of 20 bytes the minute lies past the file's 64th
    // byte: no fixed length of header can be skipped.
    SaveParts later = plain;
    later.time.minute = 42;
    const std::string a = Build(plain), b = Build(later);
    ASSERT_EQ(a.size(), b.size());
    const auto at = std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin();
    EXPECT_GE(at, 64);
  }
  struct Case {
    const char* what;
    SaveTime time;
  };
  for (const Case& c :
       {Case{"minute", {2024, 5, 0, 17, 9, 42, 0}}, Case{"hour", {2024, 5, 0, 17, 10, 41, 0}},
        Case{"day and month", {2024, 6, 0, 1, 0, 0, 0}},
        Case{"every field", {2025, 12, 3, 31, 23, 59, 59}}}) {
    for (const bool scrambled : {true, false}) {
      SaveParts later = plain;
      later.time = c.time;
      later.scrambled = scrambled;
      SaveParts first = plain;
      first.scrambled = scrambled;
      const SaveComparison result = CompareSaves(Build(first), Build(later));
      EXPECT_TRUE(result.same) << c.what << (scrambled ? " scrambled: " : ": ")
                               << result.difference;
    }
  }
}

// A save loaded and saved again holds the same world under a key drawn
// afresh: the worlds are compared, not the scramble.
TEST(SaveCompareTest, TheSameWorldUnderAnotherKeyOrNoneAgrees) {
  const SaveParts first;
  SaveParts otherKey;
  otherKey.keySeed = 8;
  SaveParts plain;
  plain.scrambled = false;
  for (const SaveParts& second : {otherKey, plain}) {
    const std::string a = Build(first), b = Build(second);
    ASSERT_NE(a, b);
    const SaveComparison result = CompareSaves(a, b);
    EXPECT_TRUE(result.same) << result.difference;
  }
  // Under another key a changed world is still seen.
  otherKey.world[7] = 'x';
  EXPECT_NE(CompareSaves(Build(first), Build(otherKey)).difference.find("byte 7 on"),
            std::string::npos);
}

TEST(SaveCompareTest, AnyOtherDifferenceIsReported) {
  struct Case {
    const char* what;
    void (*change)(SaveParts&);
    const char* reported;
  };
  const Case cases[] = {
      {"difficulty", [](SaveParts& p) { p.difficulty = 2; }, "difficulty"},
      {"scenario", [](SaveParts& p) { p.scenario = "frontier_longer_nama"; }, "scenario"},
      {"scenario length", [](SaveParts& p) { p.scenario += "_and_more"; }, "scenario"},
      {"leader", [](SaveParts& p) { p.leader = "garde"; }, "leader"},
      {"no leader", [](SaveParts& p) { p.leader.clear(); }, "leader"},
      {"turn", [](SaveParts& p) { p.turn = 13; }, "turn"},
      {"first world byte", [](SaveParts& p) { p.world[0] = 'n'; }, "byte 0 on"},
      {"last world byte", [](SaveParts& p) { p.world.back() = 'x'; }, "byte 305 on"},
      {"world longer", [](SaveParts& p) { p.world += 'w'; }, "306 and 307 bytes"},
      {"world shorter", [](SaveParts& p) { p.world.pop_back(); }, "306 and 305 bytes"},
  };
  for (const Case& c : cases) {
    SaveParts changed;
    c.change(changed);
    // The time differs too, as it does between two runs.
    changed.time.minute = 42;
    const SaveComparison result = CompareSaves(Build(SaveParts{}), Build(changed));
    EXPECT_FALSE(result.same) << c.what;
    EXPECT_NE(result.difference.find(c.reported), std::string::npos)
        << c.what << ": " << result.difference;
  }
}

TEST(SaveCompareTest, AFileThatIsNoSaveIsReported) {
  const std::string save = Build(SaveParts{});
  // A header cut inside the scenario's name.
  SaveParts cut;
  cut.world.clear();
  std::string shortSave = Build(cut).substr(0, ScrambleHeaderSize + 10);
  for (const std::string& other : {shortSave, std::string()}) {
    const SaveComparison result = CompareSaves(save, other);
    EXPECT_FALSE(result.same);
    EXPECT_FALSE(result.difference.empty());
  }
}

// The program the replay scripts run: exit 0 when only the time differs, 1
// when anything else does, 2 when a file is missing.
TEST(SaveCompareTest, TheProgramAnswersByItsExitCode) {
  testsupport::TempDir dir;
  SaveParts later;
  later.time.minute = 42;
  SaveParts changed = later;
  changed.world[100] = 'x';
  const auto plain = dir.Write("plain.sav", Build(SaveParts{}));
  const auto stopped = dir.Write("stopped.sav", Build(later));
  const auto other = dir.Write("other.sav", Build(changed));
  struct Case {
    std::string second;
    int code;
    const char* says;
  };
  for (const Case& c : {Case{stopped.string(), 0, "the saves agree"},
                        Case{other.string(), 1, "the saves differ: the world"},
                        Case{(dir.Path() / "none.sav").string(), 2, ""}}) {
    const auto log = dir.Path() / "out.txt";
    const std::string command = std::string("'") + SAVEDIFF_PATH + "' '" + plain.string() + "' '" +
                                c.second + "' >'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), c.code) << c.second;
    EXPECT_NE(testsupport::ReadBytes(log).find(c.says), std::string::npos)
        << testsupport::ReadBytes(log);
  }
}

}  // namespace
