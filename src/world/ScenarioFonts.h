#pragma once

// The scenario's own font files: each entry of the context list "font_file"
// names a file in the "image" folder of the scenario (else of the default
// folder), registered for this process so that fonts can be asked for by its
// family names. A file that cannot be registered is passed over; one past a
// font file's bounds or of a kind the engine does not draw
// (platform/gdi/fontfile/FontFileBounds.h) is named in debug mode.

#include <string>
#include <vector>

// The engine paths of the files that were registered, in list order. The
// list's files are weighed within one budget
// (platform::kMostFontListWeighingSteps): what reading, unpacking and
// weighing them all costs, and the font library's opening of their faces,
// each file read whole (128 MB at most), however many the list names. A
// file whose weighing passes what is left is passed over, and so is every
// file after it, named in debug mode; a file named again as it was is not
// weighed again and costs nothing. A request to close the program while
// the scenario loads ends the list at the next file.
std::vector<std::string> RegisterScenarioFonts(const std::vector<std::string>& fontFiles);
