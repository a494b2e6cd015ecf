#pragma once

// Text from a scenario on its way to a terminal or a log (standard error,
// standard output). A scenario's names, talks and messages may hold control
// bytes, and a terminal obeys them: ESC starts sequences that set the
// window's title or reset the terminal, CR overwrites the line, BEL rings.
// Every such byte is shown escaped instead ("\x1b"), so that what the
// program writes is read, never obeyed.
//
// Shown escaped: the bytes below 0x20 other than newline and tab (a newline
// keeps a message's lines; neither moves the cursor anywhere but on), 0x7F,
// the C1 controls U+0080..U+009F, and any byte that is not part of valid
// UTF-8 (a lone 0x9B is a control sequence on a terminal that does not take
// UTF-8). Everything else, a backslash included, is kept as it is: the
// escapes are for reading, not for turning back into bytes.

#include <string>
#include <string_view>

namespace platform {

// UTF-8 text with its control bytes escaped, as above.
std::string TerminalText(std::string_view utf8);

// Code page 932 text converted to UTF-8 and escaped: what the engine writes
// to standard error. Converting first keeps every two-byte character whole
// (a trail byte in 0x40..0x7E is part of its character, not a byte of its
// own).
std::string TerminalTextFromCp932(const std::string& cp932);

}  // namespace platform
