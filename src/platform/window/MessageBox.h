#pragma once

// Message boxes owned by the main window. Texts are code page 932. An empty
// caption leaves the caption blank. Without a display (also before
// InitVideo, or when the window system cannot show the box) the text goes to
// standard error in UTF-8, its control bytes shown escaped
// (platform/sys/TerminalText.h), and a question is answered yes. Safe from any
// thread: a box asked for by another thread is shown by the main thread
// (platform/window/MainThread.h) while the caller waits.

#include <string>

namespace platform {

// One OK button; returns when the user closed the box.
void ShowMessage(const std::string& textCp932, const std::string& captionCp932 = {});

// A failure that ends the program: the box when there is a display, and the
// text on standard error in UTF-8 in any case (once), so that a terminal
// that started the program reads it too.
void ShowFailure(const std::string& textCp932);

// Yes and No buttons; true for Yes. Closing the box counts as No.
bool AskYesNo(const std::string& textCp932, const std::string& captionCp932 = {});

}  // namespace platform
