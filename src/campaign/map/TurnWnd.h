#pragma once

// The small borderless window at the top right of the strategy map: the
// turn number and, when a hero is set, the hero's name followed by "を静観".

#include <string>

#include "ui/frame/FrameWnd.h"

class GameData;

class TurnWnd : public FrameWnd {
 public:
  static constexpr std::int32_t kWidth = 128;
  static constexpr std::int32_t kHeight = 64;

  void Setup(GameData* data);
  // Draws the content and places the window at the screen's top right;
  // redraws an open window in place, opens a closed one.
  void Show(GameData& data);

  // The two lines as last drawn.
  std::string turnLine;
  std::string heroLine;

 private:
  void DrawContent(GameData& data);
};

TurnWnd& TheTurnWnd();
