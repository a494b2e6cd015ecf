#pragma once

// What the game manager and the window procedure need of the frame's input
// reader: one poll a frame, the Escape key, and the clears on locking and on
// losing activation.

class InputReader {
 public:
  virtual ~InputReader() = default;
  // Cursor to the centre, every flag cleared; at every scene start.
  virtual void Reset() = 0;
  // Reads the input of this frame.
  virtual void Poll() = 0;
  // Escape is down (read after Poll).
  virtual bool IsEscapeDown() const = 0;
  // Clears the held and pressed flags of the buttons and the Space key and
  // the double clicks; Escape is kept.
  virtual void ClearButtons() = 0;
  // Discards buffered input and clears the buttons (on losing activation).
  virtual void Flush() = 0;
};
