#pragma once

// The one bound on the decoded pictures the engine keeps. The pixels of every
// picture decoded from a scenario's or the system folder's files (window
// skins, faces, flags, skill icons, chips, the atlas, the pictures of the
// picture cache, the map picture while its backdrop is built, the images
// windows load for themselves) count against kPictureBudgetBytes for as long
// as they live. A picture that would take the total past it is refused as a
// missing file of its kind is; whatever lets go of its pictures (a cache
// emptied, a window closed, a picture dropped from the picture cache) gives
// their bytes back.
//
// When a picture finds no room, the picture cache first lets go of the
// pictures it keeps that nobody holds, least recently used first: they are
// decoded again when next asked for. Everything else stays until its owner
// lets go.
//
// A hold is a count only: the memory is had by whoever makes the bitmap.
// Holds may be taken and given back from any thread.

#include <cstdint>
#include <optional>

#include "platform/gdi/Bitmap.h"

// Two large scenarios' worth of pictures at once: some 500 faces of 96 × 96
// (18 MB), a unit atlas of 1024 × 2048 (8 MB), a map picture of 3000 × 2000
// while it is built (24 MB), the skins and the pictures shown (some 10 MB),
// the picture cache's pictures besides, which it gives up when room is
// short.
inline constexpr std::uint64_t kPictureBudgetBytes = std::uint64_t{256} << 20;

// Bytes held against the budget; given back when the hold goes.
class PixelHold {
 public:
  PixelHold() = default;
  PixelHold(PixelHold&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = 0; }
  PixelHold& operator=(PixelHold&& other) noexcept;
  PixelHold(const PixelHold&) = delete;
  PixelHold& operator=(const PixelHold&) = delete;
  ~PixelHold() { Release(); }

  std::uint64_t Bytes() const { return bytes_; }
  // Gives the bytes back now.
  void Release();

 private:
  friend std::optional<PixelHold> HoldPictureBytes(std::uint64_t bytes);
  explicit PixelHold(std::uint64_t bytes) : bytes_(bytes) {}

  std::uint64_t bytes_ = 0;
};

// The bytes of width × height pixels of 32 bits (0 for a size that is not
// positive).
std::uint64_t PictureBytes(std::int64_t width, std::int64_t height);

// A hold of the bytes, or none when they do not fit in what is left even
// after the picture cache has let go of what it may.
std::optional<PixelHold> HoldPictureBytes(std::uint64_t bytes);

// The bitmap with the hold tied to its life: the hold goes when the last
// copy of the pointer returned goes. Nobody else may hold the bitmap given.
platform::BitmapPtr KeepCounted(platform::BitmapPtr bitmap, PixelHold hold);

// A new bitmap of all-zero pixels counted against the budget; null when the
// budget has no room for it or the size cannot be had.
platform::BitmapPtr NewCountedBitmap(std::int32_t width, std::int32_t height);

// The bytes held now.
std::uint64_t PictureBytesHeld();
