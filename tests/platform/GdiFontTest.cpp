// Fonts by family name, and code page 932 text drawn and measured through a
// drawing context.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/gdi/DrawContext.h"
#include "platform/gdi/Font.h"
#include "platform/sys/TextCodec.h"
#include "support/TempDir.h"
#include "support/TrueTypeFiles.h"

namespace {

using platform::Bitmap;
using platform::BitmapPtr;
using platform::DrawContext;
using platform::Font;
using platform::FontSpec;
using platform::Rect;

// Opens fonts by family name, draws code page 932 text with them and checks the outcome in pixels.
// A drawing test selects a Font into the context of a Page, draws, and compares the box of changed
// pixels with what the font or the context measured. Every Page starts filled with one paper
// colour, so whatever differs from it counts as drawn. The Japanese names resolve to fonts
// installed on the machine, so these tests need such fonts present. The last test registers a font
// file in state that later Font::Create calls consult, and clears it again.
const std::string kGothic = platform::Utf8ToCp932("ＭＳ ゴシック");
const std::string kMincho = platform::Utf8ToCp932("ＭＳ 明朝");
const std::string kJapanese = platform::Utf8ToCp932("日本語のテキスト");

// The alpha of 0xFF tells paper from drawn text, whose touched pixels end with alpha 0, so even
// ink of this same blue would count as drawn.
constexpr std::uint32_t kPaper = 0xFF0000FF;  // opaque blue

// The bitmap is declared before the context, so the context is destroyed first, while the page
// still holds the bitmap it draws into.
struct Page {
  Page(int w, int h) : bitmap(Bitmap::Create(w, h)) {
    // Treats the pixels as w * h consecutive 32-bit values, with no padding between rows.
    std::fill(bitmap->Pixels(), bitmap->Pixels() + w * h, kPaper);
    dc.SelectBitmap(bitmap);
  }
  // The bounding box of the pixels that are no longer paper; empty when none.
  Rect Inked() const {
    // Starts inside out, so the first drawn pixel sets all four edges through min and max. With
    // nothing drawn, a 200 by 40 page gives {200, 40, 0, 0}.
    Rect box{bitmap->Width(), bitmap->Height(), 0, 0};
    for (int y = 0; y < bitmap->Height(); ++y)
      for (int x = 0; x < bitmap->Width(); ++x)
        if (bitmap->At(x, y) != kPaper) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          // Right and bottom lie one past the last drawn pixel: a lone pixel at (3, 4) gives {3,
          // 4, 4, 5}.
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
  }
  BitmapPtr bitmap;
  DrawContext dc;
};

std::string Lower(std::string s) {
  // The unsigned char parameter keeps bytes from 0x80 up from reaching tolower as negative values,
  // which is undefined.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

TEST(GdiFont, JapaneseFamilyNamesResolveToInstalledJapaneseFonts) {
  const auto gothic = Font::Create(FontSpec{kGothic, 16});
  const auto mincho = Font::Create(FontSpec{kMincho, 16});
  ASSERT_FALSE(gothic->FilePath().empty());
  ASSERT_FALSE(mincho->FilePath().empty());
  EXPECT_TRUE(std::filesystem::exists(gothic->FilePath()));
  // Catches both names falling back to one and the same font.
  EXPECT_NE(gothic->FilePath(), mincho->FilePath());
  // The search covers the whole path, folders included, and ignores ASCII case.
  EXPECT_NE(Lower(gothic->FilePath()).find("gothic"), std::string::npos) << gothic->FilePath();
  EXPECT_NE(Lower(mincho->FilePath()).find("mincho"), std::string::npos) << mincho->FilePath();
  // Both can show kana and kanji.
  for (const auto& font : {gothic, mincho}) {
    const platform::TextMask mask = font->Render(kJapanese);
    EXPECT_GT(mask.width, 0);
    // A width could come from advances alone, so covered pixels are counted as well.
    EXPECT_GT(
        std::count_if(mask.coverage.begin(), mask.coverage.end(), [](auto c) { return c > 0; }),
        20);
  }
}

TEST(GdiFont, CellHeightFollowsTheRequestedHeight) {
  for (int height : {10, 12, 14, 16, 26, 50}) {
    const auto font = Font::Create(FontSpec{kGothic, height});
    EXPECT_NEAR(font->Height(), height, 1) << height;
    EXPECT_EQ(font->Measure(kJapanese).height, font->Height());
  }
  // A negative height asks for the character size; the cell is at least that.
  const auto em = Font::Create(FontSpec{kGothic, -20});
  EXPECT_GE(em->Height(), 20);
}

TEST(GdiFont, WidthGrowsWithTheTextAndBoldIsNotNarrower) {
  const auto font = Font::Create(FontSpec{kGothic, 16});
  const std::string one = platform::Utf8ToCp932("あ");
  const std::string three = platform::Utf8ToCp932("あいう");
  // A full-width kana must take more than half of the 16-pixel cell.
  EXPECT_GT(font->Measure(one).width, 8);
  EXPECT_EQ(font->Measure(three).width, 3 * font->Measure(one).width);  // a fixed-pitch face
  EXPECT_EQ(font->Measure("").width, 0);
  const auto bold = Font::Create(FontSpec{kGothic, 16, 700});
  // Equal widths pass, since a bold face may keep the advances of the regular one.
  EXPECT_GE(bold->Measure(three).width, font->Measure(three).width);
}

TEST(GdiFont, JapaneseTextDrawsInsideItsMeasuredBox) {
  Page page(200, 40);
  page.dc.SelectFont(Font::Create(FontSpec{kGothic, 16}));
  // Without this the background fills the whole text cell, and the box would show the cell instead
  // of the glyphs.
  page.dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  page.dc.SetTextColour(platform::MakeColour(255, 255, 0));
  const platform::Size extent = page.dc.MeasureText(kJapanese);
  page.dc.TextOut(10, 5, kJapanese);
  const Rect inked = page.Inked();
  // Must stop the test here: the box of an untouched page, {200, 40, 0, 0}, would satisfy all four
  // edge checks below.
  ASSERT_FALSE(inked.IsEmpty()) << "nothing was drawn";
  EXPECT_GE(inked.left, 10);
  EXPECT_GE(inked.top, 5);
  EXPECT_LE(inked.right, 10 + extent.width);
  EXPECT_LE(inked.bottom, 5 + extent.height);
  // The text spans most of its measured width, so every character was drawn.
  EXPECT_GT(inked.right - inked.left, extent.width * 3 / 4);
  // Fully covered pixels take the text colour; every touched pixel gets alpha 0.
  int ink = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      const std::uint32_t p = page.bitmap->At(x, y);
      if (p == kPaper) continue;
      EXPECT_EQ(p >> 24, 0u);
      // Yellow at alpha 0. Blended edge pixels have other values and are not counted.
      ink += p == 0x00FFFF00;
    }
  EXPECT_GT(ink, 10);
}

TEST(GdiFont, OpaqueBackgroundFillsTheTextCell) {
  Page page(100, 30);
  page.dc.SelectFont(Font::Create(FontSpec{kGothic, 14}));
  page.dc.SetBackColour(platform::MakeColour(0, 0, 0));
  const std::string text = platform::Utf8ToCp932("あいう");
  const platform::Size extent = page.dc.MeasureText(text);
  page.dc.TextOut(3, 4, text);
  // Exact equality holds because the background reaches every corner of the measured cell,
  // whatever the glyph shapes; ink outside the cell would widen the box.
  EXPECT_EQ(page.Inked(), (Rect{3, 4, 3 + extent.width, 4 + extent.height}));
}

TEST(GdiFont, WithoutAntialiasingEveryPixelIsInkOrUntouched) {
  Page page(120, 30);
  FontSpec spec{kGothic, 16};
  spec.antialiased = false;
  page.dc.SelectFont(Font::Create(spec));
  page.dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  page.dc.SetTextColour(platform::MakeColour(255, 0, 0));
  page.dc.TextOut(0, 0, kJapanese);
  int ink = 0;
  for (int i = 0; i < 120 * 30; ++i) {
    const std::uint32_t p = page.bitmap->Pixels()[i];
    // A blended edge would give a value between paper and red, so just these two may occur.
    EXPECT_TRUE(p == kPaper || p == 0x00FF0000) << std::hex << p;
    ink += p == 0x00FF0000;
  }
  EXPECT_GT(ink, 20);
}

TEST(GdiFont, DrawTextAlignsAndClipsToTheRect) {
  const auto font = Font::Create(FontSpec{kGothic, 16});
  const std::string text = platform::Utf8ToCp932("中央");
  // Were this 32, centred text would span 34 to 66 of the 100 pixels, and right-aligned text would
  // start at 68. Ink may sit inside the advance box, so the checks are bounds, not equalities.
  const int width = font->Measure(text).width;
  {
    Page page(100, 40);
    page.dc.SelectFont(font);
    page.dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    platform::TextFormat centred;
    centred.horizontal = platform::HAlign::Center;
    centred.vertical = platform::VAlign::Center;
    centred.singleLine = true;
    page.dc.DrawText(text, Rect{0, 0, 100, 40}, centred);
    const Rect inked = page.Inked();
    // Centred: equal room left and right of the text's advance box.
    EXPECT_GE(inked.left, (100 - width) / 2);
    EXPECT_LE(inked.right, (100 - width) / 2 + width);
    EXPECT_GE(inked.top, (40 - font->Height()) / 2);
    EXPECT_LE(inked.bottom, (40 - font->Height()) / 2 + font->Height());
  }
  {
    Page page(100, 40);
    page.dc.SelectFont(font);
    page.dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    platform::TextFormat right;
    right.horizontal = platform::HAlign::Right;
    page.dc.DrawText(text, Rect{0, 0, 100, 40}, right);
    EXPECT_GE(page.Inked().left, 100 - width);
  }
  {
    Page page(100, 40);
    page.dc.SelectFont(font);
    page.dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    // Half the text's width and half the requested height, so the text has to be cut at both the
    // right and the bottom edge.
    page.dc.DrawText(text, Rect{0, 0, width / 2, 8}, platform::TextFormat{});
    const Rect inked = page.Inked();
    EXPECT_LE(inked.right, width / 2);
    EXPECT_LE(inked.bottom, 8);
  }
}

TEST(GdiFont, DrawTextStacksLinesAndReportsTheirHeight) {
  Page page(100, 80);
  const auto font = Font::Create(FontSpec{kGothic, 16});
  page.dc.SelectFont(font);
  page.dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  // A "\r\n" pair ends one line, just as "\n" does, and the last line counts without a terminator:
  // three lines in all.
  const std::string text = platform::Utf8ToCp932("一行目\r\n二行目\n三");
  EXPECT_EQ(page.dc.DrawText(text, Rect{0, 0, 100, 80}, platform::TextFormat{}),
            3 * font->Height());
  // Ink below two line heights shows that the third line was drawn under the others, not merely
  // counted.
  EXPECT_GT(page.Inked().bottom, 2 * font->Height());
  EXPECT_EQ(page.dc.DrawText("", Rect{0, 0, 100, 80}, platform::TextFormat{}), 0);
}

TEST(GdiFont, ScenarioFontFileIsFoundByItsFamilyName) {
  // A font file the test writes, registered under its family name, is then
  // the file opened for that name, whatever fonts the machine has (a copy
  // of the font the system gives for a Japanese name was IPA Gothic on one
  // machine and VL Gothic on another).
  testsupport::TempDir dir;
  const std::filesystem::path own =
      dir.Write("own.ttf", testsupport::TrueTypeFont(testsupport::PlainFace("Probe Own")));
  std::filesystem::path junk = dir.Write("junk.ttf", "not a font");
  using platform::FontFileOutcome;
  // Unusable content and a missing path give the same outcome, and neither prevents the
  // registration that follows.
  EXPECT_EQ(platform::RegisterPrivateFontFile(junk.string()), FontFileOutcome::NotAFont);
  EXPECT_EQ(platform::RegisterPrivateFontFile((dir.Path() / "missing.ttf").string()),
            FontFileOutcome::NotAFont);
  ASSERT_EQ(platform::RegisterPrivateFontFile(own.string()), FontFileOutcome::Registered);
  const auto found = Font::Create(FontSpec{"probe OWN", 16});  // ASCII case ignored
  EXPECT_EQ(std::filesystem::path(found->FilePath()), own);
  EXPECT_GT(found->Measure("AB").width, 0);
  // A registered file answers to its own family name and does not take over others.
  const auto other = Font::Create(FontSpec{kMincho, 16});
  EXPECT_NE(std::filesystem::path(other->FilePath()), own);
  platform::ClearPrivateFontFiles();
  // Create still returns a font once the name is gone, just not one from this file.
  EXPECT_NE(std::filesystem::path(Font::Create(FontSpec{"Probe Own", 16})->FilePath()), own);
}

}  // namespace
