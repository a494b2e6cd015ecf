#pragma once

// The nodes of the road graph that one walk has reached: a set of addresses
// in one open-addressed table that grows with the walk, so that what a walk
// costs follows the nodes it reaches (a tree of addresses costs an
// allocation and a dozen scattered reads for each). Each walk has its own,
// so a walk may start another within it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "flow/SpotElm.h"

class ReachedNodes {
 public:
  explicit ReachedNodes(const SpotElm* first) : slots_(kFirstSlots, nullptr) { Add(first); }

  // True when the node (never null) had not been reached.
  bool Add(const SpotElm* node) {
    std::size_t at = SlotOf(node);
    while (slots_[at] != nullptr) {
      if (slots_[at] == node) return false;
      at = (at + 1) & (slots_.size() - 1);
    }
    slots_[at] = node;
    if (2 * ++count_ > slots_.size()) Grow();
    return true;
  }

 private:
  static constexpr std::size_t kFirstSlots = 64;
  static constexpr int kFirstShift = 64 - 6;

  // The address spread by a multiplication whose top bits pick the slot
  // (its low bits are the same for every node: alignment).
  std::size_t SlotOf(const SpotElm* node) const {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> shift_);
  }

  void Grow() {
    std::vector<const SpotElm*> old(slots_.size() * 2, nullptr);
    old.swap(slots_);
    --shift_;
    for (const SpotElm* node : old) {
      if (node == nullptr) continue;
      std::size_t at = SlotOf(node);
      while (slots_[at] != nullptr) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = node;
    }
  }

  std::vector<const SpotElm*> slots_;
  std::size_t count_ = 0;
  int shift_ = kFirstShift;
};
