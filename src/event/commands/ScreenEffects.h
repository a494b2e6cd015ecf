#pragma once

// What the picture and screen-effect commands keep between statements: the
// images shown under their script names (several may share a name), the
// darkness and gradient views and the last fade to black.

#include <map>
#include <memory>
#include <string>

class FrontView;
class GameWindow;
class Sheet;

struct ScreenEffects {
  ScreenEffects() = default;
  ScreenEffects(const ScreenEffects&) = delete;
  ScreenEffects& operator=(const ScreenEffects&) = delete;
  ~ScreenEffects();

  // The views are owned here until a fade-out hands them to its task.
  std::multimap<std::string, FrontView*> images;
  FrontView* darkness = nullptr;
  FrontView* gradient = nullptr;
  // Deleted with the scene; only its skin is taken away by fadein.
  Sheet* lastFadeOut = nullptr;

  // The end of a scene: the views leave the screen and are deleted.
  void Clear(GameWindow* owner);
};
