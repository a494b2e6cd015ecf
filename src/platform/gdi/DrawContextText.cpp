// Text output of the drawing context.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/DrawContext.h"
#include "platform/gdi/Font.h"
#include "platform/sys/CloseRequest.h"
#include "platform/sys/TextCodec.h"

namespace platform {

namespace {

// Lines of a multi-line text: split at "\n", a "\r" before it dropped. Code
// page 932 trail bytes never take the values of these two bytes.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

void DrawContext::DrawTextLine(std::int32_t x, std::int32_t y, std::string_view text,
                               const Rect* clip) {
  if (!bitmap_ || !font_) return;
  Rect bounds{0, 0, bitmap_->Width(), bitmap_->Height()};
  if (clip) bounds = Intersect(bounds, *clip);
  if (backgroundMode_ == BackgroundMode::Opaque) {
    const Size extent = font_->Measure(text);
    FillRect(Intersect(bounds, Rect{x, y, x + extent.width, y + extent.height}), backColour_);
  }
  const TextMask mask = font_->Render(text);
  const std::uint32_t ink = ColourToPixel(textColour_);
  const std::uint32_t inkChannels[3] = {ink & 0xFF, (ink >> 8) & 0xFF, (ink >> 16) & 0xFF};
  const std::int64_t left = std::max<std::int64_t>(bounds.left, x);
  const std::int64_t right = std::min<std::int64_t>(bounds.right, std::int64_t{x} + mask.width);
  const std::int64_t top = std::max<std::int64_t>(bounds.top, y);
  const std::int64_t bottom = std::min<std::int64_t>(bounds.bottom, std::int64_t{y} + mask.height);
  for (std::int64_t py = top; py < bottom; ++py) {
    std::uint32_t* row = bitmap_->Row(static_cast<std::int32_t>(py));
    const std::uint8_t* cover =
        mask.coverage.data() + static_cast<std::size_t>(py - y) * mask.width;
    for (std::int64_t px = left; px < right; ++px) {
      const std::uint32_t c = cover[px - x];
      if (c == 0) continue;
      // The ink mixed into the colour below by the coverage; the alpha byte
      // becomes 0 as with every solid drawing.
      const std::uint32_t old = row[px];
      std::uint32_t out = 0;
      for (int i = 0; i < 3; ++i) {
        const std::uint32_t under = (old >> (8 * i)) & 0xFF;
        out |= ((inkChannels[i] * c + under * (255 - c) + 127) / 255) << (8 * i);
      }
      row[px] = out;
    }
  }
}

void DrawContext::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
  if (text.empty()) return;
  DrawTextLine(x, y, text, nullptr);
}

std::int32_t DrawContext::DrawText(std::string_view text, const Rect& rect,
                                   const TextFormat& format) {
  if (!font_ || text.empty()) return 0;
  text = Cp932Prefix(text, kMostShownTextBytes);
  const std::vector<std::string_view> lines =
      format.singleLine ? std::vector<std::string_view>{text} : SplitLines(text);
  const std::int32_t lineHeight = font_->Height();
  const std::int32_t blockHeight = lineHeight * static_cast<std::int32_t>(lines.size());
  std::int32_t y = rect.top;
  if (format.vertical == VAlign::Center) y = rect.top + (rect.Height() - blockHeight) / 2;
  if (format.vertical == VAlign::Bottom) y = rect.bottom - blockHeight;
  const std::int32_t firstY = y;
  for (std::string_view line : lines) {
    // Each line may cost the font library long; after a request to close
    // the rest is never shown.
    if (CloseRequested()) break;
    const std::int32_t width = font_->Measure(line).width;
    std::int32_t x = rect.left;
    if (format.horizontal == HAlign::Center) x = rect.left + (rect.Width() - width) / 2;
    if (format.horizontal == HAlign::Right) x = rect.right - width;
    if (!line.empty()) DrawTextLine(x, y, line, format.clip ? &rect : nullptr);
    y += lineHeight;
  }
  // As measured from the rect's top when the lines were moved down.
  return format.vertical == VAlign::Top ? blockHeight : firstY - rect.top + blockHeight;
}

}  // namespace platform
