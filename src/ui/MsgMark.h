#pragma once

// Marker base of the windows that make up the message display (message
// window, name label, picture windows). While a talk is shown, every open
// window that is not one of these is hidden; the test is a run-time type
// test, so the marker needs a virtual destructor.

class MsgMark {
 public:
  virtual ~MsgMark() = default;
};
