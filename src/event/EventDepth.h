#pragma once

// How deep events may stand on one another. A started event stays on its
// stack below what it starts (an event whose last statement starts another
// keeps its finished frame until that one ends), so an event that starts
// itself again, alone or through others, leaves one more frame at every run
// of the stepper and never ends: the game waits for it while the stack
// grows. Each such start ends the run, so the statement budget of a run
// never runs out. Past a depth that no scenario reaches, the runtime stops
// with a script error that points at the statement that started the last
// event.
//
// Scenarios nest events started from events, with their if and while
// frames, a few dozen deep; chains of events that each hand over to the
// next, and menus that start themselves again after every choice, add a
// frame or two a link or a choice, some hundreds at the very most.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "event/EventStack.h"
#include "script/tree/ScriptElement.h"

class EventDepth {
 public:
  static constexpr std::size_t kMostFrames = 1000;

  // When a run ends with that many frames on a stack: a GameException past
  // kMostFrames. frameAt(i) gives frame i's statement list and pc; the
  // message names the command that started the last event, or the
  // statement that ended the run when no command did.
  template <typename FrameAt>
  static void Check(std::size_t frames, FrameAt frameAt, const ScriptElement& stopped) {
    if (frames > kMostFrames) TooDeep(LastStart(frames, frameAt), stopped);
  }
  // The same for the event stack.
  static void Check(const EventStack& stack, const ScriptElement& stopped) {
    Check(
        stack.Size(),
        [&stack](std::size_t frame) {
          return std::pair<const ScriptList&, std::int32_t>(stack.eventStatements[frame],
                                                            stack.eventPc[frame]);
        },
        stopped);
  }

 private:
  // A frame that a command pushed (event, call, routine) stands on the frame
  // that ran the command, whose pc is just past it; the frames of if, while
  // and { } stand on those statements, and a frame nothing has run yet has
  // its pc at 0. Looked for only when the stack is too deep.
  template <typename FrameAt>
  static const ScriptElement* LastStart(std::size_t frames, FrameAt frameAt) {
    for (std::size_t i = frames - 1; i > 0; --i) {
      const std::pair<const ScriptList&, std::int32_t> below = frameAt(i - 1);
      const std::int32_t pc = below.second;
      if (pc < 1 || static_cast<std::size_t>(pc) > below.first.size()) continue;
      const ScriptElement* statement = below.first[static_cast<std::size_t>(pc - 1)].get();
      if (dynamic_cast<const ScriptFunc*>(statement) != nullptr) return statement;
    }
    return nullptr;
  }
  [[noreturn]] static void TooDeep(const ScriptElement* start, const ScriptElement& stopped);
};
