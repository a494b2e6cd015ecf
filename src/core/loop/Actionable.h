#pragma once

// The interface through which the frame task list drives an object once per
// frame. Every answer has a default, so a class overrides only what differs.

class Actionable {
 public:
  virtual ~Actionable() = default;

  // The object's step for one frame.
  virtual void Act() {}
  // Whether registering the object as a drawable also puts it on the task
  // list.
  virtual bool NeedsAct() { return true; }
  // Whether Act still runs while the game is paused.
  virtual bool ActsWhilePaused() { return false; }
  // Whether Act still runs while any named lock is held.
  virtual bool ActsWhileLocked() { return false; }
  // When false, an object taken off the task list with deletion requested is
  // deleted when the scene's frame loop ends.
  virtual bool IsKeptAtExit() { return false; }
};
