// The bundled default scenario: its scripts parse, it holds a complete small
// world, every asset it names exists, and its files have the formats the
// engine reads.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AssetFormats.h"
#include "ScenarioCheck.h"
#include "core/files/DataFile.h"
#include "core/loop/Options.h"
#include "platform/sys/Files.h"
#include "platform/sys/TextCodec.h"
#include "script/reader/ParseException.h"
#include "script/reader/ScriptLoader.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace {

using namespace scenariotest;
namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::ScopedCurrentDir;

// Ends each problem with a newline, so that a test can search the whole report with one find and
// print it readably when it fails.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// Runs in a folder holding a_default/ and a_system/, with the default
// scenario chosen the way scripts/run.sh starts it.
class DefaultScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override { Enter(testsupport::SourceDir()); }
  // The options are globals, so they are reset here as well, or the chosen folders would carry
  // over into other tests.
  void TearDown() override {
    cwd_.reset();
    ResetOptions();
  }

  // Moves the test to another root; SetUp has already entered the source folder, so a test that
  // works on a copy calls it a second time. It must come before Load, since the scenario's paths
  // are relative to the current folder.
  void Enter(const fs::path& root) {
    // The old guard has to go first. A plain assignment would build the new one before destroying
    // the old, whose destructor would then run after the new folder was entered.
    cwd_.reset();
    ResetOptions();
    cwd_ = std::make_unique<ScopedCurrentDir>(root);
    // Set after ResetOptions, which would otherwise undo the choice.
    ScenarioFolder = "a_default/";
    DefaultFolder = "a_default/";
  }

  // Turns a parse error into a test failure and returns null, so callers must stop on null before
  // using the result. The message is in code page 932 and is recoded for the test log.
  std::unique_ptr<GameData> Load() {
    try {
      return LoadScenarioScripts();
    } catch (const ParseException& e) {
      ADD_FAILURE() << platform::Cp932ToUtf8(e.what());
    }
    return nullptr;
  }

  // Null until Enter has run and again after TearDown.
  std::unique_ptr<ScopedCurrentDir> cwd_;
};

TEST_F(DefaultScenarioTest, ScriptsParseWithoutError) {
  auto db = Load();
  ASSERT_NE(db, nullptr);
  // Without any script files there would be nothing to fail in parsing, so the folder must be
  // shown to hold some.
  EXPECT_FALSE(ListScriptFiles("a_default/script/").empty());
}

TEST_F(DefaultScenarioTest, ScriptFilesAreCodePage932WithJapaneseTexts) {
  int total = 0;
  for (const auto& file : ListScriptFiles("a_default/script/")) {
    const std::string bytes = ReadBytes(platform::ResolvePath(file));
    // Starts at zero for each file because IsCodePage932 leaves it alone when it answers false; a
    // bad file then adds nothing to the total.
    int doubles = 0;
    EXPECT_TRUE(IsCodePage932(bytes, &doubles)) << file;
    // The encoding test alone would let the mark through: 0xEF is a lead byte, 0xBB a valid trail
    // byte and 0xBF a half-width katakana. Searching backwards from position 0 can match at the
    // very start only.
    EXPECT_NE(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << file << " starts with a UTF-8 mark";
    total += doubles;
  }
  // Plain ASCII also passes as code page 932, so the count of two-byte characters is what shows
  // that Japanese texts are there.
  EXPECT_GT(total, 1000);
}

// What the world must hold: kinds with their smallest size.
TEST_F(DefaultScenarioTest, HoldsACompleteSmallWorld) {
  auto db = Load();
  ASSERT_NE(db, nullptr);
  const std::map<std::string, std::size_t> least = {
      {"scenario", 1}, {"power", 4},  {"spot", 12},    {"unit", 15},    {"class", 12},
      {"race", 3},     {"skill", 20}, {"skillset", 1}, {"dungeon", 1},  {"event", 4},
      {"story", 1},    {"field", 4},  {"object", 5},   {"movetype", 2}, {"voice", 1}};
  // The numbers are lower bounds, so the scenario can grow without a change here.
  for (const auto& [kind, count] : least) {
    EXPECT_GE(db->Database().FindKind(kind)->size(), count) << kind;
  }
  // These blocks are looked up with the same word as kind and as tag.
  for (const char* unique : {"context", "sound", "attribute", "detail"}) {
    EXPECT_TRUE(Defines(*db, unique, unique)) << unique;
  }
  // About thirty kinds of unit: named units and the classes that become units.
  EXPECT_GE(db->Database().FindKind("unit")->size() + db->Database().FindKind("class")->size(),
            30u);
  // Several races among the units' classes.
  std::set<std::string> races;
  for (const auto& [tag, keys] : *db->Database().FindKind("class"))
    races.insert(Text(*db, "class", tag, "race"));
  // An empty text is no race and must not count towards the four.
  races.erase("");
  EXPECT_GE(races.size(), 4u);
}

TEST_F(DefaultScenarioTest, ScenarioNamesItsWorldFightAndAMasterForEveryPower) {
  auto db = Load();
  ASSERT_NE(db, nullptr);
  const ScriptTagMap& scenarios = *db->Database().FindKind("scenario");
  // An empty map would let the loop below pass without checking anything.
  ASSERT_FALSE(scenarios.empty());
  for (const auto& [tag, keys] : scenarios) {
    EXPECT_NE(Text(*db, "scenario", tag, "enable"), "off") << tag;
    EXPECT_FALSE(Text(*db, "scenario", tag, "name").empty()) << tag;
    for (const char* slot : {"world", "fight"}) {
      const std::string event = Text(*db, "scenario", tag, slot);
      EXPECT_TRUE(Defines(*db, "event", event)) << tag << " " << slot;
    }
    const auto powers = Names(*db, "scenario", tag, "power");
    EXPECT_GE(powers.size(), 4u);
    // Made anew for each scenario, so a spot counts as held twice only among the powers of one
    // scenario. The insert's second value is false when the spot is already in the set.
    std::set<std::string> held;
    for (const auto& power : powers) {
      const std::string master = Text(*db, "power", power, "master");
      EXPECT_TRUE(Defines(*db, "unit", master)) << power;
      for (const auto& spot : Names(*db, "power", power, "member")) {
        EXPECT_TRUE(held.insert(spot).second) << spot << " held by two powers";
      }
    }
    // The opening block shows the territories and joins them by roads.
    int shown = 0, roads = 0;
    // Each comparison adds 0 or 1. The commands are counted without looking at their arguments, so
    // the test does not show that the roads join all the spots.
    for (const auto& c : Commands(*db, "scenario", tag)) {
      shown += c.name == "showspot";
      roads += c.name == "linkspot";
    }
    EXPECT_GE(shown, 12);
    EXPECT_GE(roads, 12);
  }
}

TEST_F(DefaultScenarioTest, SkillsCoverEveryKindAndItemsExist) {
  auto db = Load();
  ASSERT_NE(db, nullptr);
  std::map<std::string, int> kinds;
  int items = 0;
  for (const auto& [tag, keys] : *db->Database().FindKind("skill")) {
    // Counts skills by their func text. A kind that no skill uses reads as 0 below, since the
    // map's operator[] makes the missing entry, and so fails the check instead of throwing.
    ++kinds[Text(*db, "skill", tag, "func")];
    if (Has(*db, "skill", tag, "item_type")) ++items;
  }
  for (const char* func : {"sword", "missile", "heal", "summon", "status", "charge"}) {
    EXPECT_GE(kinds[func], 1) << func;
  }
  EXPECT_GE(items, 5);
}

TEST_F(DefaultScenarioTest, EventsUseMessagesChoicesVariablesAndAScriptedBattle) {
  auto db = Load();
  ASSERT_NE(db, nullptr);
  // Gathered over all events together: a command need appear in just one of them.
  std::set<std::string> used;
  bool scriptedBattle = false;
  for (const auto& [tag, keys] : *db->Database().FindKind("event")) {
    for (const auto& c : Commands(*db, "event", tag)) used.insert(c.name);
    // Both halves must hold for the same event. A battle statement in one event and a map in
    // another do not make a scripted battle.
    if (HasBattleStatement(*db, "event", tag) && !Text(*db, "event", tag, "map").empty()) {
      scriptedBattle = true;
    }
  }
  for (const char* command : {"msg", "talk", "choice", "set", "title", "showpicture", "event"}) {
    EXPECT_TRUE(used.count(command)) << command;
  }
  EXPECT_TRUE(scriptedBattle);
}

TEST_F(DefaultScenarioTest, EveryNamedAssetAndDefinitionResolves) {
  auto db = Load();
  ASSERT_NE(db, nullptr);
  // Each entry describes one unresolved name, so an empty list is the pass and the joined list is
  // the failure message.
  const auto problems = CheckScenario(*db);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// The check above must notice what is missing: remove a face, a sound, a
// piece of music, a battle map, a loose chip and a system file in a copy and
// expect each to be reported.
TEST_F(DefaultScenarioTest, CheckReportsMissingAssets) {
  // The files are removed from a copy, so the source folder stays whole for the other tests.
  testsupport::TempDir dir;
  testsupport::CopyTree(testsupport::SourceDir() / "a_default", dir.Path() / "a_default");
  testsupport::CopyTree(testsupport::SourceDir() / "a_system", dir.Path() / "a_system");
  // Removing a file that is not there is no error for fs::remove. If a bundled asset is renamed,
  // its line here does nothing, and the test fails below because the expected report is missing;
  // both lists then need the new name.
  fs::remove(dir.Path() / "a_default/face/lisette.png");
  fs::remove(dir.Path() / "a_default/sound/decide1.wav");
  fs::remove(dir.Path() / "a_default/stage/castle.map");
  fs::remove(dir.Path() / "a_default/bgm/battle1.mid");
  fs::remove(dir.Path() / "a_default/bgm/_fanfare.ogg");
  fs::remove(dir.Path() / "a_default/chip/statue.png");
  fs::remove(dir.Path() / "a_system/reset.mid");
  // Leaves the source folder entered by SetUp, so that scripts and assets are both looked up in
  // the copy.
  Enter(dir.Path());
  auto db = Load();
  // The scripts must still load with assets gone, as it is CheckScenario that has to find the
  // gaps.
  ASSERT_NE(db, nullptr);
  const std::string report = Joined(CheckScenario(*db));
  // Fragments of the report, not whole lines: the face and the music are searched for without
  // their extensions, the sound and the map with them.
  for (const char* expected : {"face/lisette", "sound/decide1.wav", "bgm/battle1", "bgm/_fanfare",
                               "stage/castle.map", "chip statue", "a_system/reset.mid"}) {
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
  }
}

// Every key that names a skill is checked against the skills the scenario
// defines and the built-in ones: a copy gets definitions naming skills that
// do not exist (a gate's "breakfire = on" among them) and one naming the
// built-in "BreakFire".
TEST_F(DefaultScenarioTest, CheckReportsSkillNamesThatNameNoSkill) {
  testsupport::TempDir dir;
  testsupport::CopyTree(testsupport::SourceDir() / "a_default", dir.Path() / "a_default");
  testsupport::CopyTree(testsupport::SourceDir() / "a_system", dir.Path() / "a_system");
  // Goes in among the scenario's own scripts, so that it is loaded with them and can use their
  // names, such as the class soldier. The probe tags are used to find its entries in the report.
  dir.Write("a_default/script/main/probe.dat", R"(
object probe_gate {
  type = gate
  image = gate
  breakfire = on
}
object probe_wall {
  type = break
  image = wall
  breakfire = BreakFire
}
unit probe_unit {
  class = soldier
  break = no_fall_skill
}
skill probe_skill {
  func = missile
  next4 = no_next4
  pair_next = no_pair_next
  collision = no_collision
  afterhit = no_afterhit
  afterdeath = no_afterdeath*2
}
)");
  Enter(dir.Path());
  auto db = Load();
  ASSERT_NE(db, nullptr);
  const std::string report = Joined(CheckScenario(*db));
  // Each text gives the kind, tag, key and missing name together, so a complaint about the right
  // name under the wrong key does not pass. The skill probe has one made-up name for each of its
  // five keys, which shows that none of them is left out.
  for (const char* expected : {"object probe_gate breakfire: no skill named on",
                               "unit probe_unit break: no skill named no_fall_skill",
                               "skill probe_skill next4: no skill named no_next4",
                               "skill probe_skill pair_next: no skill named no_pair_next",
                               "skill probe_skill collision: no skill named no_collision",
                               "skill probe_skill afterhit: no skill named no_afterhit",
                               "skill probe_skill afterdeath: no skill named no_afterdeath"}) {
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
  }
  // The tag must not appear at all, so the built-in skill has to be accepted and the wall's other
  // keys must raise no complaint either.
  EXPECT_EQ(report.find("probe_wall"), std::string::npos) << report;
}

TEST_F(DefaultScenarioTest, AtlasIndexesAreWellFormedAndInsideTheirBitmaps) {
  // The suffix pairs the files: imagedata.dat describes image.dat, and imagedata2.dat describes
  // image2.dat.
  for (const char* set : {"", "2"}) {
    const AtlasIndex index = ReadAtlasIndex(
        ReadBytes(platform::ResolvePath(std::string("a_default/image/imagedata") + set + ".dat")));
    EXPECT_TRUE(index.error.empty()) << set << ": " << index.error;
    EXPECT_TRUE(index.endMarker);
    EXPECT_FALSE(index.chips.empty());
    const auto size = ReadBitmapSize(
        ReadBytes(platform::ResolvePath(std::string("a_default/image/image") + set + ".dat")));
    // Fatal, because the lines below read through the optional, which is empty for a malformed or
    // cut bitmap.
    ASSERT_TRUE(size.has_value()) << set;
    // At 32 bits a row is a whole number of 4-byte units and has no padding, so the length test in
    // ReadBitmapSize is exact.
    EXPECT_EQ(size->bits, 32);
    EXPECT_LE(size->height, 2048);
    // Kept per atlas: a name may stand in both atlases but not twice in one.
    std::set<std::string> names;
    for (const auto& [name, r] : index.chips) {
      EXPECT_TRUE(names.insert(name).second) << "chip " << name << " twice";
      // Right and bottom lie one past the chip's last pixel, so they may equal the bitmap's sides:
      // a chip from 0 to 32 fits a bitmap 32 wide. Left must be less than right and top less than
      // bottom, which rules out empty and mirrored chips.
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
                  r.right <= size->width && r.bottom <= size->height)
          << name;
    }
  }
}

TEST_F(DefaultScenarioTest, BattleMapsAreWellFormedAndNameDefinedChips) {
  auto db = Load();
  ASSERT_NE(db, nullptr);
  int maps = 0;
  // Each entry of the folder is read as a map, so a file of another kind put there fails the test.
  for (const auto& entry : platform::ListDirectory("a_default/stage")) {
    const std::string name = entry.name;
    const BattleMapFile map =
        ReadBattleMap(ReadBytes(platform::ResolvePath("a_default/stage/" + name)));
    EXPECT_TRUE(map.error.empty()) << name << ": " << map.error;
    ++maps;
    int homes = 0, castles = 0;
    for (const auto& cell : map.cells) {
      for (const auto& record : cell) {
        if (record.kind == 0) {
          EXPECT_TRUE(Defines(*db, "field", record.name)) << name << " floor " << record.name;
        } else if (record.kind == 1) {
          EXPECT_TRUE(Defines(*db, "object", record.name)) << name << " object " << record.name;
        } else if (record.name == "@") {
          // The marker names are tried from the most special to the general. "@" is counted here
          // and "@3" in the next branch; "@@" also has two characters but no digit, so it falls
          // through to the last test, which lets it and "#" pass unchecked.
          ++homes;
        } else if (record.name.size() == 2 && record.name[0] == '@' && isdigit(record.name[1])) {
          ++castles;
        } else if (record.name != "@@" && record.name != "#") {
          // Any other marker name has to be a unit or a class of the scenario.
          EXPECT_TRUE(Defines(*db, "unit", record.name) || Defines(*db, "class", record.name))
              << name << " named point " << record.name;
        }
      }
    }
    // Exactly one "@" in each map: none is as wrong as two.
    EXPECT_EQ(homes, 1) << name;
    if (name == "castle.map") {
      EXPECT_GE(castles, 2);
    }
  }
  EXPECT_GE(maps, 2);
}

TEST_F(DefaultScenarioTest, SoundsAndMusicHaveTheFormatsTheEngineReads) {
  int ogg = 0, mp3 = 0, mid = 0;
  for (const auto& entry : platform::ListDirectory("a_default/bgm")) {
    const std::string bytes = ReadBytes(platform::ResolvePath("a_default/bgm/" + entry.name));
    // The extension chooses the test, and the comparison is case-sensitive: a file ending in
    // ".OGG" lands in the last branch and fails.
    const std::string ext = fs::path(entry.name).extension().string();
    if (ext == ".ogg") {
      EXPECT_TRUE(IsOggVorbis(bytes)) << entry.name;
      ++ogg;
    } else if (ext == ".mp3") {
      EXPECT_TRUE(IsMp3(bytes)) << entry.name;
      ++mp3;
    } else if (ext == ".mid") {
      EXPECT_TRUE(IsStandardMidi(bytes)) << entry.name;
      ++mid;
    } else {
      ADD_FAILURE() << "unexpected music file " << entry.name;
    }
  }
  // The loop would also pass on an empty folder; these counts make sure that each of the three
  // formats is really present.
  EXPECT_GE(ogg, 1);
  EXPECT_GE(mp3, 1);
  EXPECT_GE(mid, 1);
  for (const auto& entry : platform::ListDirectory("a_default/sound")) {
    // Sounds are judged by content alone, whatever their extension, so anything in the folder that
    // is not PCM fails.
    EXPECT_TRUE(IsPcmWave(ReadBytes(platform::ResolvePath("a_default/sound/" + entry.name))))
        << entry.name;
  }
  EXPECT_TRUE(IsStandardMidi(ReadBytes(platform::ResolvePath("a_system/reset.mid"))));
}

TEST_F(DefaultScenarioTest, SystemFolderHoldsTheEngineFiles) {
  // Checked by content, as a picture renamed to .cur would still be found by its name.
  EXPECT_TRUE(IsCursorFile(ReadBytes(platform::ResolvePath("a_system/mouse.cur"))));
  for (const char* picture : {"load.png", "nextmsg.png", "lockon.png", "alltp.png"}) {
    EXPECT_TRUE(IsPng(ReadBytes(platform::ResolvePath(std::string("a_system/") + picture))))
        << picture;
  }
}

// The scenario stays small enough to ship in the repository.
TEST_F(DefaultScenarioTest, StaysUnderFiveMegabytes) {
  std::uintmax_t total = 0;
  for (const char* folder : {"a_default", "a_system"}) {
    // Walks the source folder, not the current one, and goes into subfolders. Directories are
    // passed over, so the total is the sum of file sizes and not the space used on disk.
    for (const auto& entry : fs::recursive_directory_iterator(testsupport::SourceDir() / folder)) {
      if (entry.is_regular_file()) total += entry.file_size();
    }
  }
  // The limit is 5,242,880 bytes and is itself too much, as the total must be less. The unsigned
  // 5u keeps both sides of the comparison unsigned.
  EXPECT_LT(total, 5u * 1024 * 1024);
}

}  // namespace
