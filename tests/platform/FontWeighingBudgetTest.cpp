// What registering a list of a scenario's font files costs is bounded as a
// whole: each file's weighing is charged to one budget, a file past what is
// left of it is refused, and a WOFF file is charged what it unpacks to
// before any of it is unpacked.

#include "platform/gdi/fontfile/WeighingBudget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/Font.h"
#include "platform/gdi/PrivateFonts.h"
#include "platform/gdi/fontfile/FontFileWeigher.h"
#include "support/CffFiles.h"
#include "support/TempDir.h"
#include "support/TrueTypeFiles.h"

namespace platform {
namespace {

FontBytes AsBytes(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// A CFF font of some glyphs, each calling subroutines that call others
// some thousands of times in all.
std::string CostlyCffFont() {
  testsupport::CffFont font;
  font.globalSubrs = testsupport::CallChain(2, 40);
  font.charstrings.push_back(testsupport::Charstring("endchar"));
  for (int glyph = 1; glyph < 60; ++glyph)
    font.charstrings.push_back(testsupport::Charstring("0 0 rmoveto -107 callgsubr endchar"));
  return testsupport::OpenTypeCffFont(font);
}

class FontWeighingBudgetTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearPrivateFontFiles(); }
  testsupport::TempDir dir_;
};

// Ten files of the same costly font (each a file of its own, so each is
// weighed): a budget of three and a half files' weighing registers three;
// the fourth is weighed and refused, the rest are refused unread.
TEST_F(FontWeighingBudgetTest, AListsFilesAreWeighedWithinOneBudget) {
  const std::string font = CostlyCffFont();
  std::vector<std::string> files;
  for (int i = 0; i < 10; ++i)
    files.push_back(dir_.Write("costly" + std::to_string(i) + ".otf", font).string());
  WeighingBudget one(UINT64_MAX);
  ASSERT_EQ(RegisterPrivateFontFile(files[0], one), FontFileOutcome::Registered);
  const std::uint64_t each = UINT64_MAX - one.Left();
  EXPECT_GT(each, 60u * 40 * 40);  // the charstrings' steps at least
  ClearPrivateFontFiles();

  // Room for three files, and the fourth's name and half its weighing.
  WeighingBudget budget(3 * each + kStepsPerFileNamed + (each - kStepsPerFileNamed) / 2);
  const std::uint64_t weighedBefore = PrivateFontFilesWeighed();
  std::vector<FontFileOutcome> outcomes;
  for (const std::string& file : files) outcomes.push_back(RegisterPrivateFontFile(file, budget));
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(outcomes[i], i < 3 ? FontFileOutcome::Registered : FontFileOutcome::ListTooCostly)
        << i;
  EXPECT_EQ(PrivateFontFilesWeighed() - weighedBefore, 4u);
  EXPECT_EQ(budget.Left(), 0u);
  // However small, a file after them is refused too.
  const std::string small =
      dir_.Write("small.ttf", testsupport::TrueTypeFont(testsupport::PlainFace("Probe Small")))
          .string();
  EXPECT_EQ(RegisterPrivateFontFile(small, budget), FontFileOutcome::ListTooCostly);
  EXPECT_TRUE(FindPrivateFont("Probe Serif"));
  // The file refused for the budget is not remembered as refused: a list
  // with budget left registers it.
  WeighingBudget another(each * 2);
  EXPECT_EQ(RegisterPrivateFontFile(files[5], another), FontFileOutcome::Registered);
}

// Every file a list names costs its steps, whatever it turns out to be: a
// list of thousands of missing files, or of links to one registered font,
// cost nothing and was looked through in full.
TEST_F(FontWeighingBudgetTest, EveryFileNamedCostsItsStepsMissingOrKnown) {
  const std::string font =
      dir_.Write("plain.ttf", testsupport::TrueTypeFont(testsupport::PlainFace("Probe Plain")))
          .string();
  const std::string missing = (dir_.Path() / "missing.ttf").string();
  WeighingBudget first(UINT64_MAX);
  ASSERT_EQ(RegisterPrivateFontFile(font, first), FontFileOutcome::Registered);
  WeighingBudget budget(3 * kStepsPerFileNamed);
  EXPECT_EQ(RegisterPrivateFontFile(font, budget), FontFileOutcome::Registered);
  EXPECT_EQ(RegisterPrivateFontFile(missing, budget), FontFileOutcome::NotAFont);
  EXPECT_EQ(RegisterPrivateFontFile(font, budget), FontFileOutcome::Registered);
  EXPECT_EQ(budget.Left(), 0u);
  EXPECT_EQ(RegisterPrivateFontFile(missing, budget), FontFileOutcome::ListTooCostly);
}

// A WOFF file whose directory says its tables unpack to 16 MB is charged
// that before any is unpacked: past the budget it is refused, even when
// its packed data would not unpack at all, and the budget is spent.
TEST_F(FontWeighingBudgetTest, AWoffFileIsChargedWhatItUnpacksToBeforeUnpacking) {
  testsupport::TrueTypeFace face = testsupport::PlainFace("Probe Packed");
  constexpr std::uint64_t kUnpacked = std::uint64_t{16} << 20;
  face.tables["GSUB"] = std::string(kUnpacked, '\0');
  const std::string woff = testsupport::WoffFont(testsupport::TrueTypeFont(face));
  ASSERT_LT(woff.size(), kUnpacked / 100);
  // The packed data made undecodable: only unpacking would find it so.
  const std::string broken = [&woff] {
    std::string bytes = woff;
    bytes[bytes.size() - 64] ^= 0x55;
    bytes[bytes.size() - 65] ^= 0x55;
    return bytes;
  }();

  const std::uint64_t enough = kUnpacked * kStepsPerByteUnpacked * 2;
  for (const std::string* file : {&woff, &broken}) {
    WeighingBudget small(kUnpacked * kStepsPerByteUnpacked - 1);
    EXPECT_EQ(WeighFontFile(AsBytes(*file), small).outcome, FontFileOutcome::ListTooCostly);
    EXPECT_EQ(small.Left(), 0u);
  }
  WeighingBudget plenty(enough);
  EXPECT_EQ(WeighFontFile(AsBytes(woff), plenty).outcome, FontFileOutcome::Registered);
  EXPECT_LE(plenty.Left(), enough - kUnpacked * kStepsPerByteUnpacked);
  WeighingBudget again(enough);
  EXPECT_EQ(WeighFontFile(AsBytes(broken), again).outcome, FontFileOutcome::Damaged);
}

// Every kind of work a file's registering does is charged: its bytes read,
// its outlines, its character map, the copy written and the library's
// opening of each face, so that a file of many bytes but few charstrings
// costs by its bytes.
TEST_F(FontWeighingBudgetTest, EveryKindOfWorkIsCharged) {
  const auto cost = [this](const std::string& name, const std::string& bytes) {
    const std::string file = dir_.Write(name, bytes).string();
    WeighingBudget budget(UINT64_MAX);
    EXPECT_EQ(RegisterPrivateFontFile(file, budget), FontFileOutcome::Registered) << name;
    ClearPrivateFontFiles();
    return UINT64_MAX - budget.Left();
  };
  const std::uint64_t plain =
      cost("plain.ttf", testsupport::TrueTypeFont(testsupport::PlainFace("Probe Plain")));
  struct Case {
    const char* name;
    std::string bytes;
    std::uint64_t least;  // what its bulk costs at least
  };
  testsupport::TrueTypeFace read = testsupport::PlainFace("Probe Read");
  read.tables["GSUB"] = std::string(std::size_t{4} << 20, 'x');
  testsupport::TrueTypeFace outlines = testsupport::PlainFace("Probe Outlines");
  outlines.glyphs.resize(20000, outlines.glyphs.front());
  const Case cases[] = {
      {"read.ttf", testsupport::TrueTypeFont(read), (std::uint64_t{4} << 20) * kStepsPerByteRead},
      {"outlines.ttf", testsupport::TrueTypeFont(outlines), 20000 * 16 * kStepsPerOutlineByte},
      {"map.ttf", testsupport::TrueTypeFont(testsupport::WideMapFace("Probe Map", 100000)),
       100000 * 12 *
           (2 * kStepsPerCharacterMapByte + kStepsPerByteWritten + 2 * kStepsPerByteOpened)},
  };
  for (const Case& c : cases) {
    const std::uint64_t costs = cost(c.name, c.bytes);
    EXPECT_GT(costs, plain) << c.name;
    EXPECT_GE(costs, c.least) << c.name;
  }
}

// A face's family names cost their decoding and their entries in the
// index of names besides their table's bytes: the same table whose records
// give no family name costs that much less.
TEST_F(FontWeighingBudgetTest, FamilyNamesAreChargedTheirDecodingAndTheirIndex) {
  std::vector<std::string> names;
  for (int i = 0; i < 64; ++i) names.push_back(std::string(250, 'n') + std::to_string(1000 + i));
  const std::string table = testsupport::FamilyNameTable(names, 64);
  std::string others = table;
  for (std::size_t record = 0; record < 64; ++record) others[6 + 12 * record + 7] = 2;  // style
  const auto cost = [this](const std::string& name, const std::string& table) {
    testsupport::TrueTypeFace face = testsupport::PlainFace("Unused");
    face.tables["name"] = table;
    const std::string file = dir_.Write(name, testsupport::TrueTypeFont(face)).string();
    WeighingBudget budget(UINT64_MAX);
    EXPECT_EQ(RegisterPrivateFontFile(file, budget), FontFileOutcome::Registered) << name;
    ClearPrivateFontFiles();
    return UINT64_MAX - budget.Left();
  };
  const std::uint64_t named = cost("named.ttf", table);
  const std::uint64_t unnamed = cost("unnamed.ttf", others);
  EXPECT_GE(named - unnamed,
            64 * (kStepsPerFamilyRecord + kStepsPerNameIndexed +
                  254 * (2 * kStepsPerNameByteDecoded + kStepsPerNameLetterIndexed)));
}

int stopAsks = 0;
bool StopFromTheHundredthAsk() {
  return ++stopAsks >= 100;
}

// A collection of eight faces of 65,535 name records each takes seconds
// to weigh whole, and had no point to stop at within a face. Asked to
// stop (the program closing), the weighing ends at the next record whose
// text it would decode, and the file is not remembered as refused.
TEST_F(FontWeighingBudgetTest, AWeighingAskedToStopEndsAtItsNextPointToStopAt) {
  std::vector<testsupport::TrueTypeFace> faces;
  for (int face = 0; face < 8; ++face) {
    testsupport::TrueTypeFace named = testsupport::PlainFace("Probe Names");
    named.tables["name"] = testsupport::NameRecordsTable(65535, 300) + std::string(face, ' ');
    faces.push_back(named);
  }
  const std::string file =
      dir_.Write("names.ttc", testsupport::TrueTypeCollection(faces, 8)).string();
  stopAsks = 0;
  WeighingBudget budget(UINT64_MAX, &StopFromTheHundredthAsk);
  EXPECT_EQ(RegisterPrivateFontFile(file, budget), FontFileOutcome::ListTooCostly);
  EXPECT_EQ(stopAsks, 100);
  EXPECT_EQ(budget.Left(), 0u);
  EXPECT_EQ(RegisterPrivateFontFile(file), FontFileOutcome::Registered);
}

}  // namespace
}  // namespace platform
