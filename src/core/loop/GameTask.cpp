#include "core/loop/GameTask.h"

#include <algorithm>
#include <unordered_set>

#include "core/Random.h"
#include "core/WorkMeter.h"
#include "core/loop/Actionable.h"
#include "core/loop/FrameHost.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/NoDeletedObject.h"
#include "core/loop/Options.h"
#include "core/view/Chara.h"
#include "core/view/GameView.h"
#include "platform/sys/Clock.h"
#include "platform/sys/CloseRequest.h"

namespace {

constexpr std::int32_t kFrameCounterLimit = 0x7FFFFFFF;

// Objects that the task list only refers to: sprites belong to the model, a
// pool or their carrier, and long-lived globals are marked NoDeletedObject.
bool IsOwnedElsewhere(Actionable* obj) {
  return dynamic_cast<Chara*>(obj) != nullptr || dynamic_cast<NoDeletedObject*>(obj) != nullptr;
}

}  // namespace

GameTask::GameTask() = default;

GameTask::~GameTask() {
  // The program ends its last scene through ClearTasks. What a list still
  // holds when it goes (in tests) may have been added by objects that are
  // gone already: the tasks added since the last frame are only forgotten.
  pending_.clear();
  ClearTasks();
}

void GameTask::Reset() {
  paused = false;
  locks_.clear();
  releases_.clear();
  frameCounter_ = 0;
  active_.clear();
  deferDelete_.clear();
  removed_.clear();
  pending_.clear();
  SeedRandFromTime();
}

void GameTask::ResetAll() {
  Reset();
  frameRate_ = 25;
  frameTime_ = 40;
  frameStart_ = 0;
  lastFrameTime_ = 0;
  presentToggle_ = false;
}

void GameTask::ReserveLists(std::size_t active, std::size_t others) {
  active_.reserve(active);
  deferDelete_.reserve(others);
  removed_.reserve(others);
  pending_.reserve(others);
}

void GameTask::ClearTasks() {
  std::vector<Actionable*> active;
  active.swap(active_);
  // The tasks added in this frame belong to the list as much as the others.
  active.insert(active.end(), pending_.begin(), pending_.end());
  // A destructor may touch the task list again; it finds it empty.
  deferDelete_.clear();
  removed_.clear();
  pending_.clear();
  // Which objects the list owns is decided before any is deleted: a
  // deleted object may take others of the list with it (a march takes its
  // chips), which must not be looked at afterwards.
  std::unordered_set<Actionable*> seen;
  std::vector<Actionable*> owned;
  for (Actionable* obj : active) {
    // An object listed twice is deleted once.
    if (obj == nullptr || IsOwnedElsewhere(obj) || !seen.insert(obj).second) continue;
    owned.push_back(obj);
  }
  for (Actionable* obj : owned) delete obj;
}

void GameTask::SetFps(std::int32_t rate) {
  frameRate_ = rate;
  // A rate of 0 or less would divide by zero; such a rate paces at one frame
  // a second.
  const double perSecond = rate > 0 ? rate : 1;
  frameTime_ = static_cast<std::int32_t>(1000.0 / perSecond + 0.5);
}

void GameTask::AddTask(Actionable* obj) {
  pending_.push_back(obj);
}

void GameTask::RemoveTask(Actionable* obj, bool deleteLater) {
  auto active = std::find(active_.begin(), active_.end(), obj);
  auto pending = std::find(pending_.begin(), pending_.end(), obj);
  // A running script pays for the entries compared, and those moved up
  // (WorkMeter), before anything changes: on the strategy map thousands of
  // objects act (every territory's icon, flag and fire).
  WorkMeter::Charge(1 + (active - active_.begin()) + (pending_.end() - pending_.begin()));
  if (active != active_.end()) *active = nullptr;
  if (pending != pending_.end()) pending_.erase(pending);
  if (deleteLater) removed_.push_back(obj);
}

void GameTask::DeferDelete(Actionable* obj) {
  deferDelete_.push_back(obj);
}

void GameTask::TakeLock(const std::string& name) {
  const bool wasEmpty = locks_.empty();
  locks_.insert(name);
  if (wasEmpty && owner_ != nullptr) owner_->OnLocked();
}

void GameTask::ReleaseLock(const std::string& name) {
  releases_.insert(name);
}

void GameTask::ReleaseQueuedLocks() {
  if (releases_.empty()) return;
  for (const std::string& name : releases_) locks_.erase(name);
  releases_.clear();
  if (locks_.empty() && owner_ != nullptr) owner_->OnUnlocked();
}

void GameTask::RunTasks() {
  // Scripts' work over many frames is bounded by the frames passed.
  WorkMeter::PassFrames();
  const std::size_t count = active_.size();
  const bool locked = !locks_.empty();
  for (std::size_t i = 0; i < count && i < active_.size(); ++i) {
    Actionable* obj = active_[i];
    if (obj == nullptr) continue;
    if (paused) {
      if (obj->ActsWhilePaused()) obj->Act();
    } else if (locked) {
      if (obj->ActsWhileLocked()) obj->Act();
    } else {
      obj->Act();
    }
  }
  if (frameCounter_ % 16 == 0) std::erase(active_, nullptr);
  active_.insert(active_.end(), pending_.begin(), pending_.end());
  pending_.clear();
  // The view's shake moves with the frame, not with its drawing: a frame
  // left undrawn (at 100 frames a second every other one) is still a frame
  // of the game's course.
  if (owner_ != nullptr && owner_->window.view != nullptr) owner_->window.view->StepShake();
  ++frameCounter_;
  if (frameCounter_ == kFrameCounterLimit) frameCounter_ = 0;
}

void GameTask::PaceFrame() {
  frameStart_ = platform::GetMilliseconds();
  const std::uint32_t elapsed = frameStart_ - lastFrameTime_;
  const std::uint32_t frameTime = static_cast<std::uint32_t>(frameTime_);
  std::uint32_t slept = 0;
  if (elapsed < frameTime) {
    slept = frameTime - elapsed;
    platform::SleepMilliseconds(slept);
  }
  // The next frame's wait is measured from this frame's planned start (after
  // the sleep), so that frames keep at least the frame time apart.
  lastFrameTime_ = frameStart_ + slept;
}

void GameTask::Draw() {
  const bool draw = frameRate_ != 100 || presentToggle_;
  if (frameRate_ == 100) presentToggle_ = !presentToggle_;
  if (!draw || !host_->WantsDrawing()) return;
  if (owner_->window.view != nullptr) {
    owner_->window.view->Render();
  } else {
    host_->ClearToBlack();
  }
  host_->Present();
}

void GameTask::EndScene(std::int32_t runState) {
  std::vector<Actionable*> removed;
  removed.swap(removed_);
  std::vector<Actionable*> deferred;
  deferred.swap(deferDelete_);
  // An object queued twice, or in both lists, is deleted once.
  std::unordered_set<Actionable*> deleted;
  for (Actionable* obj : removed) {
    if (obj == nullptr || deleted.count(obj) != 0 || obj->IsKeptAtExit()) continue;
    deleted.insert(obj);
    delete obj;
  }
  for (Actionable* obj : deferred) {
    if (obj == nullptr || !deleted.insert(obj).second) continue;
    delete obj;
  }
  if (runState != 2) {
    host_->ClearToBlack();
    host_->Present();
  }
  owner_->ClearScene();
}

std::int32_t GameTask::Run() {
  owner_->runState = 0;
  host_->ClearToBlack();
  host_->Present();
  try {
    while (owner_->runState == 0) {
      host_->RestoreLostDevice();
      const FrameHost::Message message = host_->PumpMessage();
      if (message == FrameHost::Message::Quit) {
        owner_->runState = 2;
        continue;
      }
      if (message == FrameHost::Message::Handled) continue;
      if (!WindowActive) {
        platform::SleepMilliseconds(10);
        continue;
      }
      if (host_->IsDeviceLost()) continue;
      PaceFrame();
      ReleaseQueuedLocks();
      if (frameCounter_ % 4 == 0 && owner_->updateMusic) owner_->updateMusic(frameCounter_);
      owner_->PollInput();
      if (paused) {
        if (owner_->IsPauseRequested()) {
          paused = false;
          owner_->LeavePause();
        }
      } else if (owner_->IsPauseRequested()) {
        paused = true;
        owner_->EnterPause();
      }
      RunTasks();
      // A close requested during the frame ends the program at the next
      // message: the frame it would draw is never looked at.
      if (!platform::CloseRequested()) Draw();
      host_->FrameDone();
    }
  } catch (...) {
    // A fault that ends the game (a script error) ends the scene as a quit
    // does, so that what its frames took off the list (a finished fade) is
    // deleted too; the caller reports the fault.
    EndScene(2);
    throw;
  }
  EndScene(owner_->runState);
  return 0;
}
