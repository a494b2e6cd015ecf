#pragma once

// A face's character map, written anew for the copy the font library draws
// from: the one subtable the text renderer would pick (a Unicode map for
// all planes, else one for the Basic Multilingual Plane or a symbol map),
// read whatever its format, and written as one format 12 subtable whose
// groups are sorted and apart. Looking up a character in it then costs a
// binary search, whereas a font library walks some formats group by group
// and validates the same subtable once for each record that names it.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/fontfile/FontFileBytes.h"
#include "platform/gdi/fontfile/WeighingBudget.h"

namespace platform {

// What the character maps of one file's faces may hold in all, in runs of
// characters read (a group, a segment, or a character of a format that
// maps them one by one): four times every character there is, which one
// face's map never needs.
inline constexpr std::uint64_t kMostCharacterRuns = 4 * 0x110000;

// cmap: the face's cmap table; glyphs: how many glyphs the face has, as
// maxp counts them (characters mapped past them, or to glyph 0, are left
// out); runsLeft: what the file's maps may still hold, less this one's.
// Writing the map costs with the characters its runs cover (a run may
// cover every character there is): they are taken from the budget first
// (kStepsPerCharacterMapped each). Empty when no subtable maps characters
// a line of text could hold; nullopt when this map would hold more than
// runsLeft, or with overBudget set when its characters did not fit in
// what is left of the budget.
std::optional<std::vector<std::uint8_t>> RebuildCharacterMap(FontBytes cmap, std::uint32_t glyphs,
                                                             std::uint64_t& runsLeft,
                                                             WeighingBudget& budget,
                                                             bool& overBudget);

}  // namespace platform
