// A scenario's font is drawn from the copy made when its file was weighed:
// without its hinting programs, whatever they ask, each face of a
// collection as itself, and the same whatever the file on disk becomes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/gdi/Font.h"
#include "platform/gdi/PrivateFonts.h"
#include "support/CffFiles.h"
#include "support/TempDir.h"
#include "support/TrueTypeFiles.h"

namespace platform {
namespace {

using testsupport::PlainFace;
using testsupport::TowerFace;
using testsupport::TrueTypeCollection;
using testsupport::TrueTypeFace;
using testsupport::TrueTypeFont;

std::size_t Inked(const TextMask& mask) {
  return static_cast<std::size_t>(
      std::count_if(mask.coverage.begin(), mask.coverage.end(), [](auto c) { return c > 0; }));
}

void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value));
}

// A maxp table that lets hinting programs use a stack, twilight points and
// storage, as a hinted font's does.
std::string HintingMaxp(std::uint16_t glyphs, std::uint16_t twilight) {
  std::string t;
  Put16(t, 1);
  Put16(t, 0);  // version 1.0
  Put16(t, glyphs);
  Put16(t, 4);  // points
  Put16(t, 1);  // contours
  Put16(t, 0);
  Put16(t, 0);
  Put16(t, 2);  // zones
  Put16(t, twilight);
  Put16(t, 16);   // storage
  Put16(t, 16);   // functions
  Put16(t, 0);    // instruction definitions
  Put16(t, 512);  // stack
  Put16(t, 0);    // largest glyph program
  Put16(t, 0);
  Put16(t, 0);
  return t;
}

class GdiScenarioFontTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearPrivateFontFiles(); }

  std::string Register(const std::string& name, const std::string& bytes) {
    const std::filesystem::path file = dir_.Write(name, bytes);
    EXPECT_EQ(RegisterPrivateFontFile(file.string()), FontFileOutcome::Registered) << name;
    return file.string();
  }

  testsupport::TempDir dir_;
};

// Each glyph's own program lifts its outline by ten pixels, once the
// font's program has let it move points freely: drawn hinted, the letters
// would stand higher than the same outlines without programs.
TEST_F(GdiScenarioFontTest, AScenarioFontIsDrawnWithoutItsHintingPrograms) {
  TrueTypeFace hinted = PlainFace("Probe Hinted");
  hinted.glyphs.front().instructions = {'\x00',  // SVTCA[y]: move along y
                                        '\xB4', '\x00', '\x01',
                                        '\x02', '\x03', '\x04',  // PUSHB[5] 0 1 2 3 4
                                        '\x17',                  // SLOOP: the next takes 4 points
                                        '\xB8', '\x02', '\x80',  // PUSHW[1] 640 (10 pixels)
                                        '\x38'};  // SHPIX: points 3 2 1 0 up by 10 pixels
  hinted.tables["prep"] = std::string{'\xB1', '\x04', '\x03', '\x8E'};  // INSTCTRL: all moves
  hinted.tables["maxp"] = HintingMaxp(2, 0);
  Register("hinted.ttf", TrueTypeFont(hinted));
  Register("plain.ttf", TrueTypeFont(PlainFace("Probe Plain")));
  for (std::int32_t height : {12, 20, 33}) {
    for (bool antialiased : {true, false}) {
      SCOPED_TRACE(std::to_string(height) + (antialiased ? " antialiased" : " one bit"));
      const auto font = Font::Create(FontSpec{"Probe Hinted", height, 400, false, antialiased});
      const auto plain = Font::Create(FontSpec{"Probe Plain", height, 400, false, antialiased});
      const TextMask mask = font->Render("AB");
      EXPECT_GT(Inked(mask), 0u);
      EXPECT_EQ(mask.coverage, plain->Render("AB").coverage);
    }
  }
}

// The font's own program shifts 65,531 twilight points a million times: run,
// it would hold the first line drawn in the font for minutes.
TEST_F(GdiScenarioFontTest, AHintingProgramOfMuchWorkIsNeverRun) {
  TrueTypeFace costly = PlainFace("Probe Costly");
  costly.tables["cvt "] = std::string(80000, '\0');  // 40,000 entries
  costly.tables["maxp"] = HintingMaxp(2, 65531);
  std::string prep;
  for (int block = 0; block < 3950; ++block) {
    prep += '\x40';  // NPUSHB 255 zeros: the twilight zone, 255 times
    prep += '\xFF';
    prep.append(255, '\0');
    prep.append(255, '\x36');  // SHZ[0]: shift the whole zone
  }
  costly.tables["prep"] = prep;
  costly.tables["fpgm"] = prep;
  Register("costly.ttf", TrueTypeFont(costly));
  Register("plain.ttf", TrueTypeFont(PlainFace("Probe Plain")));
  for (std::int32_t height : {10, 12, 14, 16, 20, 26}) {
    SCOPED_TRACE(height);
    const auto font = Font::Create(FontSpec{"Probe Costly", height});
    const auto plain = Font::Create(FontSpec{"Probe Plain", height});
    EXPECT_EQ(font->Measure("ABC").width, plain->Measure("ABC").width);
    EXPECT_EQ(font->Render("ABC").coverage, plain->Render("ABC").coverage);
  }
}

// A CFF font's glyphs are drawn from its charstrings, as the TrueType
// face of the same outline is.
TEST_F(GdiScenarioFontTest, ACffFontDrawsItsGlyphs) {
  testsupport::CffFont cff;
  for (int glyph = 0; glyph < 4; ++glyph)
    cff.charstrings.push_back(testsupport::Charstring(
        "100 0 rmoveto 400 0 rlineto 0 700 rlineto -400 0 rlineto endchar"));
  Register("squares.otf", testsupport::OpenTypeCffFont(cff));
  const auto font = Font::Create(FontSpec{"Probe Serif", 20});
  const TextMask mask = font->Render("AB");
  // Two squares of 8 by 14 pixels.
  EXPECT_GT(std::count(mask.coverage.begin(), mask.coverage.end(), 255), 2 * 6 * 12);
  EXPECT_EQ(font->Measure("AB").width, 20);
}

// Asked for by the family of a collection's second face, the font draws
// that face, not the first.
TEST_F(GdiScenarioFontTest, EachFaceOfACollectionDrawsItsOwnGlyphs) {
  TrueTypeFace narrow = PlainFace("Probe Narrow");
  TrueTypeFace wide = PlainFace("Probe Wide");
  wide.glyphs.front().advance = 1000;
  wide.glyphs.front().xMax = 900;
  const std::string file = Register("pair.ttc", TrueTypeCollection({narrow, wide}, 2));
  const auto first = Font::Create(FontSpec{"Probe Narrow", 20});
  const auto second = Font::Create(FontSpec{"Probe Wide", 20});
  EXPECT_EQ(first->FilePath(), file);
  EXPECT_EQ(second->FilePath(), file);
  EXPECT_NEAR(first->Measure("AAAA").width, 4 * 10, 2);
  EXPECT_NEAR(second->Measure("AAAA").width, 4 * 20, 2);
  EXPECT_GT(Inked(second->Render("A")), 2 * Inked(first->Render("A")) - 20);
}

// The file on disk may change after it was registered (into a font that
// could not be weighed, or nothing): the font draws what was weighed.
TEST_F(GdiScenarioFontTest, WhatIsDrawnIsTheFileAsItWasWeighed) {
  const std::string file = Register("own.ttf", TrueTypeFont(PlainFace("Probe Sans")));
  const TextMask before = Font::Create(FontSpec{"Probe Sans", 20})->Render("AB");
  ASSERT_GT(Inked(before), 0u);
  dir_.Write("own.ttf", TrueTypeFont(TowerFace("Probe Sans", 40, 2, true)));
  EXPECT_EQ(Font::Create(FontSpec{"Probe Sans", 20})->Render("AB").coverage, before.coverage);
  std::filesystem::remove(file);
  const auto font = Font::Create(FontSpec{"Probe Sans", 20});
  EXPECT_EQ(font->FilePath(), file);
  EXPECT_EQ(font->Render("AB").coverage, before.coverage);
}

// A file named again and again, or through links, is read and weighed
// once while it stays as it was: a list naming one large font 400 times
// weighed it 400 times. A changed file is weighed again.
TEST_F(GdiScenarioFontTest, AFileNamedAgainIsWeighedOnceWhileItStaysTheSame) {
  const std::uint64_t before = PrivateFontFilesWeighed();
  const std::string file = Register("own.ttf", TrueTypeFont(PlainFace("Probe Sans")));
  const std::uint64_t held = PrivateFontBytes();
  for (int i = 0; i < 400; ++i)
    EXPECT_EQ(RegisterPrivateFontFile(file), FontFileOutcome::Registered);
  std::filesystem::create_symlink(file, dir_.Path() / "link.ttf");
  EXPECT_EQ(RegisterPrivateFontFile((dir_.Path() / "link.ttf").string()),
            FontFileOutcome::Registered);
  EXPECT_EQ(PrivateFontFilesWeighed() - before, 1u);
  EXPECT_EQ(PrivateFontBytes(), held);
  EXPECT_EQ(FindPrivateFont("Probe Sans")->file, (dir_.Path() / "link.ttf").string());
  // Refused, it is refused again without being weighed again.
  const std::filesystem::path bomb =
      dir_.Write("bomb.ttf", TrueTypeFont(TowerFace("Probe Bomb", 40, 2, true)));
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(RegisterPrivateFontFile(bomb.string()), FontFileOutcome::GlyphsTooComplex);
  EXPECT_EQ(PrivateFontFilesWeighed() - before, 2u);
  // Changed, it is weighed again.
  dir_.Write("bomb.ttf", TrueTypeFont(PlainFace("Probe Bomb")) + "more");
  EXPECT_EQ(RegisterPrivateFontFile(bomb.string()), FontFileOutcome::Registered);
  EXPECT_EQ(PrivateFontFilesWeighed() - before, 3u);
}

// Registering a file again (each new game reads the scenario's settings)
// replaces its copy; the copies of different files together stay within
// their bound, and a file past it is refused.
TEST_F(GdiScenarioFontTest, TheCopiesKeptStayWithinTheirBound) {
  Register("own.ttf", TrueTypeFont(PlainFace("Probe Sans")));
  const std::uint64_t once = PrivateFontBytes();
  Register("own.ttf", TrueTypeFont(PlainFace("Probe Sans")));
  EXPECT_EQ(PrivateFontBytes(), once);

  // Faces whose glyph tables carry two fifths of the bound past their
  // glyphs: two fit, the third does not.
  const auto large = [](const std::string& family) {
    TrueTypeFace face = PlainFace(family);
    face.tables["glyf"] =
        testsupport::GlyfTable(face) + std::string(kMostRegisteredFontBytes * 2 / 5, '\0');
    return TrueTypeFont(face);
  };
  Register("large1.ttf", large("Large One"));
  Register("large2.ttf", large("Large Two"));
  const std::filesystem::path third = dir_.Write("large3.ttf", large("Large Three"));
  EXPECT_EQ(RegisterPrivateFontFile(third.string()), FontFileOutcome::TooManyFonts);
  EXPECT_FALSE(FindPrivateFont("Large Three"));
  EXPECT_LE(PrivateFontBytes(), kMostRegisteredFontBytes);
  EXPECT_TRUE(FindPrivateFont("Large One"));
  EXPECT_TRUE(FindPrivateFont("Probe Sans"));
}

// A name table giving the face 64 family names of 256 letters, one a
// language: a face names itself in a few languages at most.
std::string ManyNames(const std::string& family) {
  std::string records, strings;
  auto put16 = [](std::string& out, std::uint32_t v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
  };
  std::string head;
  put16(head, 0);
  put16(head, 64);
  put16(head, 6 + 12 * 64);
  for (std::uint32_t i = 0; i < 64; ++i) {
    const std::string text = family + std::string(256 - family.size() - 2, 'x') +
                             static_cast<char>('A' + i / 26) + static_cast<char>('a' + i % 26);
    for (std::uint32_t v :
         {3u, 1u, 0x400u + i, 1u, 2u * 256u, static_cast<std::uint32_t>(strings.size())})
      put16(records, v);
    for (char c : text) put16(strings, static_cast<std::uint8_t>(c));
  }
  return head + records + strings;
}

// The family names registered faces give count with their copies against
// the bound of what registered fonts hold, each list once however many
// faces of the file share it: a list of hundreds of collections of a
// hundred faces, each giving 64 names of 256 letters, held gigabytes of
// names, each face its own list.
TEST_F(GdiScenarioFontTest, FamilyNamesCountOnceAgainstTheBoundOfWhatFontsHold) {
  TrueTypeFace face = PlainFace("Named");
  face.tables["name"] = ManyNames("Named");
  const std::vector<TrueTypeFace> faces(32, face);
  Register("named.ttc", testsupport::TrueTypeCollection(faces, 32));
  const std::optional<PrivateFont> font =
      FindPrivateFont("Named" + std::string(256 - 7, 'x') + "Ab");
  ASSERT_TRUE(font);
  const std::uint64_t names = 64 * 256;
  EXPECT_GE(PrivateFontBytes(), font->bytes->size() + names);
  EXPECT_LT(PrivateFontBytes(), font->bytes->size() + 4 * names);
}

// The font library keeps its own copy of a CFF face's subroutines for
// every height the face is opened at. A face whose subroutines alone pass
// what a face may make it keep is refused; the faces open at once keep at
// most their bound together, past which a scenario's face is not opened
// (the system's font of the name is asked for instead) until others close.
TEST_F(GdiScenarioFontTest, WhatTheLibraryKeepsForOpenFacesIsBounded) {
  const std::filesystem::path over =
      dir_.Write("over.otf", testsupport::CffFontHolding(kMostFaceHeldBytes));
  EXPECT_EQ(RegisterPrivateFontFile(over.string()), FontFileOutcome::HoldsTooMuch);
  EXPECT_FALSE(FindPrivateFont("Probe Serif"));

  // Subroutines of 3 MB: some four such faces fit in the bound.
  const std::string file = Register("holds.otf", testsupport::CffFontHolding(3'000'000));
  FontSpec spec;
  spec.face = "Probe Serif";
  const std::uint64_t held = Font::HeldBytes(spec);
  EXPECT_GT(held, 3'000'000u);
  EXPECT_LE(held, kMostFaceHeldBytes);
  const std::uint64_t before = Font::OpenFaceBytes();
  std::vector<std::shared_ptr<Font>> open;
  std::size_t own = 0;
  for (std::int32_t height = 10; height < 40; ++height) {
    spec.height = height;
    open.push_back(Font::Create(spec));
    if (open.back()->FilePath() == file) ++own;
    EXPECT_LE(Font::OpenFaceBytes(), Font::kMostOpenFaceBytes) << height;
  }
  EXPECT_EQ(own, (Font::kMostOpenFaceBytes - before) / held);
  EXPECT_EQ(Font::OpenFaceBytes(), before + own * held);
  // The first heights were opened from the scenario's face, the last not.
  EXPECT_EQ(open.front()->FilePath(), file);
  EXPECT_NE(open.back()->FilePath(), file);
  open.erase(open.begin());
  spec.height = 50;
  EXPECT_EQ(Font::Create(spec)->FilePath(), file);
  open.clear();
  EXPECT_EQ(Font::OpenFaceBytes(), before);
}

}  // namespace
}  // namespace platform
