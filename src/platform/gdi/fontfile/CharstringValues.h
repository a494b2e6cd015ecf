#pragma once

// The values a charstring's interpreter works on, as the library holds
// them: operands and coordinates in 16.16 with the arithmetic it does on
// them, the operand stack, and the bounds it keeps.

#include <cstddef>
#include <cstdint>

namespace platform::charstring {

// The library's operand stacks: a CFF charstring's, and a CFF2 one's (its
// maxstack, which the library always makes 513).
constexpr std::uint32_t kCffStack = 48;
constexpr std::uint32_t kCff2Stack = 513;
// Subroutines nest 16 deep; the call past that is an error.
constexpr std::uint32_t kMostNesting = 16;
// Cells of put and get.
constexpr std::uint32_t kStorage = 32;
// Stem hints a mask can name.
constexpr std::uint32_t kMostStems = 96;
// The unscaled outline's scale, 1/64 in 16.16.
constexpr std::int32_t kUnscaled = 0x400;

enum class Stop : std::uint8_t { None, Error, Costly, Unfollowed };

// One operand: its value (an integer or 16.16), its kind, which decides
// whether an integer operator may pop it, and whether the weighing knows it.
struct Operand {
  std::int32_t value = 0;
  bool integer = true;
  bool known = true;
};

struct Coord {
  std::int32_t value = 0;
  bool known = true;
};

// The operand stack, held in place and left uninitialised: a glyph's run
// allocates and clears nothing.
class OperandStack {
 public:
  OperandStack() {}
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Operand& back() { return cells_.at[size_ - 1]; }
  void pop_back() { --size_; }
  void push_back(const Operand& operand) { cells_.at[size_++] = operand; }
  void clear() { size_ = 0; }
  void resize(std::size_t size) { size_ = size; }  // only to shrink
  Operand& operator[](std::size_t i) { return cells_.at[i]; }

 private:
  // Cells are written before they are read.
  union Cells {
    Cells() {}
    Operand at[kCff2Stack];
  } cells_;
  std::size_t size_ = 0;
};

inline std::int32_t Add32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline Coord Add(Coord a, Coord b) {
  return {Add32(a.value, b.value), a.known && b.known};
}

inline std::int32_t Abs32(std::int32_t a) {
  return a < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a)) : a;
}

inline std::int32_t IntToFixed(std::int32_t i) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(i) << 16);
}

// 16.16 multiplication rounding as the library does on this platform.
inline std::int32_t MulFix(std::int32_t a, std::int32_t b) {
  std::int64_t product = std::int64_t{a} * b;
  product += 0x8000 + (product >> 63);
  return static_cast<std::int32_t>(product >> 16);
}

}  // namespace platform::charstring
