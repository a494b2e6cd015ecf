#pragma once

// A fade from black (direction 0) or to black (direction 1) over at least 10
// frames. A fade to black waits while a dialog is pending. The last fade of
// a chain with a scene value below 10000 switches the scene and leaves the
// screen black until the scene ends; with 10001 it leaves the screen black
// and stops.

#include "ui/sheet/Sheet.h"

class FadeSheet : public Sheet {
 public:
  static constexpr std::int32_t kFromBlack = 0;
  static constexpr std::int32_t kToBlack = 1;
  static constexpr std::int32_t kMinimumFrames = 10;
  static constexpr std::int32_t kLayer = 100;

  FadeSheet(std::int32_t direction, std::int32_t sceneValue, GameMngBase& root);
  // Duration = the larger of frames and 10.
  void Start(std::int32_t frames) override;
  void Act() override;

  std::int32_t direction;
};

class FadeInSheet : public FadeSheet {
 public:
  explicit FadeInSheet(GameMngBase& root) : FadeSheet(kFromBlack, kNoScene, root) {}
};

class FadeOutSheet : public FadeSheet {
 public:
  FadeOutSheet(std::int32_t sceneValue, GameMngBase& root)
      : FadeSheet(kToBlack, sceneValue, root) {}
};
