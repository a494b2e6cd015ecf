#pragma once

// The bounds on the pixels the engine keeps. Two budgets count bytes of
// pixels while they live:
//
// - The picture budget: the pixels of every picture decoded from a
//   scenario's or the system folder's files (window skins, faces, flags,
//   skill icons, chips, the atlas, the pictures of the picture cache, the
//   map picture while its backdrop is built, the backdrops made of
//   pictures, the images windows load for themselves) count against
//   kPictureBudgetBytes. A picture that would take the total past it is
//   refused as a missing file of its kind is; whatever lets go of its
//   pictures (a cache emptied, a window closed, a picture dropped from the
//   picture cache) gives their bytes back. When a picture finds no room, the
//   picture cache first lets go of the pictures it keeps that nobody holds,
//   least recently used first: they are decoded again when next asked for.
//   Everything else stays until its owner lets go.
// - The texture budget (core/texture/TextureBudget.h): the textures, with
//   every copy of their pixels.
//
// A hold is a count only: the memory is had by whoever makes the bitmap or
// the texture. Holds may be taken and given back from any thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/gdi/Bitmap.h"
#include "platform/memory/MemoryShares.h"

// The pictures' share of the whole (platform/memory/MemoryShares.h): a large
// scenario's pictures at once, some 500 faces of 96 × 96 (18 MB), a unit
// atlas of 1024 × 2048 (8 MB), a map picture of 3000 × 2000 while it is
// built (24 MB), the skins and the pictures shown (some 10 MB), with the
// picture cache's pictures besides, which it gives up when room is short.
inline constexpr std::uint64_t kPictureBudgetBytes = memshare::kPictures;

// Which budget a hold counts against.
enum class PixelBudget : std::uint8_t { Pictures, Textures };

// Bytes held against a budget; given back when the hold goes.
class PixelHold {
 public:
  PixelHold() = default;
  PixelHold(PixelHold&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) {
    other.bytes_ = 0;
  }
  PixelHold& operator=(PixelHold&& other) noexcept;
  PixelHold(const PixelHold&) = delete;
  PixelHold& operator=(const PixelHold&) = delete;
  ~PixelHold() { Release(); }

  std::uint64_t Bytes() const { return bytes_; }
  // Gives the bytes back now.
  void Release();
  // Part of the bytes as a hold of its own (at most all of them); this hold
  // keeps the rest. The budget's total does not change.
  PixelHold Split(std::uint64_t bytes);

 private:
  friend std::optional<PixelHold> TryHoldBytes(PixelBudget budget, std::uint64_t bytes);
  friend PixelHold HoldBytesAnyway(PixelBudget budget, std::uint64_t bytes);
  PixelHold(PixelBudget budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {}

  PixelBudget budget_ = PixelBudget::Pictures;
  std::uint64_t bytes_ = 0;
};

// The budget's bound and the bytes held in it now.
std::uint64_t BudgetBound(PixelBudget budget);
std::uint64_t BytesHeld(PixelBudget budget);
// A hold of the bytes when they fit in what the budget has left, else none.
std::optional<PixelHold> TryHoldBytes(PixelBudget budget, std::uint64_t bytes);
// A hold of the bytes whether they fit or not, for what the engine makes
// whatever its pictures hold: the total may pass the bound by it.
PixelHold HoldBytesAnyway(PixelBudget budget, std::uint64_t bytes);

// The bytes of width × height pixels of 32 bits (0 for a size that is not
// positive).
std::uint64_t PictureBytes(std::int64_t width, std::int64_t height);

// A hold of the bytes in the picture budget, or none when they do not fit
// in what is left even after the picture cache has let go of what it may.
std::optional<PixelHold> HoldPictureBytes(std::uint64_t bytes);

// The object with the hold tied to its life: the hold goes when the last
// copy of the pointer returned goes. Nobody else may hold the object given.
template <typename T>
std::shared_ptr<T> KeepWithHold(std::shared_ptr<T> object, PixelHold hold) {
  struct Owner {
    std::shared_ptr<T> object;
    PixelHold hold;
  };
  if (!object) return nullptr;
  T* raw = object.get();
  auto owner = std::make_shared<Owner>(Owner{std::move(object), std::move(hold)});
  return std::shared_ptr<T>(std::move(owner), raw);
}

// The bitmap with the hold tied to its life (KeepWithHold).
platform::BitmapPtr KeepCounted(platform::BitmapPtr bitmap, PixelHold hold);

// A new bitmap of all-zero pixels counted against the picture budget; null
// when the budget has no room for it or the size cannot be had.
platform::BitmapPtr NewCountedBitmap(std::int32_t width, std::int32_t height);

// The bytes held now in the picture budget.
std::uint64_t PictureBytesHeld();
