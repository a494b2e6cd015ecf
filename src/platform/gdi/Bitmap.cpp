/*
 * Refuses a size by its sides and its area before memory is asked for, and reports failed
 * allocation the same way.
 */
#include "platform/gdi/Bitmap.h"

#include <new>

namespace platform {

Bitmap::Bitmap(std::int32_t width, std::int32_t height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

std::shared_ptr<Bitmap> Bitmap::Create(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  // Sides can pass and the area still fail: 32767 x 2049 is 67,139,583, over 67,108,864.
  if (static_cast<std::int64_t>(width) * height > kMaxPixels) return nullptr;
  try {
    return std::make_shared<Bitmap>(width, height);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace platform
