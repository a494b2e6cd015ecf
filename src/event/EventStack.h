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
};
