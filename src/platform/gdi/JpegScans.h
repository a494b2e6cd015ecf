#pragma once

// A JPEG file's frame and scans, found from its bytes the way the JPEG
// library will find them, before it is decoded. A progressive picture
// (and a sequential one of several scans) is decoded scan by scan over the
// whole picture: the library's work grows with its pixels times its scans,
// each scan over the blocks of the components it covers, however few bytes
// a scan takes (a scan of nothing but end-of-band runs is some ten bytes).
// At each scan the library also derives anew the Huffman tables of every
// component the scan covers (two a component in a sequential scan, a DC
// or an AC table in a progressive one), each in steps that grow with the
// table's symbols (up to 256), however small the picture; and it keeps
// the whole picture's coefficients while it decodes a picture of several
// scans.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

struct JpegScans {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t components = 0;  // of the frame: 1, 3 or 4
  std::int64_t scans = 0;
  // The blocks each scan covers, added over every scan (up to 2^52): a scan
  // of one component its blocks, an interleaved scan its minimum coded
  // units times the blocks each component has in one.
  std::int64_t scanBlocks = 0;
  // The blocks of every component of the frame as the decoder turns them
  // into pixels (each component's blocks of the minimum coded units).
  std::int64_t frameBlocks = 0;
  // The bytes of the scans' entropy-coded data (the rest, tables and
  // comments, the library reads or passes over at a byte's cost).
  std::int64_t dataBytes = 0;
  // The Huffman tables the scans have the library derive, added over every
  // scan, and their symbols (a table the file does not define counted at
  // the most a table holds).
  std::int64_t tables = 0;
  std::int64_t tableSymbols = 0;
  // What the library keeps of the whole picture's coefficients while it
  // decodes a progressive picture or a sequential one whose first scan
  // leaves out a component (none for a sequential picture of one scan):
  // 128 bytes a block of each component, its blocks rounded up to its
  // sampling factors.
  std::int64_t coefficientBytes = 0;
};

// The frame and scans, walking the markers as the library does: segments
// by their length, a scan's entropy-coded data up to the next marker that
// is not a restart (the library reads no scan that this walk does not
// see). None when the library is not to be asked for it: no frame before
// a scan, no scan at all, a second frame or start of image, a marker the
// library does not know, a segment of a wrong length, and every kind the
// game does not need, which are refused whole: only 8-bit Huffman-coded
// baseline, extended sequential and progressive frames of 1 (grey), 3
// (colour) or 4 (CMYK) components pass, not arithmetic coding, lossless or
// hierarchical frames; nor a sequential frame with a component in a second
// scan (a sequential picture codes each component once: the library would
// take any number of scans over it), nor a Huffman table segment the
// library refuses. A file that ends before its end marker ends where its
// bytes do, as the library reads it.
std::optional<JpegScans> WalkJpegScans(const std::uint8_t* data, std::size_t size);

}  // namespace platform
