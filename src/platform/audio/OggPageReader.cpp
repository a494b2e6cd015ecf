#include "platform/audio/OggPageReader.h"

#include <array>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t kHeaderBytes = 27;
constexpr std::size_t kChecksumAt = 22;
// What one read asks the file for; the buffer holds that beside a whole page.
constexpr std::size_t kReadBytes = 64 << 10;

constexpr std::array<std::uint32_t, 256> MakeChecksumTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t r = i << 24;
    for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
    table[i] = r;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kChecksumTable = MakeChecksumTable();

std::uint32_t ChecksumUpdate(std::uint32_t crc, const std::uint8_t* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    crc = (crc << 8) ^ kChecksumTable[((crc >> 24) ^ bytes[i]) & 0xFF];
  }
  return crc;
}

std::uint32_t ReadLe32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::int64_t ReadLe64(const std::uint8_t* p) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | p[i];
  return static_cast<std::int64_t>(value);
}

}  // namespace

std::uint32_t OggChecksum(const std::uint8_t* bytes, std::size_t size) {
  return ChecksumUpdate(0, bytes, size);
}

OggPageReader::~OggPageReader() {
  Close();
}

bool OggPageReader::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) return false;
  buffer_.resize(kMaxPageBytes + kReadBytes);
  return true;
}

void OggPageReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  buffer_.clear();
  buffer_.shrink_to_fit();
  start_ = end_ = 0;
  atEnd_ = false;
}

bool OggPageReader::Restart() {
  if (file_ == nullptr) return false;
  start_ = end_ = 0;
  atEnd_ = false;
  std::clearerr(file_);
  return std::fseek(file_, 0, SEEK_SET) == 0;
}

bool OggPageReader::Fill(std::size_t count) {
  while (end_ - start_ < count) {
    if (atEnd_) return false;
    if (start_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
      end_ -= start_;
      start_ = 0;
    }
    const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    end_ += got;
    // A short read is the end of the file or an error; either ends the data.
    if (got == 0 || std::feof(file_) || std::ferror(file_)) atEnd_ = true;
  }
  return true;
}

std::size_t OggPageReader::CheckPage() {
  if (!Fill(kHeaderBytes)) return 0;
  const std::uint8_t* page = buffer_.data() + start_;
  if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) return 0;
  const std::size_t segments = page[26];
  if (!Fill(kHeaderBytes + segments)) return 0;
  page = buffer_.data() + start_;
  std::size_t bodyBytes = 0;
  for (std::size_t i = 0; i < segments; ++i) bodyBytes += page[kHeaderBytes + i];
  const std::size_t size = kHeaderBytes + segments + bodyBytes;
  if (!Fill(size)) return 0;
  page = buffer_.data() + start_;
  static constexpr std::uint8_t kZeros[4] = {};
  std::uint32_t crc = ChecksumUpdate(0, page, kChecksumAt);
  crc = ChecksumUpdate(crc, kZeros, 4);
  crc = ChecksumUpdate(crc, page + kChecksumAt + 4, size - kChecksumAt - 4);
  return crc == ReadLe32(page + kChecksumAt) ? size : 0;
}

bool OggPageReader::Next(OggPage* page) {
  if (file_ == nullptr) return false;
  for (;;) {
    if (!Fill(kHeaderBytes)) return false;
    const std::uint8_t* from = buffer_.data() + start_;
    const std::uint8_t* to = buffer_.data() + end_;
    const std::uint8_t* found = from;
    while (found + 4 <= to && std::memcmp(found, "OggS", 4) != 0) ++found;
    if (found + 4 > to) {
      // No pattern here; keep the last bytes, which may begin one.
      start_ = end_ - 3;
      continue;
    }
    start_ += static_cast<std::size_t>(found - from);
    const std::size_t size = CheckPage();
    if (size == 0) {
      // Not a page (or a damaged one): look again one byte further on.
      ++start_;
      continue;
    }
    const std::uint8_t* bytes = buffer_.data() + start_;
    page->headerType = bytes[5];
    page->granulePosition = ReadLe64(bytes + 6);
    page->serial = ReadLe32(bytes + 14);
    page->sequence = ReadLe32(bytes + 18);
    const std::size_t segments = bytes[26];
    page->lacing.assign(bytes + kHeaderBytes, bytes + kHeaderBytes + segments);
    page->body.assign(bytes + kHeaderBytes + segments, bytes + size);
    start_ += size;
    return true;
  }
}

}  // namespace platform
