/*
 * Keeps a running byte total for each of two budgets, pictures and textures, each total under its
 * own mutex. Room is reserved before pixels are made: a successful reservation returns a PixelHold
 * carrying its byte count, and releasing that hold takes the same count off the total again.
 */
#include "core/image/PictureBudget.h"

#include <mutex>
#include <utility>

#include "core/image/PictureCache.h"
#include "core/texture/TextureBudget.h"
#include "platform/window/MainThread.h"

namespace {

struct Budget {
  std::mutex lock;
  std::uint64_t held = 0;
};

// Never destroyed: static caches and textures give their holds back at
// exit, whatever the order of static destruction.
Budget& TheBudget(PixelBudget which) {
  static Budget* budgets = new Budget[2];
  return budgets[static_cast<int>(which)];
}

bool TryHold(PixelBudget which, std::uint64_t bytes) {
  Budget& budget = TheBudget(which);
  const std::uint64_t bound = BudgetBound(which);
  std::lock_guard guard(budget.lock);
  // Subtracting instead of adding keeps a huge request from wrapping. HoldBytesAnyway can push
  // held past the bound, so that is tested first. With bound 100 and held 90, 10 fits and 11 does
  // not.
  if (budget.held > bound || bytes > bound - budget.held) return false;
  budget.held += bytes;
  return true;
}

}  // namespace

PixelHold& PixelHold::operator=(PixelHold&& other) noexcept {
  if (this != &other) {
    // Bytes already held go back first, or they would stay counted for good.
    Release();
    budget_ = other.budget_;
    bytes_ = other.bytes_;
    other.bytes_ = 0;
  }
  return *this;
}

void PixelHold::Release() {
  if (bytes_ == 0) return;
  Budget& budget = TheBudget(budget_);
  std::lock_guard guard(budget.lock);
  budget.held -= bytes_;
  // Zeroed so that a second call gives nothing back twice.
  bytes_ = 0;
}

// The budget's total is unchanged, so no lock is taken. Asking 150 of a hold of 100 yields 100 and
// leaves 0.
PixelHold PixelHold::Split(std::uint64_t bytes) {
  const std::uint64_t part = bytes < bytes_ ? bytes : bytes_;
  bytes_ -= part;
  return PixelHold(budget_, part);
}

std::uint64_t BudgetBound(PixelBudget budget) {
  return budget == PixelBudget::Textures ? kTextureBudgetBytes : kPictureBudgetBytes;
}

std::uint64_t BytesHeld(PixelBudget which) {
  Budget& budget = TheBudget(which);
  std::lock_guard guard(budget.lock);
  return budget.held;
}

std::optional<PixelHold> TryHoldBytes(PixelBudget budget, std::uint64_t bytes) {
  if (!TryHold(budget, bytes)) return std::nullopt;
  return PixelHold(budget, bytes);
}

PixelHold HoldBytesAnyway(PixelBudget which, std::uint64_t bytes) {
  Budget& budget = TheBudget(which);
  std::lock_guard guard(budget.lock);
  budget.held += bytes;
  return PixelHold(which, bytes);
}

std::uint64_t PictureBytes(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
}

std::optional<PixelHold> HoldPictureBytes(std::uint64_t bytes) {
  // Could not fit even an empty budget, so no cached picture is dropped for it.
  if (bytes > kPictureBudgetBytes) return std::nullopt;
  if (std::optional<PixelHold> hold = TryHoldBytes(PixelBudget::Pictures, bytes)) return hold;
  // The picture cache belongs to the main thread (the loading thread builds
  // the atlas while the main thread only draws the loading screen).
  if (!platform::IsMainThread()) return std::nullopt;
  DropUnheldPictures(bytes);
  // May still fail: the lock is not kept between the tries.
  return TryHoldBytes(PixelBudget::Pictures, bytes);
}

platform::BitmapPtr KeepCounted(platform::BitmapPtr bitmap, PixelHold hold) {
  return KeepWithHold(std::move(bitmap), std::move(hold));
}

platform::BitmapPtr NewCountedBitmap(std::int32_t width, std::int32_t height) {
  // Reserved before creation, so a refused size allocates no bitmap.
  std::optional<PixelHold> hold = HoldPictureBytes(PictureBytes(width, height));
  if (!hold) return nullptr;
  return KeepCounted(platform::Bitmap::Create(width, height), std::move(*hold));
}

std::uint64_t PictureBytesHeld() {
  return BytesHeld(PixelBudget::Pictures);
}
