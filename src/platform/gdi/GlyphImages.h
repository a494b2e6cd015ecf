#pragma once

// What the text library keeps of the glyphs a font has drawn. SDL_ttf keeps
// the image of every glyph it draws in one of 256 slots a font (by the
// glyph's number modulo 256), until another glyph of that slot is loaded or
// the font's cache is emptied: a font that has drawn glyphs far larger than
// its cell keeps up to 256 such images for as long as it is open.
//
// The engine cannot see the slots; it reckons from the metrics of the
// characters drawn since the font's cache was last emptied. At most 256
// images are held, each one of those characters' glyphs, so that the 256
// largest of them bound what the font keeps, whatever glyph numbers they
// have (characters sharing a glyph only overcount it); and the font
// library's glyph slot keeps the last glyph rendered, at most the largest
// once more.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>
#include "platform/memory/MemoryShares.h"

namespace platform {

// What the library allocates for the image of a glyph whose box (its
// metrics: the bitmap's size, with bold's overhang and, for a slanted font,
// the slant of its cell counted in) is width by rows pixels: a pixel more
// each way for rounding; when the library slants the glyph, by the slant of
// its own height, which may pass the cell's; each row padded for its
// 16-byte blitter, and a block's own record. slantedCell: the cell height
// the metrics were slanted by, 0 for an upright font. 0 for an empty glyph.
std::uint64_t GlyphImageBytes(std::int64_t width, std::int64_t rows, std::int64_t slantedCell);

// The images of the 256 largest glyphs among the characters reckoned.
class GlyphImageReckoning {
 public:
  static constexpr std::size_t kSlots = 256;

  // A character whose glyph's image takes bytes; one reckoned already is
  // not reckoned again.
  void Add(std::uint32_t code, std::uint64_t bytes);
  // Every character of another reckoning.
  void AddAll(const GlyphImageReckoning& other);
  // Whether the character is among the largest kept, and its image's bytes.
  bool Holds(std::uint32_t code, std::uint64_t& bytes) const;
  // The smallest image kept (0 when fewer than kSlots are): a character
  // reckoned and no longer kept was no larger.
  std::uint64_t Smallest() const;
  // What the images kept take together, the largest counted twice.
  std::uint64_t Bytes() const { return bytes_ + largest_; }
  void Clear();

 private:
  // A heap whose top is the smallest image kept, and the characters kept.
  // A character left out or pushed out was no larger than the smallest
  // kept, which only grows: reckoned again, it stays out.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> smallestFirst_;
  std::unordered_map<std::uint32_t, std::uint64_t> kept_;
  std::uint64_t bytes_ = 0;
  std::uint64_t largest_ = 0;
};

// What one font's glyph images may hold at a cell height before its cache is
// emptied: kGlyphImageCellSquares cell squares a slot (a real font's glyph
// at most about one, bold or slanted), and at most kMostGlyphImageBytes. A
// line whose glyphs alone would hold more draws nothing.
inline constexpr std::uint64_t kGlyphImageCellSquares = 2;
// What the glyph images of all open fonts may hold together: past it the
// fonts that drew least recently have their caches emptied first.
inline constexpr std::uint64_t kMostGlyphImageBytes = memshare::kFontGlyphs;
std::uint64_t GlyphImageAllowance(std::int32_t cell);

}  // namespace platform
