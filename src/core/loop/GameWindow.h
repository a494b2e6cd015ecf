#pragma once

// The world facade: the one object through which the rest of the engine puts
// drawables into the world, moves them and takes them out. It owns the
// spatial model, the scene renderer and the input reader of the running
// scene and keeps the task list, the model and the view in step, so that
// registering a Chara gives it per-frame acting, drawing and spatial lookup
// in one call. It is the game manager's window part and every sprite's and
// window's owner.

#include <cstdint>

#include "core/IntRect.h"

class Chara;
class FrontView;
class GameMngBase;
class GameModel;
class GameMouse;
class GameView;

class GameWindow {
 public:
  GameWindow() = default;
  // Deletes the model, the view and the input reader.
  virtual ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Task list when the object acts, the view's own-texture lists when it
  // has its own texture, and the model always. Returns the model's serial,
  // which is the one the object keeps.
  std::int32_t AddChara(Chara* chara);
  // OnRemove, then out of the task list (not queued as removed), the view's
  // lists and the model. With deleteIt a pooled object goes back to its
  // pool and any other is deleted when the scene ends.
  void RemoveChara(Chara* chara, bool deleteIt);

  // Moves keep the size, normalise the rect, keep the model in step and
  // take a carrier's children along.
  // Top-left to (x, y).
  void SetCharaPos(Chara* chara, std::int32_t x, std::int32_t y);
  // Centre to (x, y). keepFiling refiles the object only when it changes
  // cell; without it the object is taken out and filed again. A new serial
  // in every case.
  void SetCharaCenter(Chara* chara, std::int32_t x, std::int32_t y, bool keepFiling);
  // Bottom centre to (x, y).
  void SetCharaFoot(Chara* chara, std::int32_t x, std::int32_t y);
  void MoveCharaBy(Chara* chara, std::int32_t dx, std::int32_t dy);

  // The screen rectangle widened by the view's four extents: the area in
  // which an object counts as seen. The screen rectangle alone without a view.
  IntRect GetVisibleRect() const;

  // Takes the first entry equal to the view out of the renderer's front-view
  // list; the view itself is not deleted.
  void RemoveFrontView(FrontView* frontView);

  // Starts a scene: the model reset to this window, the view prepared with
  // the background (kind 0 none, 1 battle-map floor, 2 picture, 3 map
  // picture), the input reader reset and the screen rectangle normalised to
  // (0, 0, width, height). The previous scene's end has emptied the model
  // and the view.
  void ResetForMode(std::int32_t backgroundKind, void* backgroundData);

  // Deletes the model, the view and the input reader and sets the pointers
  // to null.
  void DestroyParts();

  GameMngBase* owner = nullptr;
  GameModel* model = nullptr;
  GameView* view = nullptr;
  GameMouse* mouse = nullptr;
  IntRect screen;

 private:
  enum class ChildMove { Refile, Step };
  // Writes the rect after filing the object by the rect's centre.
  void Place(Chara* chara, const IntRect& to, ChildMove children);
  void MoveChildren(Chara* carrier, ChildMove how);
};
