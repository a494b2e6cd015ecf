/*
 * Builds and dismantles the small world each window test runs in, and gives the tests ways to step
 * it, draw it and inspect the pixels. SetUp publishes the device, the scenario folder and the
 * sheet flow through globals, then ReadContext installs the game data. A test may call ReadContext
 * again to change the settings. TearDown clears those globals while the objects behind them still
 * exist.
 */
#include "UiTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/image/SystemImages.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/texture/TextureTable.h"
#include "core/view/Device.h"
#include "core/view/GameView.h"
#include "platform/sys/TextCodec.h"
#include "support/EndedTasks.h"
#include "support/Fixtures.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/text/NameRefs.h"
#include "world/ContextSettings.h"

namespace uitest {

std::string Cp(const std::string& utf8) {
  return platform::Utf8ToCp932(utf8);
}

void UiTest::SetUp() {
  ResetOptions();
  ResetContextSettings();
  cwd_ = std::make_unique<testsupport::ScopedCurrentDir>(temp_.Path());
  // Relative, so it resolves inside the temporary folder made current just above; ReadContext and
  // LoadSkins write to the same "scen" folder through temp_.
  ScenarioFolder = "scen/";
  ScreenWidth = kW;
  ScreenHeight = kH;
  device_ = platform::GraphicsDevice::Create({kW, kH, 2000});
  ASSERT_NE(device_, nullptr);
  D3DDevice = device_.get();
  ApplyCameraCalibration(*device_);
  manager_.window.screen = {0, 0, kW, kH};
  manager_.window.view = new GameView();
  manager_.window.view->StartScene(&manager_.window, GameView::kNoBackground, nullptr);
  // Effects are recorded by name in effects_, so a test can check which were asked for and in what
  // order.
  manager_.playEffect = [this](const std::string& name) { effects_.push_back(name); };
  SetSheetFlow(&flow_);
  ReadContext("");
}

void UiTest::TearDown() {
  DeleteRemoved();
  manager_.task.ClearTasks();
  HideButtonFlash(&manager_.window);
  TheButtonFlashMark().ReleaseImage();
  DeleteUiFonts();
  delete manager_.window.view;
  manager_.window.view = nullptr;
  FreeSystemImages();
  // Textures go while the device still exists; it is destroyed further down, after D3DDevice is
  // cleared.
  ReleaseAllTextures();
  SetCurrentGameData(nullptr);
  SetSheetFlow(nullptr);
  ResetNameRefHooks();
  D3DDevice = nullptr;
  device_.reset();
  cwd_.reset();
  ResetContextSettings();
  ResetOptions();
}

void UiTest::ReadContext(const std::string& contextLines, const std::string& extra) {
  temp_.Write("scen/script/main.dat",
              Cp("scenario s {\n name = s\n}\ncontext {\n" + contextLines + "\n}\n" + extra));
  // Assigning data_ destroys the previous GameData, so the global must let go of it first or it
  // would dangle.
  SetCurrentGameData(nullptr);
  data_ = std::make_unique<GameData>();
  SetCurrentGameData(data_.get());
  data_->ReadContextSettings();
}

void UiTest::LoadSkins() {
  const auto from = testsupport::SourceDir() / "a_default" / "image";
  std::filesystem::create_directories(temp_.Path() / "scen" / "image");
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 matches only at the start, so this is a prefix test. Overwriting lets
    // a test load the skins a second time.
    if (name.rfind("wnd", 0) == 0 || name.rfind("select_", 0) == 0 || name.rfind("world_", 0) == 0)
      std::filesystem::copy_file(entry.path(), temp_.Path() / "scen" / "image" / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }
  LoadSystemImages();
}

void UiTest::Step(int frames) {
  for (int i = 0; i < frames; ++i) manager_.task.RunTasks();
}

void UiTest::DeleteRemoved() {
  testsupport::DeleteEndedTasks(manager_.task);
}

bool UiTest::InView(const FrontView* view) const {
  const auto& list = manager_.window.view->frontViews;
  // Exactly one entry counts: a view registered twice fails as a missing one does.
  return std::count(list.begin(), list.end(), view) == 1;
}

bool UiTest::OnTaskList(const Actionable* object) const {
  const auto count = [object](const std::vector<Actionable*>& list) {
    return std::count(list.begin(), list.end(), object);
  };
  return count(manager_.task.ActiveList()) + count(manager_.task.PendingList()) > 0;
}

std::vector<std::uint32_t> UiTest::Render() {
  manager_.window.view->Render();
  std::vector<std::uint32_t> pixels;
  // EXPECT rather than ASSERT, which can't be used in a function returning a value.
  EXPECT_TRUE(device_->ReadBackBuffer(pixels));
  return pixels;
}

void UiTest::SaveShot(const std::string& name) {
  if (const char* out = std::getenv("RENDER_TEST_PNG_DIR"))
    device_->SaveScreenshot(std::string(out) + "/" + name + ".png");
}

int UiTest::WhitePixels(const std::vector<std::uint32_t>& frame, const IntRect& r) {
  int count = 0;
  // Clamped to the frame, so a rect partly off the screen never indexes outside it; right and
  // bottom are exclusive.
  for (std::int32_t y = std::max(r.top, 0); y < std::min(r.bottom, kH); ++y)
    for (std::int32_t x = std::max(r.left, 0); x < std::min(r.right, kW); ++x) {
      const std::uint32_t p = frame[static_cast<std::size_t>(y) * kW + x];
      // Adds 1 when red, green and blue all exceed 200; 0xC8C8C8 is exactly 200 and doesn't count.
      // Alpha is ignored.
      count += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
    }
  return count;
}

}  // namespace uitest
