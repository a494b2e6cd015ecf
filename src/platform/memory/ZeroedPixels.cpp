/*
 * Owns one heap block of pixels, with the pointer null whenever the count is zero, also after a
 * move, so the destructor frees it unconditionally.
 */
#include "platform/memory/ZeroedPixels.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace platform {

ZeroedPixels::ZeroedPixels(std::size_t count) {
  if (count == 0) return;
  pixels_ = static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t)));
  if (pixels_ == nullptr) throw std::bad_alloc();
  count_ = count;
}

ZeroedPixels::~ZeroedPixels() {
  std::free(pixels_);
}

ZeroedPixels::ZeroedPixels(const ZeroedPixels& other) {
  if (other.count_ == 0) return;
  pixels_ = static_cast<std::uint32_t*>(std::malloc(other.count_ * sizeof(std::uint32_t)));
  if (pixels_ == nullptr) throw std::bad_alloc();
  std::memcpy(pixels_, other.pixels_, other.count_ * sizeof(std::uint32_t));
  count_ = other.count_;
}

ZeroedPixels& ZeroedPixels::operator=(const ZeroedPixels& other) {
  // The copy is built first, so a failed allocation throws while this object still holds its old
  // pixels; the temporary then goes to the move assignment.
  if (this != &other) *this = ZeroedPixels(other);
  return *this;
}

ZeroedPixels::ZeroedPixels(ZeroedPixels&& other) noexcept
    : pixels_(std::exchange(other.pixels_, nullptr)), count_(std::exchange(other.count_, 0)) {}

ZeroedPixels& ZeroedPixels::operator=(ZeroedPixels&& other) noexcept {
  // Moving onto itself would otherwise free the block and keep the dangling pointer.
  if (this != &other) {
    std::free(pixels_);
    pixels_ = std::exchange(other.pixels_, nullptr);
    count_ = std::exchange(other.count_, 0);
  }
  return *this;
}

}  // namespace platform
