#pragma once

// Writes a copy of the default scenario in which every kind of thing a
// scenario can make the engine hold stands at the engine's bound for it, all
// at once: for measuring what the whole costs (bench/BoundScenarioBench.cpp,
// tools/boundgen). Every size is taken from the engine's own constants, so
// that the scenario follows the bounds when they change. Test tooling.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boundgen {

// The kinds, each put at its bound on its own.
enum class Kind {
  Script,      // the script files' bytes, densely written
  Variables,   // the script variables, a saved (setPM) list among them
  Units,       // the world's units, made by a script
  Pictures,    // pictures a script shows, a background, the picture cache
  MapPicture,  // the strategy map's picture at the most pixels
  Fonts,       // the scenario's font files (copies of the machine's fonts)
  Sounds,      // sound effects at their file bound, many buffers each
  Music,       // an Ogg of many channels at a high rate, dense MIDI pieces
  Maps,        // every battle map at its bounds
};

std::vector<Kind> AllKinds();
const char* NameOf(Kind kind);
std::optional<Kind> KindNamed(std::string_view name);

// Copies repo/a_default and repo/a_system into root and puts the kinds given
// at their bounds in the copy of a_default. False with the reason in error.
bool WriteBoundScenario(const std::filesystem::path& repo, const std::filesystem::path& root,
                        const std::vector<Kind>& kinds, std::string& error);

}  // namespace boundgen
