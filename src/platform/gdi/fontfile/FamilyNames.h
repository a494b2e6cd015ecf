#pragma once

// The family names a face gives itself in its name table, in every language
// and on every platform whose text the engine can read: the names a scenario
// may ask for the face by.

#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/fontfile/FontFileBytes.h"
#include "platform/gdi/fontfile/WeighingBudget.h"

namespace platform {

// A face names itself in a few languages; more names than this, or longer,
// are passed over.
inline constexpr std::size_t kMostFamilyNames = 64;
inline constexpr std::size_t kMostFamilyNameBytes = 256;

// name: the face's name table, its bytes charged already. The family
// names (the WWS, typographic and plain family names), UTF-8, each once,
// in the table's order. Decoding a record's text costs with the text, and
// the records of a table may all give one text (65,535 records of 510
// bytes in a table of 786 KB): each family record is charged to the
// budget before its text is decoded, kStepsPerFamilyRecord and
// kStepsPerNameByteDecoded a byte of its text; nullopt when that passes
// what is left, or when the weighing was asked to stop.
std::optional<std::vector<std::string>> ReadFamilyNames(FontBytes name, WeighingBudget& budget);

}  // namespace platform
