#pragma once

// Laying code page 932 text out in a drawing surface: choosing the largest
// font that fits, breaking text into lines, measuring it and drawing it
// wrapped. A lead byte and its trail byte are always one character; "\n" and
// "$" end a line; a line also ends once the text so far has reached the width
// limit (the rect's width minus 8).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "core/IntRect.h"
#include "platform/gdi/DrawContext.h"

namespace platform {
class Font;
}  // namespace platform

inline constexpr std::int32_t kWrapMargin = 8;
// Where a line that wraps character by character (the talk box, battle
// speech) wraps whatever its width: such a wrap measures the line at every
// character, so a font whose glyphs barely advance (or not at all) would
// measure a line of thousands of characters thousands of times. A real
// font's widest line in those boxes holds some 80 bytes.
inline constexpr std::size_t kMostWrappedLineBytes = 256;

// Selects the fonts in turn and stops at the first in which the whole text is
// narrower than maxWidth (true). Otherwise the last stays selected (false).
bool PickFittingFont(platform::DrawContext& dc, std::string_view text, std::int32_t maxWidth,
                     std::initializer_list<std::shared_ptr<platform::Font>> fonts);

// The text up to the first character end at which it reaches the width
// limit, or the whole text when it stays narrower: as much as one line of
// that room shows, measured a few times whatever the text's length. Line
// breaks count as characters here.
std::string_view CutToWidth(const platform::DrawContext& dc, std::string_view text,
                            std::int32_t limit);

struct TextLine {
  std::size_t begin = 0;
  std::size_t end = 0;   // exclusive; a consumed "\n" or "$" lies beyond
  bool wrapped = false;  // ended by the width limit
};

// The lines of the text as measuring sees them: a break that directly
// follows a wrap makes an empty line of its own.
std::vector<TextLine> BreakLines(const platform::DrawContext& dc, std::string_view text,
                                 std::int32_t limit);

// (0, 0, widest line (at most maxWidth) + 4, lineHeight × lines + 4); empty
// for no text.
IntRect MeasureWrappedText(const platform::DrawContext& dc, std::string_view text,
                           std::int32_t maxWidth, std::int32_t lineHeight);

// Draws the text wrapped into rect, left-aligned or centred per line. A "#"
// at the start of a line is not drawn and the line shows in the highlight
// colour; a break directly after a wrap is absorbed; a "。" that would begin
// the line after a wrap hangs at the end of the wrapped line (left-aligned)
// or is dropped (centred). Returns the height used, 0 for no text, or Unset
// when clip is set and a line would end below the rect.
std::int32_t DrawWrappedTextIn(platform::DrawContext& dc, std::string_view text,
                               const IntRect& rect, std::int32_t lineHeight, bool centred,
                               bool clip, std::uint32_t highlightColour);

// One line of text in the rect, vertically centred and aligned as asked, in
// the current font and text colour; clipped to the rect.
void DrawTextLine(platform::DrawContext& dc, std::string_view text, const IntRect& rect,
                  platform::HAlign align = platform::HAlign::Center);
// The same in the colour (the text colour stays set).
void DrawTextLine(platform::DrawContext& dc, std::string_view text, const IntRect& rect,
                  std::uint32_t colour, platform::HAlign align);
