#pragma once

// A small task that fades any front view in or out over a number of frames
// and then deletes itself; a view faded out is taken off the screen and
// deleted with it. Used by the script commands that show and hide images,
// faces and darkness.

#include <cstdint>

#include "core/loop/Actionable.h"

class FrontView;
class GameWindow;

class FrontViewAttach : public Actionable {
 public:
  FrontViewAttach() = default;
  // A fade-out owns its view: one the task list drops before it is done (a
  // scene's end) deletes the view with it. The view list that still names
  // it is cleared with the scene.
  ~FrontViewAttach() override;

  // A negative frames value fades out; 0 is taken as 1. The view's current
  // alpha is the target of a fade-in (which shows the view at alpha 0 first)
  // and the start of a fade-out. The task joins the owner's task list.
  void Init(GameWindow* owner, FrontView* view, std::int32_t frames);
  void Act() override;
  bool ActsWhilePaused() override { return true; }
  bool ActsWhileLocked() override { return true; }

  GameWindow* owner = nullptr;
  FrontView* view = nullptr;
  std::int32_t counter = 0;
  std::int32_t duration = 1;
  bool fadeIn = true;
  std::int32_t targetAlpha = 255;
};
