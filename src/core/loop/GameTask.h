#pragma once

// The frame task list: everything that acts each frame, and the pump that
// drives one scene frame by frame (pacing, messages, pause, named locks, the
// task pass, drawing). One instance lives in the game manager.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class Actionable;
class FrameHost;
class GameMngBase;

class GameTask {
 public:
  GameTask();
  virtual ~GameTask();
  GameTask(const GameTask&) = delete;
  GameTask& operator=(const GameTask&) = delete;

  // Clears the pause flag, both lock sets, the frame counter and all four
  // lists (deleting nothing) and reseeds the random generator from the time.
  // Every scene set-up calls it first.
  void Reset();
  // Deletes every listed active object that is owned by nobody else, then
  // empties all four lists.
  void ClearTasks();

  void SetFps(std::int32_t rate);
  void AddTask(Actionable* obj);
  void RemoveTask(Actionable* obj, bool deleteLater);
  void DeferDelete(Actionable* obj);

  // Named locks hold the game still. Taking the first one calls the owner's
  // OnLocked; a name already held changes nothing (locks are not counted).
  void TakeLock(const std::string& name);
  // The lock is dropped at the start of the next frame.
  void ReleaseLock(const std::string& name);
  bool IsLocked() const { return !locks_.empty(); }
  bool IsLocked(const std::string& name) const { return locks_.count(name) != 0; }

  // The frame pump of one scene; returns when the owner's run state leaves 0,
  // after the scene-end deletions and the owner's ClearScene. Always 0: the
  // host reports the quit message without a code, and the engine quits with
  // code 0.
  std::int32_t Run();
  // The task pass of one frame, then the view's shake steps (drawn or not).
  void RunTasks();

  void SetOwner(GameMngBase* owner) { owner_ = owner; }
  GameMngBase* Owner() const { return owner_; }
  void SetHost(FrameHost* host) { host_ = host; }
  FrameHost* Host() const { return host_; }

  bool paused = false;
  std::int32_t FrameRate() const { return frameRate_; }
  std::int32_t FrameTime() const { return frameTime_; }
  std::int32_t FrameCounter() const { return frameCounter_; }
  const std::vector<Actionable*>& ActiveList() const { return active_; }
  const std::vector<Actionable*>& PendingList() const { return pending_; }
  const std::vector<Actionable*>& RemovedList() const { return removed_; }
  const std::vector<Actionable*>& DeferDeleteList() const { return deferDelete_; }
  const std::set<std::string>& Locks() const { return locks_; }
  // Names whose release waits for the start of the next frame.
  const std::set<std::string>& QueuedReleases() const { return releases_; }

  // Reserves room for the lists as the loading phase does.
  void ReserveLists(std::size_t active, std::size_t others);

  // Returns the task list and the pump's process-wide values (last frame
  // time, present toggle) to their initial state.
  void ResetAll();
  // For tests: starts counting frames from a given value.
  void SetFrameCounterForTest(std::int32_t value) { frameCounter_ = value; }
  // Draws and presents the frame as the pump does after the task pass (at
  // 100 frames a second every other call); the host may decline it.
  void Draw();

 private:
  void ReleaseQueuedLocks();
  void EndScene(std::int32_t runState);
  void PaceFrame();

  GameMngBase* owner_ = nullptr;
  FrameHost* host_ = nullptr;
  std::set<std::string> locks_;
  std::set<std::string> releases_;
  std::vector<Actionable*> active_;
  std::int32_t frameCounter_ = 0;
  std::uint32_t frameStart_ = 0;
  std::vector<Actionable*> deferDelete_;
  std::vector<Actionable*> removed_;
  std::vector<Actionable*> pending_;
  std::int32_t frameRate_ = 25;
  std::int32_t frameTime_ = 40;
  std::uint32_t lastFrameTime_ = 0;
  bool presentToggle_ = false;
};
