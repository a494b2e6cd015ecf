/*
 * Keeps the selected bitmap, font and colours, and draws solid shapes into the bitmap. Frames,
 * edges and frame controls are built from FillRect calls, which clip to the bitmap and turn the
 * colour value into a pixel, so those callers pass unclipped rects. InvertRect clips for itself
 * because it changes pixels instead of replacing them. Later fills cover earlier ones, so the
 * order of calls decides which colour a shared corner gets.
 */
#include "platform/gdi/DrawContext.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/Font.h"

namespace platform {

namespace {

// The engine's own grey scheme for edges and frame controls.
constexpr std::uint32_t kHighlight = MakeColour(255, 255, 255);
constexpr std::uint32_t kLight = MakeColour(224, 224, 224);
constexpr std::uint32_t kShadow = MakeColour(160, 160, 160);
constexpr std::uint32_t kDarkShadow = MakeColour(96, 96, 96);
constexpr std::uint32_t kFace = MakeColour(240, 240, 240);
constexpr std::uint32_t kGlyph = MakeColour(0, 0, 0);

// A rect narrower than 2 * d comes out inside out: 0..3 taken in by 2 gives 2..1. Callers leave it
// to the IsEmpty tests to drop such a rect.
Rect Deflate(const Rect& r, std::int32_t d) {
  return Rect{r.left + d, r.top + d, r.right - d, r.bottom - d};
}

}  // namespace

// The old handle moves out to the caller, who can select it again later; if it is dropped, the
// context no longer keeps that bitmap alive.
BitmapPtr DrawContext::SelectBitmap(BitmapPtr bitmap) {
  return std::exchange(bitmap_, std::move(bitmap));
}

std::shared_ptr<Font> DrawContext::SelectFont(std::shared_ptr<Font> font) {
  return std::exchange(font_, std::move(font));
}

// The top byte is cleared on the way in, so 0xFF112233 is later returned as 0x00112233.
std::uint32_t DrawContext::SetTextColour(std::uint32_t colour) {
  return std::exchange(textColour_, colour & 0x00FFFFFF);
}

std::uint32_t DrawContext::SetBackColour(std::uint32_t colour) {
  return std::exchange(backColour_, colour & 0x00FFFFFF);
}

BackgroundMode DrawContext::SetBackgroundMode(BackgroundMode mode) {
  return std::exchange(backgroundMode_, mode);
}

void DrawContext::FillRect(const Rect& rect, std::uint32_t colour) {
  if (!bitmap_) return;
  // Row and the fill check no bounds, so the clip must come first; right and bottom are exclusive.
  const Rect r = Intersect(rect, Rect{0, 0, bitmap_->Width(), bitmap_->Height()});
  if (r.IsEmpty()) return;
  const std::uint32_t pixel = ColourToPixel(colour);
  for (std::int32_t y = r.top; y < r.bottom; ++y) {
    std::uint32_t* row = bitmap_->Row(y);
    std::fill(row + r.left, row + r.right, pixel);
  }
}

void DrawContext::FrameRect(const Rect& rect, std::uint32_t colour) {
  if (rect.IsEmpty()) return;
  FillRect(Rect{rect.left, rect.top, rect.right, rect.top + 1}, colour);
  FillRect(Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
  FillRect(Rect{rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
  FillRect(Rect{rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
}

void DrawContext::InvertRect(const Rect& rect) {
  if (!bitmap_) return;
  const Rect r = Intersect(rect, Rect{0, 0, bitmap_->Width(), bitmap_->Height()});
  if (r.IsEmpty()) return;
  for (std::int32_t y = r.top; y < r.bottom; ++y) {
    std::uint32_t* row = bitmap_->Row(y);
    // The mask spares the alpha byte, and a second call over the same rect restores the pixels.
    for (std::int32_t x = r.left; x < r.right; ++x) row[x] ^= 0x00FFFFFF;
  }
}

void DrawContext::DrawEdge(const Rect& rect, EdgeKind kind, bool fillMiddle) {
  // Two one-pixel borders, the outer and the inner; each has a colour for its
  // top and left sides and one for its bottom and right sides (which takes
  // the two far corners).
  struct Border {
    std::uint32_t topLeft;
    std::uint32_t bottomRight;
  };
  const Border raisedOuter{kLight, kDarkShadow};
  const Border raisedInner{kHighlight, kShadow};
  const Border sunkenOuter{kShadow, kHighlight};
  const Border sunkenInner{kDarkShadow, kLight};
  Border outer{}, inner{};
  switch (kind) {
    case EdgeKind::Raised:
      outer = raisedOuter;
      inner = raisedInner;
      break;
    case EdgeKind::Sunken:
      outer = sunkenOuter;
      inner = sunkenInner;
      break;
    // Etched and bump pair a border of one sort with one of the other, so the edge sinks and rises
    // again within two pixels.
    case EdgeKind::Etched:
      outer = sunkenOuter;
      inner = raisedInner;
      break;
    case EdgeKind::Bump:
      outer = raisedOuter;
      inner = sunkenInner;
      break;
  }
  // The bottom and right sides are filled last, which gives them the top-right and bottom-left
  // corners.
  auto drawBorder = [this](const Rect& r, const Border& b) {
    if (r.IsEmpty()) return;
    FillRect(Rect{r.left, r.top, r.right, r.top + 1}, b.topLeft);
    FillRect(Rect{r.left, r.top, r.left + 1, r.bottom}, b.topLeft);
    FillRect(Rect{r.left, r.bottom - 1, r.right, r.bottom}, b.bottomRight);
    FillRect(Rect{r.right - 1, r.top, r.right, r.bottom}, b.bottomRight);
  };
  drawBorder(rect, outer);
  drawBorder(Deflate(rect, 1), inner);
  if (fillMiddle) FillRect(Deflate(rect, 2), kFace);
}

void DrawContext::DrawFrameControl(const Rect& rect, FrameControl control, bool pushed) {
  if (rect.IsEmpty()) return;
  DrawEdge(rect, pushed ? EdgeKind::Sunken : EdgeKind::Raised, true);
  // A pushed control's glyph moves one pixel right and down along with the sunken edge.
  const std::int32_t shift = pushed ? 1 : 0;
  const std::int32_t w = rect.Width();
  const std::int32_t h = rect.Height();
  const std::int32_t cx = rect.left + w / 2 + shift;
  const std::int32_t cy = rect.top + h / 2 + shift;
  const std::int32_t size = std::max(1, std::min(w, h) / 4);
  switch (control) {
    case FrameControl::ScrollUp:
    case FrameControl::ScrollDown: {
      // A filled triangle, its point toward the scroll direction.
      const bool up = control == FrameControl::ScrollUp;
      // For a 16 x 16 control size is 4 and cy is 8: the up arrow fills rows 5 to 8 with widths 1,
      // 3, 5, 7, the down arrow rows 6 to 9 with 7, 5, 3, 1.
      const std::int32_t top = cy - size / 2 - (up ? 1 : 0);
      for (std::int32_t i = 0; i < size; ++i) {
        const std::int32_t half = up ? i : size - 1 - i;
        FillRect(Rect{cx - half, top + i, cx + half + 1, top + i + 1}, kGlyph);
      }
      break;
    }
    case FrameControl::Close: {
      // A cross of two two-pixel diagonals.
      const std::int32_t half = std::max(1, std::min(w, h) / 2 - 3);
      for (std::int32_t i = -half; i < half; ++i) {
        FillRect(Rect{cx + i, cy + i, cx + i + 2, cy + i + 1}, kGlyph);
        // The extra 1 puts the rising diagonal on the same rows as the falling one: with half 5,
        // both cover cy - 5 to cy + 4.
        FillRect(Rect{cx + i, cy - i - 1, cx + i + 2, cy - i}, kGlyph);
      }
      break;
    }
  }
}

Size DrawContext::MeasureText(std::string_view text) const {
  if (!font_) return Size{};
  return font_->Measure(text);
}

}  // namespace platform
