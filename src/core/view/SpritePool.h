#pragma once

// The pool of one class of pooled sprites (F_Chara): objects are made in a
// first-use reserve and handed out while free, the lowest slot first; an
// object removed from the world with deletion only becomes free again (its
// in-use mark lists its slot). The pool grows one object at a time when
// all are in use, up to its cap (beyond which nothing is handed out), so
// that a run of effects that feed themselves cannot take all the memory;
// the first object refused a scene is told in debug mode, by the pool's
// note. Main thread only.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/IntRect.h"
#include "core/WorkMeter.h"
#include "core/view/InUseMark.h"

class GameWindow;

// Shows a pool's note (code page 932) in debug mode: the pool at its cap
// refused an object.
void ReportPoolFull(const std::string& noteCp932);

template <class T>
class SpritePool {
 public:
  // What a running script pays (WorkMeter) for an object made; each free
  // slot taken from the list costs a unit, and each level of the list.
  static constexpr std::int64_t kObjectMade = 16;

  explicit SpritePool(std::size_t reserve,
                      std::size_t cap = std::numeric_limits<std::size_t>::max())
      : reserve_(reserve), cap_(cap) {}
  SpritePool(const SpritePool&) = delete;
  SpritePool& operator=(const SpritePool&) = delete;

  // The first free object (the lowest slot), set up with the owner and the
  // rect and marked in use; null when every object is in use and the pool
  // is at its cap. The free slots are listed as their marks are cleared, so
  // that a pool of many objects in use finds one without looking at each.
  T* Acquire(GameWindow* owner, const IntRect& rect) {
    if (!made_) {
      const std::size_t first = std::min(reserve_, cap_);
      WorkMeter::ChargeEach(first, kObjectMade);
      made_ = true;
      objects_.reserve(first);
      for (std::size_t i = 0; i < first; ++i) Make();
    }
    T* found = nullptr;
    std::int64_t looked = 1;
    while (!free_.Empty()) {
      const std::uint32_t slot = free_.Lowest();
      free_.DropLowest();
      ++looked;
      if (objects_[slot]->inUse == 0) {
        found = objects_[slot].get();
        break;
      }
    }
    WorkMeter::Charge(looked + std::bit_width(objects_.size()));
    if (found == nullptr) {
      if (objects_.size() >= cap_) {
        if (!fullReported_ && !fullNote_.empty()) ReportPoolFull(fullNote_);
        fullReported_ = true;
        return nullptr;
      }
      WorkMeter::Charge(kObjectMade);
      found = Make();
      free_.Clear();  // the one listed slot is the new object's
    }
    found->Setup(owner, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    found->inUse = 1;
    return found;
  }

  // Every object free (the end of a scene).
  void FreeAll() {
    for (const auto& object : objects_) object->inUse = 0;
    free_.Clear();
    for (std::size_t i = 0; i < objects_.size(); ++i) free_.Add(static_cast<std::uint32_t>(i));
    fullReported_ = false;
  }
  std::size_t Size() const { return objects_.size(); }
  std::size_t InUse() const {
    std::size_t n = 0;
    for (const auto& object : objects_) n += object->inUse != 0 ? 1 : 0;
    return n;
  }
  // Calls f on every object, in use or free, in the pool's order.
  template <class F>
  void ForEach(F f) {
    for (const auto& object : objects_) f(*object);
  }
  // Destroys every object (the objects must be out of the world).
  void Clear() {
    objects_.clear();
    free_.Clear();
    made_ = false;
    fullReported_ = false;
  }
  std::size_t Cap() const { return cap_; }
  void SetCap(std::size_t cap) { cap_ = cap; }
  // What debug mode shows when the pool first refuses an object.
  void SetFullNote(std::string noteCp932) { fullNote_ = std::move(noteCp932); }

 private:
  // A new free object at the end, bound to the list of free slots.
  T* Make() {
    const auto slot = static_cast<std::uint32_t>(objects_.size());
    objects_.push_back(std::make_unique<T>());
    T* object = objects_.back().get();
    object->inUse.Bind(&free_, slot);
    free_.Add(slot);
    return object;
  }

  std::vector<std::unique_ptr<T>> objects_;
  FreeSlots free_;
  std::size_t reserve_;
  std::size_t cap_;
  bool made_ = false;
  std::string fullNote_;
  bool fullReported_ = false;
};
