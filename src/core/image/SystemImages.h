#pragma once

// The images loaded once at start-up: the twenty window skins ("image/wnd0"
// to "image/wnd19"), the message-continue mark and the button images of the
// battle's corps and group windows.

#include <array>
#include <cstdint>

#include "core/image/DibSurface.h"

// The colour that marks where a window's skin shows through: red 0, green 0,
// blue 1, as a pixel.
inline constexpr std::uint32_t kMarkerPixel = 0x00000001;

struct WindowFrameImage {
  DibSurface surface;  // no context when the file was missing
  // 1: a 192 × 128 skin, 2: a 128 × 128 skin, 0: a plain picture.
  std::int32_t kind = 0;
  bool Loaded() const { return surface.bitmap.bits != nullptr; }
};

inline constexpr int kWindowFrameImageCount = 20;

std::array<WindowFrameImage, kWindowFrameImageCount>& WindowFrameImages();
// The message-continue mark: "a_system/nextmsg.png", else "image/nextmsg".
DibSurface& NextPageImage();

// The corps and group window buttons.
enum class TroopButtonImage { All = 0, Front = 1, Back = 2, Group = 3 };
// "a_system/alltp.png", else "image/alltp"; "image/alltp_f", "image/alltp_b",
// "image/alltp_g".
DibSurface& TroopButtonImageSurface(TroopButtonImage which);

// Start-up: both atlas colour keys back to red 1, then the skins and the
// fixed images. Missing files leave their surfaces empty.
void LoadSystemImages();
// Shutdown: empties the bitmap caches and releases the skins, the fixed
// images and the kept unit atlas bitmap, so that the next start begins
// afresh.
void FreeSystemImages();
