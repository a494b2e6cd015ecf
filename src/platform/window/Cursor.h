#pragma once

// The mouse cursor of the main window: a cursor file (".cur", with its hot
// spot) or the system arrow.

#include <string>

namespace platform {

// Loads the cursor file (an engine path, resolved like every data file) and
// uses it for the window. False when the file is missing or not a cursor
// image; the system arrow is then used. Without a display the file is still
// read and checked.
bool LoadCursorFile(const std::string& path);
// True while the cursor in use came from a file.
bool CursorFromFile();
// Frees a cursor loaded from a file and returns to the arrow; the system
// arrow itself is never freed.
void FreeCursor();

}  // namespace platform
