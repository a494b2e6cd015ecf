#pragma once

// The game's function window, "機能ウィンドウ": two battle-watch choices,
// the commands save, load, back to the title, the powers list and the
// persons list (active only on the strategy map), and three sliders: the
// music volume (applied while it is dragged), the sound-effect volume and
// the amount of portrait effects (applied when the knob is let go). What it
// sets lives in memory for the run; nothing of it is saved.

#include <array>
#include <cstdint>
#include <optional>

#include "core/Directions.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"

class ToolWnd : public FadeWnd {
 public:
  enum Item : std::int32_t {
    kWatchOwn = 0,
    kAskOwn,
    kAskOther,
    kSkipOther,
    kSave,
    kLoad,
    kTitle,
    kPowers,
    kPersons,
    kMusicKnob,
    kSoundKnob,
    kPortraitKnob,
    kItemCount
  };
  static constexpr IntRect kMusicTrack{60, 218, 284, 222};
  static constexpr IntRect kSoundTrack{60, 242, 284, 246};

  void Setup();
  void Attach(GameWindow* newOwner, WindowList* newPlayer);
  // Centred, or in the bottom-right corner; the flight starts at the point
  // (screen coordinates) when one is given.
  void Open(bool centred, std::optional<IntPoint> point);
  // Closes the save and load windows too, with their fly-outs.
  std::int32_t Close(bool animate) override;
  // With redraw only while the window is open, and then redrawn.
  void Refresh(bool redraw);

  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  // The battle-watch choices, read by the war flow: the player's own
  // battles are always watched; battles between other powers are offered.
  bool watchOwnBattles = true;
  bool askOtherBattles = false;

  std::int32_t pressedItem = Unset;
  std::int32_t hoveredItem = Unset;
  std::int32_t bgmDragX = Unset;
  std::int32_t seDragX = Unset;
  std::int32_t portraitDragX = Unset;
  std::int32_t bgmGrab = 0;
  std::int32_t seGrab = 0;
  std::int32_t portraitGrab = 0;
  // The items' rectangles in content coordinates; the knobs move with their
  // values.
  std::array<IntRect, kItemCount> items{{{8, 76, 150, 100},
                                         {150, 76, 292, 100},
                                         {8, 100, 150, 124},
                                         {150, 100, 292, 124},
                                         {16, 140, 148, 164},
                                         {152, 140, 284, 164},
                                         {16, 168, 284, 196},
                                         {16, 8, 284, 32},
                                         {16, 36, 284, 60},
                                         {60, 212, 84, 228},
                                         {60, 236, 84, 252},
                                         {120, 260, 152, 276}}};
  IntRect portraitLabel{4, 260, 120, 276};
  IntRect portraitTrack{120, 266, 284, 270};

 private:
  std::int32_t ItemAt(IntPoint point) const;
  void DrawToggle(std::int32_t item, bool chosen);
  void DrawCommand(std::int32_t item, bool active);
  void DrawVolumeSlider(const char* label, const IntRect& labelRect, const IntRect& track,
                        std::int32_t knob, std::int32_t dragX, double level);
  void DrawPortraitSlider();
  void HandleDrag(IntPoint point);
};

ToolWnd& TheToolWnd();
