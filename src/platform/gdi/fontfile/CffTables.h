#pragma once

// An OpenType face's 'CFF ' (version 1) or 'CFF2' table, read the way
// FreeType 2.12 reads it before it runs any glyph's charstring: the INDEXes,
// the Top DICT, the Font DICTs of a CID-keyed or CFF2 font and the Private
// DICTs, as far as they decide which bytes the charstring interpreter runs.
// Where the library refuses the face the table is read as damaged; where the
// library would read bytes before the table's start (an offset it adds with
// wrap-around), too, since those bytes are not at hand.
//
// FreeType reads the table through the file's own stream: an offset may
// reach past the table's stated length up to the file's end, so the bytes
// read are the table's and all that follow it in the file.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// A run of bytes within the table.
struct CffBytes {
  std::uint64_t at = 0;
  std::uint64_t size = 0;
};

// An INDEX as its header and offset array give it.
struct CffIndex {
  std::uint32_t count = 0;
  std::uint8_t offSize = 0;
  std::uint64_t offsetsAt = 0;  // the first offset
  std::uint64_t dataAt = 0;     // where offset 1 points
  std::uint64_t dataSize = 0;   // the last offset less one
};

// A subroutine INDEX as the interpreter reaches it: element bounds clamped
// the way the library clamps them, for the first elements only (a
// charstring's subroutine number, after the bias, stays below 65536).
struct CffSubrs {
  std::uint32_t count = 0;
  std::int32_t bias = 0;
  std::uint64_t dataAt = 0;
  std::vector<std::uint64_t> bounds;  // element i spans bounds[i] to bounds[i + 1]

  CffBytes Element(std::uint32_t i) const {
    return {dataAt + bounds[i], bounds[i + 1] - bounds[i]};
  }
};

// Standard strings an accent composition can look for: the standard
// encoding names no string past 149.
inline constexpr std::uint32_t kCffStandardSids = 150;

// An FDSelect: format 0 (a subfont a glyph, data) or format 3 (ranges).
struct CffFdSelect {
  std::uint8_t format = 0;
  CffBytes data;
  std::vector<std::uint8_t> fdOfGlyph;   // format 3: by glyph, as the ranges are scanned
  std::vector<std::uint32_t> uncertain;  // format 3 out of order: every subfont named
};

// What a subfont's Private DICT gives its glyphs' charstrings.
struct CffSubfont {
  CffSubrs localSubrs;
  std::uint32_t vsindex = 0;  // CFF2: the item variation data blends use at first
  // How much longer the library draws its glyphs' outlines than their
  // charstrings give them over the head's em: the FontMatrix (the top
  // DICT's, concatenated with a Font DICT's) may stretch them, and a Font
  // DICT's may scale them. 1 for a real font.
  double outlineStretch = 1;
};

// One item variation data of a CFF2 variation store.
struct CffVariationData {
  std::uint32_t regions = 0;  // blends weigh this many deltas and the default
  bool usable = true;         // every region it names exists
};

class CffTables {
 public:
  // The table's bytes from its start to the file's end. Nothing when the
  // library refuses the face.
  // unitsPerEm: the face's (its head's), by which the library scales glyphs.
  static std::optional<CffTables> Read(std::span<const std::uint8_t> table, bool cff2,
                                       std::uint32_t unitsPerEm = 1000);

  bool Cff2() const { return cff2_; }
  std::uint32_t Glyphs() const { return charstrings_.count; }
  // The glyph's charstring; scanned counts the offsets the library reads
  // past an empty one's to find where the glyph ends.
  CffBytes Charstring(std::uint32_t glyph, std::uint64_t& scanned) const;

  const CffSubrs& GlobalSubrs() const { return globalSubrs_; }
  const std::vector<CffSubfont>& Subfonts() const { return subfonts_; }
  // The subfonts the glyph's charstring may run with: one for a font
  // without Font DICTs or with a well-ordered FDSelect; any a range names
  // when the ranges are out of order, since the library then picks by the
  // glyphs it loaded before. Empty when the library refuses the glyph.
  void SubfontsOf(std::uint32_t glyph, std::vector<std::uint32_t>& out) const;

  // The glyph a standard character code names for an accent composition,
  // or -1; cost: the glyphs the library compares to find it.
  std::int32_t StandardGlyph(std::int32_t code, std::uint32_t& cost) const;

  // CFF2 blends: whether the font has a variation store, and its data.
  bool HasVariations() const { return !variationData_.empty(); }
  const std::vector<CffVariationData>& VariationData() const { return variationData_; }
  std::uint32_t Axes() const { return axes_; }

 private:
  std::span<const std::uint8_t> table_;
  bool cff2_ = false;
  CffIndex charstrings_;
  CffSubrs globalSubrs_;
  std::vector<CffSubfont> subfonts_;
  // Whether glyphs pick their subfont among Font DICTs (1 to 256 of them);
  // otherwise every glyph runs with the top DICT's.
  bool keyed_ = false;
  // FDSelect: none (every glyph in subfont 0), format 0 or format 3.
  bool fdSelect_ = false;
  CffFdSelect fd_;
  // The first glyph of each standard string the accent composition looks for.
  bool hasCharset_ = false;
  std::array<std::int32_t, kCffStandardSids> glyphOfSid_{};
  std::vector<CffVariationData> variationData_;
  std::uint32_t axes_ = 0;
};

}  // namespace platform
