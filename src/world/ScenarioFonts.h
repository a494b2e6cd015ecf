#pragma once

// The scenario's own font files: each entry of the context list "font_file"
// names a file in the "image" folder of the scenario (else of the default
// folder), registered for this process so that fonts can be asked for by its
// family names. A file that cannot be registered is passed over; one past a
// font file's bounds or of a kind the engine does not draw
// (platform/gdi/fontfile/FontFileBounds.h) is named in debug mode.

#include <cstdint>
#include <string>
#include <vector>

// What one reading of the list may read of font files in all: each file is
// read whole to be weighed (128 MB at most), and a list may name thousands.
// A file named again as it was is not read again. Files past it are passed
// over, named in debug mode.
inline constexpr std::uint64_t kMostFontBytesRead = std::uint64_t{1} << 30;

// The engine paths of the files that were registered, in list order. A
// request to close the program while the scenario loads ends the list at
// the next file.
std::vector<std::string> RegisterScenarioFonts(const std::vector<std::string>& fontFiles);
