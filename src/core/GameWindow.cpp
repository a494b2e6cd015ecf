#include "core/GameWindow.h"

#include "core/GameView.h"
#include "core/InputReader.h"

GameWindow::~GameWindow() {
  DestroyParts();
}

void GameWindow::DestroyParts() {
  delete view;
  view = nullptr;
  delete mouse;
  mouse = nullptr;
}

IntRect GameWindow::GetVisibleRect() const {
  if (view == nullptr) return screen;
  const IntRect extent = view->GetViewRect();
  return {screen.left - extent.left, screen.top - extent.top, screen.right + extent.right,
          screen.bottom + extent.bottom};
}
