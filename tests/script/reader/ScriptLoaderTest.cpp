// Loading a scenario's script files: the order, the script2 passes, plain
// and scrambled files, the error box text and the attribute defaults.

#include "script/reader/ScriptLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/files/Scramble.h"
#include "core/loop/Options.h"
#include "platform/sys/RealPaths.h"
#include "script/ScriptTestSupport.h"
#include "script/reader/ParseException.h"
#include "script/reader/ScriptFileReader.h"
#include "script/tree/ScriptDatabase.h"
#include "support/Fifo.h"
#include "support/LinksOut.h"
#include "support/TempDir.h"

namespace {

using scripttest::Cp;
using scripttest::Show;
using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

// Every test works in a temporary folder of its own, made the current directory, so the relative
// names "scen/" and "a_default/" that the loader gets name the same files that Script and
// dir_.Write put there. Load is the way most tests run the loader: it turns a ParseException into
// its text and keeps the exception's file and line in members for later checks.
class ScriptLoaderTest : public scripttest::ScriptTest {
 protected:
  // The base set-up runs first, so the two folder options set here are the ones the loader sees.
  void SetUp() override {
    ScriptTest::SetUp();
    cwd_ = std::make_unique<ScopedCurrentDir>(dir_.Path());
    ScenarioFolder = "scen/";
    DefaultFolder = "a_default/";
  }
  // The stay in the temporary folder ends before the base class is torn down and before dir_ is
  // destroyed with the fixture.
  void TearDown() override {
    cwd_.reset();
    ScriptTest::TearDown();
  }

  // Writes a UTF-8 script as code page 932.
  void Script(const std::string& path, const std::string& utf8) const {
    dir_.Write(path, Cp(utf8));
  }

  // Loads and returns the ParseException's box text, or "" when loading
  // succeeded.
  std::string Load(ScriptDatabase& database) {
    // Just ParseException is turned into text; another exception type leaves Load and fails the
    // test. A successful load leaves file_ and line_ as an earlier failure set them, so a test
    // should check the returned text before relying on them.
    try {
      LoadAllScripts(database);
    } catch (const ParseException& e) {
      file_ = e.File();
      line_ = e.Line();
      return e.what();
    }
    return {};
  }

  // Declared before cwd_, and so destroyed after it, since members go in reverse order: the folder
  // outlives the object that made it the current directory.
  TempDir dir_;
  std::unique_ptr<ScopedCurrentDir> cwd_;
  std::string file_;
  // Starts at -1, a value none of the errors checked here report: they give 0 when no line is to
  // blame and count lines from 1.
  std::int32_t line_ = -1;
};

TEST_F(ScriptLoaderTest, ListsFilesBreadthFirstWithMainFirst) {
  for (const char* file : {"s/b.dat", "s/B.dat", "s/a.dat", "s/C.DAT", "s/note.txt", "s/x.dat.bak",
                           "s/main/x.dat", "s/sub/y.dat", "s/main/deep/z.dat", "s/Main/w.dat",
                           "s/sub/main/v.dat", "s/zz.dat/inner.dat"}) {
    // Empty contents are enough, since the listing goes by names alone. The set needs a file
    // system that tells case apart; otherwise s/b.dat and s/B.dat would be one file.
    dir_.Write(file, "");
  }
  EXPECT_EQ(ListScriptFiles("s/"),
            (std::vector<std::string>{"s/B.dat", "s/C.DAT", "s/a.dat", "s/b.dat", "s/main/x.dat",
                                      "s/Main/w.dat", "s/sub/y.dat", "s/zz.dat/inner.dat",
                                      "s/main/deep/z.dat", "s/sub/main/v.dat"}));
}

TEST_F(ScriptLoaderTest, ListingDoesNotFollowLinksBackIntoTheTree) {
  dir_.Write("s/a.dat", "");
  dir_.Write("s/sub/b.dat", "");
  // The target ".." is resolved from the folder holding the link, so s/sub/up leads back to s. A
  // walk that followed it would find s/sub/up/a.dat, then s/sub/up/sub/b.dat, and so on round the
  // loop.
  std::filesystem::create_directory_symlink("..", dir_.Path() / "s/sub/up");
  EXPECT_EQ(ListScriptFiles("s/"), (std::vector<std::string>{"s/a.dat", "s/sub/b.dat"}));
}

TEST_F(ScriptLoaderTest, ListingDoesNotFollowLinksOutOfTheFolder) {
  // The helper returns the names that should be listed, so whatever is reachable only through its
  // links would show up as an extra entry.
  const std::vector<std::string> inside = testsupport::MakeFolderWithLinksOut(dir_, "s/", "");
  EXPECT_EQ(ListScriptFiles("s/"), inside);
}

// Folders nested deeper than a walk goes (kMostWalkDepth below the script
// folder) are not read: each level would cost a look-up of every level above.
TEST_F(ScriptLoaderTest, ListingStopsAtTheWalksDepth) {
  // After n rounds the path is "s/" followed by n times "d/". The file at level kMostWalkDepth is
  // the last one that should be found, and the chain goes on three levels further.
  std::string deepest = "s/";
  std::string atBound;
  for (std::size_t level = 1; level <= platform::kMostWalkDepth + 3; ++level) {
    deepest += "d/";
    // The bound is inclusive: a file exactly kMostWalkDepth folders down is still listed.
    if (level == platform::kMostWalkDepth) atBound = deepest + "in.dat";
  }
  dir_.Write(atBound, "");
  // Lies three levels past the bound, and its folders exist, so only the depth limit can keep it
  // out of the list.
  dir_.Write(deepest + "out.dat", "");
  dir_.Write("s/top.dat", "");
  EXPECT_EQ(ListScriptFiles("s/"), (std::vector<std::string>{"s/top.dat", atBound}));
  // Spelled with a doubled separator, the same levels.
  EXPECT_EQ(ListScriptFiles("s//"),
            (std::vector<std::string>{"s//top.dat", "s//" + atBound.substr(2)}));
}

// A script folder that is itself a link is read where it stays within the
// scenario's folder, and not where it leads out of it.
TEST_F(ScriptLoaderTest, AScriptFolderLinkedOutOfItsScenarioIsNotRead) {
  dir_.Write("outside/script/a.dat", "");
  dir_.Write("scen/kept/b.dat", "");
  // A relative target counts from the folder the link is in: "../outside/script" seen from scen is
  // a sibling of scen, while "kept" below stays inside it.
  std::filesystem::create_directory_symlink("../outside/script", dir_.Path() / "scen/script");
  std::filesystem::create_directory_symlink("kept", dir_.Path() / "scen/script2");
  EXPECT_EQ(ListScriptFiles("scen/script/"), std::vector<std::string>{});
  // The file is listed under the link's name, scen/script2, not under scen/kept where it really
  // lies.
  EXPECT_EQ(ListScriptFiles("scen/script2/"), (std::vector<std::string>{"scen/script2/b.dat"}));
}

// Loading stops at such a folder with its name and why it is not read,
// whichever pass it belongs to, rather than as a scenario without files.
TEST_F(ScriptLoaderTest, AScriptFolderLinkedOutOfItsScenarioIsNamedWithTheReason) {
  // The first two cases break the scenario's own pass. The third needs a script in scen/script2,
  // because the default folder is read as a second pass after script2 and a first pass without
  // files would stop the loading earlier.
  const struct {
    const char* link;     // the folder that leads out
    const char* besides;  // a script of the scenario's first pass, or ""
  } cases[] = {
      {"scen/script", ""},
      {"scen/script2", ""},
      {"a_default/script", "scen/script2/b.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    for (const char* folder : {"scen", "a_default", "outside"}) {
      // Each case starts from empty folders, so no link or script of the case before is left.
      // remove_all deletes a symbolic link itself and does not go through it.
      std::filesystem::remove_all(dir_.Path() / folder);
      dir_.MakeDir(folder);
    }
    Script("outside/script/a.dat", "unit a {\n}\n");
    if (*c.besides != '\0') Script(c.besides, "unit b {\n}\n");
    std::filesystem::create_directory_symlink(dir_.Path() / "outside/script", dir_.Path() / c.link);
    const std::string folder = std::string(c.link) + "/";
    ScriptDatabase database;
    // The folder, with its closing slash, stands where a file name would, and the line is 0
    // because the error belongs to no line.
    EXPECT_EQ(Load(database),
              Cp("スクリプトテキストに構文エラーがあります\n\nファイル名：" + folder +
                 "\n行：0\nフォルダを読み込めません: "
                 "シナリオのフォルダの外を指しています"));
    EXPECT_EQ(file_, folder);
    // Unit a is defined only in the folder outside, so finding it would mean the link had been
    // followed.
    EXPECT_EQ(database.FindDefinition("unit", "a"), nullptr);
  }
}

// As an ordering for sorting must be, the comparison is strict: a path is not less than itself,
// and a path that is the beginning of another comes first. "B" (0x42) sorts before "a" (0x61),
// with no folding of case.
TEST_F(ScriptLoaderTest, ComparesPathsByUnsignedBytes) {
  EXPECT_TRUE(ComparePaths("B.dat", "a.dat"));
  EXPECT_TRUE(ComparePaths("a", "ab"));
  EXPECT_FALSE(ComparePaths("ab", "a"));
  // The byte 0x83 begins a double-byte character. As a signed char it would be -125 and sort
  // before "z" (122); taken as unsigned it is 131 and sorts after.
  EXPECT_TRUE(ComparePaths("z.dat", "\x83\x41.dat"));
  EXPECT_FALSE(ComparePaths("a", "a"));
}

TEST_F(ScriptLoaderTest, ReadsTheScriptFolderInOrder) {
  // The first value of a merged detail key tells which file came first.
  Script("scen/script/b.dat", "detail {\n first = b;\n}\nunit u {\n}\n");
  // Written second but read first, as "B" sorts before "b". The value kept for the key "first" is
  // therefore B, though b.dat and sub/x.dat set it too.
  Script("scen/script/B.dat", "detail {\n first = B;\n}\n");
  Script("scen/script/sub/x.dat", "detail {\n first = sub;\n later = sub;\n}\n");
  Script("scen/script/main/x.dat", "detail {\n later = main;\n}\nscenario s {\n}\n");
  ScriptDatabase database;
  ASSERT_EQ(Load(database), "");
  EXPECT_EQ(Show(database.FindElement("detail", "detail", "first")), "B:0");
  // Both subfolders set this key, and main is read before sub, so main's value is the one that
  // stays.
  EXPECT_EQ(Show(database.FindElement("detail", "detail", "later")), "main:0");
  EXPECT_NE(database.FindDefinition("unit", "u"), nullptr);
  // A scenario from the scenario's own folder gets no "enable" key; the loader adds that only to
  // scenarios that come from the default folder alone, as the next test shows.
  EXPECT_EQ(database.FindElement("scenario", "s", "enable"), nullptr);
}

TEST_F(ScriptLoaderTest, Script2ComesBeforeTheDefaultFolder) {
  Script("scen/script2/unit.dat",
         "unit u {\n x = mine\n}\nscenario mine {\n}\ncontext {\n c = 1\n}\n");
  // Once script2 exists it takes the place of the script folder, so this file must not be read at
  // all.
  Script("scen/script/ignored.dat", "unit ignored {\n}\n");
  Script("a_default/script/main/all.dat",
         "unit u {\n x = default\n y = 2\n}\nunit d {\n}\nscenario mine {\n}\n"
         "scenario extra {\n}\ncontext {\n c = 2\n d = 2\n}\n");
  ScriptDatabase database;
  ASSERT_EQ(Load(database), "");
  EXPECT_EQ(Show(database.FindElement("unit", "u", "x")), "mine:0");
  // A unit already defined by the first pass is kept as it is: the default folder's version adds
  // no missing keys, so y stays absent. Definitions new to the database, such as unit d, are taken
  // over.
  EXPECT_EQ(database.FindElement("unit", "u", "y"), nullptr);
  EXPECT_NE(database.FindDefinition("unit", "d"), nullptr);
  EXPECT_EQ(database.FindDefinition("unit", "ignored"), nullptr);
  EXPECT_EQ(database.FindElement("scenario", "mine", "enable"), nullptr);
  // Scenario extra exists only in the default folder and is given enable = off, whereas mine, also
  // defined by script2, is left alone.
  EXPECT_EQ(Show(database.FindElement("scenario", "extra", "enable")), "off:0");
  EXPECT_EQ(Show(database.FindElement("context", "context", "c")), "[1:1]");
  // Unlike a unit, context is merged key by key: c keeps the first pass's 1, and d, which that
  // pass lacks, is filled in with 2.
  EXPECT_EQ(Show(database.FindElement("context", "context", "d")), "[2:2]");
}

// Repeating a definition of the first pass is tolerated, so a.dat raises no error. Repeating one
// within the same pass is not, so b.dat does.
TEST_F(ScriptLoaderTest, DuplicateWithinTheDefaultFolderIsStillAnError) {
  Script("scen/script2/unit.dat", "unit u {\n}\n");
  Script("a_default/script/a.dat", "unit u {\n}\n");
  Script("a_default/script/b.dat", "\nunit u {\n}\n");
  ScriptDatabase database;
  EXPECT_NE(Load(database), "");
  EXPECT_EQ(file_, "a_default/script/b.dat");
  EXPECT_EQ(line_, 2);
}

// The script2 folder exists but holds an empty folder and a text file, neither of which counts as
// a script. The default folder has one, yet that does not make up for the empty pass.
TEST_F(ScriptLoaderTest, APassWithoutFilesStopsTheLoading) {
  dir_.MakeDir("scen/script2/empty");
  Script("scen/script2/readme.txt", "unit u {\n}\n");
  Script("a_default/script/a.dat", "unit u {\n}\n");
  ScriptDatabase database;
  // With no file to blame, "no file" stands in place of the name and the line is 0.
  EXPECT_EQ(Load(database), Cp("スクリプトテキストに構文エラーがあります\n\nファイル名：no file\n"
                               "行：0\nファイルがありません"));
  EXPECT_EQ(file_, "no file");
}

TEST_F(ScriptLoaderTest, ScenarioWithoutScriptFolderHasNoFiles) {
  dir_.MakeDir("scen");
  ScriptDatabase database;
  EXPECT_NE(Load(database), "");
  EXPECT_EQ(file_, "no file");
}

TEST_F(ScriptLoaderTest, SyntaxErrorNamesTheFileAndTheLine) {
  Script("scen/script/a.dat", "unit a {\n}\n");
  Script("scen/script/main/unit.dat", "unit b {\n x = 1\n y = 2\n\n z w\n}\n");
  Script("scen/script/sub/z.dat", "unit never {\n}\n");
  ScriptDatabase database;
  EXPECT_EQ(Load(database), Cp("スクリプトテキストに構文エラーがあります\n\n"
                               "ファイル名：scen/script/main/unit.dat\n行：5\n"
                               "データ文が不正です。又は関数の書き方が不正です"));
  EXPECT_EQ(line_, 5);
  // What was read before the error stays; nothing after it was read.
  EXPECT_NE(database.FindDefinition("unit", "a"), nullptr);
  EXPECT_EQ(database.FindDefinition("unit", "never"), nullptr);
}

TEST_F(ScriptLoaderTest, ANamedPipeAmongTheScriptsIsReportedAsUnreadable) {
  Script("scen/script/a.dat", "unit a {\n}\n");
  testsupport::MakeFifo(dir_.Path() / "scen/script/b.dat");
  ScriptDatabase database;
  std::string message;
  // Opening a pipe for reading normally blocks until something opens it for writing, so a plain
  // open here would hang. The helper tells whether the load came back by itself; the message is
  // carried out through the captured variable.
  EXPECT_TRUE(testsupport::FinishesWithoutWaitingOn({dir_.Path() / "scen/script/b.dat"},
                                                    [&] { message = Load(database); }));
  EXPECT_EQ(file_, "scen/script/b.dat");
  EXPECT_TRUE(message.ends_with(Cp("ファイルを読み込めません"))) << message;
}

TEST_F(ScriptLoaderTest, ScriptFilesPastTheirBoundTogetherStopTheLoadingAtTheFileThatPassesIt) {
  // Two files of exactly the bound together load (blank lines fill them).
  const auto most = static_cast<std::size_t>(ScriptFileReader::kMostScriptBytes);
  // Pads the text with line feeds to the wanted size. The size must not be smaller than the text,
  // or the unsigned subtraction would wrap round to a huge count.
  const auto filled = [](const std::string& text, std::size_t size) {
    return text + std::string(size - text.size(), '\n');
  };
  dir_.Write("scen/script/a.dat", filled("unit a {\n}\n", most / 2));
  // Taking most - most / 2 rather than most / 2 again keeps the sum exact when the bound is odd.
  dir_.Write("scen/script/main/b.dat", filled("unit b {\n}\n", most - most / 2));
  {
    ScriptDatabase database;
    ASSERT_EQ(Load(database), "");
    EXPECT_NE(database.FindDefinition("unit", "b"), nullptr);
  }
  // One file more, of one byte, is refused by its name before it is read.
  dir_.Write("scen/script/sub/c.dat", "unit c {\n}\n");
  ScriptDatabase database;
  // The line is 0 because the file is refused before any of it is parsed. Shifting right by 20
  // turns the bound from bytes into the megabytes the message shows.
  EXPECT_EQ(Load(database),
            Cp("スクリプトテキストに構文エラーがあります\n\n"
               "ファイル名：scen/script/sub/c.dat\n行：0\n"
               "スクリプトファイルが大きすぎます（合わせて" +
               std::to_string(ScriptFileReader::kMostScriptBytes >> 20) + "MBまで）"));
  EXPECT_EQ(file_, "scen/script/sub/c.dat");
  EXPECT_NE(database.FindDefinition("unit", "b"), nullptr);
  EXPECT_EQ(database.FindDefinition("unit", "c"), nullptr);
}

// Densely written script makes the most of a byte: past what the database
// may hold of it, the loading stops at the file and line where it passed,
// with what it holds near the bound.
TEST_F(ScriptLoaderTest, ScriptThatMakesMoreThanTheDatabaseMayHoldStopsWhereItPasses) {
  // Each such line is 23 bytes: a call with ten one-letter arguments, so nearly every second byte
  // becomes an item the database has to hold.
  const std::string line = "a(a,a,a,a,a,a,a,a,a,a)\n";
  std::string dense = "event dense {\n";
  // Some 36 bytes counted a byte: twice the bound's worth of file.
  const std::uint64_t lines = ScriptFileReader::kMostScriptHeldBytes / 36 * 2 / line.size();
  dense.reserve(lines * line.size() + 64);
  for (std::uint64_t n = 0; n < lines; ++n) dense += line;
  dir_.Write("scen/script/dense.dat", dense + "}\n");
  // The file must stay below the bound on file size; otherwise it would be refused for that before
  // the database filled up.
  ASSERT_LT(dense.size(), ScriptFileReader::kMostScriptBytes);
  ScriptDatabase database;
  const std::string message = Load(database);
  EXPECT_TRUE(message.ends_with(Cp("スクリプトファイルが大きすぎます（読み込んだ内容が合わせて" +
                                   std::to_string(ScriptFileReader::kMostScriptHeldBytes >> 20) +
                                   "MBまで）")))
      << message;
  EXPECT_EQ(file_, "scen/script/dense.dat");
  EXPECT_GT(line_, 1);
  // The text is sized for about twice what may be held, so the stop is expected near the middle.
  // Three quarters leaves room for the estimate per byte being off.
  EXPECT_LT(static_cast<std::uint64_t>(line_), lines * 3 / 4);
  EXPECT_LE(database.Arena().BytesHandedOut(), ScriptFileReader::kMostScriptHeldBytes);
  // The lower limit shows that the stop came from content really held, not from some early error.
  EXPECT_GT(database.Arena().BytesHandedOut(), ScriptFileReader::kMostScriptHeldBytes / 2);
}

// Ordinary script makes far less of a byte: several megabytes of the
// default scenario's own kind of definitions load whole.
TEST_F(ScriptLoaderTest, SeveralMegabytesOfOrdinaryScriptLoad) {
  std::string source;
  for (const char* file : {"class.dat", "skill.dat", "event_battle.dat"}) {
    std::ifstream in(std::string(ENGINE_SOURCE_DIR) + "/a_default/script/main/" + file,
                     std::ios::binary);
    source.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Also guards the loop below: were the files missing or empty, no copy would add anything to the
  // script and the loop would not end.
  ASSERT_GT(source.size(), 10'000u);
  // Each copy's definitions renamed: a definition head is a line beginning
  // with its kind and a tag.
  std::string script;
  // Whole copies are added until 5 MiB is reached, so no definition is cut in two. The check for
  // slash_z40 further down needs 41 copies, which holds as long as one copy averages less than 128
  // KiB.
  for (int copy = 0; script.size() < std::size_t{5} << 20; ++copy) {
    std::istringstream lines(source);
    for (std::string text; std::getline(lines, text);) {
      for (const char* kind : {"class ", "skill ", "event ", "fight ", "story ", "voice "}) {
        // rfind with position 0 can match only at the start of the line, so it serves as a test
        // for the prefix.
        if (text.rfind(kind, 0) != 0) continue;
        const std::size_t end = text.find_first_of(" :{", std::string_view(kind).size());
        // Puts the copy's number right after the tag: in copy 0 "skill slash : base {" would
        // become "skill slash_z0 : base {". Without it the second copy would fail as a duplicate
        // definition within one pass.
        if (end != std::string::npos) text.insert(end, "_z" + std::to_string(copy));
      }
      script += text + "\n";
    }
  }
  dir_.Write("scen/script/ordinary.dat", script);
  ScriptDatabase database;
  ASSERT_EQ(Load(database), "");
  EXPECT_NE(database.FindDefinition("class", "soldier_z0"), nullptr);
  EXPECT_NE(database.FindDefinition("skill", "slash_z40"), nullptr);
  EXPECT_LT(database.Arena().BytesHandedOut(), ScriptFileReader::kMostScriptHeldBytes);
}

TEST_F(ScriptLoaderTest, ScrambledAndPlainFilesReadAlike) {
  const std::string text = Cp("unit u {\n name = 太郎\n member = a*2, b\n}\n");
  // A scrambled file is a header followed by the text, and both are scrambled together in place;
  // the header starts as zero bytes.
  std::string scrambled(ScrambleHeaderSize, '\0');
  scrambled += text;
  ScrambleData(reinterpret_cast<std::uint8_t*>(scrambled.data()), scrambled.size());
  // Makes sure the scrambling changed the text, as otherwise the comparison would prove nothing.
  ASSERT_NE(scrambled.substr(ScrambleHeaderSize), text);

  dir_.Write("scen/script/u.dat", scrambled);
  ScriptDatabase fromScrambled;
  ASSERT_EQ(Load(fromScrambled), "");

  // The same path is written over, so the two databases differ only in how the file was stored.
  dir_.Write("scen/script/u.dat", text);
  ScriptDatabase fromPlain;
  ASSERT_EQ(Load(fromPlain), "");
  for (const char* key : {"name", "member"}) {
    EXPECT_EQ(Show(fromScrambled.FindElement("unit", "u", key)),
              Show(fromPlain.FindElement("unit", "u", key)));
  }
  EXPECT_EQ(Show(fromPlain.FindElement("unit", "u", "name")), Cp("太郎:0"));
}

TEST_F(ScriptLoaderTest, AttributeDefaultsFillOnlyMissingKeys) {
  Script("scen/script/a.dat", "unit u {\n}\n");
  ScriptDatabase without;
  ASSERT_EQ(Load(without), "");
  // The attribute kind is known even when no script uses it, but it stays empty: defaults alone do
  // not create the definition.
  EXPECT_TRUE(without.FindKind("attribute")->empty());

  // Added beside a.dat and loaded into a fresh database. One key is written, and the other eleven
  // must come from the defaults.
  Script("scen/script/b.dat", "attribute {\n poi = 猛毒*1\n}\n");
  ScriptDatabase with;
  ASSERT_EQ(Load(with), "");
  const ScriptKeyMap* attributes = with.FindDefinition("attribute", "attribute");
  ASSERT_NE(attributes, nullptr);
  EXPECT_EQ(attributes->size(), 12u);
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"poi", "猛毒:1"},     {"para", "麻痺:2"},    {"ill", "幻覚:3"},    {"conf", "混乱:4"},
      {"sil", "沈黙:5"},     {"stone", "石化:6"},   {"fear", "恐慌:7"},   {"suck", "吸血:8"},
      {"magsuck", "魔吸:9"}, {"drain", "ﾄﾞﾚｲﾝ:10"}, {"death", "即死:11"}, {"wall", "城壁:100"},
  };
  for (const auto& [key, shown] : expected) {
    EXPECT_EQ(Show(FindKey(*attributes, key)), Cp(shown)) << key;
  }
}

TEST_F(ScriptLoaderTest, ReparseReadsTheRecordedFilesAgain) {
  // Both options must be set before the load, since it is the load that records which files to
  // read again. Only u.dat holds a definition of a kind in DebugWords.
  DebugMode = true;
  DebugWords = {"unit"};
  Script("scen/script/u.dat", "unit u {\n x = 1\n}\n");
  Script("scen/script/p.dat", "power p {\n x = 1\n}\n");
  ScriptDatabase database;
  ASSERT_EQ(Load(database), "");
  EXPECT_EQ(database.ReparseFiles(), std::set<std::string>{"scen/script/u.dat"});

  Script("scen/script/u.dat", "unit u {\n x = 2\n}\n");
  Script("scen/script/p.dat", "power p {\n x = 2\n}\n");
  // Both files have changed on disk, but only the recorded one is read again, so the unit shows 2
  // and the power still 1. Here a new value replaces the old, while an ordinary load keeps the
  // first value of a key.
  ReparseScripts(database);
  EXPECT_EQ(Show(database.FindElement("unit", "u", "x")), "2:2");
  EXPECT_EQ(Show(database.FindElement("power", "p", "x")), "1:1");

  // An error ends the reparse quietly; what was read stays.
  Script("scen/script/u.dat", "unit u {\n x = 3\n bad bad\n}\n");
  EXPECT_NO_THROW(ReparseScripts(database));
  // The statement x = 3 stands before the faulty line and was already stored when the error ended
  // the reading.
  EXPECT_EQ(Show(database.FindElement("unit", "u", "x")), "3:3");
}

}  // namespace
