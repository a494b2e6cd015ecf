#pragma once

// What the picture and screen-effect commands keep between statements: the
// images shown under their script names (one a name: a picture shown again
// under its name takes the old one's place), the darkness and gradient
// views and the last fade to black.

#include <map>
#include <memory>
#include <string>

class FrontView;
class FrontViewAttach;
class GameTask;
class GameWindow;
class Sheet;

// A view shown by a command, and the task that fades it in.
struct ShownView {
  FrontView* view = nullptr;
  FrontViewAttach* fadeIn = nullptr;
};

// Takes a fade-in that still runs off the task list (it is deleted with the
// scene), so that it never touches its view after a fade-out or a
// replacement has deleted it.
void StopFadeIn(ShownView& shown, GameTask* task);

struct ScreenEffects {
  ScreenEffects() = default;
  ScreenEffects(const ScreenEffects&) = delete;
  ScreenEffects& operator=(const ScreenEffects&) = delete;
  ~ScreenEffects();

  // The views are owned here until a fade-out hands them to its task.
  std::multimap<std::string, ShownView> images;
  ShownView darkness;
  FrontView* gradient = nullptr;
  // Deleted with the scene; only its skin is taken away by fadein.
  Sheet* lastFadeOut = nullptr;

  // The end of a scene: the views leave the screen and are deleted.
  void Clear(GameWindow* owner);
};
