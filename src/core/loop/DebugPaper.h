#pragma once

// The optional debug settings file "debug_paper.txt": in the current folder,
// else in "a_system/". The current folder's file may name the scenario on its
// first line (which turns on debug mode); every other line is an option word.

#include <cstdint>
#include <string>
#include <vector>

// The lines the reader takes from the file's bytes: only the first 1024 bytes
// are read; a line ends at a line feed and may hold at most 1022 characters
// before it; reading stops at a line without a line feed or a longer one. A
// line counts when it has at least two characters before its line feed (a
// carriage return counts); it is cut at its first carriage return, and an
// empty result is skipped.
std::vector<std::string> DebugPaperLines(const std::vector<std::uint8_t>& bytes);

// The most sprite corner points the word "zoom"N asks the view to hold.
inline constexpr std::int32_t kMostZoomVertices = 4'194'304;

// Applies counted lines to the program-wide options. inCurrentFolder tells
// whether the file lay in the current folder (only that one names a scenario
// and adds unknown words to DebugWords). Returns whether "encode" was among
// the words.
bool ApplyDebugPaperLines(const std::vector<std::string>& lines, bool inCurrentFolder);

// Finds, reads and applies the file; encodes the scenario's script files
// afterwards when it asked for it. A missing or unreadable file is ignored.
void ReadDebugPaper();
