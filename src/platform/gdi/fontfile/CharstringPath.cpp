// The glyph path, as the library's glyph path queues its elements and
// gives them out to the outline unhinted.

#include "platform/gdi/fontfile/CharstringCall.h"

namespace platform::charstring {

// The path, as the library's glyph path queues and emits it unhinted.
Outline::Point CharstringCall::Device(Coord x, Coord y) {
  if (!x.known || !y.known) load_.outlineKnown = false;
  return {MulFix(x.value, kUnscaled) >> 10, MulFix(y.value, kUnscaled) >> 10, true};
}

void CharstringCall::EmitQueued() {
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

void CharstringCall::PushMove(Coord x, Coord y) {
  // The first subpath without a move starts at the path's start.
  if (!hintMapValid_) MoveTo(startX_, startY_);
  load_.outline.MoveTo();
  deviceAt_ = Device(x, y);
}

void CharstringCall::MoveTo(Coord x, Coord y) {
  ClosePath();
  startX_ = currentX_ = x;
  startY_ = currentY_ = y;
  moveIsPending_ = true;
  if (!hintMapValid_ || maskIsNew_) BuildMap();
}

void CharstringCall::LineTo(Coord x, Coord y) {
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
void CharstringCall::OpenPendingPath() {
  if (moveIsPending_) {
    PushMove(currentX_, currentY_);
    moveIsPending_ = false;
    pathIsOpen_ = true;
  }
  if (elemIsQueued_) EmitQueued();
}

void CharstringCall::CurveTo(Coord x1, Coord y1, Coord x2, Coord y2, Coord x3, Coord y3) {
  OpenPendingPath();
  elemIsQueued_ = true;
  queuedLine_ = false;
  qx_ = {x1, x2, x3};
  qy_ = {y1, y2, y3};
  if (maskIsNew_) BuildMap();
  currentX_ = x3;
  currentY_ = y3;
}

void CharstringCall::ClosePath() {
  if (!pathIsOpen_) return;
  pathIsClosing_ = true;
  LineTo(startX_, startY_);
  if (elemIsQueued_) EmitQueued();
  moveIsPending_ = true;
  pathIsOpen_ = false;
  pathIsClosing_ = false;
  elemIsQueued_ = false;
}

void CharstringCall::Curve(Coord dx1, Coord dy1, Coord dx2, Coord dy2, Coord dx3, Coord dy3) {
  const Coord x1 = Add(dx1, curX_), y1 = Add(dy1, curY_);
  const Coord x2 = Add(dx2, x1), y2 = Add(dy2, y1);
  curX_ = Add(dx3, x2);
  curY_ = Add(dy3, y2);
  CurveTo(x1, y1, x2, y2, curX_, curY_);
}

void CharstringCall::Line(Coord dx, Coord dy) {
  curX_ = Add(curX_, dx);
  curY_ = Add(curY_, dy);
  LineTo(curX_, curY_);
}

// Two curves from the stack, reading the deltas the flavour gives.
void CharstringCall::Flex(const std::array<bool, 12>& read, bool conditionalLast) {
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

}  // namespace platform::charstring
