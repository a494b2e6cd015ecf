// Saves past the bounds of a game that could have written them are refused
// as damaged, after reading no more than the file once, with the world left
// as it was; a save is read only as far as its sections go, and a file past
// the size bound not at all.

#include <climits>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>

#include "SaveFileFixture.h"
#include "core/Sjis.h"
#include "core/files/RefusedFiles.h"
#include "core/loop/Options.h"
#include "platform/sys/TextCodec.h"
#include "script/save/SaveException.h"
#include "script/save/SaveReadBounds.h"
#include "support/Fixtures.h"
#include "world/game/SaveBounds.h"

namespace {

using savetest::Saved;

class SaveBoundsTest : public savetest::SaveFileTest {};

std::string Str(const std::string& text) {
  return text + '\0';
}

std::string Int(std::int32_t value) {
  std::ostringstream out;
  WriteSaveInt(out, value);
  return out.str();
}

std::string Repeated(const std::string& bytes, std::uint64_t times) {
  std::string all;
  all.reserve(bytes.size() * times);
  for (std::uint64_t i = 0; i < times; ++i) all += bytes;
  return all;
}

const std::string kEnd = Str(std::string(kSaveSectionEnd));

// The stand-in flow's turn section: two flags, turn, phase, the order.
std::string TurnSection(std::int32_t turn, std::int32_t phase, const std::string& order = {}) {
  return Int(0) + Int(0) + Int(turn) + Int(phase) + order + Str("");
}

PowerData PowerWithMercenaries(std::size_t count) {
  PowerData power;
  power.id = "p";
  power.mercenaries.assign(count, "m");
  return power;
}

PowerData PowerWithStaff(std::size_t count) {
  PowerData power;
  power.id = "p";
  for (std::size_t i = 0; i < count; ++i) power.staff.insert("s" + std::to_string(i));
  return power;
}

UnitData UnitWithFriends(std::size_t count) {
  UnitData unit;
  unit.id = "u";
  for (std::size_t i = 0; i < count; ++i) unit.friends.insert("f" + std::to_string(i));
  return unit;
}

TEST_F(SaveBoundsTest, SavesPastABoundAreRefusedHavingReadTheFileAtMostOnce) {
  // Each entry as short as the layout allows, one more than its bound.
  const std::uint64_t variables = kMostSavedVariableBytes / ScriptVariables::BytesOf("a", "") + 1;
  const std::uint64_t listEntries = kMostSavedRecordBytes / recordbytes::SetEntry("a") + 1;
  const std::string spotHead = Str("s") + Str("s") + Str("") + Str("") + Int(0) + Int(0);
  const std::string mercenaries = Sjis("セーブデータの傭兵のリストが長すぎます");
  struct Case {
    const char* what;
    std::string payload;
    std::string reason;  // empty: damaged, no bound named
  };
  const Case cases[] = {
      {"variables", Header() + Repeated(Str("a") + Str("") + Int(0), variables) + kEnd,
       SaveBoundReason(SaveBound::VariableBytes)},
      {"a spot's members, a set of one name",
       Header() + kEnd + kEnd + spotHead + Repeated(Str("a"), listEntries) + Str("") + kEnd,
       SaveBoundReason(SaveBound::RecordBytes)},
      // Records of one key: the later ones are read and dropped, and count.
      {"units", Header() + kEnd + Repeated(Str("u") + Saved(UnitData{}), kMostUnits + 1),
       SaveBoundReason(SaveBound::Units)},
      {"spots", Header() + kEnd + kEnd + Repeated(Str("s") + Saved(SpotData{}), kMostSpots + 1),
       SaveBoundReason(SaveBound::Spots)},
      {"powers",
       Header() + kEnd + kEnd + kEnd + Repeated(Str("p") + Saved(PowerData{}), kMostPowers + 1),
       SaveBoundReason(SaveBound::Powers)},
      {"the turn order",
       Header() + kEnd + kEnd + kEnd + kEnd +
           TurnSection(0, 0, Repeated(Str("p"), kMostSavedTurnOrder + 1)),
       SaveBoundReason(SaveBound::TurnOrder)},
      {"a power's mercenaries",
       Header() + kEnd + kEnd + kEnd + Str("p") +
           Saved(PowerWithMercenaries(kMostMercenaries + 1)) + kEnd + TurnSection(0, 0),
       mercenaries},
      {"a power's staff",
       Header() + kEnd + kEnd + kEnd + Str("p") + Saved(PowerWithStaff(kMostStaff + 1)) + kEnd +
           TurnSection(0, 0),
       Sjis("セーブデータのリーダーにできる種族とクラスのリストが長すぎます")},
      {"a unit's friends",
       Header() + kEnd + Str("u") + Saved(UnitWithFriends(kMostFriends + 1)) + kEnd + kEnd + kEnd +
           TurnSection(0, 0),
       Sjis("セーブデータの仲間のリストが長すぎます")},
      {"a text without its 0 byte up to the end", Header() + Str("x") + std::string(10'000, 'a'),
       ""},
      {"the largest phase", Header() + kEnd + kEnd + kEnd + kEnd + TurnSection(0, INT_MAX), ""},
      {"the largest turn", Header() + kEnd + kEnd + kEnd + kEnd + TurnSection(INT_MAX, 0), ""},
      {"a turn past the bound",
       Header() + kEnd + kEnd + kEnd + kEnd + TurnSection(kMostTurn + 1, 0), ""},
      {"a negative turn", Header() + kEnd + kEnd + kEnd + kEnd + TurnSection(-1, 0), ""},
  };
  for (const Case& c : cases) ExpectRefused(c.payload, c.what, c.reason);

  // At the bounds a save loads.
  WritePayload("edge.sav", Header() + kEnd + kEnd + kEnd + Str("p") +
                               Saved(PowerWithMercenaries(kMostMercenaries)) + kEnd +
                               TurnSection(kMostTurn, 0));
  data_.LoadGame("edge.sav");
  EXPECT_EQ(data_.FindPower("p")->mercenaries.size(), kMostMercenaries);
  WritePayload("edge.sav", Header() + kEnd + Str("u") + Saved(UnitWithFriends(kMostFriends)) +
                               kEnd + kEnd + Str("p") + Saved(PowerWithStaff(kMostStaff)) + kEnd +
                               TurnSection(0, 0));
  data_.LoadGame("edge.sav");
  EXPECT_EQ(data_.FindUnit("u")->friends.size(), kMostFriends);
  EXPECT_EQ(data_.FindPower("p")->staff.size(), kMostStaff);
}

TEST_F(SaveBoundsTest, TheWriterRefusesAWorldTheReaderWouldRefuse) {
  // A world past a bound (here by the engine's own writes, which no bound
  // holds) is not written: the old file stays, the message names the bound.
  data_.SaveGame("slot.sav", Header());
  const std::string before = testsupport::ReadBytes(folder_ / "slot.sav");
  struct Case {
    const char* what;
    void (*pass)(GameData& data);
    void (*undo)(GameData& data);
    const char* named;  // UTF-8
  };
  const Case cases[] = {
      {"mercenaries",
       [](GameData& data) { data.FindPower("red")->mercenaries.assign(kMostMercenaries + 1, "m"); },
       [](GameData& data) { data.FindPower("red")->mercenaries.clear(); }, "傭兵のリスト"},
      {"staff",
       [](GameData& data) {
         for (std::size_t i = 0; i <= kMostStaff; ++i) {
           data.FindPower("red")->staff.insert("s" + std::to_string(i));
         }
       },
       [](GameData& data) { data.FindPower("red")->staff.clear(); }, "種族とクラス"},
      {"friends",
       [](GameData& data) {
         for (std::size_t i = 0; i <= kMostFriends; ++i) {
           data.FindUnit("red_lord")->friends.insert("f" + std::to_string(i));
         }
       },
       [](GameData& data) { data.FindUnit("red_lord")->friends.clear(); }, "仲間のリスト"},
      {"records",
       [](GameData& data) { data.FindUnit("red_lord")->race.assign(kMostSavedRecordBytes, 'r'); },
       [](GameData& data) { data.FindUnit("red_lord")->race.clear(); }, "リスト"},
      {"units",
       [](GameData& data) {
         for (std::size_t i = data.units.size(); i <= kMostUnits; ++i) {
           data.units.emplace("x" + std::to_string(i), MakeRecordPtr(new UnitData));
         }
       },
       [](GameData& data) {
         for (auto it = data.units.begin(); it != data.units.end();) {
           it = it->first.front() == 'x' ? data.units.erase(it) : std::next(it);
         }
       },
       "ユニット"},
  };
  for (const Case& c : cases) {
    c.pass(data_);
    try {
      data_.SaveGame("slot.sav", Header());
      ADD_FAILURE() << c.what << " was written";
    } catch (const SaveException& refused) {
      const std::string message = platform::Cp932ToUtf8(refused.what());
      EXPECT_NE(message.find(c.named), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find("slot.sav"), std::string::npos) << message;
    }
    EXPECT_EQ(testsupport::ReadBytes(folder_ / "slot.sav"), before) << c.what;
    c.undo(data_);
  }
  // At the bounds the world saves and loads.
  data_.FindPower("red")->mercenaries.assign(kMostMercenaries, "m");
  data_.SaveGame("slot.sav", Header());
  data_.LoadGame("slot.sav");
  EXPECT_EQ(data_.FindPower("red")->mercenaries.size(), kMostMercenaries);
}

TEST_F(SaveBoundsTest, AFilePastTheSizeBoundIsRefusedUnread) {
  data_.SaveGame("big.sav", Header());
  std::filesystem::resize_file(folder_ / "big.sav", kMostSaveFileBytes + 1);  // sparse
  const std::string before = Snapshot();
  const std::uint64_t readBefore = testsupport::BytesReadByProcess();
  EXPECT_THROW(data_.CheckSaveFile("big.sav"), LoadException);
  EXPECT_THROW(data_.LoadGame("big.sav"), LoadException);
  EXPECT_LT(testsupport::BytesReadByProcess() - readBefore, 4096u);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(SaveBoundsTest, DebugModeNamesASaveRefusedForItsBounds) {
  data_.SaveGame("big.sav", Header());
  std::filesystem::resize_file(folder_ / "big.sav", kMostSaveFileBytes + 1);
  WritePayload("hired.sav", Header() + kEnd + kEnd + kEnd + Str("p") +
                                Saved(PowerWithMercenaries(kMostMercenaries + 1)) + kEnd);
  ResetRefusedFiles();
  DebugMode = true;
  testing::internal::CaptureStderr();
  for (const char* file : {"big.sav", "hired.sav"}) {
    EXPECT_THROW(data_.CheckSaveFile(file), LoadException) << file;
  }
  const std::string told = testing::internal::GetCapturedStderr();
  ResetOptions();
  for (const std::string& part :
       {(folder_ / "big.sav").string(), std::string("大きすぎます"),
        (folder_ / "hired.sav").string(), std::string("傭兵のリストが長すぎます")}) {
    EXPECT_NE(told.find(part), std::string::npos) << part << " in " << told;
  }
}

// A save that lies in the scenario's folder by its name but is a link out
// of it (to another scenario's save, to a system file) is read as missing;
// a link within the folder is read.
TEST_F(SaveBoundsTest, ASaveLinkedOutOfTheScenarioFolderIsMissing) {
  const std::filesystem::path outside = folder_.string() + "_outside";
  std::filesystem::create_directories(outside);
  data_.SaveGame((outside / "far.sav").string(), Header());
  data_.SaveGame("kept.sav", Header());
  std::filesystem::create_symlink(outside / "far.sav", folder_ / "save1.sav");
  std::filesystem::create_symlink("kept.sav", folder_ / "save2.sav");
  data_.FindPower("red")->money = 5;
  const std::string before = Snapshot();
  EXPECT_THROW(data_.CheckSaveFile("save1.sav"), LoadException);
  EXPECT_THROW(data_.LoadGame("save1.sav"), LoadException);
  EXPECT_EQ(Snapshot(), before);
  data_.LoadGame("save2.sav");
  EXPECT_NE(data_.FindPower("red")->money, 5);
  std::filesystem::remove_all(outside);
}

// The format ignores what lies after the last section (a save written over
// a longer one): it is never read.
TEST_F(SaveBoundsTest, ASaveFollowedByZerosLoadsReadingOnlyItsSections) {
  const std::string saved = Snapshot();
  data_.SaveGame("tail.sav", Header());
  const auto size = std::filesystem::file_size(folder_ / "tail.sav");
  std::filesystem::resize_file(folder_ / "tail.sav", kMostSaveFileBytes);  // sparse
  data_.FindPower("red")->money = 5;
  const std::uint64_t readBefore = testsupport::BytesReadByProcess();
  data_.CheckSaveFile("tail.sav");
  data_.LoadGame("tail.sav");
  // The check and the load read the save once each, and the load its
  // flow's sections once more, each to the end of the piece it ends in.
  EXPECT_LE(testsupport::BytesReadByProcess() - readBefore,
            3 * (size + SaveFileBuffer::kPieceBytes));
  EXPECT_EQ(Snapshot(), saved);
}

// A game's save is no larger than the reader's bounds allow for: each of
// these records, its texts at their longest, saves within the room the
// file's bound gives it besides what the records count.
TEST_F(SaveBoundsTest, TheLargestRecordsFitTheRoomTheFileBoundGivesThem) {
  const std::string longest(kSaveStringWritable, 'x');
  UnitData unit;
  for (std::string* text : {&unit.id, &unit.definition, &unit.race, &unit.unitClass,
                            &unit.roamingSpot, &unit.employer, &unit.movetype}) {
    *text = longest;
  }
  unit.skills = {"a", longest};
  unit.friends = {"b", longest};
  unit.resistances = {{"c", 1}, {longest, 2}};
  SpotData spot;
  for (std::string* text : {&spot.id, &spot.map, &spot.image, &spot.dungeon}) *text = longest;
  spot.members = {"d", longest};
  PowerData power;
  for (std::string* text : {&power.id, &power.master, &power.flag, &power.nameKey}) {
    *text = longest;
  }
  power.territories = {"e", longest};
  power.mercenaries = {"f", longest};
  power.turnMarks = {{"g", 3}, {longest, 4}};
  power.homeSpots = {"h", longest};
  std::size_t entries = 0;
  const std::uint64_t key = savebounds::kField;
  EXPECT_LE(key + Saved(unit).size(), savebounds::kRecordRoom + recordbytes::Of(unit, entries));
  EXPECT_LE(key + Saved(spot).size(), savebounds::kRecordRoom + recordbytes::Of(spot, entries));
  EXPECT_LE(key + Saved(power).size(), savebounds::kRecordRoom + recordbytes::Of(power, entries));
  // A variable's value saves in fewer bytes than the table counts.
  EXPECT_LE(Str("a").size() + Str(longest).size() + 4, ScriptVariables::BytesOf("a", longest));
  EXPECT_LE(Str("").size() + Str("").size() + 4, ScriptVariables::BytesOf("", ""));
}

}  // namespace
