#pragma once

// One unit chip in the unit atlas, for the window tests that look at drawn
// chips: 32 x 32, red with a clear 4 x 4 square at each corner, under the
// game's own colour key for the unit atlas. Everything of the atlas is put
// back when it goes.

#include <cstdint>
#include <string>

#include "core/image/AtlasChips.h"
#include "core/image/ChipBitmaps.h"
#include "platform/gdi/Bitmap.h"

namespace chiptest {

constexpr std::int32_t kChipSize = 32;
constexpr std::uint32_t kChipRgb = 0xC00000;

class ScopedChip {
 public:
  explicit ScopedChip(const std::string& name) : name_(name) {
    Remove();
    platform::BitmapPtr atlas = platform::Bitmap::Create(kChipSize, kChipSize);
    for (std::int32_t y = 0; y < kChipSize; ++y) {
      for (std::int32_t x = 0; x < kChipSize; ++x) {
        const bool cornerX = x < 4 || x >= kChipSize - 4;
        const bool cornerY = y < 4 || y >= kChipSize - 4;
        atlas->At(x, y) = cornerX && cornerY ? 0u : 0xFF000000u | kChipRgb;
      }
    }
    ChipRects()[name_] = ChipRect{0, 0, kChipSize, kChipSize};
    SetUnitAtlasBitmap(atlas);
  }
  ~ScopedChip() { Remove(); }
  ScopedChip(const ScopedChip&) = delete;
  ScopedChip& operator=(const ScopedChip&) = delete;

  // The atlas without the chip: windows then draw nothing in its place.
  void Remove() {
    ClearChipBitmaps();
    ResetAtlasChips();
  }

 private:
  std::string name_;
};

// The red, green and blue of a surface pixel (0xRRGGBB).
inline std::uint32_t Rgb(const platform::BitmapPtr& bitmap, std::int32_t x, std::int32_t y) {
  return bitmap->At(x, y) & 0xFFFFFFu;
}

}  // namespace chiptest
