#pragma once

// One run of the charstring interpreter (CharstringWeigher.h): the state a
// glyph load shares, and the interpreter's call over one charstring. Its
// parts live in CharstringCall.cpp (the loop and the operators),
// CharstringHints.cpp, CharstringPath.cpp, CharstringArithmetic.cpp and
// CharstringCalls.cpp (subroutines and accents).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gdi/fontfile/CffTables.h"
#include "platform/gdi/fontfile/CharstringOutline.h"
#include "platform/gdi/fontfile/CharstringValues.h"

namespace platform::charstring {

// What one glyph load shares among its charstring and an accent
// composition's two components.
struct GlyphLoad {
  GlyphLoad(const CffTables& t, std::span<const std::uint8_t> b, const CffSubfont& s,
            std::uint64_t most, Outline& o)
      : tables(t), bytes(b), subfont(s), limit(most), outline(o), vsindex(s.vsindex) {
    outline.Clear();
  }

  const CffTables& tables;
  std::span<const std::uint8_t> bytes;
  const CffSubfont& subfont;
  std::uint64_t limit = 0;
  std::uint64_t steps = 0;
  Stop stop = Stop::None;
  Outline& outline;
  bool outlineKnown = true;
  bool usedBlend = false;
  std::uint32_t vsindex = 0;

  void Charge(std::uint64_t n) {
    steps += n;
    if (steps > limit && stop == Stop::None) stop = Stop::Costly;
  }
  void Fail(Stop why) {
    if (stop == Stop::None) stop = why;
  }
};

// One run of the interpreter over a charstring, as the library's
// cf2_interpT2CharString: a glyph's own, or an accent composition's
// component.
class CharstringCall {
 public:
  CharstringCall(GlyphLoad& load, bool doingSeac, Coord x, Coord y)
      : load_(load),
        cff2_(load.tables.Cff2()),
        stackSize_(cff2_ ? kCff2Stack : kCffStack),
        doingSeac_(doingSeac),
        curX_(x),
        curY_(y) {}

  void Run(CffBytes charstring);

 private:
  struct Frame {
    std::uint64_t at = 0;
    std::uint64_t end = 0;
  };

  std::uint32_t ReadByte(Frame& frame) {
    return frame.at < frame.end ? load_.bytes[frame.at++] : 0;
  }

  void Error() { load_.Fail(Stop::Error); }

  void Push(Operand operand) {
    if (stack_.size() >= stackSize_) return Error();
    stack_.push_back(operand);
  }
  void PushFixed(Coord value) { Push({value.value, false, value.known}); }

  // An integer operator's pop: only an integer operand will do.
  Operand PopInt() {
    if (stack_.empty() || !stack_.back().integer) {
      Error();
      return {};
    }
    const Operand operand = stack_.back();
    stack_.pop_back();
    return operand;
  }
  static Coord AsFixed(const Operand& operand) {
    return {operand.integer ? IntToFixed(operand.value) : operand.value, operand.known};
  }
  Coord PopFixed() {
    if (stack_.empty()) {
      Error();
      return {};
    }
    const Operand operand = stack_.back();
    stack_.pop_back();
    return AsFixed(operand);
  }
  Coord Get(std::size_t i) {
    if (i >= stack_.size()) {
      Error();
      return {};
    }
    return AsFixed(stack_[i]);
  }

  void Number(std::uint32_t op, Frame& frame);
  // False when the charstring ends.
  bool Operator(std::uint32_t op, Frame& frame);
  bool Escape(std::uint32_t op);

  // Hints (CharstringHints.cpp).
  void ChargeBuild(std::uint32_t enabled);
  void BuildMap();
  void Stems(std::uint32_t& stems);
  void Mask(std::uint32_t op, Frame& frame);

  // The path (CharstringPath.cpp).
  Outline::Point Device(Coord x, Coord y);
  void EmitQueued();
  void PushMove(Coord x, Coord y);
  void MoveTo(Coord x, Coord y);
  void LineTo(Coord x, Coord y);
  void OpenPendingPath();
  void CurveTo(Coord x1, Coord y1, Coord x2, Coord y2, Coord x3, Coord y3);
  void ClosePath();
  void Curve(Coord dx1, Coord dy1, Coord dx2, Coord dy2, Coord dx3, Coord dy3);
  void Line(Coord dx, Coord dy);
  void Flex(const std::array<bool, 12>& read, bool conditionalLast);

  // Other charstrings (CharstringCalls.cpp).
  void CallSubr(const CffSubrs& subrs);
  void Seac();
  bool Component(std::int32_t code, Coord x, Coord y);

  // The stack's computations (CharstringArithmetic.cpp).
  void Blend();
  void Roll();
  void Arithmetic(std::uint32_t op);

  GlyphLoad& load_;
  const bool cff2_;
  const std::uint32_t stackSize_;
  const bool doingSeac_;
  Coord curX_, curY_;
  OperandStack stack_;
  std::array<Frame, kMostNesting + 1> frames_{};
  std::uint32_t depth_ = 0;
  std::array<Coord, kStorage> storage_{};
  // Hints.
  std::uint32_t hStems_ = 0;
  std::uint32_t vStems_ = 0;
  bool maskValid_ = false;
  bool maskIsNew_ = false;
  std::uint32_t maskEnabled_ = 0;  // horizontal stems the mask enables
  bool hintMapValid_ = false;
  bool initialMapValid_ = false;
  // The glyph path.
  bool moveIsPending_ = true;
  bool pathIsOpen_ = false;
  bool pathIsClosing_ = false;
  bool elemIsQueued_ = false;
  bool queuedLine_ = false;
  std::array<Coord, 3> qx_{}, qy_{};
  Coord currentX_, currentY_, startX_, startY_;
  Outline::Point deviceAt_{0, 0, true};
};

}  // namespace platform::charstring
