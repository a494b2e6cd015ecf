// Save files: the unit and power records byte for byte and field by field,
// the whole world saved and loaded back record by record, the check pass,
// damaged files refused with the world left as it was, and the file
// replaced only when the new one is whole.

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SaveFileFixture.h"
#include "WorldTestSupport.h"
#include "core/files/Scramble.h"
#include "core/loop/Options.h"
#include "platform/sys/Files.h"
#include "script/save/LoadException.h"
#include "script/save/SaveException.h"
#include "script/save/SaveStream.h"
#include "script/vars/TurnSource.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

namespace fs = std::filesystem;
using savetest::Saved;
using worldtest::Cp;

// Checks that unit records, power records and a whole world come back from a save as they went in,
// and that a bad file changes nothing. The record tests work on strings in memory: Saved writes a
// record, LoadedFrom reads it, and the result is compared by field or against exact bytes. The
// SaveFileTest cases write real files in the fixture's folder and compare Snapshot texts from
// before and after. To damage a file, a test takes its unscrambled bytes from Payload, alters them
// and passes them to ExpectRefused, which scrambles them again and tries both the check and the
// load.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

// Besides loading, this checks that the reader used up exactly the bytes it was given. A field
// that is written but not read leaves bytes behind, and the peek for the end of the stream then
// fails even if the compared fields agree.
template <class Record>
Record LoadedFrom(const std::string& bytes) {
  std::istringstream in(bytes);
  Record record;
  Record::Load(in, record);
  EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
  return record;
}

// Fills the record with values that differ from one another where a mix-up is likely: the last
// eleven numbers run from 1 to 11, so two stats swapped between writing and reading cannot compare
// equal.
UnitData FullUnit() {
  UnitData u;
  u.id = "knight+2";
  u.definition = "knight";
  u.sex = 2;
  u.race = "elf";
  u.unitClass = Cp("騎士");
  // The three flags not named here stay off. In the order ExpectSameUnit lists them the seven
  // alternate on and off, so a shift by one place shows.
  u.hero = u.actor = u.troopLeader = u.retainer = true;
  u.rank = 3;
  u.roamingSpot = "town";
  u.actedTurn = 7;
  u.enableTurn = 2;
  u.money = -50;
  u.merits = 120;
  u.loyalty = 77;
  u.trust = 66;
  u.leftTurn = -100;
  u.members = {"a+1", Cp("兵"), "b"};
  u.troopOrder = 26;
  u.frontLine = false;
  u.skills = {"fire", "ice"};
  u.backItems = {"potion"};
  u.frontItems = {"sword"};
  u.resistances = {{"fire", 2}, {"ice", -1}};
  u.arbeit = 3;
  u.employer = "red";
  u.itemSkills = {"heal"};
  u.friends = {"x", "y"};
  u.movetype = "fly";
  u.level = 12;
  // Both experience values lie above 2147483647, the largest signed 32-bit number, so the top bit
  // has to survive the trip.
  u.exp = 0xFFFFFFF0u;
  u.nextExp = 3000000000u;
  u.hp = 1;
  u.mp = 2;
  u.attack = 3;
  u.defense = 4;
  u.magic = 5;
  u.magdef = 6;
  u.speed = 7;
  u.dext = 8;
  u.hprec = 9;
  u.mprec = 10;
  u.move = 11;
  return u;
}

// Every saved field of two unit records.
void ExpectSameUnit(const UnitData& a, const UnitData& b) {
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.definition, b.definition);
  EXPECT_EQ(a.sex, b.sex);
  EXPECT_EQ(a.race, b.race);
  EXPECT_EQ(a.unitClass, b.unitClass);
  // The tuples hold references and copy nothing. A newly saved field must be added to both sides
  // here and given a value in FullUnit, or its loss goes unnoticed.
  EXPECT_EQ(std::tie(a.hero, a.talent, a.actor, a.master, a.troopLeader, a.heroInWar, a.retainer),
            std::tie(b.hero, b.talent, b.actor, b.master, b.troopLeader, b.heroInWar, b.retainer));
  EXPECT_EQ(std::tie(a.rank, a.roamingSpot, a.actedTurn, a.enableTurn, a.money, a.merits),
            std::tie(b.rank, b.roamingSpot, b.actedTurn, b.enableTurn, b.money, b.merits));
  EXPECT_EQ(std::tie(a.loyalty, a.trust, a.leftTurn, a.members, a.troopOrder, a.frontLine),
            std::tie(b.loyalty, b.trust, b.leftTurn, b.members, b.troopOrder, b.frontLine));
  EXPECT_EQ(std::tie(a.skills, a.backItems, a.frontItems, a.resistances),
            std::tie(b.skills, b.backItems, b.frontItems, b.resistances));
  EXPECT_EQ(std::tie(a.arbeit, a.employer, a.itemSkills, a.friends, a.movetype),
            std::tie(b.arbeit, b.employer, b.itemSkills, b.friends, b.movetype));
  EXPECT_EQ(std::tie(a.level, a.exp, a.nextExp, a.hp, a.mp, a.attack, a.defense, a.magic),
            std::tie(b.level, b.exp, b.nextExp, b.hp, b.mp, b.attack, b.defense, b.magic));
  EXPECT_EQ(std::tie(a.magdef, a.speed, a.dext, a.hprec, a.mprec, a.move),
            std::tie(b.magdef, b.speed, b.dext, b.hprec, b.mprec, b.move));
}

TEST(UnitSaveTest, EveryFieldComesBack) {
  const UnitData unit = FullUnit();
  ExpectSameUnit(LoadedFrom<UnitData>(Saved(unit)), unit);
}

// Pins the exact bytes of a default unit, so that a change in field order, width or default value
// fails here even when writer and reader were changed together and still agree.
TEST(UnitSaveTest, LayoutOfAPlainUnit) {
  UnitData u;
  u.id = "a";
  const std::string bytes = Saved(u);
  // id, definition, sex, race, class, seven flags, rank, roaming spot,
  // seven ints, members, troop order, front line, three empty lists.
  std::string expected = Bytes({'a', 0, 0}) + std::string(4, '\0') + Bytes({0, 0});
  // A flag takes four bytes like a number, so the seven make 28 zero bytes. The rank's four
  // follow, then the lone terminator of an empty roaming spot.
  expected += std::string(7 * 4, '\0') + std::string(4, '\0') + Bytes({0});
  // These are the starting values of a new record. WriteSaveInt supplies the bytes, which spares
  // spelling out the negative ones by hand.
  for (std::int32_t v : {-1, 0, 0, 0, 100, 100, -100}) {
    std::ostringstream o;
    WriteSaveInt(o, v);
    expected += o.str();
  }
  // Numbers are stored low byte first: 0x10, 0x27 is 0x2710, a troop order of 10000. The front
  // line flag after it is on by default and also takes four bytes.
  expected += Bytes({0}) + Bytes({0x10, 0x27, 0, 0}) + Bytes({1, 0, 0, 0}) + Bytes({0, 0, 0});
  // The tagged group stands between two "@@@@" texts, and a tag is a name, its terminator and then
  // the value. The six bytes after the closing marker are its terminator, an empty movetype and
  // level 1 in four bytes.
  expected += "@@@@" + Bytes({0}) + "arbeit" + Bytes({0, 0, 0, 0, 0}) + "arbeit_user" +
              Bytes({0, 0}) + "item_skill" + Bytes({0, 0}) + "friend" + Bytes({0, 0}) + "@@@@" +
              Bytes({0, 0, 1, 0, 0, 0});
  // Two experience numbers and eleven stats at four bytes each end the record with 52 zero bytes.
  expected += std::string(2 * 4 + 11 * 4, '\0');
  EXPECT_EQ(bytes, expected);
}

TEST(UnitSaveTest, OlderAndForeignLayoutsLoad) {
  const std::string full = Saved(FullUnit());
  // A marker is four characters and a terminator. Searching again from group + 1 finds the closing
  // one, and adding 5 gives the first byte behind the group, where the movetype starts.
  const std::size_t group = full.find(std::string("@@@@") + '\0');
  const std::size_t after = full.find(std::string("@@@@") + '\0', group + 1) + 5;
  // Resistance pairs ended by an empty text: no tagged group.
  UnitData old = LoadedFrom<UnitData>(full.substr(0, group) + Bytes({0}) + full.substr(after));
  // The fields of the absent group keep their defaults, while move, which is read after it, is
  // still 11: the reader did not fall out of step.
  EXPECT_EQ(old.arbeit, 0);
  EXPECT_TRUE(old.employer.empty());
  EXPECT_TRUE(old.itemSkills.empty());
  EXPECT_TRUE(old.friends.empty());
  EXPECT_EQ(old.move, 11);
  // An unknown tag is passed over.
  std::string foreign = full;
  // The new tag goes right behind the opening marker and has no value, so the reader must drop the
  // name alone and take the next text as a tag again. The employer further on proves that it did.
  foreign.insert(group + 5, std::string("novel") + '\0');
  EXPECT_EQ(LoadedFrom<UnitData>(foreign).employer, "red");
}

TEST(PowerSaveTest, EveryFieldComesBackAndWorkingFieldsStartEmpty) {
  PowerData p;
  p.id = "red";
  p.alive = p.player = true;
  p.money = 900;
  p.master = "lord";
  p.flag = "f";
  p.stance = 2;
  p.joinTurn = Unset;
  p.nameKey = Cp("赤");
  p.territories = {"a", "b"};
  // Mercenaries are a list whose order has to survive, so the names are put in backwards.
  // Territories, staff and home spots are sets and sort themselves.
  p.mercenaries = {"z", "y"};
  p.staff = {"elf"};
  p.turnMarks = {{"ab", 7}, {"blue", -3}};
  p.homeSpots = {"b", "a"};
  p.fixType = 4;
  p.trainingAverage = 60;
  p.trainingStep = 2;
  p.baseLevel = 3;
  p.warTargetTurns = {{"x", 1}};
  const PowerData b = LoadedFrom<PowerData>(Saved(p));
  EXPECT_EQ(std::tie(b.id, b.alive, b.player, b.money, b.master, b.flag, b.stance, b.joinTurn),
            std::tie(p.id, p.alive, p.player, p.money, p.master, p.flag, p.stance, p.joinTurn));
  EXPECT_EQ(std::tie(b.nameKey, b.territories, b.mercenaries, b.staff, b.turnMarks, b.homeSpots),
            std::tie(p.nameKey, p.territories, p.mercenaries, p.staff, p.turnMarks, p.homeSpots));
  EXPECT_EQ(std::tie(b.fixType, b.trainingAverage, b.trainingStep, b.baseLevel),
            std::tie(p.fixType, p.trainingAverage, p.trainingStep, p.baseLevel));
  // War target turns are working data that the save does not carry, so the entry for x set above
  // must be gone after loading.
  EXPECT_TRUE(b.warTargetTurns.empty());
  // A turn mark is stored as its name, a zero and a four-byte number, here "ab" with 7. The search
  // works across zero bytes because both sides are std::string.
  EXPECT_NE(Saved(p).find(Bytes({'a', 'b', 0, 7, 0, 0, 0})), std::string::npos);
  // Unset is written as an ordinary number, 0x80000008 with its low byte first, so an unset join
  // turn takes the same room as a set one.
  EXPECT_NE(Saved(p).find(Bytes({0x08, 0, 0, 0x80})), std::string::npos);
}

TEST(PowerSaveTest, EmptyTaggedPartAndEmptyLists) {
  PowerData p;
  // The fixed part checked next is 27 bytes long: 19 zeros from the id through the stance, four
  // bytes of Unset for the join turn, then one terminator each for the name key and the three
  // lists.
  const std::string bytes = Saved(p);
  // id, 2 bytes, money, master, flag, stance, join turn, name key, three
  // empty lists, then the tagged part.
  EXPECT_EQ(bytes.substr(0, 1 + 4 + 4 + 4 + 1 + 1 + 4 + 4 + 1 + 3),
            std::string(19, '\0') + Bytes({0x08, 0, 0, 0x80, 0, 0, 0, 0}));
  // Cutting at the fixtype tag and adding one empty text makes a record whose tagged part ends at
  // once. The tagged fields must then hold their defaults, which is Unset for the base level but 0
  // for the fix type.
  const std::string fixed = bytes.substr(0, bytes.find("fixtype"));
  const PowerData b = LoadedFrom<PowerData>(fixed + Bytes({0}));
  EXPECT_EQ(b.baseLevel, Unset);
  EXPECT_EQ(b.fixType, 0);
  EXPECT_EQ(b.trainingAverage, 0);
  EXPECT_TRUE(b.homeSpots.empty());
}

// Turn marks are stored among the tags under their own names. One called fixtype would be taken
// for that field, and an empty name would end the part early, so just the mark "ok" may come back.
TEST(PowerSaveTest, TurnMarksThatWouldReadAsTagsAreLeftOut) {
  PowerData p;
  p.turnMarks = {{"fixtype", 5}, {"", 1}, {"ok", 2}};
  EXPECT_EQ(LoadedFrom<PowerData>(Saved(p)).turnMarks,
            (std::map<std::string, std::int32_t>{{"ok", 2}}));
}

using savetest::SaveFileTest;

TEST_F(SaveFileTest, AWorldSavedAndLoadedIsTheSameRecordByRecord) {
  const std::string before = Snapshot();
  ASSERT_FALSE(data_.roamers.empty());
  data_.SaveGame("save1.sav", Header());
  // The check reads everything and touches nothing.
  data_.FindPower("red")->money = 5;
  // The money was changed after saving, so the world now differs from the file. A check that
  // applied what it reads would put the old sum back and alter this snapshot.
  const std::string checked = Snapshot();
  data_.CheckSaveFile("save1.sav");
  EXPECT_EQ(Snapshot(), checked);
  // The check passes over the flow's turn section instead of applying it, and the fake links count
  // that separately from a real read.
  EXPECT_EQ(links_.skippedTurnReads, 1);

  // A new game and two altered values come before the load, so that agreement with the first
  // snapshot must come from the file and not from what was still in memory.
  data_.NewGame("s1");
  data_.FindPower("red")->money = 1;
  data_.spot_capacity = 99;
  data_.LoadGame("save1.sav");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(data_.Variables().ErasedCount(), 0u);
  EXPECT_EQ(data_.GetVar("@note").text, Cp("日本語のメモ"));
  // These pointers are compared with fresh lookups, as the load must aim the player's power, the
  // hero and the roamers at the records now in the tables.
  EXPECT_EQ(data_.playerPower, data_.FindPower("red"));
  EXPECT_EQ(data_.hero, data_.FindUnit("red_lord"));
  // Snapshot covers variables and records but not this member, so it is checked by itself: the 99
  // set above has to give way to 8.
  EXPECT_EQ(data_.spot_capacity, 8);
  ASSERT_EQ(data_.roamers.size(), 1u);
  EXPECT_EQ(data_.roamers[0], data_.FindUnit("wanderer"));
  // A pointer to the world cannot come from a file, so the load has to set it on the units it
  // makes.
  for (const auto& [key, unit] : data_.units) EXPECT_EQ(unit->gameData, &data_);
  EXPECT_EQ(links_.resumes, 1);
  EXPECT_EQ(links_.turnReads, 1);
}

TEST_F(SaveFileTest, LayoutOfTheSections) {
  data_.Variables().Clear();
  data_.ClearRecordTables();
  data_.SaveGame("empty.sav", Header());
  // With variables and tables cleared, the header is followed by four bare section markers. The 17
  // zero bytes are the turn section: two flags, the turn and the phase at four bytes each, and one
  // terminator for an empty list.
  const std::string end = std::string(kSaveSectionEnd) + '\0';
  EXPECT_EQ(Payload("empty.sav"), Header() + end + end + end + end +
                                      Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
                                      "00000000" + Bytes({0}) + "11111111" + Bytes({0}) +
                                      "22222222" + Bytes({0}) + "33333333" + Bytes({0}));
}

TEST_F(SaveFileTest, LoadingRestoresWhatTheFileDoesNotHold) {
  // A spot without capacity gets the world's spot capacity on loading, and the world takes that
  // from the variable @spot_capacity, so both end up at 40.
  data_.FindSpot("c")->capacity = 0;
  data_.FindPower("blue")->baseLevel = Unset;
  data_.SetVar("@support_range", 0, true);
  data_.SetVar("@spot_capacity", 40, true);
  data_.FindUnit("blue_lord")->roamingSpot = "nowhere";
  data_.SaveGame("save2.sav", Header());
  data_.LoadGame("save2.sav");
  EXPECT_EQ(data_.FindSpot("c")->capacity, 40);
  EXPECT_EQ(data_.spot_capacity, 40);
  // The variable held 0, but the load brings the range up to 1.
  EXPECT_EQ(data_.support_range, 1);
  EXPECT_EQ(data_.FindPower("blue")->baseLevel, 4);
  // A roaming spot that is not in the world stays in the unit's record but does not make the unit
  // a roamer, so the wanderer remains the only one.
  EXPECT_EQ(data_.FindUnit("blue_lord")->roamingSpot, "nowhere");
  EXPECT_EQ(data_.roamers.size(), 1u);
}

TEST_F(SaveFileTest, ALoadedPowerWithoutBaseLevelTakesTheScenariosThroughItsParent) {
  // The saved scenario inherits its base level.
  data_.FindPower("blue")->baseLevel = Unset;
  // Scenario s2 has no base level of its own and names s1 as its parent. The 4 expected below is
  // s1's, found by following that link.
  data_.SetVarString("@scenario", "s2", true);
  data_.SaveGame("save3.sav", Header());
  data_.LoadGame("save3.sav");
  EXPECT_EQ(data_.FindPower("blue")->baseLevel, 4);
}

TEST_F(SaveFileTest, DamagedFilesAreRefusedAndTheWorldStays) {
  data_.SaveGame("good.sav", Header());
  const std::string good = Payload("good.sav");
  // The search runs from the end, so an equal run of zeros earlier in the payload is not taken for
  // the map section's marker.
  const std::size_t mapSection = good.rfind(std::string("00000000") + '\0');
  ASSERT_NE(mapSection, std::string::npos);
  // Cut anywhere before the strategy-map section (a save without that
  // section is a valid older save).
  for (std::size_t length = 0; length < mapSection; ++length) {
    std::istringstream cut(good.substr(0, length));
    EXPECT_THROW(data_.CheckSaveStream(cut), LoadException) << length;
  }
  ExpectRefused(good.substr(0, good.find(std::string(kSaveSectionEnd))), "cut at a marker");
  // Three bytes short of the map section leaves 14 of the turn section's 17 bytes, so the cut
  // falls inside the phase number.
  ExpectRefused(good.substr(0, mapSection - 3), "cut in the turn section");

  std::string marker = good;
  marker[marker.find(std::string(kSaveSectionEnd)) + 9] = 'X';
  ExpectRefused(marker, "wrong section marker");

  std::string control = good;
  // Swapping one letter keeps lengths and terminators as they were, so the value of the byte alone
  // is the reason for refusal.
  control[control.find("red_lord")] = '\x01';
  ExpectRefused(control, "control byte in a text");

  std::string phase = good;
  // The turn section: two flags, the turn, the phase, the empty list.
  const std::size_t turnSection = mapSection - 17;
  // The two flags and the turn take 12 bytes, so this is the low byte of the phase, which becomes
  // 9.
  phase[turnSection + 12] = 9;
  ExpectRefused(phase, "phase out of range");

  std::string mapMarker = good;
  mapMarker[mapSection + 10] = 'X';  // "11111111" no longer ends the list
  ExpectRefused(mapMarker, "wrong map marker");

  ExpectRefused("", "empty file");
  // A missing file cannot go through ExpectRefused, which writes its file first.
  EXPECT_THROW(data_.CheckSaveFile("missing.sav"), LoadException);
  EXPECT_THROW(data_.LoadGame("missing.sav"), LoadException);
}

TEST_F(SaveFileTest, SavingReplacesTheFileWhole) {
  data_.SaveGame("slot.sav", Header());
  const auto big = fs::file_size(folder_ / "slot.sav");
  // An emptied world makes the second save shorter. If it were written over the first in place,
  // the old tail would remain and the size would not drop.
  data_.ClearRecordTables();
  data_.SaveGame("slot.sav", Header());
  EXPECT_LT(fs::file_size(folder_ / "slot.sav"), big);
  data_.CheckSaveFile("slot.sav");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++files;
  // One entry means that no temporary file was left beside the save.
  EXPECT_EQ(files, 1u);
}

TEST_F(SaveFileTest, AFailedSaveIsReportedWithTheFileAndTheSystemsReason) {
  // Gives the text of the failure, or "saved" when nothing was thrown, which matches no expected
  // message and so fails the comparison.
  const auto failure = [this] {
    try {
      data_.SaveGame("slot.sav", Header());
    } catch (const SaveException& e) {
      return std::string(e.what());
    }
    return std::string("saved");
  };
  const std::string head = Cp("セーブデータを書き込めませんでした: slot.sav\n");
  // A folder where the file should be cannot be replaced; it stays.
  fs::create_directory(folder_ / "slot.sav");
  // The inner folder keeps slot.sav from being an empty folder that could simply be replaced, and
  // shows afterwards that its content was not touched.
  fs::create_directory(folder_ / "slot.sav" / "kept");
  EXPECT_EQ(failure(), head + platform::SystemErrorText(EISDIR));
  EXPECT_TRUE(fs::is_directory(folder_ / "slot.sav" / "kept"));
  ScenarioFolder = (folder_ / "missing").string() + "/";
  EXPECT_EQ(failure(), head + platform::SystemErrorText(ENOENT));
  // Counts what the two failed saves left behind: just the slot.sav folder made above, and no
  // half-written file.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++files;
  EXPECT_EQ(files, 1u);
}

TEST_F(SaveFileTest, ATextTooLongToReadBackIsCutAndTheSaveGoesOn) {
  data_.SetVarString("@long", std::string(300, 'x'), true);
  data_.SaveGame("slot.sav", Header());
  data_.AutoSave();
  data_.LoadGame("slot.sav");
  // Of the 300 characters 254 come back. The save shortens the text instead of failing, since a
  // longer one would make the file unreadable.
  EXPECT_EQ(data_.GetVar("@long").text, std::string(254, 'x'));
}

TEST_F(SaveFileTest, AVariableWhoseNameHoldsAControlByteIsLeftOut) {
  // The escape ends before the n, which is no hex digit, so the name holds the single byte 1.
  data_.SetVar(std::string("@bad\x01name"), 5, true);
  data_.SetVar("@after", 6, true);
  data_.SaveGame("slot.sav", Header());
  data_.LoadGame("slot.sav");
  // The variable must not turn up under an empty name either, and @after shows that the entries
  // behind it are still read correctly.
  EXPECT_FALSE(data_.HasVar(""));
  EXPECT_EQ(data_.GetVar("@after").number, 6);
}

// The turn the automatic save marks: the one written, then the one loaded
// (the load leaves "auto.sav" as it was), none in a new game.
TEST_F(SaveFileTest, TheAutomaticSaveRemembersTheTurnItMarks) {
  struct Turn : TurnSource {
    std::int32_t CurrentTurn() const override { return turn; }
    std::int32_t turn = 2;
  } clock;
  data_.SetTurnSource(&clock);
  data_.SaveGame("slot.sav", Header());
  clock.turn = 4;
  data_.AutoSave();
  EXPECT_EQ(data_.autoSaveTurn, 4);
  const std::string autoSave = Payload("auto.sav");
  clock.turn = 2;  // the flow's section of the file sets the turn
  data_.LoadGame("slot.sav");
  // The load takes the mark from the turn then current, so the 4 of the later automatic save is
  // forgotten while its file stays.
  EXPECT_EQ(data_.autoSaveTurn, 2);
  EXPECT_EQ(Payload("auto.sav"), autoSave);
  data_.NewGame("s1");
  EXPECT_EQ(data_.autoSaveTurn, Unset);
  // The clock is local to this test, so the world must let go of it before it is destroyed;
  // TearDown runs later.
  data_.SetTurnSource(nullptr);
}

TEST_F(SaveFileTest, AutoSaveHeaderNamesTheLeader) {
  data_.AutoSave();
  std::istringstream in(Payload("auto.sav"));
  std::int32_t difficulty = 0, turn = 0;
  std::string scenario, leader;
  SaveTime time;
  ReadSaveHeader(in, difficulty, scenario, leader, turn, time);
  EXPECT_EQ(scenario, "s1");
  EXPECT_EQ(leader, "red");
  data_.StartGame(nullptr, nullptr);
  // With neither a player's power nor a hero the header has nobody to name. The variable leader
  // still holds "red" from the first read, so an empty text proves it was read anew.
  data_.playerPower = nullptr;
  data_.hero = nullptr;
  data_.AutoSave();
  std::istringstream watching(Payload("auto.sav"));
  ReadSaveHeader(watching, difficulty, scenario, leader, turn, time);
  EXPECT_EQ(leader, "");
}

}  // namespace
