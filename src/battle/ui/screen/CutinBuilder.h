#pragma once

// The battle opening's leaders shown one after another: every 10 frames the
// next record's picture enters at the bottom of the screen (kind 8), from
// the right or from the left; after the last one the builder leaves the
// task list and is deleted. Two builders, one for each side of the screen,
// alternate a battle's leaders.

#include <cstdint>
#include <vector>

#include "core/loop/Actionable.h"

class GameData;
class GameTask;
class GameWindow;
class UnitData;

class CutinBuilder : public Actionable {
 public:
  static constexpr std::int32_t kInterval = 10;

  // Made on the heap; Start puts it on the task list, which deletes it
  // once the last picture is shown (or the scene ends).
  CutinBuilder(GameWindow* window, GameTask* task, GameData& data, std::vector<UnitData*> records,
               bool fromRight);
  void Start();

  // One frame: the next picture every tenth frame, the first at once.
  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return false; }
  bool ActsWhileLocked() override { return true; }
  bool IsKeptAtExit() override { return false; }

  std::size_t NextIndex() const { return next_; }

 private:
  GameWindow* window_;
  GameTask* task_;
  GameData& data_;
  std::vector<UnitData*> records_;
  bool fromRight_;
  std::int32_t counter_ = kInterval;
  std::size_t next_ = 0;
  bool done_ = false;
};
