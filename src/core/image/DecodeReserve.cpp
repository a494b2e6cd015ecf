#include "core/image/DecodeReserve.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "core/WorkMeter.h"

namespace decodes {

namespace {

struct Reserve {
  std::mutex lock;
  bool pacing = false;
  std::uint64_t frame = 0;  // the frame up to which it has been filled
  std::int64_t saved = kMostWeightSaved;
};

Reserve& TheReserve() {
  static Reserve reserve;
  return reserve;
}

thread_local Loading* loading = nullptr;

// The frames' reserve filled up to the frame the game loop is at (lock held).
void Fill(Reserve& r) {
  const std::uint64_t now = WorkMeter::Frames();
  if (now <= r.frame) return;
  const std::uint64_t frames = now - r.frame;
  r.frame = now;
  const auto room =
      static_cast<std::uint64_t>(kMostWeightSaved - std::min(r.saved, kMostWeightSaved));
  const std::uint64_t added =
      frames >= room / kWeightPerFrame + 1 ? room : frames * kWeightPerFrame;
  r.saved = std::min<std::int64_t>(r.saved + static_cast<std::int64_t>(added), kMostWeightSaved);
}

}  // namespace

void StartPacing() {
  Reserve& r = TheReserve();
  std::lock_guard guard(r.lock);
  r.pacing = true;
  r.frame = WorkMeter::Frames();
  r.saved = kMostWeightSaved;
}

void StopPacing() {
  Reserve& r = TheReserve();
  std::lock_guard guard(r.lock);
  r.pacing = false;
}

bool Pacing() {
  Reserve& r = TheReserve();
  std::lock_guard guard(r.lock);
  return r.pacing;
}

std::int64_t Available() {
  Reserve& r = TheReserve();
  std::lock_guard guard(r.lock);
  if (!r.pacing) return std::numeric_limits<std::int64_t>::max();
  if (loading != nullptr) return std::max<std::int64_t>(loading->left_, 0);
  Fill(r);
  return std::max<std::int64_t>(r.saved, 0);
}

void Take(std::int64_t weight) {
  Reserve& r = TheReserve();
  std::lock_guard guard(r.lock);
  if (!r.pacing || weight <= 0) return;
  if (loading != nullptr) {
    loading->left_ -= weight;
    return;
  }
  Fill(r);
  // Owed at most one decode at the bound, whatever a weighing went past.
  r.saved = std::max(r.saved - weight, -kMostDecodeWeight);
}

Loading::Loading() : outer_(loading) {
  loading = this;
}

Loading::~Loading() {
  loading = outer_;
}

}  // namespace decodes
