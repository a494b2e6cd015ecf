#include "platform/gdi/fontfile/CharstringWeigher.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/gdi/fontfile/CffTables.h"

namespace platform {

namespace {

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
// What a glyph costs the weighing however short its charstring: a table of
// millions of empty glyphs is weighed within the face's bound too.
constexpr std::uint64_t kGlyphWeighingSteps = 64;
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

std::int32_t Add32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

Coord Add(Coord a, Coord b) {
  return {Add32(a.value, b.value), a.known && b.known};
}

std::int32_t Abs32(std::int32_t a) {
  return a < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a)) : a;
}

std::int32_t IntToFixed(std::int32_t i) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(i) << 16);
}

// 16.16 multiplication rounding as the library does on this platform.
std::int32_t MulFix(std::int32_t a, std::int32_t b) {
  std::int64_t product = std::int64_t{a} * b;
  product += 0x8000 + (product >> 63);
  return static_cast<std::int32_t>(product >> 16);
}

// The outline the library builds from the path, counted: contours that
// end on their first point lose the last one, one-point contours go.
class Outline {
 public:
  struct Point {
    std::int64_t x, y;
    bool on;
  };

  void Clear() {
    points_.clear();
    ends_.clear();
    begun_ = false;
  }
  void MoveTo() {
    Close();
    begun_ = false;
  }
  void LineTo(const Point& from, const Point& to) {
    Start(from);
    points_.push_back(to);
  }
  void CubeTo(const Point& from, const Point& c1, const Point& c2, const Point& to) {
    Start(from);
    points_.push_back(c1);
    points_.push_back(c2);
    points_.push_back(to);
  }
  void Close() {
    const auto count = static_cast<std::int64_t>(points_.size());
    const auto contours = static_cast<std::int64_t>(ends_.size());
    const std::int64_t first = contours <= 1 ? 0 : ends_[contours - 2] + 1;
    if (contours > 0 && first == count) {
      ends_.pop_back();
      return;
    }
    if (count > 1) {
      const Point& a = points_[first];
      const Point& b = points_.back();
      if (a.x == b.x && a.y == b.y && b.on) points_.pop_back();
    }
    if (contours > 0) {
      if (first == static_cast<std::int64_t>(points_.size()) - 1) {
        ends_.pop_back();
        points_.pop_back();
      } else {
        ends_.back() = static_cast<std::int64_t>(points_.size()) - 1;
      }
    }
  }
  std::size_t Points() const { return points_.size(); }
  std::size_t Contours() const { return ends_.size(); }

 private:
  void Start(const Point& at) {
    if (begun_) return;
    begun_ = true;
    if (!ends_.empty()) ends_.back() = static_cast<std::int64_t>(points_.size()) - 1;
    ends_.push_back(-1);
    points_.push_back(at);
  }

  std::vector<Point> points_;
  std::vector<std::int64_t> ends_;
  bool begun_ = false;
};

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

  void Run(CffBytes charstring) {
    frames_[0] = {charstring.at, charstring.at + charstring.size};
    for (;;) {
      if (load_.stop != Stop::None) return;
      Frame& frame = frames_[depth_];
      std::uint32_t op = 0;
      if (frame.at >= frame.end) {
        // The end of a subroutine returns; the end of the charstring ends it.
        op = depth_ > 0 ? 11 : 14;
      } else {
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

  void Number(std::uint32_t op, Frame& frame) {
    if (op == 28) {
      const std::uint32_t high = ReadByte(frame);
      const std::uint32_t low = ReadByte(frame);
      return Push({static_cast<std::int16_t>(high << 8 | low)});
    }
    if (op <= 246) return Push({static_cast<std::int32_t>(op) - 139});
    if (op <= 250)
      return Push({static_cast<std::int32_t>((op - 247) * 256 + ReadByte(frame) + 108)});
    if (op <= 254)
      return Push({-static_cast<std::int32_t>((op - 251) * 256 + ReadByte(frame)) - 108});
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | ReadByte(frame);
    Push({static_cast<std::int32_t>(value), false, true});
  }

  // Hints. A hint map is built when the path starts and after each new
  // mask: it walks the mask and sorts the horizontal stems it enables
  // into the map, each insertion searching the stems before it.
  void ChargeBuild(std::uint32_t enabled) {
    load_.Charge(1 + hStems_ + vStems_ + std::uint64_t{enabled} * enabled);
  }
  void BuildMap() {
    if (!initialMapValid_) {
      if (hStems_ + vStems_ > kMostStems) return Error();
      ChargeBuild(hStems_);
      initialMapValid_ = true;
    }
    if (!maskValid_) {
      // Without a mask every stem is active; too many is an error.
      if (hStems_ + vStems_ > kMostStems) return Error();
      maskValid_ = true;
      maskIsNew_ = true;
      maskEnabled_ = hStems_;
    }
    ChargeBuild(maskEnabled_);
    hintMapValid_ = true;
    maskIsNew_ = false;
  }
  void Stems(std::uint32_t& stems) {
    stems += static_cast<std::uint32_t>(stack_.size() / 2);
    stack_.clear();
  }
  void Mask(std::uint32_t op, Frame& frame) {
    // With operands left and a mask already in force the operator is
    // passed over, and what follows it runs as charstring.
    if (stack_.size() > 1 && maskValid_) return;
    // Operands left before a mask are vertical stems.
    Stems(vStems_);
    const std::uint32_t bits = hStems_ + vStems_;
    if (bits > kMostStems) return Error();
    const std::uint32_t bytes = (bits + 7) / 8;
    std::uint32_t enabled = 0;
    for (std::uint32_t i = 0; i < bytes; ++i) {
      const std::uint32_t byte = ReadByte(frame);
      // The horizontal stems come first in the mask, from its top bit.
      for (std::uint32_t bit = 0; bit < 8 && 8 * i + bit < hStems_; ++bit)
        enabled += (byte >> (7 - bit)) & 1;
    }
    load_.Charge(bytes);
    if (op == 19) {
      maskValid_ = true;
      maskIsNew_ = true;
      maskEnabled_ = enabled;
    } else {
      if (!initialMapValid_) {
        ChargeBuild(hStems_);
        initialMapValid_ = true;
      }
      ChargeBuild(enabled);
    }
  }

  // The path, as the library's glyph path queues and emits it unhinted.
  Outline::Point Device(Coord x, Coord y) {
    if (!x.known || !y.known) load_.outlineKnown = false;
    return {MulFix(x.value, kUnscaled) >> 10, MulFix(y.value, kUnscaled) >> 10, true};
  }
  void EmitQueued() {
    if (queuedLine_) {
      const Outline::Point to = Device(qx_[0], qy_[0]);
      if (to.x != deviceAt_.x || to.y != deviceAt_.y || !load_.outlineKnown) {
        load_.outline.LineTo(deviceAt_, to);
        load_.Charge(1);
        deviceAt_ = to;
      }
    } else {
      Outline::Point c1 = Device(qx_[0], qy_[0]);
      Outline::Point c2 = Device(qx_[1], qy_[1]);
      c1.on = c2.on = false;
      const Outline::Point to = Device(qx_[2], qy_[2]);
      load_.outline.CubeTo(deviceAt_, c1, c2, to);
      load_.Charge(3);
      deviceAt_ = to;
    }
  }
  void PushMove(Coord x, Coord y) {
    // The first subpath without a move starts at the path's start.
    if (!hintMapValid_) MoveTo(startX_, startY_);
    load_.outline.MoveTo();
    deviceAt_ = Device(x, y);
  }
  void MoveTo(Coord x, Coord y) {
    ClosePath();
    startX_ = currentX_ = x;
    startY_ = currentY_ = y;
    moveIsPending_ = true;
    if (!hintMapValid_ || maskIsNew_) BuildMap();
  }
  void LineTo(Coord x, Coord y) {
    const bool newMap = maskIsNew_ && !pathIsClosing_;
    bool same = currentX_.value == x.value && currentY_.value == y.value;
    if (!currentX_.known || !currentY_.known || !x.known || !y.known) {
      // Whether a line of no length is passed over decides whether the mask
      // is in force from here: that cannot be left unknown.
      if (!maskValid_) return load_.Fail(Stop::Unfollowed);
      load_.outlineKnown = false;
      same = false;
    }
    if (same && !newMap) return;
    OpenPendingPath();
    elemIsQueued_ = true;
    queuedLine_ = true;
    qx_[0] = x;
    qy_[0] = y;
    if (newMap) BuildMap();
    currentX_ = x;
    currentY_ = y;
  }
  // A line or curve begins: the move before it is made, and the element
  // queued before it is given out.
  void OpenPendingPath() {
    if (moveIsPending_) {
      PushMove(currentX_, currentY_);
      moveIsPending_ = false;
      pathIsOpen_ = true;
    }
    if (elemIsQueued_) EmitQueued();
  }
  void CurveTo(Coord x1, Coord y1, Coord x2, Coord y2, Coord x3, Coord y3) {
    OpenPendingPath();
    elemIsQueued_ = true;
    queuedLine_ = false;
    qx_ = {x1, x2, x3};
    qy_ = {y1, y2, y3};
    if (maskIsNew_) BuildMap();
    currentX_ = x3;
    currentY_ = y3;
  }
  void ClosePath() {
    if (!pathIsOpen_) return;
    pathIsClosing_ = true;
    LineTo(startX_, startY_);
    if (elemIsQueued_) EmitQueued();
    moveIsPending_ = true;
    pathIsOpen_ = false;
    pathIsClosing_ = false;
    elemIsQueued_ = false;
  }
  void Curve(Coord dx1, Coord dy1, Coord dx2, Coord dy2, Coord dx3, Coord dy3) {
    const Coord x1 = Add(dx1, curX_), y1 = Add(dy1, curY_);
    const Coord x2 = Add(dx2, x1), y2 = Add(dy2, y1);
    curX_ = Add(dx3, x2);
    curY_ = Add(dy3, y2);
    CurveTo(x1, y1, x2, y2, curX_, curY_);
  }
  void Line(Coord dx, Coord dy) {
    curX_ = Add(curX_, dx);
    curY_ = Add(curY_, dy);
    LineTo(curX_, curY_);
  }

  // Two curves from the stack, reading the deltas the flavour gives.
  void Flex(const std::array<bool, 12>& read, bool conditionalLast) {
    std::array<Coord, 14> vals{};
    vals[0] = curX_;
    vals[1] = curY_;
    std::size_t idx = 0;
    const bool horizontal = !read[9];
    const int top = horizontal ? 9 : 10;
    for (int i = 0; i < top; ++i) {
      vals[i + 2] = vals[i];
      if (read[i]) vals[i + 2] = Add(vals[i + 2], Get(idx++));
    }
    if (horizontal) vals[11] = curY_;
    if (conditionalLast) {
      const Coord dx = {Abs32(Add32(vals[10].value, -curX_.value)), vals[10].known && curX_.known};
      const Coord dy = {Abs32(Add32(vals[11].value, -curY_.value)), vals[11].known && curY_.known};
      const Coord last = Get(idx);
      if (dx.value > dy.value) {
        vals[12] = Add(vals[10], last);
        vals[13] = curY_;
      } else {
        vals[12] = curX_;
        vals[13] = Add(vals[11], last);
      }
      if (!dx.known || !dy.known) vals[12].known = vals[13].known = false;
    } else {
      vals[12] = read[10] ? Add(vals[10], Get(idx++)) : curX_;
      vals[13] = read[11] ? Add(vals[11], Get(idx)) : curY_;
    }
    CurveTo(vals[2], vals[3], vals[4], vals[5], vals[6], vals[7]);
    CurveTo(vals[8], vals[9], vals[10], vals[11], vals[12], vals[13]);
    stack_.clear();
    curX_ = vals[12];
    curY_ = vals[13];
  }

  // An accent composition: the accent at the offset given, then the base.
  void Seac() {
    if (doingSeac_) return Error();
    const Operand accent = PopInt();
    const Operand base = PopInt();
    const Coord y = PopFixed();
    const Coord x = PopFixed();
    if (load_.stop != Stop::None) return;
    if (!accent.known || !base.known) return load_.Fail(Stop::Unfollowed);
    if (!Component(accent.value, x, y)) return;
    Component(base.value, {}, {});
  }
  bool Component(std::int32_t code, Coord x, Coord y) {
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
    CharstringCall(load_, true, x, y).Run(charstring);
    return true;
  }

  void CallSubr(const CffSubrs& subrs) {
    if (depth_ >= kMostNesting) return Error();
    const Operand number = PopInt();
    if (load_.stop != Stop::None) return;
    if (!number.known) return load_.Fail(Stop::Unfollowed);
    const auto index = static_cast<std::uint32_t>(Add32(number.value, subrs.bias));
    if (index >= subrs.count) return Error();
    if (index + 1 >= subrs.bounds.size()) return load_.Fail(Stop::Unfollowed);
    const CffBytes element = subrs.Element(index);
    frames_[++depth_] = {element.at, element.at + element.size};
  }

  void Blend() {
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

  void Roll() {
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
  void Arithmetic(std::uint32_t op) {
    switch (op) {
      case 3:
      case 4: {  // and, or
        const Coord b = PopFixed(), a = PopFixed();
        const bool isAnd = op == 3;
        Operand result{isAnd ? (a.value && b.value) : (a.value || b.value), true,
                       a.known && b.known};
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

  // False when the charstring ends.
  bool Operator(std::uint32_t op, Frame& frame) {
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
        for (; i + 6 < count; i += 2) Line(Get(i), Get(i + 1));
        for (; i < count; i += 6)
          Curve(Get(i), Get(i + 1), Get(i + 2), Get(i + 3), Get(i + 4), Get(i + 5));
        stack_.clear();
        return true;
      }
      case 26:
      case 27: {  // vvcurveto, hhcurveto
        const std::size_t all = stack_.size();
        const std::size_t count = all & ~std::size_t{2};
        const bool vertical = op == 26;
        for (std::size_t i = all - count; i < count;) {
          Coord first{};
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
        if (!cff2_ && stack_.size() > 1) Seac();
        return false;
      case 15:  // vsindex
        if (!cff2_) break;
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

  bool Escape(std::uint32_t op) {
    static constexpr std::array<bool, 12> kHflex = {true, false, true, true,  true, false,
                                                    true, false, true, false, true, false};
    static constexpr std::array<bool, 12> kFlex = {true, true, true, true, true, true,
                                                   true, true, true, true, true, true};
    static constexpr std::array<bool, 12> kHflex1 = {true, true,  true, true, true, false,
                                                     true, false, true, true, true, false};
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
    if (!cff2_ && continues) {
      Arithmetic(op);
      return true;
    }
    stack_.clear();
    return true;
  }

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

struct GlyphResult {
  std::uint64_t steps = 0;
  Stop stop = Stop::None;
  std::int32_t points = -1;
  std::int32_t contours = -1;
};

// outline: kept from glyph to glyph, so that its storage is reused.
GlyphResult RunGlyph(const CffTables& tables, std::span<const std::uint8_t> bytes,
                     std::uint32_t glyph, std::uint32_t subfont, std::uint64_t limit,
                     Outline& outline) {
  const CffSubfont& font = tables.Subfonts()[subfont];
  GlyphLoad load(tables, bytes, font, limit, outline);
  std::uint64_t scanned = 0;
  const CffBytes charstring = tables.Charstring(glyph, scanned);
  load.Charge(scanned);
  if (load.stop == Stop::None) CharstringCall(load, false, {}, {}).Run(charstring);
  GlyphResult result{load.steps, load.stop};
  if (load.stop == Stop::None) {
    load.outline.Close();
    if (load.outlineKnown) {
      result.points = static_cast<std::int32_t>(load.outline.Points());
      result.contours = static_cast<std::int32_t>(load.outline.Contours());
    }
  }
  return result;
}

}  // namespace

CharstringWeighing WeighCharstrings(std::span<const std::uint8_t> table, bool cff2) {
  CharstringWeighing weighing;
  const std::optional<CffTables> tables = CffTables::Read(table, cff2);
  if (!tables) return weighing;
  weighing.weight = CharstringWeight::Within;
  std::vector<std::uint32_t> subfonts;
  Outline outline;
  for (std::uint32_t glyph = 0; glyph < tables->Glyphs(); ++glyph) {
    tables->SubfontsOf(glyph, subfonts);
    // A glyph the library refuses before running it still costs a look.
    std::uint64_t glyphSteps = subfonts.empty() ? 1 : 0;
    for (std::uint32_t subfont : subfonts) {
      const GlyphResult run =
          RunGlyph(*tables, table, glyph, subfont, kMostCharstringSteps, outline);
      glyphSteps += run.steps;
      weighing.mostSteps =
          std::max(weighing.mostSteps,
                   static_cast<std::uint32_t>(std::min<std::uint64_t>(run.steps, UINT32_MAX)));
      if (run.stop == Stop::Costly || run.stop == Stop::Unfollowed)
        weighing.weight = CharstringWeight::TooCostly;
    }
    ++weighing.glyphs;
    weighing.steps += glyphSteps;
    if (weighing.steps + weighing.glyphs * kGlyphWeighingSteps > kMostCharstringWeighingSteps)
      weighing.weight = CharstringWeight::TooCostly;
    if (weighing.weight != CharstringWeight::Within) return weighing;
  }
  return weighing;
}

std::optional<std::vector<CharstringRun>> RunCharstrings(std::span<const std::uint8_t> table,
                                                         bool cff2) {
  const std::optional<CffTables> tables = CffTables::Read(table, cff2);
  if (!tables) return std::nullopt;
  std::vector<CharstringRun> runs(tables->Glyphs());
  std::vector<std::uint32_t> subfonts;
  Outline outline;
  for (std::uint32_t glyph = 0; glyph < tables->Glyphs(); ++glyph) {
    tables->SubfontsOf(glyph, subfonts);
    CharstringRun& run = runs[glyph];
    if (subfonts.empty()) {
      run.failed = true;
      continue;
    }
    const GlyphResult result =
        RunGlyph(*tables, table, glyph, subfonts.front(), kMostCharstringSteps, outline);
    run.steps = static_cast<std::uint32_t>(std::min<std::uint64_t>(result.steps, UINT32_MAX));
    run.weight = result.stop == Stop::Costly || result.stop == Stop::Unfollowed
                     ? CharstringWeight::TooCostly
                     : CharstringWeight::Within;
    run.failed = result.stop == Stop::Error;
    run.points = result.points;
    run.contours = result.contours;
  }
  return runs;
}

}  // namespace platform
