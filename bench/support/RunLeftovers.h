#pragma once

// What a run of the charge benchmark's statements starts and leaves for the
// frames to finish: the benchmark runs its rows between two frames, so a
// fade, a title card, a cut-in, a territory's fire or a missile that a
// statement starts waits on the task list for a first frame that does not
// come. Each run's would pile up on the last (and hold what they hold: a
// lock, a picture's bytes), and the next run's searches of the lists
// (GameTask::RemoveTask, GameView::RemoveFrontView) would find more: the
// same statement charged more each time. Noted before a run (and the
// statements set up before it), what the run started is played after it
// as the frames would play it, each object acting until it leaves the list
// (a fade's last frame, a territory's fire), untimed and uncharged; a
// missile falls at once, harming nobody, and a fade that would switch the
// scene (the game's end) is taken down without switching it. What
// stays past a few hundred frames stays, as it would in the game (a
// territory's flag). The windows are not played: they go on the list when
// they first open and stay there.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/loop/Actionable.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameTask.h"
#include "core/loop/GameWindow.h"
#include "core/view/Chara.h"
#include "ui/frame/FrameWnd.h"
#include "ui/sheet/Sheet.h"

namespace charge {

class RunLeftovers {
 public:
  // The frames an object started by a run is played for at most.
  static constexpr std::int32_t kMostFrames = 400;

  // The task list as it stands before a run.
  void Note(const GameMngBase& root) { waiting_ = root.task.PendingList(); }

  // Plays what the run started since, frame by frame, until it is gone or
  // the frames are over.
  void Finish(GameMngBase& root) {
    for (std::int32_t frame = 0; frame < kMostFrames; ++frame) {
      const std::vector<Actionable*> started = Started(root.task);
      if (started.empty()) return;
      for (Actionable* object : started) {
        // What an earlier object's frame took off the list is not played.
        const std::vector<Actionable*>& pending = root.task.PendingList();
        if (std::find(pending.begin(), pending.end(), object) == pending.end()) continue;
        // A pooled sprite (a missile) goes back to its pool at once: played,
        // it would strike the units of a battle the rows find still.
        auto* sprite = dynamic_cast<Chara*>(object);
        auto* sheet = dynamic_cast<Sheet*>(object);
        if (sprite != nullptr && sprite->IsPooled()) {
          root.window.RemoveChara(sprite, true);
        } else if (sheet != nullptr && SwitchesScene(*sheet)) {
          TakeDown(root, *sheet);
        } else {
          object->Act();
        }
      }
    }
  }

 private:
  // The sheet, or one it starts at its end, would switch the scene.
  static bool SwitchesScene(const Sheet& sheet) {
    for (const Sheet* at = &sheet; at != nullptr; at = at->next) {
      if (at->sceneValue < kNoScene) return true;
    }
    return false;
  }

  // Takes the sheet and those before it off the screen and the list, and
  // lets go of the game, as the end of its chain does, but leaves the
  // scene as it is.
  static void TakeDown(GameMngBase& root, Sheet& sheet) {
    for (Sheet* at = &sheet; at != nullptr; at = at->previous) {
      at->RemoveSkin();
      root.task.RemoveTask(at, true);
    }
    root.task.ReleaseLock("sheet");
  }

  // The objects waiting on the list that were not there before the run.
  std::vector<Actionable*> Started(const GameTask& task) const {
    std::vector<Actionable*> started;
    for (Actionable* object : task.PendingList()) {
      if (object == nullptr || dynamic_cast<FrameWnd*>(object) != nullptr) continue;
      if (std::find(waiting_.begin(), waiting_.end(), object) == waiting_.end())
        started.push_back(object);
    }
    return started;
  }

  std::vector<Actionable*> waiting_;
};

}  // namespace charge
