#pragma once

// The event stack: four parallel stacks, always of equal length, entry i of
// each making up frame i, the last entry the top frame. A frame runs its own
// copy of a statement list (the statements stay shared with the script
// database), so that reloading scripts while it runs does not change what
// it runs.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "script/tree/ScriptElement.h"

namespace FrameKind {
inline constexpr std::int32_t Block = 0;   // an event or a { } block
inline constexpr std::int32_t Branch = 1;  // a branch of an if or rif
inline constexpr std::int32_t Loop = 2;    // the body of a while
}  // namespace FrameKind

class EventStack {
 public:
  // The frames the stacks may hold when a statement ends a run of the
  // stepper. Started events stay on the stack below what they started (an
  // event whose last statement starts another keeps its finished frame
  // until that one ends), so an event that starts itself again, alone or
  // through others, leaves one more frame at every run and never ends: the
  // game waits for it while the stack grows a frame a frame. Scenarios nest
  // events started from events, with their if and while frames, a few dozen
  // deep; chains of events that hand over to the next, and menus that start
  // themselves again after each choice, add a frame a link or a choice.
  static constexpr std::size_t kMostFrames = 1000;
  // A GameException naming the statement's file and line when a stack of
  // that many frames is past kMostFrames.
  static void CheckDepth(std::size_t frames, const ScriptElement& statement) {
    if (frames > kMostFrames) TooDeep(statement);
  }

  std::vector<ScriptList> eventStatements;
  std::vector<std::int32_t> eventPc;    // the next statement; the list's size when finished
  std::vector<std::int32_t> eventMode;  // 1 world, 2 battle
  std::vector<std::int32_t> eventKind;  // FrameKind

  bool Empty() const { return eventPc.empty(); }
  std::size_t Size() const { return eventPc.size(); }
  std::size_t Top() const { return eventPc.size() - 1; }
  bool Finished(std::size_t frame) const {
    return static_cast<std::size_t>(eventPc[frame]) >= eventStatements[frame].size();
  }

  void Push(ScriptList statements, std::int32_t mode, std::int32_t kind);
  // Inserts the frame below every other, so that it runs last.
  void PushBottom(ScriptList statements, std::int32_t mode, std::int32_t kind);
  // Frees the top frame's statement copy and pops all four stacks.
  void Pop();
  void Clear();

 private:
  [[noreturn]] static void TooDeep(const ScriptElement& statement);
};
