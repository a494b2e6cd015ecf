#pragma once

// The button flash mark: a blinking yellow highlight that windows lay over the
// button or item under the mouse. One instance for the whole run; it is shown
// over one item at a time.

#include <cstdint>

#include "core/loop/Actionable.h"
#include "core/view/FrontView.h"
#include "core/loop/NoDeletedObject.h"

class GameWindow;

class ButtonFlashMark : public FrontView, public Actionable, public NoDeletedObject {
 public:
  static constexpr std::int32_t kImageSide = 128;
  static constexpr std::int32_t kStartCounter = 25;

  // The blink: the counter runs 0..80 and the alpha rises from 0 to 80 and
  // falls back to 0 over those 81 frames.
  void Act() override;
  bool ActsWhilePaused() override { return true; }
  bool ActsWhileLocked() override { return true; }

  // The image: plain yellow, 128 × 128, stretched over the item; the
  // rectangle is emptied.
  void CreateImage();

  std::int32_t counter = 0;
};

ButtonFlashMark& TheButtonFlashMark();

// Moves the mark over (left, top, left + width, top + height) of the screen
// just above z in the given layer, restarts its blink and plays "cursor8".
// The mark is in the view and on the task list once, however often it is
// shown.
void ShowButtonFlash(std::int32_t top, GameWindow* owner, std::int32_t left, std::int32_t width,
                     std::int32_t height, std::int32_t layer, std::int32_t z);
// Takes the mark out of the view and off the task list.
void HideButtonFlash(GameWindow* owner);
