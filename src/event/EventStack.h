#pragma once

// The event stack: parallel stacks, always of equal length, entry i of each
// making up frame i, the last entry the top frame. A frame runs a statement
// list that it shares: the branch of an if, the body of a while, an event's
// block. A shared list is never changed (a frame that must change its list
// takes its own copy first), and the frame's share keeps it alive, so that
// reloading scripts while it runs does not change what it runs; entering a
// branch or a loop body costs no copy of its statements.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "script/tree/ScriptElement.h"

namespace FrameKind {
inline constexpr std::int32_t Block = 0;   // an event or a { } block
inline constexpr std::int32_t Branch = 1;  // a branch of an if or rif
inline constexpr std::int32_t Loop = 2;    // the body of a while
}  // namespace FrameKind

// A frame's statements; null runs as the empty list.
using FrameStatements = std::shared_ptr<const ScriptList>;

// The list, the empty list for null.
const ScriptList& StatementsOf(const FrameStatements& statements);
// A list of its own for a frame (engine-made lists, an event's block).
FrameStatements OwnStatements(ScriptList statements);
// The list that a statement holds, shared with the statement, which the
// share keeps alive.
FrameStatements SharedStatements(const std::shared_ptr<ScriptElement>& holder,
                                 const ScriptList& list);

class EventStack {
 public:
  std::vector<FrameStatements> eventStatements;
  std::vector<std::int32_t> eventPc;    // the next statement; the list's size when finished
  std::vector<std::int32_t> eventMode;  // 1 world, 2 battle
  std::vector<std::int32_t> eventKind;  // FrameKind
  // How deep the frame stands inside its event: 0 for an event's own frame
  // (an event, a slot, the battle opening), 1 for an if, while or { } it
  // entered, and so on.
  std::vector<std::int32_t> eventNesting;

  bool Empty() const { return eventPc.empty(); }
  std::size_t Size() const { return eventPc.size(); }
  std::size_t Top() const { return eventPc.size() - 1; }
  const ScriptList& Statements(std::size_t frame) const;
  bool Finished(std::size_t frame) const {
    return static_cast<std::size_t>(eventPc[frame]) >= Statements(frame).size();
  }
  // The frames that are an event's own (nesting 0).
  std::size_t Events() const { return events_; }

  // Pushes an event's own frame.
  void Push(FrameStatements statements, std::int32_t mode, std::int32_t kind);
  // Pushes a frame inside the top frame's event (an if, while or { }).
  void PushInside(FrameStatements statements, std::int32_t mode, std::int32_t kind);
  // Inserts an event's own frame below every other, so that it runs last.
  void PushBottom(FrameStatements statements, std::int32_t mode, std::int32_t kind);
  // Appends statements to the top frame's list, which becomes its own.
  void AppendToTop(const ScriptList& statements);
  // Drops the top frame's share of its list and pops all the stacks.
  void Pop();
  void Clear();

 private:
  void PushAt(FrameStatements statements, std::int32_t mode, std::int32_t kind,
              std::int32_t nesting);

  std::size_t events_ = 0;
};
