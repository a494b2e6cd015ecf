#pragma once

// A 32-bit top-down pixel buffer: the bitmap behind every drawing surface.
// Pixels are 0xAARRGGBB words, rows follow one another without padding.
// Bitmaps are shared by handle: a cache may keep one while a drawing context
// has it selected, and it lives as long as anyone holds it.

#include <cstdint>
#include <memory>

#include "platform/memory/ZeroedPixels.h"

namespace platform {

class Bitmap {
 public:
  // Largest side and largest pixel count a bitmap may have; bigger requests
  // fail the way a refused allocation does.
  static constexpr std::int32_t kMaxSide = 32767;
  static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

  // A bitmap of all-zero pixels, or null when the size is not positive, is
  // too large or the memory cannot be had.
  static std::shared_ptr<Bitmap> Create(std::int32_t width, std::int32_t height);

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  std::int32_t RowBytes() const { return width_ * 4; }

  std::uint32_t* Pixels() { return pixels_.data(); }
  const std::uint32_t* Pixels() const { return pixels_.data(); }
  std::uint32_t* Row(std::int32_t y) {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  const std::uint32_t* Row(std::int32_t y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  // Callers check Contains first.
  std::uint32_t At(std::int32_t x, std::int32_t y) const { return Row(y)[x]; }
  std::uint32_t& At(std::int32_t x, std::int32_t y) { return Row(y)[x]; }

  Bitmap(std::int32_t width, std::int32_t height);  // use Create

 private:
  std::int32_t width_;
  std::int32_t height_;
  ZeroedPixels pixels_;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace platform
