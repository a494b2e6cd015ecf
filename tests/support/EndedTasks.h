#pragma once

// The end of a scene for tests that run frames by hand: the objects the
// scene removed (its finished tasks, its sprites let go of) are deleted as
// the game deletes them when a scene ends, and the task list is emptied.

#include <set>
#include <vector>

#include "core/loop/Actionable.h"
#include "core/loop/GameTask.h"

namespace testsupport {

inline void DeleteEndedTasks(GameTask& task) {
  const std::vector<Actionable*> removed = task.RemovedList();
  const std::vector<Actionable*> deferred = task.DeferDeleteList();
  task.ClearTasks();
  // As at the game's end of a scene: a finished task may be kept to the
  // end of the program; what was handed over for deletion always goes.
  std::set<Actionable*> gone;
  for (Actionable* object : removed)
    if (object != nullptr && !object->IsKeptAtExit() && gone.insert(object).second) delete object;
  for (Actionable* object : deferred)
    if (object != nullptr && gone.insert(object).second) delete object;
}

}  // namespace testsupport
