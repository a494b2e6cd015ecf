#pragma once

// Small CFF fonts written byte by byte for the tests: a 'CFF ' or 'CFF2'
// table from charstrings and subroutines given as bytes, and an OpenType
// ('OTTO') file around it that a font library opens, so that a font whose
// glyphs call subroutines far more often than they hold them takes a few
// hundred bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

struct CffFont {
  bool cff2 = false;
  std::vector<std::string> charstrings;  // by glyph, 0 first
  std::vector<std::string> globalSubrs;
  // The top DICT's local subroutines, for a font that is neither CID-keyed
  // nor CFF2.
  std::vector<std::string> localSubrs;
  // When not empty, the font has a Font DICT for each of these (CID-keyed
  // when CFF), each with its own local subroutines.
  std::vector<std::vector<std::string>> fontLocalSubrs;
  // The Font DICT of each glyph, written as FDSelect ranges; glyphs past
  // the list take Font DICT 0.
  std::vector<std::uint8_t> fontOfGlyph;
  // Instead, FDSelect ranges as given (first glyph, Font DICT), then the
  // sentinel: ranges out of order can be written.
  std::vector<std::pair<std::uint16_t, std::uint8_t>> fdRanges;
  std::uint16_t fdSentinel = 0;
  // The charset: the string of glyphs 1 on; when empty glyph i has string i.
  std::vector<std::uint16_t> sids;
  // CFF2: a variation store of one axis with this many regions, all in its
  // one item variation data; none when 0.
  std::uint16_t variationRegions = 0;
  // CFF: the top DICT's FontMatrix, six numbers as a DICT writes them
  // (reals in text, such as "0.001"); none when empty.
  std::vector<std::string> fontMatrix;
};

// The table's bytes.
std::string CffTable(const CffFont& font);

// An OpenType file holding the font, its glyphs mapped from 'A' on.
std::string OpenTypeCffFont(const CffFont& font);

// An OpenType CFF font of a square glyph whose global subroutines, which
// no glyph calls, take the bytes given: a font library opening the face
// reads them whole and keeps its own copy.
std::string CffFontHolding(std::size_t subroutineBytes);

// The table of a file written by OpenTypeCffFont, from its start to the
// file's end, and whether it is a CFF2 table.
std::string_view CffTableOf(const std::string& file, bool& cff2);

// An INDEX of the items (CFF2's has a 32-bit count); offSize 0 takes the
// smallest that holds the offsets.
std::string CffIndex(const std::vector<std::string>& items, bool cff2, int offSize = 0);

// Global subroutines 0 to levels, each but the last calling the next
// calls times, the last empty: a glyph calling subroutine 0 ("-107
// callgsubr", with fewer than 1,240 subroutines) runs calls^levels calls.
std::vector<std::string> CallChain(int levels, int calls);

// Charstring bytes from text: numbers (shortest encoding; "s:N" as a
// 16-bit integer, "f:N" as 16.16 fixed), operator names ("rlineto",
// "callgsubr", "hintmask", "add", ...) and raw bytes ("x:1d").
std::string Charstring(std::string_view text);

}  // namespace testsupport
