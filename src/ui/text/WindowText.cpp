// A window's text helpers: the layout functions applied to its content
// surface, with the UI highlight colour for "#" lines.

#include "ui/frame/FrameWnd.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"

IntRect FrameWnd::MeasureText(std::string_view text, std::int32_t maxWidth,
                              std::int32_t lineHeight) {
  if (!ContentSurface().HasDC()) return {};
  return MeasureWrappedText(*ContentSurface().dc, text, maxWidth, lineHeight);
}

std::int32_t FrameWnd::DrawWrappedText(std::string_view text, const IntRect& rect,
                                       std::int32_t lineHeight, bool centred, bool clip) {
  if (!ContentSurface().HasDC()) return 0;
  return DrawWrappedTextIn(*ContentSurface().dc, text, rect, lineHeight, centred, clip,
                           ColorYellow);
}
