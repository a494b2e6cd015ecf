#pragma once

// The scenario's own font files: each entry of the context list "font_file"
// names a file in the "image" folder of the scenario (else of the default
// folder), registered for this process so that fonts can be asked for by its
// family names. A file that cannot be registered is passed over; one past a
// font file's bounds or of a kind the engine does not draw
// (platform/gdi/fontfile/FontFileBounds.h) is named in debug mode.

#include <string>
#include <vector>

// The engine paths of the files that were registered, in list order.
std::vector<std::string> RegisterScenarioFonts(const std::vector<std::string>& fontFiles);
