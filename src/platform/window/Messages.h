#pragma once

// The engine's window messages. The pump reads the window system's events,
// turns them into these messages in one queue and, on the way, feeds mouse
// and key events into platform/input and routes them to the scenario list
// while it exists. The frame pump and the scenario chooser read the queue
// with peek-then-take and dispatch each message to the window procedure:
//
//   Message m;
//   if (PeekNextMessage()) {
//     if (!TakeNextMessage(m)) { /* Quit: m.code is the exit code */ }
//     else DispatchToWindow(m);
//   }
//
// Every read also runs the work other threads handed to the main thread
// (platform/window/MainThread.h).
//
// Main thread only, except PostCloseMessage and PostQuitMessage.

#include <cstdint>
#include <functional>

#include "platform/input/Input.h"

namespace platform {

enum class MessageType : std::uint8_t {
  Activate,      // the window became the active window (focus gained, or shown without a display)
  Deactivate,    // it lost the focus or was minimised
  Close,         // a request to close: the window's close button, a quit request
                 // of the system (SIGTERM, SIGINT, logout) or PostCloseMessage
  Destroy,       // the window is being destroyed (sent by DestroyMainWindow)
  Quit,          // the message loop should end; code is the exit code
  MouseMove,     // x, y
  MouseDown,     // button, x, y, clicks
  MouseUp,       // button, x, y
  MouseWheel,    // wheel (WheelNotch per notch)
  KeyDown,       // key
  KeyUp,         // key
  ScenarioPick,  // a double click (or Enter) on a row of the scenario list
};

struct Message {
  MessageType type = MessageType::Quit;
  std::int32_t x = 0, y = 0;
  std::int32_t code = 0;  // Quit: exit code
  std::int32_t wheel = 0;
  std::int32_t clicks = 0;
  MouseButton button = MouseButton::Left;
  Key key = Key::None;
};

// Reads pending window-system events into the queue; true when a message
// waits. The message stays in the queue; out (when given) receives a copy.
bool PeekNextMessage(Message* out = nullptr);
// Removes the next message into out, waiting for one when none is queued.
// False when it is Quit (out.code holds the exit code), else true.
bool TakeNextMessage(Message& out);
// Waits until a message is queued or timeoutMs have passed (window-system
// time, not the engine clock); returns whether one is queued.
bool WaitForMessage(std::uint32_t timeoutMs);

// The window procedure. It returns true when it handled the message
// completely; false asks for the default handling. Unset: every message gets
// the default handling.
using WindowProcedure = std::function<bool(const Message&)>;
void SetWindowProcedure(WindowProcedure procedure);

// Hands the message to the window procedure, then to DefaultHandling unless
// the procedure handled it.
void DispatchToWindow(const Message& message);
// Close destroys the main window (which dispatches Destroy); Destroy queues
// Quit with code 0; everything else is ignored.
void DefaultHandling(const Message& message);

// Queue a Close or a Quit message. Safe from any thread.
void PostCloseMessage();
void PostQuitMessage(std::int32_t code);

std::size_t QueuedMessageCount();
// Forgets every queued message and the window procedure.
void ResetMessages();

}  // namespace platform
