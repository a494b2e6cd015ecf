#include "platform/gdi/JpegScans.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/gdi/ImageFileBytes.h"

namespace platform {

namespace {

constexpr std::uint8_t kSof0 = 0xC0;  // baseline
constexpr std::uint8_t kSof1 = 0xC1;  // extended sequential
constexpr std::uint8_t kSof2 = 0xC2;  // progressive
constexpr std::uint8_t kDht = 0xC4;
constexpr std::uint8_t kDac = 0xCC;
constexpr std::uint8_t kSoi = 0xD8;
constexpr std::uint8_t kEoi = 0xD9;
constexpr std::uint8_t kSos = 0xDA;
constexpr std::uint8_t kDqt = 0xDB;
constexpr std::uint8_t kDnl = 0xDC;
constexpr std::uint8_t kDri = 0xDD;
constexpr std::uint8_t kCom = 0xFE;
constexpr std::uint8_t kTem = 0x01;

constexpr int kMostComponents = 4;
constexpr int kTableSlots = 4;  // of each class, DC and AC
constexpr int kMostTableSymbols = 256;
constexpr std::int64_t kCoefficientBlockBytes = 64 * 2;
// Past this the blocks are not counted further (no weight could admit it,
// and the weight of so many stays within 64 bits).
constexpr std::int64_t kMostCountedBlocks = std::int64_t{1} << 52;

bool IsRestart(std::uint8_t code) {
  return code >= 0xD0 && code <= 0xD7;
}
bool IsApp(std::uint8_t code) {
  return code >= 0xE0 && code <= 0xEF;
}

struct Component {
  std::uint8_t id = 0;
  std::uint8_t h = 1;
  std::uint8_t v = 1;
};

struct Frame {
  bool seen = false;
  bool progressive = false;
  std::int64_t width = 0;
  std::int64_t height = 0;
  int count = 0;
  std::array<Component, kMostComponents> components{};
  int hMax = 1;
  int vMax = 1;

  static std::int64_t Up(std::int64_t value, std::int64_t by) { return (value + by - 1) / by; }
  std::int64_t Units() const { return Up(width, 8 * hMax) * Up(height, 8 * vMax); }
  // The blocks of a component in a scan of it alone.
  std::int64_t ComponentBlocks(const Component& c) const {
    return Up(Up(width * c.h, hMax), 8) * Up(Up(height * c.v, vMax), 8);
  }
  // The index of the component of the id; -1 for none.
  int Find(std::uint8_t id) const {
    for (int i = 0; i < count; ++i) {
      if (components[i].id == id) return i;
    }
    return -1;
  }
  // The coefficients the library keeps of a component: its blocks rounded
  // up to whole minimum coded units' worth of its sampling factors.
  std::int64_t CoefficientBytes(const Component& c) const {
    const std::int64_t across = Up(Up(Up(width * c.h, hMax), 8), c.h) * c.h;
    const std::int64_t down = Up(Up(Up(height * c.v, vMax), 8), c.v) * c.v;
    return across * down * kCoefficientBlockBytes;
  }
};

// The symbols of the Huffman tables the file has defined so far, by class
// (DC, AC) and slot; a slot not defined counts as the most a table holds
// (the library derives standard tables for some and refuses the others).
struct Tables {
  std::array<std::array<int, kTableSlots>, 2> symbols{};
  Tables() {
    for (auto& slots : symbols) slots.fill(kMostTableSymbols);
  }
};

// The next marker's code from pos, as the library finds it: bytes up to an
// 0xFF are passed over (entropy-coded data, or garbage the library warns
// of), fill bytes 0xFF are swallowed and a stuffed 0xFF 0x00 is data. None
// at the end of the bytes. pos is left after the code.
std::optional<std::uint8_t> NextMarker(const std::uint8_t* data, std::size_t size,
                                       std::size_t& pos) {
  while (pos < size) {
    const void* mark = std::memchr(data + pos, 0xFF, size - pos);
    if (mark == nullptr) return std::nullopt;
    pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(mark) - data) + 1;
    while (pos < size && data[pos] == 0xFF) ++pos;
    if (pos >= size) return std::nullopt;
    const std::uint8_t code = data[pos++];
    if (code != 0) return code;
  }
  return std::nullopt;
}

bool ReadFrame(const std::uint8_t* p, std::size_t length, bool progressive, Frame& frame) {
  if (frame.seen || length < 8) return false;
  frame.progressive = progressive;
  const int count = p[5];
  if (count != 1 && count != 3 && count != kMostComponents) return false;
  if (length != 8 + 3 * static_cast<std::size_t>(count) || p[0] != 8) return false;
  frame.seen = true;
  frame.height = ReadBigEndian16(p + 1);
  frame.width = ReadBigEndian16(p + 3);
  frame.count = count;
  for (int i = 0; i < count; ++i) {
    Component& c = frame.components[i];
    c.id = p[6 + 3 * i];
    c.h = static_cast<std::uint8_t>(p[7 + 3 * i] >> 4);
    c.v = static_cast<std::uint8_t>(p[7 + 3 * i] & 15);
    if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4) return false;
    frame.hMax = std::max<int>(frame.hMax, c.h);
    frame.vMax = std::max<int>(frame.vMax, c.v);
  }
  return frame.width > 0 && frame.height > 0;
}

// The tables of a Huffman table segment (p its length's first byte), as
// the library reads them: false for a segment the library refuses (a slot
// or class it does not have, more symbols than a table holds or than the
// segment has left, a length that is not the tables').
bool ReadTables(const std::uint8_t* p, std::size_t length, Tables& tables) {
  std::size_t left = length - 2;
  const std::uint8_t* at = p + 2;
  while (left > 16) {
    const int index = at[0];
    int count = 0;
    for (int i = 1; i <= 16; ++i) count += at[i];
    left -= 17;
    if (count > kMostTableSymbols || static_cast<std::size_t>(count) > left) return false;
    const int kind = index >> 4;
    const int slot = index & 15;
    if (kind > 1 || slot >= kTableSlots) return false;
    tables.symbols[kind][slot] = count;
    at += 17 + count;
    left -= static_cast<std::size_t>(count);
  }
  return left == 0;
}

struct Scan {
  std::int64_t blocks = 0;
  std::int64_t tables = 0;
  std::int64_t symbols = 0;
  int count = 0;        // its components
  unsigned covers = 0;  // the frame's components it covers, a bit each
};

// The scan whose header p holds (after its length): the blocks it covers
// and the tables the library derives for it; none when it names no
// component of the frame or is of a wrong length.
std::optional<Scan> ReadScan(const std::uint8_t* p, std::size_t length, const Frame& frame,
                             const Tables& tables) {
  Scan scan;
  scan.count = p[0];
  if (scan.count < 1 || scan.count > kMostComponents) return std::nullopt;
  if (length != 6 + 2 * static_cast<std::size_t>(scan.count)) return std::nullopt;
  const std::uint8_t* band = p + 1 + 2 * scan.count;  // Ss, Se, Ah and Al
  const bool dcBand = band[0] == 0;
  const bool firstDc = dcBand && (band[2] >> 4) == 0;
  for (int i = 0; i < scan.count; ++i) {
    const int index = frame.Find(p[1 + 2 * i]);
    if (index < 0) return std::nullopt;
    const Component& c = frame.components[index];
    scan.covers |= 1u << index;
    scan.blocks += scan.count == 1 ? frame.ComponentBlocks(c) : frame.Units() * c.h * c.v;
    const int dc = tables.symbols[0][(p[2 + 2 * i] >> 4) & 3];
    const int ac = tables.symbols[1][p[2 + 2 * i] & 3];
    // A sequential scan derives both of a component's tables; a
    // progressive one the DC table in a first DC scan, none in a DC
    // refinement, the AC table in any other.
    if (!frame.progressive) {
      scan.tables += 2;
      scan.symbols += dc + ac;
    } else if (!dcBand) {
      ++scan.tables;
      scan.symbols += ac;
    } else if (firstDc) {
      ++scan.tables;
      scan.symbols += dc;
    }
  }
  return scan;
}

}  // namespace

std::optional<JpegScans> WalkJpegScans(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < 2 || data[0] != 0xFF || data[1] != kSoi) return std::nullopt;
  Frame frame;
  Tables tables;
  JpegScans found;
  unsigned covered = 0;  // the components the scans so far cover
  int firstScanComponents = 0;
  std::size_t pos = 2;
  std::optional<std::size_t> scanData;  // where the data of the scan being read began
  for (;;) {
    const std::optional<std::uint8_t> code = NextMarker(data, size, pos);
    // Restart markers and TEM have no length; the library passes them.
    if (code && (IsRestart(*code) || *code == kTem)) continue;
    if (scanData) {
      found.dataBytes += static_cast<std::int64_t>((code ? pos : size) - *scanData);
      scanData.reset();
    }
    if (!code || *code == kEoi) break;
    const bool frameMarker = *code == kSof0 || *code == kSof1 || *code == kSof2;
    const bool segment = *code == kDht || *code == kDac || *code == kDqt || *code == kDnl ||
                         *code == kDri || *code == kCom || IsApp(*code);
    if (!frameMarker && !segment && *code != kSos) return std::nullopt;
    if (size - pos < 2) break;  // the library's reader ends the file here
    const std::size_t length = ReadBigEndian16(data + pos);
    if (length < 2) return std::nullopt;
    if (size - pos < length) {
      // A table or comment cut short ends the file; a frame or scan header
      // cut short is damaged.
      if (segment) break;
      return std::nullopt;
    }
    const std::uint8_t* body = data + pos + 2;
    if (frameMarker) {
      if (!ReadFrame(body, length, *code == kSof2, frame)) return std::nullopt;
    } else if (*code == kDht) {
      if (!ReadTables(data + pos, length, tables)) return std::nullopt;
    } else if (*code == kSos) {
      if (!frame.seen) return std::nullopt;
      const std::optional<Scan> scan = ReadScan(body, length, frame, tables);
      if (!scan) return std::nullopt;
      // A sequential picture codes each component in one scan.
      if (!frame.progressive && (covered & scan->covers) != 0) return std::nullopt;
      covered |= scan->covers;
      if (found.scans == 0) firstScanComponents = scan->count;
      ++found.scans;
      found.scanBlocks = std::min(found.scanBlocks + scan->blocks, kMostCountedBlocks);
      found.tables += scan->tables;
      found.tableSymbols += scan->symbols;
      scanData = pos + length;
    }
    pos += length;  // a scan's entropy-coded data follows; NextMarker passes over it
  }
  if (!frame.seen || found.scans == 0) return std::nullopt;
  found.width = static_cast<std::int32_t>(frame.width);
  found.height = static_cast<std::int32_t>(frame.height);
  found.components = frame.count;
  const bool wholeKept = frame.progressive || firstScanComponents < frame.count;
  for (int i = 0; i < frame.count; ++i) {
    const Component& c = frame.components[i];
    found.frameBlocks += frame.Units() * c.h * c.v;
    if (wholeKept) found.coefficientBytes += frame.CoefficientBytes(c);
  }
  return found;
}

}  // namespace platform
