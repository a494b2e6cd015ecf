#pragma once

// The mouse cursor of the main window: a cursor file (".cur", with its hot
// spot) or the system arrow.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A cursor file larger than this is refused from its size, unread, as a
// damaged one is. A cursor of 256 × 256 pixels in 32 bits with its mask takes
// some 270 KB, one that holds every usual size from 16 to 256 some 360 KB.
inline constexpr std::size_t kMostCursorFileBytes = std::size_t{1} << 20;
// The widest and tallest cursor image; a file whose image claims more is
// refused from its header, before the decoder makes a surface of that size.
inline constexpr std::int32_t kMostCursorSide = 256;

// Loads the cursor file (an engine path, resolved like every data file) and
// uses it for the window. False when the file is missing, larger than
// kMostCursorFileBytes, not a cursor image or one of more than
// kMostCursorSide a side; the system arrow is then used. Without a display
// the file is still read and checked.
bool LoadCursorFile(const std::string& path);
// True while the cursor in use came from a file.
bool CursorFromFile();
// Frees a cursor loaded from a file and returns to the arrow; the system
// arrow itself is never freed.
void FreeCursor();

}  // namespace platform
