#include "platform/gdi/GlyphImages.h"

#include <algorithm>
#include <functional>

namespace platform {

namespace {

// The library's padding: a row and the block are widened by 15 bytes for
// its 16-byte blitter.
constexpr std::int64_t kImagePadBytes = 15;
// What the allocator keeps for a block besides what was asked.
constexpr std::int64_t kImageBlockBytes = 32;
// The library's slant for italics, in 16.16 (about 0.21).
constexpr std::int64_t kSlant = 0x0366A;

}  // namespace

std::uint64_t GlyphImageBytes(std::int64_t width, std::int64_t rows, std::int64_t slantedCell) {
  if (width <= 0 || rows <= 0) return 0;
  width += 1;
  rows += 1;
  // Slanted, both sides round out a pixel more.
  if (slantedCell > 0)
    width += std::max<std::int64_t>(0, (kSlant * (rows - slantedCell)) >> 16) + 2;
  return static_cast<std::uint64_t>((width + kImagePadBytes) * rows + kImagePadBytes +
                                    kImageBlockBytes);
}

void GlyphImageReckoning::Add(std::uint32_t code, std::uint64_t bytes) {
  if (kept_.count(code)) return;
  const auto larger = std::greater<>();
  if (smallestFirst_.size() == kSlots) {
    if (bytes <= smallestFirst_.front().first) return;
    std::pop_heap(smallestFirst_.begin(), smallestFirst_.end(), larger);
    bytes_ -= smallestFirst_.back().first;
    kept_.erase(smallestFirst_.back().second);
    smallestFirst_.pop_back();
  }
  smallestFirst_.emplace_back(bytes, code);
  std::push_heap(smallestFirst_.begin(), smallestFirst_.end(), larger);
  kept_.emplace(code, bytes);
  bytes_ += bytes;
  largest_ = std::max(largest_, bytes);
}

void GlyphImageReckoning::AddAll(const GlyphImageReckoning& other) {
  for (const auto& [bytes, code] : other.smallestFirst_) Add(code, bytes);
}

bool GlyphImageReckoning::Holds(std::uint32_t code, std::uint64_t& bytes) const {
  const auto it = kept_.find(code);
  if (it == kept_.end()) return false;
  bytes = it->second;
  return true;
}

std::uint64_t GlyphImageReckoning::Smallest() const {
  return smallestFirst_.size() == kSlots ? smallestFirst_.front().first : 0;
}

void GlyphImageReckoning::Clear() {
  smallestFirst_.clear();
  kept_.clear();
  bytes_ = 0;
  largest_ = 0;
}

std::uint64_t GlyphImageAllowance(std::int32_t cell) {
  const std::int64_t side = std::max(cell, 1);
  const std::uint64_t square = GlyphImageBytes(side, side, 0);
  return std::min(kGlyphImageCellSquares * GlyphImageReckoning::kSlots * square,
                  kMostGlyphImageBytes);
}

}  // namespace platform
