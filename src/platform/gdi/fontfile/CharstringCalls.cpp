// What runs other charstrings: subroutine calls and the accent
// composition's two components.

#include "platform/gdi/fontfile/CharstringCall.h"

namespace platform::charstring {

// A subroutine call only pushes a frame onto frames_, while an accent composition runs each
// component in a nested CharstringCall. Both report through load_, so steps and stops count
// against the whole glyph.
void CharstringCall::CallSubr(const CffSubrs& subrs) {
  if (depth_ >= kMostNesting) return Error();
  const Operand number = PopInt();
  if (load_.stop != Stop::None) return;
  if (!number.known) return load_.Fail(Stop::Unfollowed);
  // A sum below zero wraps to a huge index, so the one comparison with count refuses both ends:
  // -108 with bias 107 gives 4294967295.
  const auto index = static_cast<std::uint32_t>(Add32(number.value, subrs.bias));
  if (index >= subrs.count) return Error();
  if (index + 1 >= subrs.bounds.size()) return load_.Fail(Stop::Unfollowed);
  const CffBytes element = subrs.Element(index);
  frames_[++depth_] = {element.at, element.at + element.size};
}

// An accent composition: the accent at the offset given, then the base.
void CharstringCall::Seac() {
  if (doingSeac_) return Error();
  // Popping reverses the stack's order, which is x, y, base, accent.
  const Operand accent = PopInt();
  const Operand base = PopInt();
  const Coord y = PopFixed();
  const Coord x = PopFixed();
  if (load_.stop != Stop::None) return;
  if (!accent.known || !base.known) return load_.Fail(Stop::Unfollowed);
  if (!Component(accent.value, x, y)) return;
  Component(base.value, {}, {});
}

bool CharstringCall::Component(std::int32_t code, Coord x, Coord y) {
  std::uint32_t cost = 0;
  const std::int32_t glyph = load_.tables.StandardGlyph(code, cost);
  load_.Charge(cost);
  if (glyph < 0) {
    Error();
    return false;
  }
  std::uint64_t scanned = 0;
  const CffBytes charstring = load_.tables.Charstring(static_cast<std::uint32_t>(glyph), scanned);
  load_.Charge(scanned);
  // The component gets its own operand stack and nesting depth, but adds to the same outline
  // through load_.
  CharstringCall(load_, true, x, y).Run(charstring);
  return true;
}

}  // namespace platform::charstring
