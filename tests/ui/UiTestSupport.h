#pragma once

// A small world for the window tests: a game manager with a view on an
// off-screen device of 800 × 600, a scenario folder whose context the test
// writes, the default scenario's window skins, and a fake game flow for the
// sheets. Every global the windows touch is put back afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/IntRect.h"
#include "core/loop/GameMngBase.h"
#include "core/view/GameView.h"
#include "platform/gfx/GraphicsDevice.h"
#include "script/GameData.h"
#include "support/TempDir.h"
#include "ui/frame/WindowList.h"
#include "ui/sheet/SheetFlow.h"

namespace uitest {

class Manager : public GameMngBase {
 public:
  std::int32_t Run() override { return task.Run(); }
  // As the game's end of a scene: the tasks go, and the view forgets the
  // front views among them.
  void ClearScene() override {
    task.ClearTasks();
    if (window.view != nullptr) window.view->Clear();
  }
  void OnLocked() override { ++locked; }
  int locked = 0;
};

class FakeFlow : public SheetFlow {
 public:
  void SetSceneCode(std::int32_t code) override { sceneCode = code; }
  bool IsMessageWaiting() const override { return messageWaiting; }
  void SetMessageWaiting(bool waiting) override { messageWaiting = waiting; }
  bool IsDialogPending() const override { return dialogPending; }
  std::int32_t sceneCode = -1;
  bool messageWaiting = false;
  bool dialogPending = false;
};

// UTF-8 to code page 932.
std::string Cp(const std::string& utf8);

class UiTest : public testing::Test {
 protected:
  static constexpr std::int32_t kW = 800;
  static constexpr std::int32_t kH = 600;

  void SetUp() override;
  void TearDown() override;

  // Reads a scenario whose context holds these lines (UTF-8), and the extra
  // definitions after it; makes it the current game data.
  void ReadContext(const std::string& contextLines, const std::string& extra = "");
  // Copies the default scenario's window skins and loads the system images.
  void LoadSkins();
  // One pass of the task list.
  void Step(int frames = 1);
  // Deletes what asked to be deleted at the end of the scene.
  void DeleteRemoved();
  bool InView(const FrontView* view) const;
  bool OnTaskList(const Actionable* object) const;
  // The frame drawn by the view.
  std::vector<std::uint32_t> Render();
  // Writes the last rendered frame when RENDER_TEST_PNG_DIR is set.
  void SaveShot(const std::string& name);
  // Pixels of a rendered frame inside the rect that are (nearly) white:
  // text.
  static int WhitePixels(const std::vector<std::uint32_t>& frame, const IntRect& r);

  testsupport::TempDir temp_;
  std::unique_ptr<testsupport::ScopedCurrentDir> cwd_;
  std::unique_ptr<platform::GraphicsDevice> device_;
  std::unique_ptr<GameData> data_;
  Manager manager_;
  WindowList player_;
  FakeFlow flow_;
  std::vector<std::string> effects_;
};

}  // namespace uitest
