#pragma once

// The driver's input file: one event a line, the frame number first, then
// what happened:
//   12 mousemove 400 300
//   12 mousedown left        (left, right, middle; an optional click count,
//   13 mouseup left           2 for the second press of a double click)
//   20 wheel -1              (notches; positive turns away from the user)
//   30 keydown escape        (key names of the platform's input)
//   30 keyup escape
//   40 close                 (the user closes the window)
//   50 window status hero    (a window of the window table opened as the
//                             game's own windows will open it; see
//                             WindowEvents.h)
// Blank lines and lines starting with "#" are skipped. Events of frame 0 are
// pushed when the window is shown (the scenario chooser reads them); events
// of frame N >= 1 at the start of frame N. The game reads the keys' state once
// a frame, so a key pressed and let go within one frame would never be seen:
// a keyup that follows the same key's keydown in its frame is pushed at the
// start of the next frame instead, before that frame's own events.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/input/Input.h"

struct InputEvent {
  enum class Kind { MouseMove, MouseDown, MouseUp, Wheel, KeyDown, KeyUp, Close, Window };
  Kind kind = Kind::MouseMove;
  std::int32_t x = 0, y = 0;  // MouseMove
  platform::MouseButton button = platform::MouseButton::Left;
  std::int32_t clicks = 1;   // MouseDown
  std::int32_t notches = 0;  // Wheel
  platform::Key key = platform::Key::None;
  std::vector<std::string> words;  // Window: the window's name and arguments
};

class InputScript {
 public:
  // Reads the lines; on a bad line returns false with the line number and the
  // reason in error.
  bool Parse(const std::string& text, std::string& error);

  // The events pushed at one frame, in file order (a keyup moved from the
  // frame before comes first).
  const std::vector<InputEvent>& EventsAt(std::int32_t frame) const;
  bool HasClose() const { return hasClose_; }
  std::size_t EventCount() const;

  // Pushes the events of a frame through the platform's event queue. The
  // cursor position of the last mousemove is used for the buttons.
  void Push(std::int32_t frame);

  // Carries out the "window" events when they are pushed.
  std::function<void(const std::vector<std::string>&)> onWindow;

 private:
  void DeferKeyUpsOfTheSameFrame();

  std::map<std::int32_t, std::vector<InputEvent>> events_;
  bool hasClose_ = false;
  std::int32_t cursorX_ = 0;
  std::int32_t cursorY_ = 0;
};
