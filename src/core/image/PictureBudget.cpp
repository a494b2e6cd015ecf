#include "core/image/PictureBudget.h"

#include <memory>
#include <mutex>
#include <utility>

#include "core/image/PictureCache.h"
#include "platform/window/MainThread.h"

namespace {

struct Budget {
  std::mutex lock;
  std::uint64_t held = 0;
};

Budget& TheBudget() {
  static Budget* budget = new Budget();  // outlives the static caches
  return *budget;
}

bool TryHold(std::uint64_t bytes) {
  Budget& budget = TheBudget();
  std::lock_guard guard(budget.lock);
  if (bytes > kPictureBudgetBytes - budget.held) return false;
  budget.held += bytes;
  return true;
}

// What a counted bitmap's pointer owns: the bitmap and its hold.
struct Counted {
  platform::BitmapPtr bitmap;
  PixelHold hold;
};

}  // namespace

PixelHold& PixelHold::operator=(PixelHold&& other) noexcept {
  if (this != &other) {
    Release();
    bytes_ = other.bytes_;
    other.bytes_ = 0;
  }
  return *this;
}

void PixelHold::Release() {
  if (bytes_ == 0) return;
  Budget& budget = TheBudget();
  std::lock_guard guard(budget.lock);
  budget.held -= bytes_;
  bytes_ = 0;
}

std::uint64_t PictureBytes(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
}

std::optional<PixelHold> HoldPictureBytes(std::uint64_t bytes) {
  if (bytes > kPictureBudgetBytes) return std::nullopt;
  if (TryHold(bytes)) return PixelHold(bytes);
  // The picture cache belongs to the main thread (the loading thread builds
  // the atlas while the main thread only draws the loading screen).
  if (!platform::IsMainThread()) return std::nullopt;
  DropUnheldPictures(bytes);
  if (TryHold(bytes)) return PixelHold(bytes);
  return std::nullopt;
}

platform::BitmapPtr KeepCounted(platform::BitmapPtr bitmap, PixelHold hold) {
  if (!bitmap) return nullptr;
  platform::Bitmap* raw = bitmap.get();
  auto owner = std::make_shared<Counted>(Counted{std::move(bitmap), std::move(hold)});
  return platform::BitmapPtr(std::move(owner), raw);
}

platform::BitmapPtr NewCountedBitmap(std::int32_t width, std::int32_t height) {
  std::optional<PixelHold> hold = HoldPictureBytes(PictureBytes(width, height));
  if (!hold) return nullptr;
  return KeepCounted(platform::Bitmap::Create(width, height), std::move(*hold));
}

std::uint64_t PictureBytesHeld() {
  Budget& budget = TheBudget();
  std::lock_guard guard(budget.lock);
  return budget.held;
}
