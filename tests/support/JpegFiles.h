#pragma once

// JPEG files written byte by byte for the tests and benchmarks: a frame of
// the size and components asked for, then the scans asked for, each filled
// with the cheapest data its kind allows (every block an end-of-band run)
// or the costliest (every coefficient of its band coded), so that a file of
// hundreds of thousands of scans over a 4096 × 4096 picture takes a few
// megabytes. The pixels are plain grey (or one colour); what matters is the
// decoder's work.

#include <cstdint>
#include <vector>

namespace testsupport {

struct JpegComponent {
  std::uint8_t h = 1;  // sampling factors, 1 to 4
  std::uint8_t v = 1;
};

// How a scan's blocks are filled.
enum class JpegFill {
  Empty,  // every coefficient of the band zero: runs of empty blocks
  Full,   // every coefficient of the band coded (a refinement: every one
          // already coded gets its correction bit)
};

struct JpegScan {
  std::vector<std::uint8_t> components{0};  // indexes into the frame's
  std::uint8_t ss = 0;                      // first coefficient of the band
  std::uint8_t se = 0;                      // last coefficient of the band
  std::uint8_t ah = 0;                      // 0 for a first scan, else a refinement
  std::uint8_t al = 0;                      // the bit the scan codes
  JpegFill fill = JpegFill::Empty;
};

struct JpegPlan {
  int width = 16;
  int height = 16;
  std::vector<JpegComponent> components{JpegComponent{}};
  bool progressive = true;       // SOF2, else a sequential (baseline) SOF0
  std::uint8_t frameMarker = 0;  // when not 0, written instead of SOF0 / SOF2
  std::vector<JpegScan> scans{};
  int repeat = 1;  // the scans written this many times over
  // When not 0, a restart marker after every this many units (blocks of a
  // scan of one component, minimum coded units of an interleaved one).
  int restartInterval = 0;
  // When more than a table's own symbols (12 DC, 18 AC), each table is
  // given this many (at most 256), the rest in codes of 16 bits that the
  // data never uses.
  int tableSymbols = 0;
};

// The file's bytes: SOI, a quantization table, the frame, the Huffman
// tables, the scans, EOI.
std::vector<std::uint8_t> WriteJpeg(const JpegPlan& plan);

// A picture as a common encoder writes it (the JPEG library, at quality
// 90, its colour pictures at half the colour resolution across and down):
// grey (components 1) or colour (3), of noise (the costliest to code) or of
// a gradient, sequential or progressive (the library's own script of
// scans, jpeg_simple_progression). rgb, when not empty, gives the pixels
// instead, 3 bytes each (colour only).
std::vector<std::uint8_t> EncodeJpeg(int width, int height, int components, bool progressive,
                                     bool noise, const std::vector<std::uint8_t>& rgb = {});

// A grey progressive picture whose scans are a DC scan followed by
// acScans scans of the band 1..63 that are only end-of-band runs: the
// cheapest bytes that make the decoder walk every block once a scan.
JpegPlan EmptyScansJpeg(int width, int height, int acScans);

}  // namespace testsupport
