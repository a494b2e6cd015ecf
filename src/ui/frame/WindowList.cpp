/*
 * Keeps the open windows sorted front first and remembers which one the current press has already
 * raised. Adding a window or moving one to the front ends in Sort, so the order holds after each
 * change. The list stores plain pointers and does not delete the windows it drops.
 */
#include "ui/frame/WindowList.h"

#include <algorithm>

#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"
#include "ui/frame/FrameWnd.h"

void WindowList::AddWindow(FrameWnd* window) {
  // Sorting an open window in again keeps its hold: only a window that
  // left the list takes a new one.
  std::erase(windows_, window);
  windows_.push_back(window);
  Sort();
}

void WindowList::RemoveWindow(FrameWnd* window) {
  std::erase(windows_, window);
  if (window == heldPressWindow_) heldPressWindow_ = nullptr;
}

void WindowList::Clear() {
  windows_.clear();
  heldPressWindow_ = nullptr;
}

bool WindowList::TakesPressRaise(const FrameWnd* window) {
  if (window == heldPressWindow_) return false;
  heldPressWindow_ = window;
  return true;
}

void WindowList::MoveWindowToFront(FrameWnd* window, std::int32_t x, std::int32_t y) {
  const std::int32_t width = window->rect.right - window->rect.left;
  const std::int32_t height = window->rect.bottom - window->rect.top;
  window->rect = {x, y, x + width, y + height};
  if (window->owner != nullptr && window->owner->view != nullptr) {
    GameView& view = *window->owner->view;
    // The window takes the counter's value and the counter moves on by 10: with the counter at 40
    // the window gets z 40 and the next one 50. Without an owner or view the z stays as it was.
    window->z = view.listCounter;
    view.listCounter += 10;
    SortFrontViews(view.frontViews);
  }
  Sort();
}

void WindowList::Sort() {
  std::stable_sort(windows_.begin(), windows_.end(), [](const FrameWnd* a, const FrameWnd* b) {
    if (a->layer != b->layer) return a->layer > b->layer;
    return a->z > b->z;
  });
}

bool WindowList::Contains(const FrameWnd* window) const {
  return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}
