#pragma once

// The lines of a message box shown in a window. The window system sizes a
// box to its longest line and never breaks one, so a long line (a file's
// path, a script's message) ran past the window and the screen and was cut
// off there. The text is broken into lines of a width that the main window
// holds, counted in columns: a one-byte character of code page 932 takes
// one, a two-byte character two, as the box's fonts draw them roughly half
// and full width.

#include <cstdint>
#include <string>

namespace platform {

// The columns a box's line may take in a window whose client area is that
// wide: some 8 pixels a column, less a margin for the box's frame; never
// fewer than 40.
std::int32_t BoxTextColumns(std::int32_t clientWidth);

// The text (code page 932) with a line feed put in where a line would pass
// the columns. A line breaks after the last space, "/", "\", "," or "、" or
// "。" that leaves it at least half the columns, else at the columns, never
// inside a two-byte character. Line feeds already there stay; a space the
// break falls on is dropped.
std::string WrapBoxText(const std::string& textCp932, std::int32_t columns);

}  // namespace platform
