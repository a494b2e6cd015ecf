#pragma once

// A window's fixed array of texts (choices, shop goods, hiring and status
// rows, save and load slots, politics entries, scenario names). The size is
// fixed when the window is made and never grows; filling goes through Set
// and Append, which refuse an index past the end instead of writing beyond
// the array, so a scenario with more entries than a window holds shows the
// first ones.

#include <array>
#include <cstddef>
#include <string>

template <std::size_t N>
class FixedTexts {
 public:
  static constexpr std::size_t kCapacity = N;

  // False, changing nothing, for an index past the end.
  bool Set(std::size_t index, std::string text) {
    if (index >= N) return false;
    texts_[index] = std::move(text);
    if (index >= count_) count_ = index + 1;
    return true;
  }
  // Puts the text after the last one set; false when the array is full.
  bool Append(std::string text) { return Set(count_, std::move(text)); }
  // The empty text for an index past the end.
  const std::string& At(std::size_t index) const {
    static const std::string none;
    return index < N ? texts_[index] : none;
  }
  // One past the highest index set.
  std::size_t Count() const { return count_; }
  void Clear() {
    for (std::string& text : texts_) text.clear();
    count_ = 0;
  }

 private:
  std::array<std::string, N> texts_;
  std::size_t count_ = 0;
};
