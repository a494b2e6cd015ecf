/*
 * Builds JPEG bytes in two ways: from a plan, laying out the markers and entropy-coded bits by
 * hand, or by driving the JPEG library over given or generated pixels. In the first way the tables
 * go out once, then each scan appends its header and data to the same vector through a bit writer
 * of its own. A refinement's bits depend on which coefficients earlier scans coded, so that state
 * is kept per component and the scans must be written in the plan's order.
 */
#include "support/JpegFiles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <jpeglib.h>

namespace testsupport {

namespace {

// Both Huffman tables give every symbol a code of one length, its index in
// the table's list: the DC table the twelve sizes 0..11 in 4 bits, the AC
// table the few symbols the fills use in 5 bits.
constexpr int kDcCodeBits = 4;
constexpr int kAcCodeBits = 5;
constexpr std::array<std::uint8_t, 18> kAcSymbols = {0x00, 0x01, 0x02, 0x10, 0x20, 0x30,
                                                     0x40, 0x50, 0x60, 0x70, 0x80, 0x90,
                                                     0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0};

// The index can serve as the code because codes of one length are numbered from 0 in list order:
// 0x10 stands at index 3 and is written 00011. A symbol missing from the list gives 18, which is
// no symbol's 5-bit code, so add a symbol to the list before using it.
int AcCode(std::uint8_t symbol) {
  return static_cast<int>(std::find(kAcSymbols.begin(), kAcSymbols.end(), symbol) -
                          kAcSymbols.begin());
}

// Entropy-coded bits, most significant first, a 0xFF byte followed by a
// stuffed 0.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Put(std::uint32_t bits, int count) {
    // Only the lowest count bits are written. A count of 0 writes nothing, which a run of one
    // empty block relies on.
    for (int i = count - 1; i >= 0; --i) {
      current_ = static_cast<std::uint8_t>((current_ << 1) | ((bits >> i) & 1));
      if (++filled_ == 8) Flush();
    }
  }
  // Pads the last byte with 1 bits.
  void End() {
    while (filled_ != 0) Put(1, 1);
  }
  // Ends the interval and writes the next restart marker.
  void Restart() {
    // The padding comes first because a marker must start on a byte boundary. The marker bytes
    // then bypass Flush, which would stuff a 0 after the 0xFF. The numbers cycle through 0 to 7,
    // so the ninth marker is 0xD0 again.
    End();
    out_.push_back(0xFF);
    out_.push_back(static_cast<std::uint8_t>(0xD0 + (restarts_++ & 7)));
  }

 private:
  void Flush() {
    out_.push_back(current_);
    if (current_ == 0xFF) out_.push_back(0);
    current_ = 0;
    filled_ = 0;
  }
  std::vector<std::uint8_t>& out_;
  std::uint8_t current_ = 0;
  int filled_ = 0;
  int restarts_ = 0;
};

// Restart markers between the units of a scan, every interval units.
class Intervals {
 public:
  Intervals(BitWriter& bits, int interval, std::int64_t units)
      : bits_(bits), interval_(interval), units_(units) {}
  // After unit u (from 0).
  void After(std::int64_t u) {
    // No marker follows the last unit: with an interval of 4 and 8 units, only unit 3 is followed
    // by one.
    if (interval_ != 0 && (u + 1) % interval_ == 0 && u + 1 < units_) bits_.Restart();
  }
  // The units in one stretch from unit u: all that are left without
  // restarts.
  std::int64_t Stretch(std::int64_t u) const {
    const std::int64_t left = units_ - u;
    // With an interval of 4, unit 6 of 20 is two units into its interval, so the stretch is 4 - 2
    // = 2.
    return interval_ == 0 ? left : std::min<std::int64_t>(left, interval_ - u % interval_);
  }

 private:
  BitWriter& bits_;
  int interval_;
  std::int64_t units_;
};

void Put16(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// The length counts its own two bytes but not the two of the marker.
void Marker(std::vector<std::uint8_t>& out, std::uint8_t code, int length) {
  out.push_back(0xFF);
  out.push_back(code);
  Put16(out, length);
}

// Refers to the plan without copying it, so the plan must outlive the frame.
struct Frame {
  const JpegPlan& plan;
  int hMax = 1;
  int vMax = 1;

  explicit Frame(const JpegPlan& p) : plan(p) {
    for (const JpegComponent& c : p.components) {
      hMax = std::max<int>(hMax, c.h);
      vMax = std::max<int>(vMax, c.v);
    }
  }
  static std::int64_t Up(std::int64_t value, std::int64_t by) { return (value + by - 1) / by; }
  // The blocks of one component in a scan of it alone.
  std::int64_t ComponentBlocks(int index) const {
    // A scan of one component leaves out the blocks that only pad its minimum coded units. At
    // width 17, a component with h 2 of hMax 2 has 3 blocks across here, but 2 units of 2 blocks,
    // so 4, when interleaved.
    const JpegComponent& c = plan.components[index];
    return Up(Up(std::int64_t{plan.width} * c.h, hMax), 8) *
           Up(Up(std::int64_t{plan.height} * c.v, vMax), 8);
  }
  std::int64_t Mcus() const {
    return Up(plan.width, 8 * std::int64_t{hMax}) * Up(plan.height, 8 * std::int64_t{vMax});
  }
};

// A component's coefficients already coded (one flag for all its blocks:
// every block is filled alike).
using History = std::array<bool, 64>;

// Size 0 needs no further bits; size 1 is followed by one bit, 1 for +1 and 0 for -1. The caller
// holds sign, one flag for the whole scan, so the turn carries over from block to block.
void PutDcCategory(BitWriter& bits, bool full, bool& sign) {
  if (!full) {
    bits.Put(0, kDcCodeBits);
    return;
  }
  bits.Put(1, kDcCodeBits);  // a difference of one, up and down in turn
  bits.Put(sign ? 1 : 0, 1);
  sign = !sign;
}

// Runs of count blocks of nothing, each run's blocks followed by the
// correction bits of what they already hold (a refinement).
void PutEmptyRuns(BitWriter& bits, std::int64_t count, int corrections) {
  while (count > 0) {
    // 32767 is the longest run one symbol can state: r = 14 gives 16384 plus 14 bits of remainder.
    const std::int64_t run = std::min<std::int64_t>(count, 32767);
    int r = 0;
    while ((std::int64_t{2} << r) <= run) ++r;
    // r is the largest power of two that fits the run, and the rest follows in r bits. A run of 5
    // gives r = 2, symbol 0x20, then 5 - 4 = 1 as 01.
    bits.Put(static_cast<std::uint32_t>(AcCode(static_cast<std::uint8_t>(r << 4))), kAcCodeBits);
    bits.Put(static_cast<std::uint32_t>(run - (std::int64_t{1} << r)), r);
    for (std::int64_t b = 0; b < run; ++b) {
      // A correction bit of 0 leaves the coefficient as it is.
      for (int i = 0; i < corrections; ++i) bits.Put(0, 1);
    }
    count -= run;
  }
}

// One block of a refinement scan with every coefficient of the band coded:
// each one not yet coded becomes one, with the correction bits of those
// already coded before it; those after the last new one follow an end of
// band.
void PutFullRefinement(BitWriter& bits, const JpegScan& scan, const History& history) {
  // Counts the coded coefficients passed over since the last new one. Their correction bits may
  // only follow the next symbol and its sign bit. For a band 1..3 with 2 already coded: symbol and
  // sign for 1, symbol and sign for 3, then the correction for 2.
  int queued = 0;
  for (int k = scan.ss; k <= scan.se; ++k) {
    if (history[k]) {
      ++queued;
      continue;
    }
    bits.Put(static_cast<std::uint32_t>(AcCode(0x01)), kAcCodeBits);
    bits.Put(1, 1);
    for (; queued > 0; --queued) bits.Put(1, 1);
  }
  // Nothing is queued when the band's last coefficient was new; the block is then complete, and an
  // end of band would be read as part of the next block.
  if (queued == 0) return;
  bits.Put(static_cast<std::uint32_t>(AcCode(0x00)), kAcCodeBits);
  for (; queued > 0; --queued) bits.Put(1, 1);
}

void PutSequentialBlock(BitWriter& bits, bool full, bool& sign) {
  PutDcCategory(bits, full, sign);
  if (!full) {
    bits.Put(static_cast<std::uint32_t>(AcCode(0x00)), kAcCodeBits);
    return;
  }
  // Symbol 0x01 means no zeros skipped and a value of one bit. Coefficient 63 completes the block,
  // so no end of band follows.
  for (int k = 1; k < 64; ++k) {
    bits.Put(static_cast<std::uint32_t>(AcCode(0x01)), kAcCodeBits);
    bits.Put(1, 1);
  }
}

void PutScan(std::vector<std::uint8_t>& out, const Frame& frame, const JpegScan& scan,
             std::vector<History>& history) {
  const JpegPlan& plan = frame.plan;
  const bool progressive = plan.progressive;
  const int count = static_cast<int>(scan.components.size());
  Marker(out, 0xDA, 6 + 2 * count);
  out.push_back(static_cast<std::uint8_t>(count));
  for (std::uint8_t c : scan.components) {
    // Must match the identifiers in the frame header, which count from 1.
    out.push_back(static_cast<std::uint8_t>(c + 1));
    out.push_back(0x00);
  }
  // A sequential scan has to state the whole band 0..63 with no bit shifts, so the plan's ss, se,
  // ah and al are ignored there.
  out.push_back(progressive ? scan.ss : 0);
  out.push_back(progressive ? scan.se : 63);
  out.push_back(progressive ? static_cast<std::uint8_t>((scan.ah << 4) | scan.al) : 0);

  // A new writer for each scan starts on a whole byte and numbers the restart markers from 0
  // again.
  BitWriter bits(out);
  const bool full = scan.fill == JpegFill::Full;
  bool sign = true;
  const bool dc = !progressive || scan.ss == 0;
  if (dc) {
    // Interleaved when it covers more than one component: the blocks in
    // the order of the minimum coded units.
    const std::int64_t units = count > 1 ? frame.Mcus() : frame.ComponentBlocks(scan.components[0]);
    Intervals intervals(bits, plan.restartInterval, units);
    for (std::int64_t u = 0; u < units; ++u) {
      for (std::uint8_t c : scan.components) {
        const JpegComponent& component = plan.components[c];
        // Sampling factors count only in an interleaved scan: h 2 and v 2 give four blocks a unit
        // there, but one in a scan of the component alone.
        const int blocks = count > 1 ? component.h * component.v : 1;
        for (int b = 0; b < blocks; ++b) {
          if (!progressive) {
            PutSequentialBlock(bits, full, sign);
          } else if (scan.ah == 0) {
            PutDcCategory(bits, full, sign);
          } else {
            // A DC refinement is one plain bit a block, without a Huffman code.
            bits.Put(full ? 1 : 0, 1);
          }
        }
      }
      intervals.After(u);
    }
  } else {
    // An AC scan covers a single component, so only the first index is used.
    History& coded = history[scan.components[0]];
    const std::int64_t blocks = frame.ComponentBlocks(scan.components[0]);
    Intervals intervals(bits, plan.restartInterval, blocks);
    if (!full) {
      const int corrections = scan.ah == 0
                                  ? 0
                                  : static_cast<int>(std::count(coded.begin() + scan.ss,
                                                                coded.begin() + scan.se + 1, true));
      for (std::int64_t b = 0; b < blocks;) {
        // An end-of-band run may not cross a restart marker, so runs are cut at each interval. An
        // interval of 10 over 25 blocks gives stretches of 10, 10 and 5, with markers after the
        // first two.
        const std::int64_t stretch = intervals.Stretch(b);
        PutEmptyRuns(bits, stretch, corrections);
        b += stretch;
        intervals.After(b - 1);
      }
    } else {
      for (std::int64_t b = 0; b < blocks; ++b) {
        if (scan.ah != 0) {
          PutFullRefinement(bits, scan, coded);
        } else {
          for (int k = scan.ss; k <= scan.se; ++k) {
            bits.Put(static_cast<std::uint32_t>(AcCode(0x01)), kAcCodeBits);
            bits.Put(1, 1);
          }
        }
        intervals.After(b);
      }
    }
    // Set only after the last block, since all blocks of this scan must be coded against the state
    // before it.
    if (full) std::fill(coded.begin() + scan.ss, coded.begin() + scan.se + 1, true);
  }
  bits.End();
}

}  // namespace

std::vector<std::uint8_t> WriteJpeg(const JpegPlan& plan) {
  std::vector<std::uint8_t> out = {0xFF, 0xD8};
  Marker(out, 0xDB, 67);
  out.push_back(0x00);
  out.insert(out.end(), 64, 1);

  const int components = static_cast<int>(plan.components.size());
  // A frame marker from the plan replaces just this byte; the scans are still coded as
  // plan.progressive says.
  const std::uint8_t frameMarker =
      plan.frameMarker != 0 ? plan.frameMarker : (plan.progressive ? 0xC2 : 0xC0);
  Marker(out, frameMarker, 8 + 3 * components);
  out.push_back(8);
  Put16(out, plan.height);
  Put16(out, plan.width);
  out.push_back(static_cast<std::uint8_t>(components));
  for (int i = 0; i < components; ++i) {
    out.push_back(static_cast<std::uint8_t>(i + 1));
    out.push_back(static_cast<std::uint8_t>((plan.components[i].h << 4) | plan.components[i].v));
    out.push_back(0);
  }

  if (plan.restartInterval != 0) {
    Marker(out, 0xDD, 4);
    Put16(out, plan.restartInterval);
  }
  const int acCount = static_cast<int>(kAcSymbols.size());
  // Twelve 4-bit codes leave four prefixes free and eighteen 5-bit codes leave fourteen, which is
  // where the 16-bit padding codes fit. With tableSymbols at 256 the padding is 244 and 238.
  const int dcPadding = std::max(plan.tableSymbols - 12, 0);
  const int acPadding = std::max(plan.tableSymbols - acCount, 0);
  // Each table takes 17 bytes, its class and number plus sixteen counts, and then its symbols.
  // Without padding the length is 2 + 29 + 35 = 66.
  Marker(out, 0xC4, 2 + (17 + 12 + dcPadding) + (17 + acCount + acPadding));
  out.push_back(0x00);
  for (int length = 1; length <= 16; ++length)
    out.push_back(static_cast<std::uint8_t>(length == kDcCodeBits ? 12
                                            : length == 16        ? dcPadding
                                                                  : 0));
  for (std::uint8_t s = 0; s < 12; ++s) out.push_back(s);
  out.insert(out.end(), static_cast<std::size_t>(dcPadding), 0);
  out.push_back(0x10);
  for (int length = 1; length <= 16; ++length)
    out.push_back(static_cast<std::uint8_t>(length == kAcCodeBits ? acCount
                                            : length == 16        ? acPadding
                                                                  : 0));
  out.insert(out.end(), kAcSymbols.begin(), kAcSymbols.end());
  out.insert(out.end(), static_cast<std::size_t>(acPadding), 0);

  const Frame frame(plan);
  // Kept across repeats, so from the second pass on a full refinement finds its band already coded
  // and writes corrections only.
  std::vector<History> history(plan.components.size(), History{});
  for (int r = 0; r < plan.repeat; ++r) {
    for (const JpegScan& scan : plan.scans) PutScan(out, frame, scan, history);
  }
  out.push_back(0xFF);
  out.push_back(0xD9);
  return out;
}

std::vector<std::uint8_t> EncodeJpeg(int width, int height, int components, bool progressive,
                                     bool noise, const std::vector<std::uint8_t>& rgb) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  // The library's standard handler ends the program on an error, so no failure is returned from
  // here.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  // Set before jpeg_set_defaults, which picks the file's colour space and sampling from it.
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * components;
  std::vector<std::uint8_t> row(rowBytes);
  // The fixed seed gives the same noise on every run.
  std::mt19937 random(3);
  for (int y = 0; y < height; ++y) {
    if (!rgb.empty()) {
      // rgb must hold at least height rows of rowBytes; its size is not checked.
      std::copy_n(rgb.begin() + static_cast<std::ptrdiff_t>(rowBytes * y), rowBytes, row.begin());
    } else {
      for (std::size_t x = 0; x < rowBytes; ++x)
        row[x] =
            static_cast<std::uint8_t>(noise ? random() : (x + static_cast<std::size_t>(y)) / 4);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The library sets buffer and size for good only in jpeg_finish_compress. Destroying the
  // compressor does not release the buffer, so it is copied and then freed here.
  std::vector<std::uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

JpegPlan EmptyScansJpeg(int width, int height, int acScans) {
  JpegPlan plan;
  plan.width = width;
  plan.height = height;
  JpegScan ac;
  ac.ss = 1;
  ac.se = 63;
  // A default scan is the empty DC scan of component 0, so the plan holds acScans + 1 scans.
  // acScans must not be negative, as the cast would make it huge.
  plan.scans.push_back(JpegScan{});
  plan.scans.insert(plan.scans.end(), static_cast<std::size_t>(acScans), ac);
  return plan;
}

}  // namespace testsupport
