#pragma once

// The family names a face gives itself in its name table, in every language
// and on every platform whose text the engine can read: the names a scenario
// may ask for the face by.

#include <string>
#include <vector>

#include "platform/gdi/fontfile/FontFileBytes.h"

namespace platform {

// A face names itself in a few languages; more names than this, or longer,
// are passed over.
inline constexpr std::size_t kMostFamilyNames = 64;
inline constexpr std::size_t kMostFamilyNameBytes = 256;

// name: the face's name table. The family names (the WWS, typographic and
// plain family names), UTF-8, each once, in the table's order.
std::vector<std::string> ReadFamilyNames(FontBytes name);

}  // namespace platform
