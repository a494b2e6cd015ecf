// The font library keeps the image of every glyph a font has drawn, up to
// 256 a font, while the font is open: what they hold stays within a font's
// allowance and, for all open fonts, within one bound, however large the
// glyphs and however many heights are open; a real font's images are never
// dropped at the game's heights.

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Font.h"
#include "platform/gdi/GlyphImages.h"
#include "platform/sys/TextCodec.h"
#include "support/HeldAddressSpace.h"
#include "support/TempDir.h"
#include "support/TrueTypeFiles.h"

namespace platform {
namespace {

std::size_t Allocated() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

bool Inked(const TextMask& mask) {
  return std::any_of(mask.coverage.begin(), mask.coverage.end(), [](auto c) { return c > 0; });
}

// Kanji of code page 932 in its order, from its first: row 0x88 starts at
// 0x9F, and every row skips 0x7F.
std::vector<std::string> Kanji(std::size_t count) {
  std::vector<std::string> kanji;
  for (int lead = 0x88; kanji.size() < count; ++lead)
    for (int trail = lead == 0x88 ? 0x9F : 0x40; trail <= 0xFC && kanji.size() < count; ++trail)
      if (trail != 0x7F) kanji.push_back({static_cast<char>(lead), static_cast<char>(trail)});
  return kanji;
}

char32_t CodeOf(const std::string& cp932) {
  std::uint32_t code = 0;
  Utf8CharacterAt(Cp932ToUtf8(cp932), 0, code);
  return static_cast<char32_t>(code);
}

// The line of count of the first 256 kanji from the first-th.
std::string Line(std::size_t first, std::size_t count) {
  const std::vector<std::string> kanji = Kanji(256);
  std::string line;
  for (std::size_t i = first; i < first + count; ++i) line += kanji[i];
  return line;
}

// 256 glyphs each a rectangle 3.5 ems wide and 3.8 high, mapped to the first
// 256 kanji: glyph numbers 1 to 256 fill each of the library's slots once.
// Within the glyph box, the drawing weight and a line's reach (bold and
// slanted too), each glyph drawn at a cell of 200 pixels is an image of
// some 550 KB.
std::string LargeGlyphsFont() {
  testsupport::TrueTypeFace face;
  face.family = "Probe Large";
  for (const std::string& kanji : Kanji(256))
    face.glyphs.push_back({0, -1500, 3500, 2300, 1000, {CodeOf(kanji)}});
  return testsupport::TrueTypeFont(face);
}

TEST(GdiGlyphImagesTest, LargeGlyphsAtManyHeightsStayWithinTheBound) {
#ifdef ENGINE_SANITIZE
  GTEST_SKIP() << "the sanitizers' allocator ends the program past the address space held";
#endif
  testsupport::TempDir dir;
  ASSERT_EQ(RegisterPrivateFontFile(dir.Write("large.ttf", LargeGlyphsFont()).string()),
            FontFileOutcome::Registered);
  const std::uint64_t droppedBefore = Font::GlyphImagesDropped();
  const std::size_t before = Allocated();
  std::size_t most = 0;
  std::vector<std::shared_ptr<Font>> open;
  {
    // Eight heights kept open, each of whose 256 images would hold some
    // 140 MB: past the bound, an allocation fails and a line draws nothing.
    testsupport::HeldAddressSpace held(kMostGlyphImageBytes + (std::size_t{512} << 20));
    ASSERT_TRUE(held.Held());
    for (std::int32_t height = 193; height <= 200; ++height) {
      open.push_back(Font::Create(FontSpec{"Probe Large", height}));
      ASSERT_EQ(open.back()->FilePath(), (dir.Path() / "large.ttf").string());
      for (int first = 0; first < 256; first += 16) {
        EXPECT_TRUE(Inked(open.back()->Render(Line(first, 16)))) << height << " " << first;
        EXPECT_LE(Font::GlyphImagesHeld(), kMostGlyphImageBytes);
        most = std::max(most, Allocated() - std::min(Allocated(), before));
      }
    }
  }
  // As the process's allocator counts it: the images, the faces and a mask.
  EXPECT_LT(most, kMostGlyphImageBytes + (std::size_t{32} << 20));
  EXPECT_GT(Font::GlyphImagesDropped(), droppedBefore);
  // A line whose images alone pass a font's allowance draws nothing.
  EXPECT_FALSE(Inked(open.back()->Render(Line(0, 256))));
  EXPECT_TRUE(Inked(open.back()->Render(Line(0, 16))));
  open.clear();
  EXPECT_EQ(Font::GlyphImagesHeld(), 0u);
  ClearPrivateFontFiles();
}

// The reckoning bounds what the library keeps: it never falls below what
// the images drawn hold, as the allocator counts them.
TEST(GdiGlyphImagesTest, WhatIsReckonedBoundsWhatTheLibraryKeeps) {
#ifdef ENGINE_SANITIZE
  GTEST_SKIP() << "the sanitizers' allocator is not counted by mallinfo2";
#endif
  testsupport::TempDir dir;
  ASSERT_EQ(RegisterPrivateFontFile(dir.Write("large.ttf", LargeGlyphsFont()).string()),
            FontFileOutcome::Registered);
  for (const FontSpec& spec : {FontSpec{"Probe Large", 60}, FontSpec{"Probe Large", 60, 700, true},
                               FontSpec{"Probe Large", 60, 400, false, false}}) {
    const auto font = Font::Create(spec);
    const std::size_t before = Allocated();
    const std::uint64_t reckonedBefore = Font::GlyphImagesHeld();
    // 32 images of some 50 KB: within the font's allowance, none dropped.
    for (std::size_t first : {0, 16}) EXPECT_TRUE(Inked(font->Render(Line(first, 16))));
    const std::size_t kept = Allocated() - std::min(Allocated(), before);
    const std::uint64_t reckoned = Font::GlyphImagesHeld() - reckonedBefore;
    EXPECT_GT(kept, std::size_t{32} * 210 * 228);
    EXPECT_GE(reckoned, kept) << spec.weight << spec.italic;
    EXPECT_LE(reckoned, kept + kept / 4) << spec.weight << spec.italic;
  }
  ClearPrivateFontFiles();
}

// IPA Gothic, the system's (hinted, read from its file) and registered as a
// scenario's (its copy, unhinted), at the game's heights, bold and slanted
// too, drawing more characters than the library has slots: no font's images
// are ever dropped.
TEST(GdiGlyphImagesTest, RealFontsKeepTheirImages) {
  ASSERT_EQ(RegisterPrivateFontFile("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"),
            FontFileOutcome::Registered);
  const std::vector<std::string> kanji = Kanji(320);
  std::vector<std::string> lines;
  for (std::size_t first = 0; first < kanji.size(); first += 20) {
    std::string line;
    for (std::size_t i = first; i < first + 20; ++i) line += kanji[i];
    lines.push_back(line);
  }
  const std::uint64_t dropped = Font::GlyphImagesDropped();
  // The windows' heights stay open, as the windows' fonts do; the talk's
  // largest is drawn one font at a time.
  std::vector<std::shared_ptr<Font>> open;
  for (const char* face : {"IPAGothic", "IPAPGothic"}) {
    for (std::int32_t height : {10, 12, 16, 20, 26, 40, 50, 200}) {
      for (const FontSpec& spec : {FontSpec{face, height}, FontSpec{face, height, 700, true},
                                   FontSpec{face, height, 400, false, false}}) {
        SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
        open.push_back(Font::Create(spec));
        ASSERT_FALSE(open.back()->FilePath().empty());
        for (const std::string& line : lines) EXPECT_TRUE(Inked(open.back()->Render(line)));
        if (height > 50) open.pop_back();
      }
    }
  }
  EXPECT_EQ(Font::GlyphImagesDropped(), dropped);
  open.clear();
  ClearPrivateFontFiles();
}

}  // namespace
}  // namespace platform
