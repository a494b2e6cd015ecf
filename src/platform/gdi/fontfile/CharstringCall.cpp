// The interpreter's loop: a charstring's bytes read as numbers and
// operators, each operator dispatched as the library dispatches it.

#include "platform/gdi/fontfile/CharstringCall.h"

namespace platform::charstring {

// Runs until a stop is set or Operator returns false. The frame is looked up afresh on each turn,
// because calls and returns change depth_.
void CharstringCall::Run(CffBytes charstring) {
  frames_[0] = {charstring.at, charstring.at + charstring.size};
  for (;;) {
    if (load_.stop != Stop::None) return;
    Frame& frame = frames_[depth_];
    std::uint32_t op = 0;
    if (frame.at >= frame.end) {
      // The end of a subroutine returns; the end of the charstring ends it.
      op = depth_ > 0 ? 11 : 14;
    } else {
      // Only an operator read from the bytes is turned into 0 for CFF2; the 11 or 14 supplied
      // above at a frame's end must still take effect.
      op = load_.bytes[frame.at++];
      // CFF2 has neither: its subroutines return at their end.
      if (cff2_ && (op == 11 || op == 14)) op = 0;
    }
    load_.Charge(1);
    if (load_.stop != Stop::None) return;
    if (op >= 32 || op == 28) {
      Number(op, frame);
      continue;
    }
    if (!Operator(op, frame)) return;
  }
}

void CharstringCall::Number(std::uint32_t op, Frame& frame) {
  // The cast restores the sign: bytes FF 38 give 0xFF38, which is -200. Bytes missing at the
  // frame's end read as 0.
  if (op == 28) {
    const std::uint32_t high = ReadByte(frame);
    const std::uint32_t low = ReadByte(frame);
    return Push({static_cast<std::int16_t>(high << 8 | low)});
  }
  if (op <= 246) return Push({static_cast<std::int32_t>(op) - 139});
  // The two-byte forms carry on where one byte stops at 107: 247 with 0 gives 108, 250 with 255
  // gives 1131, and the next branch mirrors them from -108 to -1131.
  if (op <= 250) return Push({static_cast<std::int32_t>((op - 247) * 256 + ReadByte(frame) + 108)});
  if (op <= 254)
    return Push({-static_cast<std::int32_t>((op - 251) * 256 + ReadByte(frame)) - 108});
  // Byte 255 leads a 16.16 number: 00 01 80 00 is 1.5. It is pushed as no integer, so PopInt
  // refuses it even when its fraction is zero.
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | ReadByte(frame);
  Push({static_cast<std::int32_t>(value), false, true});
}

// False when the charstring ends.
bool CharstringCall::Operator(std::uint32_t op, Frame& frame) {
  // A case that breaks has the stack cleared below. One that returns true either cleared it itself
  // or leaves its operands for the operators that follow, as calls, returns and blend must.
  switch (op) {
    case 1:
    case 18:  // hstem, hstemhm: passed over once a mask is in force
      if (!maskValid_) Stems(hStems_);
      break;
    case 3:
    case 23:
      if (!maskValid_) Stems(vStems_);
      break;
    case 4: {  // vmoveto
      // Moves pop from the top, so a glyph width lying beneath the operands is left for the clear
      // below.
      curY_ = Add(curY_, PopFixed());
      MoveTo(curX_, curY_);
      break;
    }
    case 21: {  // rmoveto
      const Coord dy = PopFixed();
      const Coord dx = PopFixed();
      curY_ = Add(curY_, dy);
      curX_ = Add(curX_, dx);
      MoveTo(curX_, curY_);
      break;
    }
    case 22:  // hmoveto
      curX_ = Add(curX_, PopFixed());
      MoveTo(curX_, curY_);
      break;
    case 5: {  // rlineto
      const std::size_t count = stack_.size();
      for (std::size_t i = 0; i < count; i += 2) Line(Get(i), Get(i + 1));
      stack_.clear();
      return true;
    }
    case 6:
    case 7: {  // hlineto, vlineto
      bool isX = op == 6;
      const std::size_t count = stack_.size();
      for (std::size_t i = 0; i < count; ++i) {
        Line(isX ? Get(i) : Coord{}, isX ? Coord{} : Get(i));
        isX = !isX;
      }
      stack_.clear();
      return true;
    }
    case 8:
    case 24: {  // rrcurveto, rcurveline
      const std::size_t count = stack_.size();
      std::size_t i = 0;
      for (; i + 6 <= count; i += 6)
        Curve(Get(i), Get(i + 1), Get(i + 2), Get(i + 3), Get(i + 4), Get(i + 5));
      if (op == 24) Line(Get(i), Get(i + 1));
      stack_.clear();
      return true;
    }
    case 25: {  // rlinecurve
      const std::size_t count = stack_.size();
      std::size_t i = 0;
      // Strictly less, so that the last six stay for the curve: of 10 operands, two lines take 0
      // to 3 and the curve 4 to 9.
      for (; i + 6 < count; i += 2) Line(Get(i), Get(i + 1));
      for (; i < count; i += 6)
        Curve(Get(i), Get(i + 1), Get(i + 2), Get(i + 3), Get(i + 4), Get(i + 5));
      stack_.clear();
      return true;
    }
    case 26:
    case 27: {  // vvcurveto, hhcurveto
      const std::size_t all = stack_.size();
      // Clearing bit 1 drops two surplus operands, and the loop starts past them: 6 operands give
      // a count of 4 and a start at 2.
      const std::size_t count = all & ~std::size_t{2};
      const bool vertical = op == 26;
      for (std::size_t i = all - count; i < count;) {
        Coord first{};
        // An odd count has one extra operand in front, the first curve's cross-axis start; with 9,
        // it takes operand 0 and the curves start at 1 and 5.
        if ((count - i) & 1) first = Get(i++);
        const Coord a = Get(i), b = Get(i + 1), c = Get(i + 2), d = Get(i + 3);
        if (vertical)
          Curve(first, a, b, c, {}, d);
        else
          Curve(a, first, b, c, d, {});
        i += 4;
      }
      stack_.clear();
      return true;
    }
    case 30:
    case 31: {  // vhcurveto, hvcurveto
      const std::size_t all = stack_.size();
      const std::size_t count = all & ~std::size_t{2};
      bool horizontal = op == 31;
      for (std::size_t i = all - count; i < count;) {
        const Coord a = Get(i), b = Get(i + 1), c = Get(i + 2), d = Get(i + 3);
        Coord last{};
        // Five left means the final curve, whose fifth operand frees its end tangent from the
        // axis: 9 operands make a curve of four, then one of five.
        const bool withLast = count - i == 5;
        if (withLast) last = Get(i + 4);
        if (horizontal)
          Curve(a, {}, b, c, last, d);
        else
          Curve({}, a, b, c, d, last);
        if (withLast) ++i;
        horizontal = !horizontal;
        i += 4;
      }
      stack_.clear();
      return true;
    }
    case 10:
      CallSubr(load_.subfont.localSubrs);
      return true;
    case 29:
      CallSubr(load_.tables.GlobalSubrs());
      return true;
    case 11:
      if (depth_ < 1) {
        Error();
        return true;
      }
      --depth_;
      return true;
    case 14:  // endchar
      ClosePath();
      // One leftover operand can be just the width; more call for an accent composition.
      if (!cff2_ && stack_.size() > 1) Seac();
      return false;
    case 15:  // vsindex
      if (!cff2_) break;
      // The data set may not change once a blend has used it. Negative indices are ignored, and
      // Blend checks the upper bound.
      if (load_.usedBlend) {
        Error();
        return true;
      } else {
        const Operand index = PopInt();
        if (load_.stop != Stop::None) return true;
        if (!index.known) {
          load_.Fail(Stop::Unfollowed);
          return true;
        }
        if (index.value >= 0) load_.vsindex = static_cast<std::uint32_t>(index.value);
      }
      break;
    case 16:  // blend
      if (!cff2_) break;
      Blend();
      return true;
    case 19:
    case 20:
      Mask(op, frame);
      break;
    case 12:
      return Escape(ReadByte(frame));
    default:  // reserved, and Type 1's operators: passed over
      break;
  }
  stack_.clear();
  return true;
}

bool CharstringCall::Escape(std::uint32_t op) {
  // Each table marks, as x and y in turn for six points, which deltas come from the stack; hflex
  // has seven true entries for its seven operands.
  static constexpr std::array<bool, 12> kHflex = {true, false, true, true,  true, false,
                                                  true, false, true, false, true, false};
  static constexpr std::array<bool, 12> kFlex = {true, true, true, true, true, true,
                                                 true, true, true, true, true, true};
  static constexpr std::array<bool, 12> kHflex1 = {true, true,  true, true, true, false,
                                                   true, false, true, true, true, false};
  // The last pair is false because flex1's final operand serves as either x or y, which the
  // conditional flag tells Flex to settle.
  static constexpr std::array<bool, 12> kFlex1 = {true, true, true, true, true,  true,
                                                  true, true, true, true, false, false};
  switch (op) {
    case 34:
      Flex(kHflex, false);
      return true;
    case 35:
      Flex(kFlex, false);
      return true;
    case 36:
      Flex(kHflex1, false);
      return true;
    case 37:
      Flex(kFlex1, true);
      return true;
    default:
      break;
  }
  // CFF2 has no arithmetic; its other two-byte operators are passed over.
  const bool continues = op == 3 || op == 4 || op == 5 || op == 9 || op == 10 || op == 11 ||
                         op == 12 || op == 14 || op == 15 || op == 18 || op == 20 || op == 21 ||
                         op == 22 || op == 23 || op == 24 || op == 26 || op == 27 || op == 28 ||
                         op == 29 || op == 30;
  // Arithmetic leaves its results on the stack, so this path must skip the clear below.
  if (!cff2_ && continues) {
    Arithmetic(op);
    return true;
  }
  stack_.clear();
  return true;
}

}  // namespace platform::charstring
