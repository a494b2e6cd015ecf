// What a script's statement makes the windows do is charged to it by size,
// where it is done: text shaped by its bytes and rendered by its mask
// (reckoned from its bytes and height, through the font's installed
// counter), surfaces made and windows laid out by their pixels, a
// message's text by its bytes where its references are expanded.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "UiTestSupport.h"
#include "core/WorkMeter.h"
#include "core/image/DibSurface.h"
#include "platform/gdi/Font.h"
#include "ui/font/UiFonts.h"
#include "ui/frame/FrameWnd.h"
#include "ui/text/NameRefs.h"
#include "ui/text/TextLayout.h"

namespace {

using uitest::UiTest;

class WorkChargesTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ReadContext("");
    CreateUiFonts();
    LoadSkins();
  }
  void TearDown() override {
    WorkMeter::Close();
    UiTest::TearDown();
  }
  // The units the work is charged with the meter open.
  static std::int64_t Units(const std::function<void()>& work) {
    static char name[] = "charges";
    WorkMeter::Open(
        std::int64_t{1} << 50, [](void*) {}, name);
    const std::int64_t before = WorkMeter::Left();
    work();
    const std::int64_t units = before - WorkMeter::Left();
    WorkMeter::Close();
    return units;
  }
};

std::shared_ptr<platform::Font> FontOf(std::int32_t height) {
  platform::FontSpec spec;
  spec.face = "IPAPGothic";
  spec.height = height;
  return platform::Font::Create(spec);
}

// Measured, a line costs by its bytes; drawn, by the pixels of its whole
// mask (however little of it the surface shows), which grow with its bytes
// and with the square of the height asked for.
TEST_F(WorkChargesTest, TextIsChargedByItsBytesWhenMeasuredAndByItsMaskWhenDrawn) {
  DibSurface surface;
  CreateDibDC(surface, 200, 50);
  platform::DrawContext& dc = *surface.dc;
  const std::string shortText(500, 'a'), longText(4000, 'a');
  const auto drawn = [&](std::int32_t height, const std::string& text) {
    dc.SelectFont(FontOf(height));
    return Units([&] { DrawTextLine(dc, text, {0, 0, 200, 50}); });
  };
  dc.SelectFont(FontOf(16));
  const std::int64_t measured = Units([&] { dc.MeasureText(shortText); });
  EXPECT_GE(measured, static_cast<std::int64_t>(shortText.size()));
  EXPECT_GE(Units([&] { dc.MeasureText(longText); }), 7 * measured);
  const std::int64_t line = drawn(16, shortText);
  EXPECT_GE(line, static_cast<std::int64_t>(shortText.size()) * 16 * 8);
  EXPECT_GE(drawn(16, longText), 7 * line);
  EXPECT_GE(drawn(32, shortText), 3 * line);
  surface.Release();
}

TEST_F(WorkChargesTest, ASurfaceMadeIsChargedByItsPixels) {
  DibSurface surface;
  const std::int64_t small = Units([&] { CreateDibDC(surface, 100, 100); });
  const std::int64_t large = Units([&] { CreateDibDC(surface, 1000, 1000); });
  EXPECT_GE(small, 100 * 100 / 2);
  EXPECT_GE(large, 90 * small);
  EXPECT_GE(Units([&] { CreateDib(surface, 1000, 1000); }), large);
  surface.Release();
}

// Laid out again at a size its surfaces already hold, a window still paints
// its frame and has its content cleared and drawn: a menu of many options
// pays for its height each time.
TEST_F(WorkChargesTest, AWindowLaidOutIsChargedByItsSurfacesPixels) {
  FrameWnd w;
  w.Setup(FrameWnd::kShadowed, 0, 0, 100, 400, 100, 0, 255, true, false);
  w.ContentSurface();  // the surfaces made, at the largest size below
  w.Resize(400, 400, 2000, 400);
  const std::int64_t tall = Units([&] { w.Resize(400, 400, 2000, 400); });
  const std::int64_t low = Units([&] { w.Resize(400, 400, 100, 100); });
  EXPECT_GE(tall, 400 * 2000 / 2);
  EXPECT_GE(tall, 5 * low);
}

TEST_F(WorkChargesTest, AMessagesTextIsChargedByItsBytesWhereItsReferencesAreExpanded) {
  NameRefHooks hooks;
  hooks.localVariable = [](std::string_view) { return std::optional<std::string>("x"); };
  const std::string plain(1 << 20, 't');
  std::string text = plain;
  const std::int64_t units = Units([&] { ExpandNameRefs(text, *data_, hooks); });
  // Copied into the window and read once.
  EXPECT_GE(units, 2 * static_cast<std::int64_t>(plain.size() / WorkMeter::kBytesPerUnit));
  // Each reference replaced reads the text again from its start.
  std::string referred = plain + "&a&&b&&c&&d&";
  EXPECT_GE(Units([&] { ExpandNameRefs(referred, *data_, hooks); }), 3 * units);
}

}  // namespace
