#pragma once

// A fixed-size block of 32-bit pixels that starts all zero. The block comes
// from calloc: a large one is a fresh anonymous mapping whose pages the
// system hands out zeroed when first touched, so a surface or texture that is
// made but never drawn costs no resident memory and no time to clear.

#include <cstddef>
#include <cstdint>

namespace platform {

class ZeroedPixels {
 public:
  ZeroedPixels() = default;
  // Throws std::bad_alloc when the memory cannot be had.
  explicit ZeroedPixels(std::size_t count);
  ~ZeroedPixels();
  ZeroedPixels(const ZeroedPixels& other);
  ZeroedPixels& operator=(const ZeroedPixels& other);
  ZeroedPixels(ZeroedPixels&& other) noexcept;
  ZeroedPixels& operator=(ZeroedPixels&& other) noexcept;

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::uint32_t* data() { return pixels_; }
  const std::uint32_t* data() const { return pixels_; }
  std::uint32_t* begin() { return pixels_; }
  std::uint32_t* end() { return pixels_ + count_; }
  const std::uint32_t* begin() const { return pixels_; }
  const std::uint32_t* end() const { return pixels_ + count_; }
  std::uint32_t& operator[](std::size_t i) { return pixels_[i]; }
  std::uint32_t operator[](std::size_t i) const { return pixels_[i]; }

 private:
  std::uint32_t* pixels_ = nullptr;
  std::size_t count_ = 0;
};

}  // namespace platform
