#pragma once

// Marker base of long-lived objects (windows, marks, the game-flow object).
// Clearing the task list or the world model at the end of a scene takes them
// out of the lists but never deletes them; the clear finds them by a run-time
// type test, so the marker needs a virtual destructor.

class NoDeletedObject {
 public:
  virtual ~NoDeletedObject() = default;
};
