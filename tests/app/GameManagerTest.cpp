/*
 * Drives a GameManager whose surroundings are fakes for the frame host, the input reader, the
 * scene flow and the clock, so that frames, keys and time move only as a test says. The fixture
 * puts the fakes in place before each test. A test sets their fields, calls the manager and reads
 * back what it left: the sounds in played, the ordered log in FakeFlow, the counters in FakeHost
 * and the rate held by the task. A test that calls Run first gives the host a number of frames to
 * quit after, since FakeHost otherwise never answers with Quit.
 */
#include "app/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CountedSprite.h"
#include "core/Random.h"
#include "core/Sjis.h"
#include "core/loop/FrameHost.h"
#include "core/loop/Options.h"
#include "core/loop/SceneFlow.h"
#include "core/view/GameModel.h"
#include "core/view/GameMouse.h"
#include "core/view/GameView.h"
#include "platform/sys/Clock.h"
#include "core/loop/Actionable.h"

namespace {

// FrameDone counts the frames and PumpMessage quits on that count: with quitAfterFrames at 5, Quit
// comes at the first pump after five finished frames. Zero means no quit at all.
class FakeHost : public FrameHost {
 public:
  Message PumpMessage() override {
    return quitAfterFrames != 0 && frames >= quitAfterFrames ? Message::Quit : Message::None;
  }
  void RestoreLostDevice() override {}
  bool IsDeviceLost() override { return false; }
  void ClearToBlack() override {}
  void Present() override {}
  void RequestClose() override { ++closeRequests; }
  void FrameDone() override { ++frames; }
  int quitAfterFrames = 0, frames = 0, closeRequests = 0;
};

// Reports Escape as the test says instead of reading the devices.
class FakeReader : public GameMouse {
 public:
  FakeReader() : GameMouse(800, 600) {}
  void Poll() override {
    // Both key fields are written anew on each poll, so a test sets escape or tapped, not
    // escapeHeld, before it calls PollInput.
    ++polls;
    escapeHeld = escape ? 1 : 0;
    escapePressed = tapped ? 1 : 0;
  }
  bool escape = false;
  bool tapped = false;  // pressed and released within the frame
  int polls = 0;
};

// Answers the manager's questions from plain fields and records its requests. The log in calls
// keeps the order of pause, window and notice requests; scene entries and resets are recorded
// apart from it.
class FakeFlow : public SceneFlow {
 public:
  std::int32_t GetPlayMode() const override { return playMode; }
  std::int32_t GetSceneCode() const override { return sceneCode; }
  bool IsBattleRunning() const override { return battleRunning; }
  void EnterScene(std::int32_t code) override { entered.push_back(code); }
  void ResetSceneState() override { ++resets; }
  bool IsPauseRequestedByPlayer() const override { return pauseRequested; }
  bool IsPlayerWatching() const override { return watching; }
  std::int32_t GetChosenBattleSpeed() const override { return battleSpeed; }
  void OpenPauseWindow() override { calls.push_back("open pause"); }
  void ClosePauseWindows() override { calls.push_back("close pause"); }
  void CloseStrategyWindows() override { calls.push_back("close strategy"); }
  void QueueNotice(const std::string& text, std::int32_t action) override {
    calls.push_back("notice " + std::to_string(action));
    noticeText = text;
  }
  std::int32_t playMode = 0, sceneCode = 0, battleSpeed = 0;
  bool battleRunning = false, pauseRequested = false, watching = false;
  std::vector<std::int32_t> entered;
  int resets = 0;
  std::vector<std::string> calls;
  std::string noticeText;
};

class GameManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    manager.Reset();
    manager.task.SetHost(&host);
    manager.window.mouse = reader;
    manager.flow = &flow;
    manager.playEffect = [this](const std::string& name) { played.push_back(name); };
    // The clock is handed over by address, so TearDown has to withdraw it before the fixture is
    // destroyed.
    platform::SetClock(&clock);
  }
  void TearDown() override {
    platform::SetClock(nullptr);
    manager.Reset();
    ResetOptions();
  }
  platform::ManualClock clock{5000};
  FakeHost host;
  FakeReader* reader = new FakeReader;  // owned by the window part
  FakeFlow flow;
  // Members are destroyed in reverse order, so the manager goes before the flow, host and clock it
  // was pointed at.
  GameManager manager;
  std::vector<std::string> played;
};

TEST_F(GameManagerTest, SameEffectWithin200MsPlaysOnce) {
  struct Step {
    std::uint32_t at;
    std::string name;
    bool plays;
  };
  // The wait runs for each name from the last time it played. The close at 250 is refused, 150 ms
  // after 100, and does not restart the wait: the one at 300 plays, 200 ms after 100. The name "@"
  // is silent even on its first request.
  const Step steps[] = {
      {0, "decide1", true},  {100, "close", true}, {199, "decide1", false}, {200, "decide1", true},
      {250, "close", false}, {300, "close", true}, {310, "@", false},       {320, "@", false},
  };
  for (const Step& step : steps) {
    // Assigning to the member keeps its address, which the platform still holds.
    clock = platform::ManualClock(5000 + step.at);
    played.clear();
    manager.PlaySe(step.name, nullptr);
    EXPECT_EQ(played.size(), step.plays ? 1u : 0u) << step.name << " at " << step.at;
  }
}

TEST_F(GameManagerTest, EffectOfAnObjectPlaysOnlyInsideTheVisibleArea) {
  manager.window.screen = {0, 0, 800, 600};
  manager.window.view = new GameView;
  // With these extents the 800 by 600 screen counts as visible from -16 to 816 across and from -8
  // to 608 down. A rect that only touches the border is outside: a right edge at -16 is silent,
  // one at -15 plays.
  manager.window.view->extents = {16, 8, 16, 8};
  struct Case {
    IntRect rect;
    bool plays;
  };
  const Case cases[] = {
      {{100, 100, 140, 140}, true},  {{805, 100, 840, 140}, true}, {{816, 100, 840, 140}, false},
      {{-40, 100, -16, 140}, false}, {{-40, 100, -15, 140}, true}, {{100, 608, 140, 640}, false},
      {{100, -40, 140, -7}, true},
  };
  std::uint32_t now = 0;
  for (const Case& c : cases) {
    // A second between cases keeps the 200 ms limit on repeats from silencing "hit".
    clock = platform::ManualClock(now += 1000);
    played.clear();
    manager.PlaySe("hit", &c.rect);
    EXPECT_EQ(played.size(), c.plays ? 1u : 0u)
        << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
  }
}

TEST_F(GameManagerTest, EscapeClosesOnlyWhileTheWindowIsActive) {
  reader->escape = true;
  WindowActive = false;
  manager.PollInput();
  EXPECT_EQ(host.closeRequests, 0);
  WindowActive = true;
  manager.PollInput();
  EXPECT_EQ(host.closeRequests, 1);
  reader->escape = false;
  manager.PollInput();
  EXPECT_EQ(host.closeRequests, 1);
  // Three polls for three calls: the reader is polled even while the window is inactive.
  EXPECT_EQ(reader->polls, 3);
  // A tap no longer held when the frame reads it closes too.
  reader->tapped = true;
  manager.PollInput();
  EXPECT_EQ(host.closeRequests, 2);
}

TEST_F(GameManagerTest, LocksInARunningBattleDropToTwentyFiveFrames) {
  flow.playMode = PlayMode::Battle;
  flow.battleRunning = true;
  flow.battleSpeed = 50;
  manager.task.SetFps(50);
  reader->leftHeld = reader->spaceHeld = reader->escapeHeld = 1;
  manager.task.TakeLock("dialog");
  EXPECT_EQ(manager.task.FrameRate(), 25);
  EXPECT_EQ(manager.task.FrameTime(), 40);
  // Taking the lock drops the held left button and space, but leaves Escape as it was.
  EXPECT_EQ(reader->leftHeld, 0);
  EXPECT_EQ(reader->spaceHeld, 0);
  EXPECT_EQ(reader->escapeHeld, 1);
  reader->rightHeld = 1;
  manager.OnUnlocked();
  EXPECT_EQ(reader->rightHeld, 0);
  EXPECT_EQ(manager.task.FrameRate(), 50);
  EXPECT_EQ(manager.task.FrameTime(), 20);
  // A chosen speed of 0 gives 25 frames on unlocking, not a rate of zero.
  flow.battleSpeed = 0;
  manager.OnUnlocked();
  EXPECT_EQ(manager.task.FrameRate(), 25);
}

TEST_F(GameManagerTest, LocksOutsideARunningBattleKeepTheRate) {
  for (auto [mode, running] :
       {std::pair{PlayMode::Battle, false}, std::pair{PlayMode::World, true}}) {
    manager.task.Reset();
    flow.playMode = mode;
    flow.battleRunning = running;
    flow.battleSpeed = 50;
    manager.task.SetFps(100);
    reader->leftHeld = 1;
    manager.task.TakeLock("message");
    manager.OnUnlocked();
    EXPECT_EQ(manager.task.FrameRate(), 100);
    EXPECT_EQ(reader->leftHeld, 1);
  }
}

TEST_F(GameManagerTest, PauseHooksByPlayMode) {
  struct Case {
    std::int32_t mode;
    bool running, watching;
    std::vector<std::string> enter, leave;
  };
  const Case cases[] = {
      {PlayMode::Battle, true, false, {"open pause"}, {"close pause"}},
      {PlayMode::Battle, false, true, {}, {}},
      {PlayMode::World, false, true, {"close strategy", "notice 200"}, {"close strategy"}},
      {PlayMode::World, false, false, {}, {}},
      {PlayMode::Title, false, true, {}, {}},
  };
  for (const Case& c : cases) {
    flow.playMode = c.mode;
    flow.battleRunning = c.running;
    flow.watching = c.watching;
    flow.calls.clear();
    manager.EnterPause();
    EXPECT_EQ(flow.calls, c.enter) << "mode " << c.mode;
    flow.calls.clear();
    manager.LeavePause();
    EXPECT_EQ(flow.calls, c.leave) << "mode " << c.mode;
  }
  // Only the watched World case queues a notice, so its text is still there after the later cases.
  EXPECT_EQ(flow.noticeText, Sjis("ポーズしました\nスペースキーか中央クリックで解除できます\n"
                                  "右クリックすると機能ウィンドウが出ます"));
}

TEST_F(GameManagerTest, NoPauseRequestWhileALockIsHeld) {
  flow.pauseRequested = true;
  EXPECT_TRUE(manager.IsPauseRequested());
  manager.task.TakeLock("cutin");
  EXPECT_FALSE(manager.IsPauseRequested());
}

TEST_F(GameManagerTest, SceneCodeThreeRunsFramesWithoutAScene) {
  WindowActive = true;
  flow.sceneCode = 3;
  host.quitAfterFrames = 5;
  EXPECT_EQ(manager.Run(), 0);
  EXPECT_EQ(host.frames, 5);
  EXPECT_EQ(flow.entered, std::vector<std::int32_t>{3});
  EXPECT_EQ(flow.resets, 1);
  EXPECT_EQ(manager.runState, 2);
}

TEST_F(GameManagerTest, SceneChangeSetsUpTheNextScene) {
  WindowActive = true;
  flow.sceneCode = 0;
  int frames = 0;
  // The game flow asks for the world map after two frames of the title.
  struct Switcher : Actionable {
    std::function<void()> step;
    void Act() override { step(); }
  };
  auto* switcher = new Switcher;
  switcher->step = [&] {
    // Testing for equality asks for the change once, on the second frame; later frames leave
    // runState alone.
    if (++frames == 2) {
      flow.sceneCode = 1;
      manager.runState = 1;
    }
  };
  manager.task.AddTask(switcher);
  host.quitAfterFrames = 6;
  manager.Run();
  EXPECT_EQ(flow.entered, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(flow.resets, 2);
}

TEST_F(GameManagerTest, ASpriteMovedByItsOwnRectAndRemovedForDeletionDiesOnceAtTheSceneEnd) {
  WindowActive = true;
  manager.window.model = new GameModel(128);
  int deaths = 0;
  auto* sprite = new CountedSprite(deaths);
  sprite->rect = {10, 10, 42, 42};
  manager.window.AddChara(sprite);
  // Its own rect operation, not the window's: the model is not told.
  sprite->Offset(1000, 300);
  manager.window.RemoveChara(sprite, true);
  host.quitAfterFrames = 1;
  manager.Run();
  // Deleted by the scene's end, and not touched again when the model was
  // cleared after it.
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(manager.window.model->QueryRect({0, 0, 2000, 2000}, nullptr)[3].empty());
}

TEST_F(GameManagerTest, RandomSoundPicksFromTheList) {
  PlayRandomSound({}, manager, nullptr);
  EXPECT_TRUE(played.empty());
  const std::vector<std::string> names{"a", "b", "c"};
  SeedRand(3);
  for (int i = 0; i < 30; ++i) {
    // A second between picks lets a repeated name play again, so thirty picks give thirty sounds.
    clock.Advance(1000);
    PlayRandomSound(names, manager, nullptr);
  }
  ASSERT_EQ(played.size(), 30u);
  for (const std::string& name : names) {
    EXPECT_NE(std::find(played.begin(), played.end(), name), played.end()) << name;
  }
}

}  // namespace
