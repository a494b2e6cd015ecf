#pragma once

// How deep events may stand on one another, and how often an event may
// start the next one from its end without waiting.
//
// An event started from the end of the event that starts it (its last
// statement, or the last of a branch that ends it) leaves nothing below
// that could still run: the finished frames are dropped, so that a menu that
// starts itself again after every choice runs for as long as the player
// goes on with a stack that does not grow. Such a start ends the stepper's
// run like any other, so an event that starts itself again for ever without
// ever waiting for the player or the clock (no talk, choice, wait or other
// command that holds the script) would run one start a frame for ever while
// the game waits for it: past kMostRestarts starts in a row the runtime
// stops it with a script error at the command that started the last one.
//
// An event started from the middle of another stands on it until it ends.
// Scenarios nest events a few dozen deep; a recursion of events that ends by
// itself may go some thousands deep; past kMostEvents the runtime stops with
// the same error. Inside an event, if, while and { } nest a few levels; past
// kMostNesting the runtime stops at the statement that would go deeper.
//
// Each check runs when a frame is pushed, so no run of the stepper piles up
// frames between two checks (a routine that calls itself before anything
// else pushes a frame per statement). The battle events, run apart from
// the stepper, drop their finished frames as the stepper does; how many
// events stand on their stack, and on the event stack where the events they
// start wait for the battle's end, is checked when their run ends.

#include <cstddef>
#include <cstdint>

#include "event/EventStack.h"
#include "script/tree/ScriptElement.h"

class EventDepth {
 public:
  static constexpr std::size_t kMostRestarts = 1'000;
  static constexpr std::size_t kMostEvents = 10'000;
  static constexpr std::size_t kMostNesting = 1'000;
  // Events on the battle-event stack, and on the event stack while a battle
  // runs its events (events they start wait there for the battle's end).
  static constexpr std::size_t kMostBattleEvents = 1'000;

  // A frame of the battle-event stack as the checks see it.
  struct BattleFrame {
    const ScriptList& statements;
    std::int32_t pc;
    std::int32_t nesting;  // 0 for an event's own frame
  };

  // An event was started from the end of the one that ran the command
  // `start`, which ended the run: a GameException past kMostRestarts such
  // starts since the last wait.
  void Restarted(const ScriptElement& start) {
    if (++restarts_ > kMostRestarts) TooDeep(&start, nullptr, kMostRestarts);
  }
  // The run ended or was held for the player or the clock.
  void Waited() { restarts_ = 0; }
  std::size_t Restarts() const { return restarts_; }

  // Before an event's frame is pushed on the stack: a GameException naming
  // the command that starts it (none: the engine) when the stack holds
  // kMostEvents events already.
  static void CheckEvents(const EventStack& stack, const ScriptElement* start) {
    if (stack.Events() >= kMostEvents) TooDeep(start, nullptr, kMostEvents);
  }
  // Before the statement pushes a frame inside the top frame's event.
  static void CheckNesting(const EventStack& stack, const ScriptElement& statement) {
    if (!stack.Empty()) CheckNesting(stack.eventNesting[stack.Top()], statement);
  }
  // The same inside a frame of that nesting.
  static void CheckNesting(std::int32_t nesting, const ScriptElement& statement) {
    if (static_cast<std::size_t>(nesting) >= kMostNesting) TooNested(statement);
  }

  // When a run of the battle events ends with that many frames on their
  // stack: a GameException past kMostBattleEvents events. frameAt(i) gives
  // frame i as a BattleFrame; the message names the command that started
  // the last event, or the statement that ended the run when no command
  // did.
  template <typename FrameAt>
  static void CheckBattleEvents(std::size_t frames, FrameAt frameAt, const ScriptElement& stopped) {
    // Events are never more than frames: counted only when that could be.
    if (frames <= kMostBattleEvents) return;
    std::size_t events = 0;
    for (std::size_t i = 0; i < frames; ++i) events += frameAt(i).nesting == 0 ? 1 : 0;
    if (events > kMostBattleEvents)
      TooDeep(LastStart(frames, frameAt), &stopped, kMostBattleEvents);
  }
  // The same for the events a battle's events started on the event stack;
  // the message names `start`, the battle event's command that started the
  // last of them.
  static void CheckWaitingEvents(const EventStack& stack, const ScriptElement& start) {
    if (stack.Events() > kMostBattleEvents) TooDeep(&start, nullptr, kMostBattleEvents);
  }

 private:
  // The statement just before pc in the list, when that is a command.
  static const ScriptElement* CommandBefore(const ScriptList& list, std::int32_t pc) {
    if (pc < 1 || static_cast<std::size_t>(pc) > list.size()) return nullptr;
    const ScriptElement* statement = list[static_cast<std::size_t>(pc - 1)].get();
    return dynamic_cast<const ScriptFunc*>(statement) != nullptr ? statement : nullptr;
  }
  // A frame that a command pushed (event, call, routine) stands on the frame
  // that ran the command, whose pc is just past it; the frames of if, while
  // and { } stand on those statements, and a frame nothing has run yet has
  // its pc at 0. Looked for only when the stack is too deep.
  template <typename FrameAt>
  static const ScriptElement* LastStart(std::size_t frames, FrameAt frameAt) {
    for (std::size_t i = frames - 1; i > 0; --i) {
      const BattleFrame below = frameAt(i - 1);
      if (const ScriptElement* command = CommandBefore(below.statements, below.pc)) return command;
    }
    return nullptr;
  }
  // The message names start, else stopped, else no place.
  [[noreturn]] static void TooDeep(const ScriptElement* start, const ScriptElement* stopped,
                                   std::size_t bound);
  [[noreturn]] static void TooNested(const ScriptElement& statement);

  std::size_t restarts_ = 0;
};
