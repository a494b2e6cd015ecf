/*
 * Feeds hand-made window messages to the engine's window procedure and checks the global state
 * they change: the activation flag, the mouse reader's held buttons and the loading stop request.
 * The fixture installs a reader and a stub scene flow in the global game manager before each test.
 * It resets the manager, the options and the loading phase afterwards, so one test's globals don't
 * reach the next.
 */
#include "app/WindowProcedure.h"

#include <gtest/gtest.h>

#include "app/GameManager.h"
#include "app/LoadingPhase.h"
#include "core/loop/Options.h"
#include "core/loop/SceneFlow.h"
#include "core/view/GameMouse.h"

namespace {

// Only the play mode can vary, through the public field a test sets; the other overrides return
// constants or do nothing.
class ModeFlow : public SceneFlow {
 public:
  std::int32_t GetPlayMode() const override { return mode; }
  std::int32_t GetSceneCode() const override { return 0; }
  bool IsBattleRunning() const override { return false; }
  void EnterScene(std::int32_t) override {}
  void ResetSceneState() override {}
  bool IsPauseRequestedByPlayer() const override { return false; }
  bool IsPlayerWatching() const override { return false; }
  std::int32_t GetChosenBattleSpeed() const override { return 0; }
  void OpenPauseWindow() override {}
  void ClosePauseWindows() override {}
  void CloseStrategyWindows() override {}
  void QueueNotice(const std::string&, std::int32_t) override {}
  std::int32_t mode = 0;
};

platform::Message Of(platform::MessageType type) {
  platform::Message message;
  message.type = type;
  return message;
}

class WindowProcedureTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    TheGameManager().Reset();
    TheGameManager().window.mouse = reader;
    // The flow is a member of the fixture, so the manager is reset in TearDown while the object
    // still exists.
    TheGameManager().flow = &flow;
  }
  void TearDown() override {
    TheGameManager().Reset();
    ResetLoadingPhase();
    ResetOptions();
  }
  GameMouse* reader = new GameMouse(800, 600);  // owned by the window part
  ModeFlow flow;
};

TEST_F(WindowProcedureTest, DeactivationKeepsTheWorldMapRunningWhenAsked) {
  struct Case {
    bool keepWorldActive;
    std::int32_t mode;
    bool staysActive;
  };
  const Case cases[] = {
      {true, PlayMode::World, true},
      {true, PlayMode::Battle, false},
      {false, PlayMode::World, false},
      {true, PlayMode::Title, false},
  };
  for (const Case& c : cases) {
    KeepWorldActive = c.keepWorldActive;
    flow.mode = c.mode;
    // Held again for each case, because an earlier deactivation may have released the left button.
    reader->leftHeld = reader->escapeHeld = 1;
    EXPECT_FALSE(EngineWindowProcedure(Of(platform::MessageType::Activate)));
    // Activating first makes sure that a false flag after the next message comes from the
    // deactivation.
    EXPECT_TRUE(WindowActive);
    EXPECT_FALSE(EngineWindowProcedure(Of(platform::MessageType::Deactivate)));
    EXPECT_EQ(WindowActive, c.staysActive) << "mode " << c.mode;
    // Losing activation flushes the reader: the buttons go, Escape stays.
    EXPECT_EQ(reader->leftHeld, c.staysActive ? 1 : 0) << "mode " << c.mode;
    EXPECT_EQ(reader->escapeHeld, 1) << "mode " << c.mode;
  }
}

TEST_F(WindowProcedureTest, CloseIsSwallowedWhileLoading) {
  {
    // The inner scope releases the lock before the procedure runs.
    std::lock_guard guard(LoadingLock);
    LoadingFlag = 1;
  }
  EXPECT_TRUE(EngineWindowProcedure(Of(platform::MessageType::Close)));
  // The request is kept: the loading stops at its next step.
  EXPECT_TRUE(IsLoadingStopRequested());
  ResetLoadingPhase();
  {
    std::lock_guard guard(LoadingLock);
    LoadingFlag = 0;
  }
  EXPECT_FALSE(EngineWindowProcedure(Of(platform::MessageType::Close)));
}

}  // namespace
