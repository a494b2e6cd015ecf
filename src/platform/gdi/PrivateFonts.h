#pragma once

// The registry of a scenario's own font files, shared by the font code.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The registered file whose family names include familyUtf8 (ASCII case
// ignored); the most recently registered file wins.
std::optional<std::string> FindPrivateFontFile(const std::string& familyUtf8);

// How many faces registering has asked the font configuration about, ever:
// what registering a file costs goes by it.
std::uint64_t PrivateFontFacesQueried();

}  // namespace platform
