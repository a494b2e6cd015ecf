#pragma once

// The sizes of the selection screen's windows: the scenario lists sharing
// their height by a percentage, and the two prologue windows whose text
// width and height follow the text.

#include <cstdint>

// The visible height of a scenario list: 560 alone; two lists share 488
// pixels, list 2 taking the percentage (ratio 0.0 to 1.0) and list 1 the
// rest.
std::int32_t ScenarioListVisibleHeight(bool secondList, double ratio);
// Rows of 60 pixels and 16 of margin, at least 8 more than the visible
// height when the rows would not fill it.
std::int32_t ScenarioListContentHeight(std::int32_t rows, std::int32_t visibleHeight);

// The band across the screen's bottom: its text keeps a margin of 15 % of
// the content width on each side; a text taller than the band leaves room
// for the scroll bar.
struct BandLayout {
  std::int32_t margin = 0;
  std::int32_t wrapWidth = 0;
  std::int32_t windowWidth = 0;
  std::int32_t contentHeight = 0;
};
BandLayout PrologueBandLayout(std::int32_t contentWidth, std::int32_t screenWidth,
                              std::int32_t textHeight);
// The tall window wraps 24 pixels in from each side.
std::int32_t PrologueTallWrapWidth(std::int32_t contentWidth);
