/*
 * Owns the model, view and input reader, and widens the screen by the view's extents.
 */
#include "core/GameWindow.h"

#include "core/GameModel.h"
#include "core/GameMouse.h"
#include "core/GameView.h"

GameWindow::~GameWindow() {
  DestroyParts();
}

// Nulling each pointer lets the destructor run this again after an earlier call.
void GameWindow::DestroyParts() {
  delete model;
  model = nullptr;
  delete view;
  view = nullptr;
  DeleteGameMouse(mouse);
  mouse = nullptr;
}

IntRect GameWindow::GetVisibleRect() const {
  if (view == nullptr) return screen;
  const IntRect extent = view->GetViewRect();
  return {screen.left - extent.left, screen.top - extent.top, screen.right + extent.right,
          screen.bottom + extent.bottom};
}
