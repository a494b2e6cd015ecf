#include "ui/text/TextLayout.h"

#include <algorithm>
#include <vector>

#include "core/Unset.h"
#include "platform/gdi/DrawContext.h"
#include "platform/gdi/TextChars.h"
#include "platform/sys/TextCodec.h"

namespace {

constexpr std::string_view kLayoutFullStop = "\x81\x42";  // "。"

bool IsBreak(char c) {
  return c == '\n' || c == '$';
}

std::int32_t WidthOf(const platform::DrawContext& dc, std::string_view text) {
  return dc.MeasureText(text).width;
}

// One line from pos: stops before a break (which the caller consumes; with
// breaks false there are none) or at the first character end (short of the
// text's end) at which the text so far reaches the limit. A line always
// takes at least one character, so that a limit of nothing still makes
// progress.
//
// A text only grows wider as characters are added, so that end is found
// with a few measures: the characters taken doubled until the limit, a
// break or the text's end is reached, then the last step halved. Measuring
// every prefix in turn took time quadratic in the line's length, and a
// line of characters without width ran on to the end of the text.
TextLine NextLine(const platform::DrawContext& dc, std::string_view text, std::size_t pos,
                  std::int32_t limit, bool breaks = true) {
  const std::size_t begin = pos;
  if (pos >= text.size() || (breaks && IsBreak(text[pos]))) return {begin, begin, false};
  // The ends after 1, 2, … characters that may wrap the line, found as far
  // as needed; the last may be a break's place, where the line ends anyway.
  std::vector<std::size_t> ends;
  std::size_t stop = text.npos;  // the line's end without a wrap, once found
  auto reach = [&](std::size_t count) {
    while (ends.size() < count && stop == text.npos) {
      pos += platform::CharLength(text, pos);
      if (pos >= text.size()) {
        stop = text.size();
        break;
      }
      ends.push_back(pos);
      if (breaks && IsBreak(text[pos])) stop = pos;
    }
  };
  auto reaches = [&](std::size_t index) {
    return WidthOf(dc, text.substr(begin, ends[index] - begin)) >= limit;
  };
  // Below: the most characters known to stay under the limit (0 for none
  // yet); above: the fewest known to reach it.
  std::size_t below = 0;
  std::size_t above = 0;
  for (std::size_t count = 1;; count *= 2) {
    reach(count);
    const std::size_t tried = std::min(count, ends.size());
    if (tried > below && reaches(tried - 1)) {
      above = tried;
      break;
    }
    if (stop != text.npos && tried == ends.size()) return {begin, stop, false};
    below = tried;
  }
  while (above - below > 1) {
    const std::size_t middle = below + (above - below) / 2;
    (reaches(middle - 1) ? above : below) = middle;
  }
  return {begin, ends[above - 1], true};
}

// What a wrapped layout takes of a text: more than a screen shows is
// neither measured nor drawn.
std::string_view ShownPart(std::string_view text) {
  return platform::Cp932Prefix(text, platform::DrawContext::kMostShownTextBytes);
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

std::string_view CutToWidth(const platform::DrawContext& dc, std::string_view text,
                            std::int32_t limit) {
  return text.substr(0, NextLine(dc, text, 0, limit, false).end);
}

std::vector<TextLine> BreakLines(const platform::DrawContext& dc, std::string_view text,
                                 std::int32_t limit) {
  text = ShownPart(text);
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
  text = ShownPart(text);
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
  text = ShownPart(text);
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
