// The loading thread's first step on small scenarios written for each test:
// the program-wide settings with their defaults and conversions, the
// built-in skill definitions and the scenario's private fonts.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/WorldLimits.h"
#include "core/files/RefusedFiles.h"
#include "core/image/PictureCache.h"
#include "core/loop/LoadingStop.h"
#include "core/loop/Options.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/PrivateFonts.h"
#include "script/GameData.h"
#include "script/reader/ParseException.h"
#include "support/CffFiles.h"
#include "support/TempDir.h"
#include "support/TrueTypeFiles.h"
#include "world/ContextColours.h"
#include "world/ContextSettings.h"

namespace {

using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

// The settings are globals that outlive a GameData, so they are reset both before and after each
// test. Otherwise a value read by one test would be the starting point of the next.
class ReadContextSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    ResetContextSettings();
    cwd_ = std::make_unique<ScopedCurrentDir>(dir_.Path());
    ScenarioFolder = "scen/";
  }
  void TearDown() override {
    // Leaves the temporary folder before dir_ is destroyed and the folder removed.
    cwd_.reset();
    ResetOptions();
    ResetContextSettings();
    // Registered fonts are kept for the whole process, so a family left here could be found by a
    // later test.
    platform::ClearPrivateFontFiles();
    ResetLoadingStop();
  }

  // Reads a scenario whose only script holds the context lines given (and
  // the extra definitions).
  void Read(const std::string& contextLines, const std::string& extra = "") {
    dir_.Write("scen/script/main.dat",
               "scenario s {\n name = s\n}\ncontext {\n" + contextLines + "\n}\n" + extra);
    // A fresh GameData for each call, so a test can read several scenarios in turn. The global
    // settings are not reset in between: a value left from the last call stays unless the reading
    // itself sets it.
    data_ = std::make_unique<GameData>();
    data_->ReadContextSettings();
  }

  TempDir dir_;
  std::unique_ptr<ScopedCurrentDir> cwd_;
  std::unique_ptr<GameData> data_;
};

TEST_F(ReadContextSettingsTest, DefaultsWithoutSettings) {
  // Two globals are given odd values first, to show that reading an empty context writes the
  // defaults: 7 becomes 0 and 99 becomes 8.
  PortraitEffectCut = 7;
  Member = 99;
  Read("");
  EXPECT_EQ(PortraitEffectCut, 0);
  EXPECT_TRUE(KeepWorldActive);
  EXPECT_FALSE(QuotaView);
  EXPECT_FALSE(FullbodyDetail);
  EXPECT_EQ(Member, 8);
  EXPECT_EQ(MovementNum, 1);
  EXPECT_EQ(WndButton, -1);
  // Given in percent and kept as a fraction, so the default of full opacity is 1.0.
  EXPECT_DOUBLE_EQ(WndAlpha, 1.0);
  EXPECT_EQ(ColorWhite, 0x00FFFFFFu);
  // Text colours follow the GDI order, red in the lowest byte: 0xFFC8C8 is blue 255, green 200,
  // red 200. Ring colours below run the other way, so 0x1818FF is red 24, green 24, blue 255.
  EXPECT_EQ(ColorBlue, 0x00FFC8C8u);  // blue in the high byte
  EXPECT_EQ(ColorOrange, 0x0000C8FFu);
  EXPECT_EQ(RingBlue, 0x001818FFu);  // red in the high byte
  EXPECT_EQ(RingPurple, 0x00A050F0u);
  EXPECT_EQ(UnitStatusMin, -500);
  EXPECT_EQ(UnitStatusDeath, 100);
  EXPECT_TRUE(UnitCastleCram);
  EXPECT_FALSE(UnitBattleCram);
  EXPECT_DOUBLE_EQ(UnitMissileSlide, 4.0);
  EXPECT_DOUBLE_EQ(FvHpPer, 0.1);
  EXPECT_EQ(FvSummonMul, 20);
  EXPECT_EQ(SkillOffset, "");
  EXPECT_DOUBLE_EQ(DamageMax, 1.2);
  EXPECT_DOUBLE_EQ(DamageConsti[6], 5.0 / 6.0);
  EXPECT_DOUBLE_EQ(DamageConsti[10], 1.0 / 3.0);
}

// Percentages are divided by 100 (wnd_alpha 50 gives 0.5, fv_level_per 25 gives 0.25), while
// counts and multipliers such as fv_consti_mul stay whole numbers.
TEST_F(ReadContextSettingsTest, ValuesOfEachKind) {
  Read(
      "member = 12\n movement_num = 3\n wnd_alpha = 50\n wnd_button = 4\n battle_fast = on\n"
      "skill_offset = Boom\n unit_retreat_damage = 30\n unit_castle_cram = off\n"
      "unit_keep_form = on\n unit_action_bdr = 1000\n fv_level_per = 25\n fv_consti_mul = 3\n"
      "unit_scream_f = kya\n fullbody_detail = on\n btl_min_damage = 0");
  EXPECT_EQ(Member, 12);
  EXPECT_EQ(MovementNum, 3);
  EXPECT_DOUBLE_EQ(WndAlpha, 0.5);
  EXPECT_EQ(WndButton, 4);
  EXPECT_TRUE(BattleFast);
  EXPECT_EQ(SkillOffset, "Boom");
  EXPECT_DOUBLE_EQ(UnitRetreatDamage, 0.3);
  EXPECT_FALSE(UnitCastleCram);
  EXPECT_TRUE(UnitKeepForm);
  EXPECT_EQ(UnitActionBdr, 1000);
  EXPECT_DOUBLE_EQ(FvLevelPer, 0.25);
  EXPECT_EQ(FvConstiMul, 3);
  EXPECT_EQ(UnitScreamF, "kya");
  // Naming one of the two scream settings leaves the other empty.
  EXPECT_EQ(UnitScreamM, "");
  EXPECT_TRUE(FullbodyDetail);
  // A given 0 is kept as 0 here, unlike damage_max, where 0 brings the default.
  EXPECT_EQ(BtlMinDamage, 0);
  // The settings went through the cached getters.
  EXPECT_EQ(data_->GetContextInt("member", 1), 12);
}

// The roster shows a troop in a row of cells, 24 rows of them within its
// 1,000: a larger troop size is held to the most a row holds, and the
// troops that scripts and hiring fill follow it.
TEST_F(ReadContextSettingsTest, ATroopSizePastTheRosterIsHeldToIt) {
  // 41 rows' worth fits, since 24 × 41 = 984, but 24 × 42 = 1008 does not, so 42 is the first size
  // held back. The last case is the largest 32-bit value, to show that the limit is applied
  // without overflow.
  const struct {
    const char* given;
    std::int32_t read;
  } cases[] = {{"8", 8}, {"20", 20}, {"41", 41}, {"42", 41}, {"20000", 41}, {"2147483647", 41}};
  for (const auto& c : cases) {
    Read(std::string("member = ") + c.given);
    EXPECT_EQ(Member, c.read) << c.given;
  }
  // The roster's cells hold every troop a territory may hold at that size.
  EXPECT_LE(kMostTroopUnits * kMostTroopsInSpot, 1000);
}

// A list must have exactly three items to count; with two or four the default colour stays. Text
// colours cut each item to a byte, while ring colours add theirs in uncut, so a large item reaches
// into its neighbour.
TEST_F(ReadContextSettingsTest, ColourLists) {
  Read(
      "color_red = 300, 0, 0\n color_blue = 1, 2\n color_white = 10, 20, 30\n"
      "color_green = -1, 0, 256\n ring_red = 300, 0, 0\n ring_green = 1, 2, 3, 4\n"
      "ring_cyan = 1, 2, 3\n ring_blue = 0, 300, 0");
  // 300 is 0x12C, and its low byte 0x2C is 44.
  EXPECT_EQ(ColorRed, 44u);  // 300 keeps its low 8 bits
  EXPECT_EQ(ColorBlue, platform::MakeColour(200, 200, 255));
  EXPECT_EQ(ColorWhite, 0x001E140Au);
  // -1 cut to a byte is 255 in the red place, and 256 cut to a byte is 0.
  EXPECT_EQ(ColorGreen, 0x000000FFu);
  EXPECT_EQ(RingRed, 300u * 65536u);  // spills into the byte above red
  EXPECT_EQ(RingGreen, SpriteRgb(0, 255, 0));
  EXPECT_EQ(RingCyan, 0x00010203u);
  EXPECT_EQ(RingBlue, 0x00012C00u);  // green 300 spills into red
}

// A zero means "not given", both for a single range and for an item of the factor list: damage_max
// stays 1.2 and the second factor stays 2.0. Other values are percentages, so 150 becomes 1.5.
TEST_F(ReadContextSettingsTest, DamageRangesAndFactors) {
  Read(
      "damage_max = 0\n damage_min = 150\n damage_min2 = 45\n"
      "damage_consti = 300, 0, 150, 1, 1, 1, 1, 1, 1, 1, 1, 77");
  EXPECT_DOUBLE_EQ(DamageMax, 1.2);
  EXPECT_DOUBLE_EQ(DamageMin, 1.5);
  EXPECT_DOUBLE_EQ(DamageMax2, 1.0);
  EXPECT_DOUBLE_EQ(DamageMin2, 0.45);
  EXPECT_DOUBLE_EQ(DamageConsti[0], 3.0);
  EXPECT_DOUBLE_EQ(DamageConsti[1], 2.0);
  EXPECT_DOUBLE_EQ(DamageConsti[2], 1.5);
  // Eleven factors are kept, index 10 being the last. The eleventh item, 1, gives 0.01; the 77
  // after it has no place to go.
  EXPECT_DOUBLE_EQ(DamageConsti[10], 0.01);  // the twelfth item is not read
}

// A list of three replaces the first three factors, and those from index 3 on keep their defaults
// instead of becoming zero.
TEST_F(ReadContextSettingsTest, ShortDamageFactorListKeepsTheRest) {
  Read("damage_consti = 300, 0, 150");
  EXPECT_DOUBLE_EQ(DamageConsti[2], 1.5);
  EXPECT_DOUBLE_EQ(DamageConsti[3], 1.5);
  EXPECT_DOUBLE_EQ(DamageConsti[4], 1.2);
  EXPECT_DOUBLE_EQ(DamageConsti[9], 0.5);
}

// Zero stands for "same as unit_status_hp": with hp 70 the result is 70, and with no hp line it is
// hp's default of 100. A death value other than zero, such as 40, is kept even when hp is given.
TEST_F(ReadContextSettingsTest, StatusDeathZeroTakesStatusHp) {
  struct Case {
    const char* lines;
    std::int32_t death;
  };
  for (Case c :
       {Case{"unit_status_death = 0", 100}, Case{"unit_status_death = 0\n unit_status_hp = 70", 70},
        Case{"unit_status_death = 40\n unit_status_hp = 70", 40}, Case{"", 100}}) {
    Read(c.lines);
    EXPECT_EQ(UnitStatusDeath, c.death) << c.lines;
  }
}

// The setting need not be the word "on": "yes" turns the view on too. It stays off for "off", for
// "@" and when the line is missing.
TEST_F(ReadContextSettingsTest, QuarterViewUnlessOff) {
  struct Case {
    const char* lines;
    bool on;
  };
  for (Case c : {Case{"quota_view = on", true}, Case{"quota_view = yes", true},
                 Case{"quota_view = off", false}, Case{"", false}, Case{"quota_view = @", false}}) {
    Read(c.lines);
    EXPECT_EQ(QuotaView, c.on) << c.lines;
  }
}

// The script can turn the setting off but not on again: the result is true when it was true before
// and the script does not say off. The third case is the one that matters, where "on" meets a
// value already false and loses.
TEST_F(ReadContextSettingsTest, WorldActiveCannotUndoNoactive) {
  struct Case {
    bool before;  // false: the debug word "noactive" was given
    const char* lines;
    bool after;
  };
  for (Case c : {Case{true, "", true}, Case{true, "world_active = off", false},
                 Case{false, "world_active = on", false}, Case{true, "world_active = on", true}}) {
    // Set before the read because the old value is an input to the result; without this each case
    // would start from the outcome of the one before.
    KeepWorldActive = c.before;
    Read(c.lines);
    EXPECT_EQ(KeepWorldActive, c.after) << c.before << " " << c.lines;
  }
}

TEST_F(ReadContextSettingsTest, BuiltInSkillDefinitions) {
  Read("");
  const ScriptDatabase& db = data_->Database();
  auto value = [&](const char* skill, const char* key) {
    return data_->GetProperty(skill, key, "skill");
  };
  EXPECT_EQ(value("MissileFlash", "w").number, 64);
  // A plain number fills the number field and leaves the text empty, while a word such as "on" is
  // found in the text field.
  EXPECT_EQ(value("MissileFlash", "w").text, "");
  EXPECT_EQ(value("MissileFlash", "a").number, 224);
  EXPECT_EQ(value("MissileFlash", "image").text, "o_flash");
  EXPECT_EQ(value("MissileFlash", "bright").text, "on");
  EXPECT_EQ(value("BreakFire", "a").number, 200);
  EXPECT_EQ(value("BreakFire", "image").text, "o_charge");
  // The two built-in skills do not share their keys: MissileFlash has a width and BreakFire must
  // not have gained one.
  EXPECT_FALSE(data_->HasProperty("skill", "w", "BreakFire"));
  std::vector<std::int32_t> colour;
  for (const auto& item :
       data_->GetPropertyList("color", "skill", "BreakFire", ListMode::FirstHolder).items) {
    // The cast is to a reference, so an item of another type throws and fails the test instead of
    // giving a wrong number.
    colour.push_back(dynamic_cast<const ScriptData&>(*item).number);
  }
  EXPECT_EQ(colour, (std::vector<std::int32_t>{255, 255, 192}));
  EXPECT_NE(db.FindDefinition("skill", "MissileFlash"), nullptr);
}

// The built-in definition is not merged into the scenario's: w is 10 and there is no image,
// although the built-in skill has one. BreakFire, which the scenario does not define, is still
// added.
TEST_F(ReadContextSettingsTest, AScenarioSkillOfTheSameNameIsKeptWhole) {
  Read("", "skill MissileFlash {\n w = 10\n}\n");
  EXPECT_EQ(data_->GetProperty("MissileFlash", "w", "skill").number, 10);
  EXPECT_FALSE(data_->HasProperty("skill", "image", "MissileFlash"));
  EXPECT_EQ(data_->GetProperty("BreakFire", "time", "skill").number, 32);
}

TEST_F(ReadContextSettingsTest, ScenarioFontsAreRegistered) {
  const std::filesystem::path font = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
  if (!std::filesystem::exists(font)) GTEST_SKIP() << "IPA Gothic is not installed";
  std::filesystem::create_directories(dir_.Path() / "scen" / "image");
  std::filesystem::copy_file(font, dir_.Path() / "scen" / "image" / "own.ttf");
  // Shows that the family is not already registered, so that finding it after the read is the work
  // of font_file.
  EXPECT_FALSE(platform::FindPrivateFontFile("IPAGothic"));
  // The missing file stands first, to show that it does not end the list.
  Read("font_file = missing.ttf, own.ttf");
  auto found = platform::FindPrivateFontFile("IPAGothic");
  ASSERT_TRUE(found);
  EXPECT_NE(found->find("own.ttf"), std::string::npos);
}

// A list of font files is weighed within one budget, reading each file
// included: the files at the file bound (sparse) past it are passed over and
// named in debug mode, unread; and a request to close the program while
// the scenario loads ends the list at the next file.
TEST_F(ReadContextSettingsTest, AListOfFontFilesReadsWithinItsBudgetAndStopsWhenAsked) {
  using testsupport::PlainFace;
  // As many files as the budget reads, each named and read (the weighing
  // of its small font besides is a few thousand steps), and two more.
  const int fit = static_cast<int>(
      platform::kMostFontListWeighingSteps /
      (platform::kMostFontFileBytes * platform::kStepsPerByteRead + platform::kStepsPerFileNamed));
  // The division above rounds down, so fit is the number of whole files the budget covers. At zero
  // the test would have no accepted file to compare with.
  ASSERT_GT(fit, 0);
  std::string list;
  for (int i = 0; i < fit + 2; ++i) {
    const std::string name = "large" + std::to_string(i) + ".ttf";
    const std::filesystem::path file = dir_.Write(
        "scen/image/" + name, testsupport::TrueTypeFont(PlainFace("Large" + std::to_string(i))));
    // Grows a small valid font to exactly the largest size allowed. It is still accepted by size,
    // but the cost of reading it is now the highest a single file can have.
    std::filesystem::resize_file(file, platform::kMostFontFileBytes);
    list += (i == 0 ? "" : ", ") + name;
  }
  ResetRefusedFiles();
  DebugMode = true;
  // The counter runs on for the whole process, so the test compares the difference rather than the
  // value.
  const std::uint64_t weighed = platform::PrivateFontFilesWeighed();
  testing::internal::CaptureStderr();
  Read("font_file = " + list);
  const std::string told = testing::internal::GetCapturedStderr();
  DebugMode = false;
  EXPECT_EQ(platform::PrivateFontFilesWeighed() - weighed, static_cast<std::uint64_t>(fit));
  for (int i = 0; i < fit + 2; ++i) {
    const std::string family = "Large" + std::to_string(i);
    EXPECT_EQ(platform::FindPrivateFontFile(family).has_value(), i < fit) << family;
    const std::string name = "large" + std::to_string(i) + ".ttf";
    // The name is searched with its ending, so "large1.ttf" is not taken for found inside
    // "large11.ttf".
    EXPECT_EQ(told.find(name) != std::string::npos, i >= fit) << name << " in " << told;
  }
  EXPECT_NE(told.find("フォントファイルが多すぎます（調べる手間は合わせて" +
                      std::to_string(platform::kMostFontListWeighingSteps) + "手まで）"),
            std::string::npos)
      << told;

  platform::ClearPrivateFontFiles();
  dir_.Write("scen/image/own.ttf", testsupport::TrueTypeFont(PlainFace("Probe Sans")));
  // The request is made before the read starts, so the list ends before its first file. The font
  // itself is valid, which leaves the request as the reason for its absence.
  RequestLoadingStop();
  Read("font_file = own.ttf");
  ResetLoadingStop();
  EXPECT_FALSE(platform::FindPrivateFontFile("Probe Sans"));
}

// A font file past the bounds of its kind is passed over, as a missing one
// is, and named in debug mode; the valid font beside it is registered.
TEST_F(ReadContextSettingsTest, ScenarioFontsPastTheirBoundsAreNamedInDebugMode) {
  using testsupport::PlainFace;
  dir_.Write("scen/image/own.ttf", testsupport::TrueTypeFont(PlainFace("Probe Sans")));
  // 20000 faces in one collection, against a bound of 128 that the message names.
  dir_.Write("scen/image/many.ttc",
             testsupport::TrueTypeCollection({PlainFace("Probe Many")}, 20000));
  testsupport::TrueTypeFace tall = PlainFace("Probe Tall");
  // The glyph runs from -4000 to 4000, a height of 8000 units on an em of 16. That is 500 times
  // the em, where 8 times is the most allowed.
  tall.unitsPerEm = 16;
  tall.glyphs.front().yMin = -4000;
  tall.glyphs.front().yMax = 4000;
  dir_.Write("scen/image/tall.ttf", testsupport::TrueTypeFont(tall));
  dir_.Write("scen/image/bomb.ttf",
             testsupport::TrueTypeFont(testsupport::TowerFace("Probe Bomb", 40, 2, false)));
  const std::filesystem::path big =
      dir_.Write("scen/image/big.ttf", testsupport::TrueTypeFont(PlainFace("Probe Big")));
  // One byte over the bound; the test above shows that a file of exactly the bound is still read.
  std::filesystem::resize_file(big, platform::kMostFontFileBytes + 1);  // sparse
  dir_.Write("scen/image/type1.pfa", "%!PS-AdobeFont-1.0: ProbeOne 001.000\n");
  testsupport::TrueTypeFace bitmaps = PlainFace("Probe Bitmaps");
  // The outline tables are present but empty and the bitmap tables are filled, so the face has
  // pictures of its letters but no outlines to draw.
  bitmaps.tables = {{"glyf", ""}, {"loca", ""}, {"EBLC", "strikes"}, {"EBDT", "bitmaps"}};
  dir_.Write("scen/image/bitmaps.ttf", testsupport::TrueTypeFont(bitmaps));
  // The same plain face as the valid one, so it is the family name alone that gets it refused.
  dir_.Write("scen/image/tricky.ttf", testsupport::TrueTypeFont(PlainFace("MingLiU")));
  testsupport::CffFont calls;
  // Each of the twelve subroutines calls the next one 50 times. The file stays small, but the work
  // multiplies: the third level alone makes 50 × 50 × 50 = 125000 calls, already past the 65536
  // steps allowed for a glyph.
  for (int level = 0; level < 12; ++level) {
    std::string body;
    // A charstring gives a subroutine's number less a bias, which is 107 for a font with fewer
    // than 1240 of them. Level 0 therefore writes -106 to call number 1.
    for (int i = 0; i < 50; ++i) body += std::to_string(level + 1 - 107) + " callgsubr ";
    calls.globalSubrs.push_back(testsupport::Charstring(body));
  }
  // The last level calls number 12, so that one must exist; it is empty and ends the chain.
  calls.globalSubrs.push_back("");
  // The first glyph is harmless and the second enters the chain, since -107 calls subroutine 0.
  calls.charstrings = {testsupport::Charstring("endchar"),
                       testsupport::Charstring("-107 callgsubr endchar")};
  dir_.Write("scen/image/calls.otf", testsupport::OpenTypeCffFont(calls));
  dir_.Write("scen/image/holds.otf", testsupport::CffFontHolding(platform::kMostFaceHeldBytes));
  testsupport::TrueTypeFace longGlyph = PlainFace("Probe Long");
  // 65535 is the most a 16-bit length can state. With the glyph's own header and outline besides,
  // its data goes past the 64 KB allowed.
  longGlyph.glyphs.front().instructions = std::string(65535, '\0');
  dir_.Write("scen/image/long.ttf", testsupport::TrueTypeFont(longGlyph));
  testsupport::TrueTypeFace shortCell = PlainFace("Probe Short");
  shortCell.ascender = 200;
  shortCell.descender = -50;
  dir_.Write("scen/image/short.ttf", testsupport::TrueTypeFont(shortCell));
  dir_.Write("scen/image/noise.ttf", "no font at all");
  ResetRefusedFiles();
  DebugMode = true;
  testing::internal::CaptureStderr();
  Read(
      "font_file = own.ttf, many.ttc, tall.ttf, bomb.ttf, big.ttf, type1.pfa, bitmaps.ttf, "
      "tricky.ttf, calls.otf, holds.otf, long.ttf, short.ttf, noise.ttf");
  const std::string told = testing::internal::GetCapturedStderr();
  ResetOptions();
  EXPECT_TRUE(platform::FindPrivateFontFile("Probe Sans"));
  for (const char* family : {"Probe Many", "Probe Tall", "Probe Bomb", "Probe Big", "Probe Bitmaps",
                             "MingLiU", "Probe Serif", "Probe Long", "Probe Short"})
    EXPECT_FALSE(platform::FindPrivateFontFile(family)) << family;
  // File names and reasons are looked for separately anywhere in the output, so this does not
  // check that a reason stands beside its own file.
  for (const std::string& part :
       {std::string("many.ttc"),
        std::string("フォントの数が多すぎます（128個まで）"),
        std::string("tall.ttf"),
        std::string("字形が大きすぎます（字の大きさの8倍まで）"),
        std::string("bomb.ttf"),
        std::string("字形が複雑すぎます（1字65536点、入れ子16段まで）"),
        std::string("big.ttf"),
        "大きすぎます（" + std::to_string(platform::kMostFontFileBytes >> 20) + "MBまで）",
        std::string("type1.pfa"),
        std::string("この種類のフォントは描けません（Type 1）"),
        std::string("bitmaps.ttf"),
        std::string("輪郭のない字形"),
        std::string("tricky.ttf"),
        std::string("ヒントの手順なしには描けないフォントです"),
        std::string("calls.otf"),
        std::string("字形の手順が多すぎます（1字65536手まで）"),
        std::string("holds.otf"),
        "開くのに要るメモリが多すぎるフォントです（1書体" +
            std::to_string(platform::kMostFaceHeldBytes >> 20) + "MBまで）",
        std::string("long.ttf"),
        std::string("字形のデータが大きすぎます（1字64KBまで）"),
        std::string("short.ttf"),
        std::string("行の高さが低すぎるフォントです（字の大きさは行の高さの2倍まで）")}) {
    EXPECT_NE(told.find(part), std::string::npos) << part << " in " << told;
  }
  // A file that is no font is passed over as a missing one.
  EXPECT_EQ(told.find("own.ttf"), std::string::npos) << told;
  EXPECT_EQ(told.find("noise.ttf"), std::string::npos) << told;
}

// The context block is complete and comes before the faulty line, yet none of it takes effect: the
// whole script must parse before a setting is written or a built-in skill added. Member therefore
// keeps its 99.
TEST_F(ReadContextSettingsTest, ASyntaxErrorStopsBeforeTheSettings) {
  Member = 99;
  dir_.Write("scen/script/main.dat", "context {\n member = 3\n}\nbogus x {\n}\n");
  GameData data;
  EXPECT_THROW(data.ReadContextSettings(), ParseException);
  EXPECT_EQ(Member, 99);
  EXPECT_EQ(data.Database().FindDefinition("skill", "MissileFlash"), nullptr);
}

// Both functions return the fallback, here 7, unless the list has exactly three items. The same 1,
// 2, 3 gives 0x030201 as a text colour and 0x010203 as a ring colour.
TEST(ContextColoursTest, ListsOfThreeOnly) {
  auto list = [](std::vector<std::int32_t> numbers) {
    ScriptBlock block;
    for (std::int32_t n : numbers) block.items.push_back(std::make_shared<ScriptData>("", n));
    return block;
  };
  EXPECT_EQ(TextColourFromList(list({1, 2, 3}), 7), 0x00030201u);
  EXPECT_EQ(TextColourFromList(list({}), 7), 7u);
  EXPECT_EQ(TextColourFromList(list({1, 2, 3, 4}), 7), 7u);
  EXPECT_EQ(RingColourFromList(list({1, 2, 3}), 7), 0x00010203u);
  // Ring items are not cut to a byte, so a blue of 256 shows up as 1 in the green place.
  EXPECT_EQ(RingColourFromList(list({0, 0, 256}), 7), 0x00000100u);
  EXPECT_EQ(RingColourFromList(list({1}), 7), 7u);
}

}  // namespace
