// The default scenario as the windows see it: every frame image the windows
// use and the button face exist with the layouts expected of them, the edge
// panels' images are there, and the text colours are set, light on the dark
// skins (a frame with its windows is drawn to be looked at).

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/files/DataFile.h"
#include "core/image/ImageFile.h"
#include "core/image/SystemImages.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "support/Fixtures.h"
#include "ui/edge/ViewEdge.h"
#include "ui/font/UiFonts.h"
#include "ui/frame/FrameWnd.h"
#include "world/ContextSettings.h"

namespace {

using uitest::Cp;
using uitest::UiTest;

class DefaultScenarioWindowsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    cwd_.reset();
    cwd_ = std::make_unique<testsupport::ScopedCurrentDir>(testsupport::SourceDir());
    ScenarioFolder = "a_default/";
    DefaultFolder = "a_default/";
    SetCurrentGameData(nullptr);
    data_ = std::make_unique<GameData>();
    SetCurrentGameData(data_.get());
    data_->ReadContextSettings();
    LoadSystemImages();
  }
  // The brightness (the largest channel) of a colour value.
  static std::uint32_t Brightness(std::uint32_t colour) {
    return std::max({colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF});
  }
};

TEST_F(DefaultScenarioWindowsTest, FrameImagesAndButtonFaceExist) {
  for (int i = 0; i <= 9; ++i) {
    const WindowFrameImage& image = WindowFrameImages()[static_cast<std::size_t>(i)];
    EXPECT_TRUE(image.Loaded()) << i;
    EXPECT_EQ(image.kind, 1) << i;  // 192 × 128 skins with their border tiles
  }
  ASSERT_EQ(WndButton, 10);
  const WindowFrameImage& face = WindowFrameImages()[10];
  EXPECT_TRUE(face.Loaded());
  EXPECT_EQ(face.kind, 0);  // a plain picture, stretched over each button
  for (const char* name :
       {"image/world_back", "image/world_edge", "image/select_back", "image/select_edge"}) {
    DibSurface surface;
    EXPECT_TRUE(LoadImageFile(FindDataFile(name), surface)) << name;
    surface.Release();
  }
}

TEST_F(DefaultScenarioWindowsTest, TextColoursAreSetAndLight) {
  for (const char* key :
       {"color_text", "color_name", "color_namehelp", "color_detail1", "color_detail2",
        "color_detail3", "color_white", "color_blue", "color_red", "color_magenta", "color_green",
        "color_cyan", "color_yellow", "color_orange", "color_spotlabel", "color_spotlabel2"})
    EXPECT_EQ(data_->GetContextList(key).items.size(), 3u) << key;
  for (std::uint32_t colour : {ColorWhite, ColorYellow, ColorBlue, ColorRed, ColorCyan})
    EXPECT_GE(Brightness(colour), 176u);
}

TEST_F(DefaultScenarioWindowsTest, WindowsOnTheScenariosSkins) {
  CreateUiFonts();
  struct Spec {
    std::int32_t kind, image, x, y;
    const char* text;
  } specs[] = {
      {2, 3, 40, 40, "#確認$砦を放棄して退却しますか？$兵の半数を失うことになります。"},
      {2, 4, 40, 260, "カイル「北の街道を押さえる。皆、遅れるな！」"},
      {1, 0, 420, 40, "ルーン村$人口 1200　収入 80$#守備隊　騎士団 3 部隊"},
      {1, 1, 420, 260, "セーブしました。"},
  };
  std::vector<std::unique_ptr<FrameWnd>> windows;
  for (const Spec& s : specs) {
    auto w = std::make_unique<FrameWnd>();
    w->Setup(s.kind, s.image, 0, 120, 320, 120, 0, 255, true, true);
    w->Attach(&manager_.window, &player_);
    w->ContentSurface().dc->SelectFont(GetUiFont(UiFont::Normal16));
    w->DrawWrappedText(Cp(s.text), {6, 6, 320, 120}, 22, false, false);
    w->rect = {s.x, s.y, s.x + w->windowRect.right, s.y + w->windowRect.bottom};
    w->Open(nullptr);
    windows.push_back(std::move(w));
  }
  windows[3]->DrawButton({40, 70, 150, 100}, *windows[3]->ContentSurface().dc, Cp("はい"));
  windows[3]->DrawButton({170, 70, 280, 100}, *windows[3]->ContentSurface().dc, Cp("いいえ"));
  windows[3]->Redraw();
  auto* edge = new ViewEdge(0, 0, kW, kH - 120, false);
  manager_.window.view->SetViewEdge(nullptr, edge);
  manager_.window.view->activeEdge = edge;
  const auto frame = Render();
  SaveShot("default_scenario_windows");
  // Text lighter than the skin in each window's content.
  for (const auto& w : windows) {
    int light = 0;
    for (std::int32_t y = w->rect.top + 16; y < w->rect.top + 60; ++y)
      for (std::int32_t x = w->rect.left + 16; x < w->rect.right - 16; ++x)
        light += Brightness(frame[static_cast<std::size_t>(y) * kW + x]) > 200;
    EXPECT_GT(light, 100);
  }
  manager_.window.view->activeEdge = nullptr;
}

}  // namespace
