#pragma once

// The load window: the automatic save and the 30 numbered slots of the
// scenario folder, each with its header's summary. A click on a present
// slot checks the whole file first; a file that does not read through
// shows "このデータは不正です" in its row and is refused, one that does is
// handed to the loading scene, and the screen fades out to it. Opened from
// the title's "continue" entry and from the tool window.

#include <array>
#include <cstdint>

#include "ui/slots/SlotListWnd.h"

class LoadWnd : public SlotListWnd {
 public:
  // What the loading scene's pending-load marker holds for a save file.
  static constexpr std::int32_t kLoadMarker = 24;
  static constexpr std::int32_t kFadeFrames = 10;

  void Setup();
  void Attach(GameWindow* newOwner, WindowList* newPlayer);
  void RefreshRows() override;
  bool OnHover(std::int32_t x, std::int32_t y) override;

  // A row takes presses while its file was present at the last refresh and
  // has not been found invalid since.
  std::array<bool, kRows> loadable{};

 protected:
  SlotListWnd& Other() override;
  bool AcceptsPress(std::int32_t row) const override {
    return loadable[static_cast<std::size_t>(row)];
  }
  void ActOnRow(std::int32_t row) override;
};

LoadWnd& TheLoadWnd();
