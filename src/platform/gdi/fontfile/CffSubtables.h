#pragma once

// The tables a CFF or CFF2 Top DICT points at besides its INDEXes, read as
// the font library reads them when it opens the face: the variation store
// of CFF2's blends, the FDSelect that gives each glyph its Font DICT, and
// the charset and encoding an accent composition looks glyphs up by.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gdi/fontfile/CffIndexReader.h"
#include "platform/gdi/fontfile/CffTables.h"

namespace platform::cff {

// The library keeps at most this many Font DICTs; a font with more is read
// as if it had none.
constexpr std::uint32_t kMostFontDicts = 256;

// A variation store at offset (none at 0): each item variation data's regions.
bool ReadVariationStore(TableReader& reader, std::uint64_t offset,
                        std::vector<CffVariationData>& data, std::uint32_t& axes);

// The FDSelect at offset, for a table of the glyphs given.
bool ReadFdSelect(TableReader& reader, std::uint64_t offset, std::uint64_t glyphs,
                  CffFdSelect& out);

// The charset (offset 0 to 2: a predefined one): the first glyph of each
// standard string, -1 for a string no glyph has.
bool ReadCharset(TableReader& reader, std::uint64_t charset, std::uint64_t glyphs,
                 std::array<std::int32_t, kCffStandardSids>& glyphOfSid);

// The encoding (offset 0 or 1: a predefined one), read only for whether
// the library refuses it.
bool ReadEncoding(TableReader& reader, std::uint64_t encoding);

}  // namespace platform::cff
