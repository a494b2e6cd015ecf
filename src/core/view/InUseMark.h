#pragma once

// The in-use mark of a pooled sprite. It reads and is set as a byte (0
// free, 1 in use); a sprite made by a pool is bound to the pool's list of
// free slots, and clearing its mark puts its slot on that list, so that the
// pool hands out its first free sprite without looking at every sprite
// (whoever frees a sprite only clears the mark).

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

// The free slots of a pool, lowest first. A slot may be listed more than
// once or after it was taken again: the pool checks each mark it takes.
class FreeSlots {
 public:
  void Add(std::uint32_t slot) { slots_.push(slot); }
  bool Empty() const { return slots_.empty(); }
  std::uint32_t Lowest() const { return slots_.top(); }
  void DropLowest() { slots_.pop(); }
  void Clear() { slots_ = {}; }

 private:
  std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> slots_;
};

class InUseMark {
 public:
  InUseMark() = default;
  InUseMark(const InUseMark&) = delete;
  InUseMark& operator=(const InUseMark&) = delete;
  InUseMark& operator=(std::uint8_t value) {
    if (value_ != 0 && value == 0 && slots_ != nullptr) slots_->Add(slot_);
    value_ = value;
    return *this;
  }
  operator std::uint8_t() const { return value_; }

  // The pool's list and the sprite's slot in it.
  void Bind(FreeSlots* slots, std::uint32_t slot) {
    slots_ = slots;
    slot_ = slot;
  }

 private:
  std::uint8_t value_ = 0;
  FreeSlots* slots_ = nullptr;
  std::uint32_t slot_ = 0;
};
