#pragma once

// The three windows that show the large pictures of events (a scene, a
// character standing at a point): one file of the "picture" folder each,
// without a frame, placed on a point and fading in and out in place.

#include <array>
#include <cstdint>
#include <string>

#include "core/Unset.h"
#include "platform/memory/MemoryShares.h"
#include "ui/MsgMark.h"
#include "ui/fade/FadeWnd.h"

class PictureWnd : public FadeWnd, public MsgMark {
 public:
  static constexpr std::int32_t kMaxSide = 1000;
  static constexpr std::int32_t kCount = 3;
  // Each at its largest holds a surface and its texture of 32-bit pixels.
  static_assert(std::uint64_t{kCount} * kMaxSide * kMaxSide * 4 * 2 <= memshare::kWindows);

  // Placement codes (the low three bits count).
  static constexpr std::int32_t kLeftEdgeAt = 0;
  static constexpr std::int32_t kCentredAt = 1;
  static constexpr std::int32_t kRightEdgeAt = 2;

  void Setup();
  void Attach(GameWindow* newOwner, WindowList* newPlayer);
  // Shows the picture placed by the code on (x, y); a missing picture closes
  // the window. Uses and then resets the shared settings.
  void ShowPicture(const std::string& name, std::int32_t placement, std::int32_t x, std::int32_t y);
  // Loads the picture into the window with the transparency mode of the
  // context list "picture_trans"; false when there is none.
  bool LoadPicture(const std::string& name);
  std::string GetPictureName() const { return pictureName; }
  std::int32_t Close(bool animate) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool AcceptsInput() override { return dismissOnHover; }

  // The transparency mode of a picture by "picture_trans".
  static std::int32_t TransparencyMode(const std::string& name);
  // Back to the defaults.
  static void ResetSharedSettings();

  std::string pictureName;
  std::int32_t placement = Unset;
  bool dismissOnHover = false;

  // Shared by the three windows, consumed by the next ShowPicture.
  static std::int32_t fadeSpeed;  // percent
  static bool keepOnScreen;
  static std::int32_t verticalShift;  // percent of the picture's height; Unset for none
};

std::array<PictureWnd, PictureWnd::kCount>& ThePictureWnds();
