#pragma once

// The window part of the game manager: the owner of the current model, view
// and input reader, and the screen rectangle. Every sprite and window gets it
// as its owner.

#include "core/IntRect.h"

class GameMngBase;
class GameModel;
class GameView;
class GameMouse;

class GameWindow {
 public:
  GameWindow() = default;
  virtual ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // The screen rectangle widened by the view's four extents: the area in
  // which an object counts as seen. The screen rectangle alone without a view.
  IntRect GetVisibleRect() const;

  // Deletes the model, the view and the input reader and sets the pointers
  // to null.
  void DestroyParts();

  GameMngBase* owner = nullptr;
  GameModel* model = nullptr;
  GameView* view = nullptr;
  GameMouse* mouse = nullptr;
  IntRect screen;
};
