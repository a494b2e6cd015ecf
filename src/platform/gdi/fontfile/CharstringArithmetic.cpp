// The operators that compute on the operand stack: Type 2 arithmetic and
// storage, roll, and CFF2's blend.

#include "platform/gdi/fontfile/CharstringCall.h"

#include <cstdlib>

namespace platform::charstring {

void CharstringCall::Blend() {
  const CffTables& tables = load_.tables;
  if (!tables.HasVariations() || load_.vsindex >= tables.VariationData().size()) return Error();
  const CffVariationData& data = tables.VariationData()[load_.vsindex];
  if (!data.usable) return Error();
  const std::uint64_t weights = std::uint64_t{data.regions} + 1;
  // Building the blend vector weighs every region on every axis.
  if (!load_.usedBlend) load_.Charge(weights * (tables.Axes() + 1));
  const Operand count = PopInt();
  if (load_.stop != Stop::None) return;
  if (!count.known) return load_.Fail(Stop::Unfollowed);
  const auto blends = static_cast<std::uint32_t>(count.value);
  if (blends > stackSize_) return Error();
  // Each result sums its default and a delta for every region.
  load_.Charge(blends * weights);
  const std::uint64_t operands = blends * weights;
  if (operands > stack_.size()) return Error();
  const std::size_t base = stack_.size() - static_cast<std::size_t>(operands);
  for (std::size_t i = 0; i < blends; ++i) {
    const Coord value = AsFixed(stack_[base + i]);
    stack_[base + i] = {value.value, false, value.known && weights == 1};
  }
  stack_.resize(base + blends);
  load_.usedBlend = true;
}

void CharstringCall::Roll() {
  const Operand shift = PopInt();
  const Operand count = PopInt();
  if (load_.stop != Stop::None) return;
  if (!shift.known || !count.known) return load_.Fail(Stop::Unfollowed);
  if (count.value < 2) return;
  const auto n = static_cast<std::uint32_t>(count.value);
  if (n > stack_.size()) return Error();
  load_.Charge(n);
  // The library turns the bottom of the stack, not its top.
  std::int64_t by = shift.value < 0 ? -(-std::int64_t{shift.value} % n) : shift.value % n;
  if (by < 0) by += n;
  // Each moves by places, in place: reverse the two parts, then the whole.
  const auto reverse = [&](std::uint32_t from, std::uint32_t to) {
    for (; from + 1 < to; ++from, --to) std::swap(stack_[from], stack_[to - 1]);
  };
  const auto places = static_cast<std::uint32_t>(by);
  reverse(0, n - places);
  reverse(n - places, n);
  reverse(0, n);
}

// The operators of Type 2 arithmetic and storage (CFF only).
void CharstringCall::Arithmetic(std::uint32_t op) {
  switch (op) {
    case 3:
    case 4: {  // and, or
      const Coord b = PopFixed(), a = PopFixed();
      const bool isAnd = op == 3;
      Operand result{isAnd ? (a.value && b.value) : (a.value || b.value), true, a.known && b.known};
      // One known operand may settle it.
      if (isAnd && ((a.known && !a.value) || (b.known && !b.value))) result = {0, true, true};
      if (!isAnd && ((a.known && a.value) || (b.known && b.value))) result = {1, true, true};
      return Push(result);
    }
    case 5: {  // not
      const Coord a = PopFixed();
      return Push({!a.value, true, a.known});
    }
    case 9:
    case 14: {  // abs, neg
      const Coord a = PopFixed();
      std::int32_t value =
          a.value == INT32_MIN ? INT32_MAX : (op == 9 ? std::abs(a.value) : -a.value);
      return PushFixed({value, a.known});
    }
    case 10:
    case 11: {  // add, sub
      const Coord b = PopFixed(), a = PopFixed();
      const std::int32_t value =
          op == 10 ? Add32(a.value, b.value)
                   : static_cast<std::int32_t>(static_cast<std::uint32_t>(a.value) -
                                               static_cast<std::uint32_t>(b.value));
      return PushFixed({value, a.known && b.known});
    }
    case 12:
    case 24: {  // div, mul
      PopFixed();
      PopFixed();
      return PushFixed({0, false});
    }
    case 15: {  // eq
      const Coord b = PopFixed(), a = PopFixed();
      return Push({a.value == b.value, true, a.known && b.known});
    }
    case 18:  // drop
      PopFixed();
      return;
    case 20: {  // put
      const Operand index = PopInt();
      const Coord value = PopFixed();
      if (!index.known) {
        for (Coord& cell : storage_) cell.known = false;
      } else if (static_cast<std::uint32_t>(index.value) < kStorage) {
        storage_[static_cast<std::uint32_t>(index.value)] = value;
      }
      return;
    }
    case 21: {  // get
      const Operand index = PopInt();
      if (load_.stop != Stop::None) return;
      // An unknown integer is a comparison's 0 or 1: a cell either way.
      if (!index.known) return PushFixed({0, false});
      if (static_cast<std::uint32_t>(index.value) < kStorage)
        PushFixed(storage_[static_cast<std::uint32_t>(index.value)]);
      return;
    }
    case 22: {  // ifelse
      const Coord c2 = PopFixed(), c1 = PopFixed(), b = PopFixed(), a = PopFixed();
      if (c1.known && c2.known) return PushFixed(c1.value <= c2.value ? a : b);
      return PushFixed({a.value, a.known && b.known && a.value == b.value});
    }
    case 23:  // random
      return PushFixed({0, false});
    case 26: {  // sqrt
      PopFixed();
      return PushFixed({0, false});
    }
    case 27: {  // dup
      const Coord a = PopFixed();
      PushFixed(a);
      return PushFixed(a);
    }
    case 28: {  // exch
      const Coord b = PopFixed(), a = PopFixed();
      PushFixed(b);
      return PushFixed(a);
    }
    case 29: {  // index
      const Operand index = PopInt();
      if (load_.stop != Stop::None || stack_.empty()) return;
      if (!index.known) return PushFixed({0, false});
      const std::size_t size = stack_.size();
      const std::size_t at = index.value < 0 ? size - 1
                             : static_cast<std::size_t>(index.value) >= size
                                 ? 0
                                 : size - 1 - index.value;
      return PushFixed(Get(at));
    }
    case 30:
      return Roll();
  }
}

}  // namespace platform::charstring
