// A window of each frame kind with Japanese text, drawn by the renderer over a
// gradient backdrop with the default scenario's skins. The frames are checked
// for their text and skins; with RENDER_TEST_PNG_DIR set they are written out
// to be looked at.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"
#include "platform/gdi/Font.h"
#include "ui/font/UiFonts.h"
#include "ui/frame/FrameWnd.h"
#include "ui/sheet/FadeSheet.h"
#include "ui/sheet/MessageSheet.h"
#include "ui/sheet/SheetSkins.h"
#include "world/ContextSettings.h"

namespace {

using uitest::Cp;
using uitest::UiTest;

class WindowScreenshotTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    LoadSkins();
    CreateUiFonts();
    backdrop_ =
        std::make_unique<DungeonSheetSkin>(0x6080A0, 255, 255, &manager_.window, 1, 0x203040, 100);
    manager_.window.view->AddFrontView(backdrop_.get());
  }
  void TearDown() override {
    manager_.window.view->RemoveFrontView(backdrop_.get());
    UiTest::TearDown();
  }

  // Sets a window up, fills its content with text and opens it at (x, y).
  void Show(FrameWnd& w, std::int32_t kind, std::int32_t image, std::int32_t x, std::int32_t y,
            std::int32_t width, std::int32_t contentHeight, std::int32_t visibleHeight,
            const std::string& text, std::int32_t alpha = 255) {
    w.Setup(kind, image, 0, contentHeight, width, visibleHeight, 0, alpha, true, true);
    w.Attach(&manager_.window, &player_);
    platform::DrawContext& dc = *w.ContentSurface().dc;
    dc.SelectFont(GetUiFont(UiFont::Normal16));
    if (kind == FrameWnd::kContentOnly) {
      // The content alone is shown with its own alpha: a dark plate under
      // the text.
      FillRectColor(0x302010, dc, w.contentSizeRect);
    }
    if (!text.empty()) {
      EXPECT_GT(w.DrawWrappedText(Cp(text), {4, 4, width - 4, contentHeight}, 20, false, false), 0);
    }
    if (kind == FrameWnd::kContentOnly) {
      for (std::int32_t i = 0;
           i < w.ContentSurface().bitmap.width * w.ContentSurface().bitmap.height; ++i)
        w.ContentSurface().bitmap.bits[i] |= 0xFF000000;
    }
    w.rect = {x, y, x + w.windowRect.right, y + w.windowRect.bottom};
    w.Open(nullptr);
  }
  static IntRect ContentOnScreen(const FrameWnd& w) {
    return {w.rect.left + w.contentRect.left, w.rect.top + w.contentRect.top,
            w.rect.left + w.contentRect.right, w.rect.top + w.contentRect.bottom};
  }
  std::unique_ptr<DungeonSheetSkin> backdrop_;
};

TEST_F(WindowScreenshotTest, EachFrameKindWithJapaneseText) {
  const std::string story =
      "蒼き辺境の戦記。北の砦に帝国軍が迫っている。$#急報！$騎士カイルは兵を集め、"
      "街道を守るべく出陣した。";
  FrameWnd plain, shadowed, tiled, wide, contentOnly, shaded;
  Show(plain, 0, 2, 20, 20, 220, 120, 120, story);
  Show(shadowed, 1, 1, 270, 20, 220, 300, 120, story);
  Show(tiled, 2, 4, 530, 20, 220, 120, 120, story);
  Show(wide, 3, 0, 20, 220, 200, 140, 140, story);
  Show(contentOnly, 4, Unset, 300, 260, 200, 140, 140, story, 220);
  Show(shaded, 5, 6, 530, 220, 180, 140, 140, story);
  const auto frame = Render();
  SaveShot("window_kinds");
  for (FrameWnd* w : {&plain, &shadowed, &tiled, &wide, &contentOnly, &shaded}) {
    SCOPED_TRACE(w->frameKind);
    EXPECT_GT(WhitePixels(frame, ContentOnScreen(*w)), 200);
    // Outside the windows' text the skin shows: not the backdrop's colour
    // at the inner corner of the content.
    const IntRect c = ContentOnScreen(*w);
    const std::uint32_t corner = frame[static_cast<std::size_t>(c.bottom - 3) * kW + c.right - 3];
    EXPECT_NE(corner & 0xFFFFFF, 0u);
  }
}

TEST_F(WindowScreenshotTest, ScrolledAndHighlightedTextInATiledWindow) {
  ReadContext("wnd_button = 10\ncolor_yellow = 255, 220, 96");
  LoadSkins();
  FrameWnd w;
  std::string text;
  for (int i = 1; i <= 12; ++i)
    text += "#第" + std::to_string(i) + "報$斥候が敵影を見つけた。街道の北、森の外れ。$";
  Show(w, 2, 3, 150, 100, 360, 600, 200, text);
  FrameWnd buttons;
  Show(buttons, 1, 5, 150, 380, 300, 60, 60, "");
  buttons.DrawButton({10, 10, 130, 42}, *buttons.ContentSurface().dc, Cp("出陣"));
  buttons.DrawButton({150, 10, 270, 42}, *buttons.ContentSurface().dc, Cp("撤退"));
  buttons.Redraw();
  w.OnWheel(-120);
  w.OnWheel(-120);
  const auto frame = Render();
  SaveShot("window_scrolled");
  EXPECT_GT(w.ScrollOffset(), 0);
  // Highlighted lines in the scenario's yellow.
  int yellow = 0;
  const IntRect c = ContentOnScreen(w);
  for (std::int32_t y = c.top; y < c.bottom; ++y)
    for (std::int32_t x = c.left; x < c.right; ++x) {
      const std::uint32_t p = frame[static_cast<std::size_t>(y) * kW + x];
      yellow += ((p >> 16) & 0xFF) > 230 && ((p >> 8) & 0xFF) > 190 && (p & 0xFF) < 140;
    }
  EXPECT_GT(yellow, 50);
  EXPECT_GT(WhitePixels(frame, ContentOnScreen(buttons)), 50);
}

TEST_F(WindowScreenshotTest, TitleCardOverTheDungeonBackdrop) {
  // A card that holds until the player has read it.
  auto* card = new FadeMessageSheet(nullptr, Cp("第二章　霧の塔の戦い"), manager_, 240, 20, 40);
  card->Start(0);
  Step(30);
  ASSERT_EQ(card->skin->alpha, 255);  // waiting for the message flag
  const auto frame = Render();
  SaveShot("title_card");
  // White letters with their black shadow inside the band, nothing above it.
  EXPECT_GT(WhitePixels(frame, {0, 200, kW, 280}), 300);
  EXPECT_EQ(WhitePixels(frame, {0, 0, kW, 200}), 0);
  int shadow = 0;
  for (std::int32_t y = 200; y < 280; ++y)
    for (std::int32_t x = 0; x < kW; ++x)
      shadow += (frame[static_cast<std::size_t>(y) * kW + x] & 0xFFFFFF) < 0x101010;
  EXPECT_GT(shadow, 100);
}

}  // namespace
