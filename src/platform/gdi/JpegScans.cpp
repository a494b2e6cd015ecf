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
  const Component* Find(std::uint8_t id) const {
    for (int i = 0; i < count; ++i) {
      if (components[i].id == id) return &components[i];
    }
    return nullptr;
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

bool ReadFrame(const std::uint8_t* p, std::size_t length, Frame& frame) {
  if (frame.seen || length < 8) return false;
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

// The blocks the scan whose header p holds covers; none when it names no
// component of the frame or is of a wrong length.
std::optional<std::int64_t> ScanBlocks(const std::uint8_t* p, std::size_t length,
                                       const Frame& frame) {
  const int count = p[0];
  if (count < 1 || count > kMostComponents) return std::nullopt;
  if (length != 6 + 2 * static_cast<std::size_t>(count)) return std::nullopt;
  std::int64_t blocks = 0;
  for (int i = 0; i < count; ++i) {
    const Component* c = frame.Find(p[1 + 2 * i]);
    if (c == nullptr) return std::nullopt;
    blocks += count == 1 ? frame.ComponentBlocks(*c) : frame.Units() * c->h * c->v;
  }
  return blocks;
}

}  // namespace

std::optional<JpegScans> WalkJpegScans(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < 2 || data[0] != 0xFF || data[1] != kSoi) return std::nullopt;
  Frame frame;
  JpegScans found;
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
      if (!ReadFrame(body, length, frame)) return std::nullopt;
    } else if (*code == kSos) {
      if (!frame.seen) return std::nullopt;
      const std::optional<std::int64_t> blocks = ScanBlocks(body, length, frame);
      if (!blocks) return std::nullopt;
      ++found.scans;
      found.scanBlocks = std::min(found.scanBlocks + *blocks, kMostCountedBlocks);
      scanData = pos + length;
    }
    pos += length;  // a scan's entropy-coded data follows; NextMarker passes over it
  }
  if (!frame.seen || found.scans == 0) return std::nullopt;
  found.width = static_cast<std::int32_t>(frame.width);
  found.height = static_cast<std::int32_t>(frame.height);
  found.components = frame.count;
  for (int i = 0; i < frame.count; ++i) {
    found.frameBlocks += frame.Units() * frame.components[i].h * frame.components[i].v;
  }
  return found;
}

}  // namespace platform
