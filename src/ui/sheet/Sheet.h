#pragma once

// Full-screen sheets: short-lived layers that hold the game still while they
// play (fades from and to black, title cards, the dungeon backdrop). A sheet
// is made with new, started once, shows a skin in front of everything and
// takes the lock "sheet" while it plays. Sheets chain: when one completes its
// phase it starts the next; the last one releases the lock, may switch the
// scene, and takes the whole chain off the screen and the task list, to be
// deleted when the scene ends.

#include <cstdint>
#include <memory>

#include "core/image/DibSurface.h"
#include "core/loop/Actionable.h"
#include "core/view/FrontView.h"

class GameMngBase;
class GameWindow;

// Scene values of a sheet: below kNoScene a scene code to switch to.
inline constexpr std::int32_t kNoScene = 10000;
inline constexpr std::int32_t kStayScene = 10001;  // fade sheets: stay black

class Sheet : public Actionable {
 public:
  explicit Sheet(GameMngBase& root);
  ~Sheet() override;
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  bool ActsWhilePaused() override { return true; }
  bool ActsWhileLocked() override { return true; }
  // Joins the task list, shows the skin and takes "sheet". Frames are used
  // by the sheets whose length is chosen at start.
  virtual void Start(std::int32_t frames);
  void RemoveSkin();

  GameMngBase* root;
  GameWindow* owner;
  std::int32_t sceneValue = kNoScene;
  std::int32_t duration = 10;
  Sheet* next = nullptr;      // started at the end of this one's phase
  Sheet* previous = nullptr;  // the sheet whose end started this one
  std::int32_t counter = 0;
  std::unique_ptr<FrontView> skin;
  DibSurface surface;

 protected:
  // Applies a scene value below kNoScene: the scene code and run state 1.
  void ApplySceneValue();
  // Releases "sheet" and takes this sheet and every one before it off the
  // screen and the task list (deleted at the end of the scene).
  void DismantleChain();
  // The end of a chain as title cards have it: scene, lock, dismantle.
  void EndChain();
  static bool DialogPending();

 private:
  // Started once: from then on the task list owns the sheet.
  bool started_ = false;
};
