#pragma once

// The human player's list of open windows, front first. Windows join it when
// they open and leave it when they close; the mouse is offered to them in
// this order. The player's controller owns one and may add to what it does.

#include <cstdint>
#include <vector>

class FrameWnd;

class WindowList {
 public:
  virtual ~WindowList() = default;

  // Puts the window at the end (dropping an earlier entry), then sorts it
  // into place.
  virtual void AddWindow(FrameWnd* window);
  virtual void RemoveWindow(FrameWnd* window);
  // Moves the window's top-left corner to (x, y) keeping its size, gives it
  // the view's next z and sorts the view's front views and this list again.
  virtual void MoveWindowToFront(FrameWnd* window, std::int32_t x, std::int32_t y);
  // Sorts topmost first: a higher layer first, then a higher z; equal keys
  // keep their order.
  void Sort();

  const std::vector<FrameWnd*>& Windows() const { return windows_; }
  bool Contains(const FrameWnd* window) const;
  void Clear();

  // A held button's press reaches the window under it again every frame
  // until it is let go. TakesPressRaise is true for the first press of a
  // hold on a window, and false while the same hold goes on on it: the
  // window is brought to the front once, so that a window its press opened
  // (a unit's sheet from a roster) keeps standing in front of it.
  // EndPress ends the hold (no button is down). A window removed from the
  // list, or a cleared list, lets go of its hold: a window that opens later
  // (perhaps at the same address) is raised by its first press.
  bool TakesPressRaise(const FrameWnd* window);
  void EndPress() { heldPressWindow_ = nullptr; }

 private:
  std::vector<FrameWnd*> windows_;
  const FrameWnd* heldPressWindow_ = nullptr;
};
