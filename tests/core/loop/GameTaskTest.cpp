#include "core/loop/GameTask.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "core/Random.h"
#include "core/loop/Actionable.h"
#include "core/loop/FrameHost.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/NoDeletedObject.h"
#include "core/loop/Options.h"
#include "core/view/Chara.h"
#include "core/view/GameView.h"
#include "platform/sys/Clock.h"
#include "platform/sys/CloseRequest.h"
#include "support/MeteredWork.h"

namespace {

// Records every call the frame pump makes of its host; the test decides when
// the scene ends.
class FakeHost : public FrameHost {
 public:
  Message PumpMessage() override {
    ++pumps;
    if (quitAfterPumps != 0 && pumps >= quitAfterPumps) return Message::Quit;
    if (waitingMessages > 0) {
      --waitingMessages;
      return Message::Handled;
    }
    return Message::None;
  }
  void RestoreLostDevice() override { ++restoreCalls; }
  bool IsDeviceLost() override { return deviceLost; }
  void ClearToBlack() override { ++clears; }
  void Present() override {
    ++presents;
    if (onPresent) onPresent();
  }
  void RequestClose() override { ++closeRequests; }
  bool WantsDrawing() override { return drawing; }
  void FrameDone() override {
    ++frames;
    frameTimes.push_back(platform::GetMilliseconds());
    if (onFrame) onFrame(frames);
  }

  int pumps = 0, quitAfterPumps = 0, waitingMessages = 0, restoreCalls = 0;
  bool deviceLost = false;
  bool drawing = true;
  int clears = 0, presents = 0, closeRequests = 0, frames = 0;
  std::vector<std::uint32_t> frameTimes;
  std::function<void(int)> onFrame;
  std::function<void()> onPresent;
};

class TestManager : public GameMngBase {
 public:
  std::int32_t Run() override { return task.Run(); }
  void ClearScene() override {
    ++clearScenes;
    task.ClearTasks();
  }
  bool IsPauseRequested() override { return pauseRequests > 0 && pauseRequests--; }
  void EnterPause() override { ++enters; }
  void LeavePause() override { ++leaves; }
  void OnLocked() override { ++locked; }
  void OnUnlocked() override { ++unlocked; }
  int clearScenes = 0, pauseRequests = 0, enters = 0, leaves = 0, locked = 0, unlocked = 0;
};

// An object that counts its steps; what it answers is set per object.
class Counter : public Actionable {
 public:
  explicit Counter(int* deaths = nullptr) : deaths_(deaths) {}
  ~Counter() override {
    if (deaths_ != nullptr) ++*deaths_;
  }
  void Act() override {
    ++acts;
    if (onAct) onAct();
  }
  bool ActsWhilePaused() override { return whilePaused; }
  bool ActsWhileLocked() override { return whileLocked; }
  bool IsKeptAtExit() override { return keptAtExit; }
  int acts = 0;
  bool whilePaused = false, whileLocked = false, keptAtExit = false;
  std::function<void()> onAct;

 private:
  int* deaths_;
};

class Resident : public Counter, public NoDeletedObject {
 public:
  using Counter::Counter;
};

class GameTaskTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    WindowActive = true;
    platform::SetClock(&clock);
    manager.task.SetHost(&host);
  }
  void TearDown() override {
    manager.task.ClearTasks();
    platform::SetClock(nullptr);
    ResetOptions();
  }
  // Runs frames of one scene until the given number of frames has run.
  void RunFrames(int count) {
    host.onFrame = [&](int frame) {
      if (frame >= count) manager.runState = 1;
    };
    manager.task.Run();
  }
  platform::ManualClock clock{1000};
  FakeHost host;
  TestManager manager;
  GameTask& task = manager.task;
};

TEST_F(GameTaskTest, PauseAndLocksDecideWhoActs) {
  struct Case {
    bool paused, locked, whilePaused, whileLocked, acts;
  };
  const Case cases[] = {
      {false, false, false, false, true}, {true, false, false, true, false},
      {true, false, true, false, true},   {true, true, true, false, true},
      {true, true, false, true, false},   {false, true, false, false, false},
      {false, true, false, true, true},   {false, true, true, false, false},
  };
  for (const Case& c : cases) {
    task.Reset();
    Counter obj;
    obj.whilePaused = c.whilePaused;
    obj.whileLocked = c.whileLocked;
    task.AddTask(&obj);
    task.RunTasks();  // joins the active list
    obj.acts = 0;
    task.paused = c.paused;
    if (c.locked) task.TakeLock("dialog");
    task.RunTasks();
    EXPECT_EQ(obj.acts, c.acts ? 1 : 0)
        << "paused " << c.paused << " locked " << c.locked << " whilePaused " << c.whilePaused
        << " whileLocked " << c.whileLocked;
    task.Reset();
  }
}

TEST_F(GameTaskTest, ObjectAddedDuringAPassActsFromTheNextPass) {
  Counter late;
  Counter first;
  first.onAct = [&] {
    if (first.acts == 1) task.AddTask(&late);
  };
  task.AddTask(&first);
  task.RunTasks();  // first joins the active list
  EXPECT_EQ(first.acts, 0);
  task.RunTasks();
  EXPECT_EQ(first.acts, 1);
  EXPECT_EQ(late.acts, 0);
  EXPECT_EQ(task.ActiveList(), (std::vector<Actionable*>{&first, &late}));
  task.RunTasks();
  EXPECT_EQ(late.acts, 1);
  task.Reset();
}

TEST_F(GameTaskTest, RemovedObjectIsSkippedAndItsSlotGoesAtTheNextSixteenthPass) {
  Counter a, b, c;
  a.onAct = [&] { task.RemoveTask(&b, false); };
  task.AddTask(&a);
  task.AddTask(&b);
  task.AddTask(&c);
  task.RunTasks();  // counter 0 -> 1; the three join
  task.RunTasks();  // a removes b before b's turn
  EXPECT_EQ(b.acts, 0);
  EXPECT_EQ(c.acts, 1);
  EXPECT_EQ(task.ActiveList().size(), 3u);
  while (task.FrameCounter() != 16) task.RunTasks();
  EXPECT_EQ(task.ActiveList().size(), 3u);
  task.RunTasks();  // the pass whose counter is 16 compacts
  EXPECT_EQ(task.ActiveList(), (std::vector<Actionable*>{&a, &c}));
  task.Reset();
}

TEST_F(GameTaskTest, RemoveTaskTakesAnObjectOutOfThePendingListToo) {
  Counter a;
  task.AddTask(&a);
  task.RemoveTask(&a, false);
  task.RunTasks();
  EXPECT_TRUE(task.ActiveList().empty());
  EXPECT_EQ(a.acts, 0);
}

TEST_F(GameTaskTest, RemovingATaskIsChargedForTheListsItSearches) {
  // A script that takes one object off the strategy map's thousands of
  // acting objects pays for the search of both lists, active and pending.
  std::vector<Resident> objects(3000);
  auto removing = [&](std::size_t listed) {
    task.ClearTasks();
    for (std::size_t i = 0; i < listed; ++i) task.AddTask(&objects[i]);
    // Half of them acting, half still pending.
    task.RunTasks();
    for (std::size_t i = listed / 2; i < listed; ++i) task.AddTask(&objects[i]);
    return testsupport::ChargedUnits([&] { task.RemoveTask(&objects[0], false); });
  };
  // The object is the first acting one; the pending half is searched whole.
  const std::int64_t few = removing(10);
  const std::int64_t many = removing(3000);
  EXPECT_GE(many - few, 1400);
  // The objects go before the fixture's own clearing would look at them.
  task.ClearTasks();
}

TEST_F(GameTaskTest, RemoveTaskIsChargedTheEntriesItSearches) {
  // A script that removes an object pays for the list searched up to it:
  // the last of many costs about the list, the first almost nothing.
  std::vector<Counter> counters(2000);
  for (Counter& counter : counters) task.AddTask(&counter);
  task.RunTasks();
  const std::int64_t first =
      testsupport::ChargedUnits([&] { task.RemoveTask(&counters.front(), false); });
  const std::int64_t last =
      testsupport::ChargedUnits([&] { task.RemoveTask(&counters.back(), false); });
  EXPECT_LT(first, 10);
  EXPECT_GE(last, 1999);
  EXPECT_LT(last, 2100);
  task.Reset();
}

TEST_F(GameTaskTest, LocksAreNamesNotCounts) {
  task.TakeLock("dialog");
  task.TakeLock("dialog");
  task.TakeLock("message");
  EXPECT_EQ(manager.locked, 1);
  task.ReleaseLock("dialog");
  RunFrames(1);
  EXPECT_TRUE(task.IsLocked("message"));
  EXPECT_FALSE(task.IsLocked("dialog"));
  EXPECT_EQ(manager.unlocked, 0);
}

TEST_F(GameTaskTest, ReleasingAnUnheldNameStillUnlocks) {
  task.ReleaseLock("choice");
  RunFrames(1);
  EXPECT_EQ(manager.unlocked, 1);
  EXPECT_FALSE(task.IsLocked());
}

TEST_F(GameTaskTest, LockReleaseTakesEffectAtTheNextFrame) {
  Resident obj;
  task.AddTask(&obj);
  task.TakeLock("sheet");
  RunFrames(2);
  EXPECT_EQ(obj.acts, 0);
  task.ReleaseLock("sheet");
  EXPECT_TRUE(task.IsLocked());
  manager.runState = 0;
  host.frames = 0;
  task.AddTask(&obj);
  RunFrames(2);  // the first frame drops the lock; obj joins, then acts
  EXPECT_EQ(obj.acts, 1);
  EXPECT_EQ(manager.unlocked, 1);
  task.Reset();
}

TEST_F(GameTaskTest, FrameCounterWrapsToZero) {
  task.SetFrameCounterForTest(2147483646);
  task.RunTasks();
  EXPECT_EQ(task.FrameCounter(), 0);
  task.RunTasks();
  EXPECT_EQ(task.FrameCounter(), 1);
}

TEST_F(GameTaskTest, PacesFramesAtTheFrameRate) {
  for (std::int32_t rate : {25, 100, 60}) {
    task.ResetAll();
    task.SetFps(rate);
    host = FakeHost();
    const auto frameTime = static_cast<std::uint32_t>(1000.0 / rate + 0.5);
    RunFrames(8);
    ASSERT_EQ(host.frameTimes.size(), 8u);
    for (std::size_t i = 1; i < host.frameTimes.size(); ++i) {
      EXPECT_EQ(host.frameTimes[i] - host.frameTimes[i - 1], frameTime) << "rate " << rate;
    }
  }
}

// The logic keeps the frame rate on the frame clock whatever the drawing
// costs (below a frame time): it neither steps with the drawing nor waits a
// frame time on top of it. At 100 frames a second every other frame draws.
TEST_F(GameTaskTest, LogicFramesKeepTheFrameRateWhateverTheDrawingCosts) {
  struct Case {
    std::int32_t rate;
    std::uint32_t drawMs;
  };
  for (const Case c : {Case{25, 0}, Case{25, 15}, Case{25, 39}, Case{100, 9}}) {
    task.ResetAll();
    task.SetFps(c.rate);
    host = FakeHost();
    host.onPresent = [&] { clock.Advance(c.drawMs); };
    // One second of logic frames: rate + 1 frames span 1000 ms.
    RunFrames(c.rate + 1);
    ASSERT_EQ(host.frameTimes.size(), static_cast<std::size_t>(c.rate + 1));
    EXPECT_EQ(host.frameTimes.back() - host.frameTimes.front(), 1000u)
        << "rate " << c.rate << ", drawing " << c.drawMs << " ms";
  }
}

TEST_F(GameTaskTest, SlowFramesAreNotDelayedFurther) {
  Resident slow;
  slow.onAct = [&] { clock.Advance(55); };
  task.AddTask(&slow);
  RunFrames(5);
  // Only the wait before the second frame, when the object had not acted
  // yet; after that every frame is already late.
  EXPECT_EQ(clock.SleptTotal(), 40u);
  task.Reset();
}

// A request to close that comes during a frame's update ends the program at
// the next message: that frame is not drawn, whatever drawing it would cost.
TEST_F(GameTaskTest, AFrameDuringWhichACloseCameIsNotDrawn) {
  Resident obj;
  // It acts from the second frame; host.frames counts the frames done.
  obj.onAct = [&] {
    if (host.frames == 2) platform::NoteCloseRequest();
  };
  task.AddTask(&obj);
  std::vector<int> presentsAfter;
  host.onFrame = [&](int frame) {
    presentsAfter.push_back(host.presents);
    if (frame >= 3) manager.runState = 1;
  };
  task.Run();
  platform::ResetCloseRequest();
  task.Reset();
  // One present as the scene starts, then one a frame drawn.
  EXPECT_EQ(presentsAfter, (std::vector<int>{2, 3, 3}));
}

TEST_F(GameTaskTest, AtOneHundredFramesEveryOtherFrameIsDrawn) {
  struct Case {
    std::int32_t rate;
    int presents;
  };
  for (const Case c : {Case{100, 5}, Case{99, 10}, Case{101, 10}, Case{25, 10}}) {
    task.ResetAll();
    task.SetFps(c.rate);
    host = FakeHost();
    RunFrames(10);
    // One present when the scene starts, one when it ends.
    EXPECT_EQ(host.presents - 2, c.presents) << "rate " << c.rate;
  }
}

TEST_F(GameTaskTest, InactiveWindowSleepsAndRunsNothing) {
  WindowActive = false;
  Resident obj;
  task.AddTask(&obj);
  int musicUpdates = 0;
  manager.updateMusic = [&](std::int32_t) { ++musicUpdates; };
  host.quitAfterPumps = 6;
  task.Run();
  EXPECT_EQ(clock.SleptTotal(), 50u);
  EXPECT_EQ(obj.acts, 0);
  EXPECT_EQ(musicUpdates, 0);
  EXPECT_EQ(host.frames, 0);
  EXPECT_EQ(manager.runState, 2);
}

TEST_F(GameTaskTest, WaitingMessagesComeBeforeAFrame) {
  host.waitingMessages = 3;
  RunFrames(1);
  EXPECT_EQ(host.pumps, 4);
}

TEST_F(GameTaskTest, NoFrameWhileTheDeviceStaysLost) {
  host.deviceLost = true;
  host.quitAfterPumps = 5;
  task.Run();
  EXPECT_EQ(host.frames, 0);
  EXPECT_EQ(host.restoreCalls, 5);
}

TEST_F(GameTaskTest, MusicUpdatesEveryFourthFrame) {
  std::vector<std::int32_t> updates;
  manager.updateMusic = [&](std::int32_t frame) { updates.push_back(frame); };
  RunFrames(10);
  EXPECT_EQ(updates, (std::vector<std::int32_t>{0, 4, 8}));
}

TEST_F(GameTaskTest, PauseRequestsToggleThePause) {
  manager.pauseRequests = 1;
  RunFrames(1);
  EXPECT_TRUE(task.paused);
  EXPECT_EQ(manager.enters, 1);
  manager.runState = 0;
  host.frames = 0;
  manager.pauseRequests = 1;
  RunFrames(1);
  EXPECT_FALSE(task.paused);
  EXPECT_EQ(manager.leaves, 1);
}

TEST_F(GameTaskTest, SceneEndDeletesWhatWasHandedOver) {
  int deaths = 0;
  auto* removed = new Counter(&deaths);
  auto* kept = new Counter(&deaths);
  kept->keptAtExit = true;
  auto* deferred = new Counter(&deaths);
  auto* twice = new Counter(&deaths);
  task.AddTask(removed);
  task.AddTask(kept);
  task.RunTasks();
  task.RemoveTask(removed, true);
  task.RemoveTask(kept, true);
  task.DeferDelete(deferred);
  task.RemoveTask(twice, true);
  task.DeferDelete(twice);
  RunFrames(1);
  EXPECT_EQ(deaths, 3);
  EXPECT_EQ(manager.clearScenes, 1);
  EXPECT_TRUE(task.RemovedList().empty());
  EXPECT_TRUE(task.DeferDeleteList().empty());
  delete kept;
}

TEST_F(GameTaskTest, QuittingSkipsTheLastClear) {
  host.quitAfterPumps = 1;
  task.Run();
  EXPECT_EQ(host.clears, 1);  // the scene's start only
  EXPECT_EQ(manager.clearScenes, 1);
}

TEST_F(GameTaskTest, ClearTasksDeletesOnlyWhatTheListOwns) {
  int deaths = 0;
  Resident resident(&deaths);
  Chara sprite;
  task.AddTask(&sprite);
  auto* owned = new Counter(&deaths);
  auto* pending = new Counter(&deaths);
  task.AddTask(&resident);
  task.AddTask(owned);
  task.AddTask(owned);
  task.RunTasks();
  // Added in the frame the scene ends: the list owns it as well.
  task.AddTask(pending);
  task.AddTask(&sprite);
  task.ClearTasks();
  EXPECT_EQ(deaths, 2);
  EXPECT_TRUE(task.ActiveList().empty());
  EXPECT_TRUE(task.PendingList().empty());
}

// A march deletes its chips with itself; the chips stay listed after it.
// Its storage is wiped at the chip's end, as freed memory may be, so that
// looking at the chip after the march went fails at once.
TEST_F(GameTaskTest, ClearTasksLooksAtNoObjectThatAnotherTookWithIt) {
  alignas(Chara) unsigned char storage[sizeof(Chara)];
  auto* chip = new (storage) Chara;
  class Carrier : public Actionable {
   public:
    explicit Carrier(Chara* chip, unsigned char* storage) : chip_(chip), storage_(storage) {}
    ~Carrier() override {
      chip_->~Chara();
      std::memset(storage_, 0, sizeof(Chara));
    }
    void Act() override {}

   private:
    Chara* chip_;
    unsigned char* storage_;
  };
  task.AddTask(new Carrier(chip, storage));
  task.AddTask(chip);
  task.RunTasks();
  task.ClearTasks();
  EXPECT_TRUE(task.ActiveList().empty());
}

TEST_F(GameTaskTest, ResetForgetsEverythingWithoutDeleting) {
  int deaths = 0;
  Counter obj(&deaths);
  task.AddTask(&obj);
  task.RunTasks();
  task.TakeLock("dialog");
  task.paused = true;
  task.Reset();
  EXPECT_FALSE(task.paused);
  EXPECT_FALSE(task.IsLocked());
  EXPECT_EQ(task.FrameCounter(), 0);
  EXPECT_TRUE(task.ActiveList().empty());
  EXPECT_EQ(deaths, 0);
}

// The view's shake counts the game's frames whether they are drawn, left
// undrawn by the host or drawn every other one at 100 frames a second: a
// shake of five frames has ended five frames later, and the next one draws
// its angle afresh from the game's random generator.
TEST_F(GameTaskTest, TheViewsShakeCountsTheFramesDrawnOrNot) {
  SeedRand(3);
  Rand();
  const std::int32_t second = Rand();
  const std::int32_t third = Rand();
  struct Case {
    const char* name;
    bool drawing;
    std::int32_t rate;
  };
  const Case cases[] = {{"drawn", true, 25}, {"undrawn", false, 25}, {"every other", true, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    task.Reset();
    host.frames = 0;
    host.drawing = c.drawing;
    task.SetFps(c.rate);
    manager.window.view = new GameView();
    GameView& view = *manager.window.view;
    Resident shaker;
    std::vector<std::int32_t> seen;
    shaker.onAct = [&] {
      if (shaker.acts == 1 || shaker.acts == 7) view.Shake(5, 2);
      seen.push_back(view.shakeCounter);
    };
    task.AddTask(&shaker);
    SeedRand(3);
    RunFrames(9);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{5, 4, 3, 2, 1, 0, 5, 4}));
    EXPECT_EQ(view.shakeAngle,
              3.14159265358979323846 / 4 + second / 32768.0 * (3.14159265358979323846 / 2));
    EXPECT_EQ(Rand(), third);
    task.ClearTasks();
    manager.window.DestroyParts();
  }
}

TEST_F(GameTaskTest, SetFpsRoundsTheFrameTime) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {{25, 40}, {100, 10}, {30, 33},  {60, 17},
                                                         {3, 333}, {0, 1000}, {-5, 1000}};
  for (const auto& [rate, time] : cases) {
    task.SetFps(rate);
    EXPECT_EQ(task.FrameRate(), rate);
    EXPECT_EQ(task.FrameTime(), time) << rate;
  }
}

}  // namespace
