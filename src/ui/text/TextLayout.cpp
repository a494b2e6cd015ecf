#include "ui/text/TextLayout.h"

#include <algorithm>

#include "core/Unset.h"
#include "platform/gdi/DrawContext.h"
#include "platform/gdi/TextChars.h"

namespace {

constexpr std::string_view kLayoutFullStop = "\x81\x42";  // "。"

bool IsBreak(char c) {
  return c == '\n' || c == '$';
}

std::int32_t WidthOf(const platform::DrawContext& dc, std::string_view text) {
  return dc.MeasureText(text).width;
}

// One line from pos: stops before a break (which the caller consumes) or once
// the text so far reaches the limit. A line always takes at least one
// character, so that a limit of nothing still makes progress.
TextLine NextLine(const platform::DrawContext& dc, std::string_view text, std::size_t pos,
                  std::int32_t limit) {
  TextLine line{pos, pos, false};
  while (pos < text.size()) {
    if (pos > line.begin && WidthOf(dc, text.substr(line.begin, pos - line.begin)) >= limit) {
      line.wrapped = true;
      break;
    }
    if (IsBreak(text[pos])) break;
    pos += platform::CharLength(text, pos);
  }
  line.end = pos;
  return line;
}

}  // namespace

bool PickFittingFont(platform::DrawContext& dc, std::string_view text, std::int32_t maxWidth,
                     std::initializer_list<std::shared_ptr<platform::Font>> fonts) {
  for (const auto& font : fonts) {
    dc.SelectFont(font);
    if (WidthOf(dc, text) < maxWidth) return true;
  }
  return false;
}

std::vector<TextLine> BreakLines(const platform::DrawContext& dc, std::string_view text,
                                 std::int32_t limit) {
  std::vector<TextLine> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    TextLine line = NextLine(dc, text, pos, limit);
    pos = line.end;
    if (!line.wrapped && pos < text.size()) ++pos;  // the break
    lines.push_back(line);
  }
  return lines;
}

IntRect MeasureWrappedText(const platform::DrawContext& dc, std::string_view text,
                           std::int32_t maxWidth, std::int32_t lineHeight) {
  if (text.empty()) return {};
  const std::vector<TextLine> lines = BreakLines(dc, text, maxWidth - kWrapMargin);
  std::int32_t widest = 0;
  for (const TextLine& line : lines)
    widest = std::max(widest, WidthOf(dc, text.substr(line.begin, line.end - line.begin)));
  widest = std::min(widest, maxWidth);
  return {0, 0, widest + 4, lineHeight * static_cast<std::int32_t>(lines.size()) + 4};
}

std::int32_t DrawWrappedTextIn(platform::DrawContext& dc, std::string_view text,
                               const IntRect& rect, std::int32_t lineHeight, bool centred,
                               bool clip, std::uint32_t highlightColour) {
  if (text.empty()) return 0;
  const std::int32_t limit = rect.right - rect.left - kWrapMargin;
  std::int32_t penY = rect.top;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (clip && penY + lineHeight > rect.bottom) return Unset;
    TextLine line = NextLine(dc, text, pos, limit);
    pos = line.end;
    if (line.wrapped) {
      if (text.substr(pos, kLayoutFullStop.size()) == kLayoutFullStop) {
        if (!centred) line.end += kLayoutFullStop.size();
        pos += kLayoutFullStop.size();
      }
      if (pos < text.size() && IsBreak(text[pos])) ++pos;
    } else if (pos < text.size()) {
      ++pos;  // the break
    }

    std::string_view shown = text.substr(line.begin, line.end - line.begin);
    std::uint32_t previousColour = dc.TextColour();
    const bool highlighted = !shown.empty() && shown.front() == '#';
    if (highlighted) {
      shown.remove_prefix(1);
      dc.SetTextColour(highlightColour);
    }
    if (centred) {
      platform::TextFormat format;
      format.horizontal = platform::HAlign::Center;
      format.vertical = platform::VAlign::Center;
      format.singleLine = true;
      dc.DrawText(shown, {rect.left, penY, rect.right, penY + lineHeight}, format);
    } else {
      dc.TextOut(rect.left, penY, shown);
    }
    if (highlighted) dc.SetTextColour(previousColour);
    penY += lineHeight;
  }
  return penY - rect.top;
}

void DrawTextLine(platform::DrawContext& dc, std::string_view text, const IntRect& rect,
                  std::uint32_t colour, platform::HAlign align) {
  dc.SetTextColour(colour);
  DrawTextLine(dc, text, rect, align);
}

void DrawTextLine(platform::DrawContext& dc, std::string_view text, const IntRect& rect,
                  platform::HAlign align) {
  platform::TextFormat format;
  format.horizontal = align;
  format.vertical = platform::VAlign::Center;
  format.singleLine = true;
  dc.DrawText(text, {rect.left, rect.top, rect.right, rect.bottom}, format);
}
