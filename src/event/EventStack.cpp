/*
 * Every push, insert, pop and clear changes all five vectors together and keeps events_ equal to
 * the number of frames with nesting 0. Pop and AppendToTop need a non-empty stack.
 */
#include "event/EventStack.h"

FrameStatements OwnStatements(ScriptList statements) {
  return std::make_shared<const ScriptList>(std::move(statements));
}

FrameStatements SharedStatements(const std::shared_ptr<ScriptElement>& holder,
                                 const ScriptList& list) {
  // Points at list but counts references on holder, so list must live inside what holder owns.
  return FrameStatements(holder, &list);
}

const ScriptList& StatementsOf(const FrameStatements& statements) {
  // Static, so the reference returned for null stays valid.
  static const ScriptList kNone;
  return statements ? *statements : kNone;
}

const ScriptList& EventStack::Statements(std::size_t frame) const {
  return StatementsOf(eventStatements[frame]);
}

void EventStack::PushAt(FrameStatements statements, std::int32_t mode, std::int32_t kind,
                        std::int32_t nesting) {
  eventStatements.push_back(std::move(statements));
  eventPc.push_back(0);
  eventMode.push_back(mode);
  eventKind.push_back(kind);
  eventNesting.push_back(nesting);
  if (nesting == 0) ++events_;
}

void EventStack::Push(FrameStatements statements, std::int32_t mode, std::int32_t kind) {
  PushAt(std::move(statements), mode, kind, 0);
}

void EventStack::PushInside(FrameStatements statements, std::int32_t mode, std::int32_t kind) {
  // On an empty stack, -1 + 1 gives nesting 0, so the frame counts as an event's own; above
  // nesting 1 it gets 2.
  const std::int32_t below = Empty() ? -1 : eventNesting[Top()];
  PushAt(std::move(statements), mode, kind, below + 1);
}

void EventStack::PushBottom(FrameStatements statements, std::int32_t mode, std::int32_t kind) {
  // Shifts every frame up one: an index of 1 taken earlier now means the frame below.
  eventStatements.insert(eventStatements.begin(), std::move(statements));
  eventPc.insert(eventPc.begin(), 0);
  eventMode.insert(eventMode.begin(), mode);
  eventKind.insert(eventKind.begin(), kind);
  eventNesting.insert(eventNesting.begin(), 0);
  ++events_;
}

void EventStack::AppendToTop(const ScriptList& statements) {
  // The pc stays: a frame finished at 3 of 3 resumes at the first appended statement.
  ScriptList own = Statements(Top());
  own.insert(own.end(), statements.begin(), statements.end());
  eventStatements[Top()] = OwnStatements(std::move(own));
}

void EventStack::Pop() {
  // Read before the pops below remove it.
  if (eventNesting.back() == 0) --events_;
  eventStatements.pop_back();
  eventPc.pop_back();
  eventMode.pop_back();
  eventKind.pop_back();
  eventNesting.pop_back();
}

void EventStack::Clear() {
  eventStatements.clear();
  eventPc.clear();
  eventMode.clear();
  eventKind.clear();
  eventNesting.clear();
  events_ = 0;
}
