/*
 * Places header buttons relative to a list window's inner area and draws buttons raised or held,
 * the held look being a bump edge laid over the raised button.
 */
#include "campaign/windows/TextCells.h"

#include "campaign/select/WindowBits.h"
#include "ui/frame/FrameWnd.h"

IntRect HeaderButtonRect(const FrameWnd& window, std::int32_t left, std::int32_t right) {
  const IntRect& inner = window.innerRect;
  return {inner.left + left, inner.top + 8, inner.left + right, inner.top + 40};
}

void DrawHeldButton(FrameWnd& window, platform::DrawContext& dc, const IntRect& rect,
                    std::string_view caption, bool held) {
  window.DrawButton(rect, dc, caption);
  if (held) dc.DrawEdge(ToRect(rect), platform::EdgeKind::Bump);
}
