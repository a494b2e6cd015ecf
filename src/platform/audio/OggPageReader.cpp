/*
 * Finds Ogg pages in a file through one sliding buffer and hands out copies of those whose
 * checksum holds. Next hunts for the capture pattern, CheckPage tests the candidate at start_, and
 * both call Fill when they need more bytes. The bytes from start_ to end_ are read but not yet
 * taken, and bufferOffset_ + start_ is their place in the file. Fill may move them to the front of
 * the buffer, so a pointer into it must be taken again after each call.
 */
#include "platform/audio/OggPageReader.h"

#include <array>
#include <climits>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t kHeaderBytes = 27;
constexpr std::size_t kChecksumAt = 22;
// What one read asks the file for; the buffer holds that beside a whole page.
constexpr std::size_t kReadBytes = 64 << 10;

// The checksum's tables for eight bytes at a time: kChecksumTables[k][b] is
// the remainder of byte b followed by k zero bytes.
using ChecksumTables = std::array<std::array<std::uint32_t, 256>, 8>;

// Table 0 divides one byte by the polynomial bit by bit: for byte 1 the set bit reaches the top
// after seven shifts, and the eighth leaves 0x04C11DB7. Table k puts one more zero byte behind the
// result of table k - 1, so tables[1][1] is 0xC11DB700 ^ tables[0][4] = 0xD219C1DC.
constexpr ChecksumTables MakeChecksumTables() {
  ChecksumTables tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t r = i << 24;
    for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
    tables[0][i] = r;
  }
  for (std::size_t k = 1; k < 8; ++k) {
    for (std::size_t i = 0; i < 256; ++i) {
      const std::uint32_t prior = tables[k - 1][i];
      tables[k][i] = (prior << 8) ^ tables[0][prior >> 24];
    }
  }
  return tables;
}

constexpr ChecksumTables kChecksumTables = MakeChecksumTables();

// A run of bytes may be cut anywhere and fed in pieces, each result being the crc of the next
// call; CheckPage relies on this.
std::uint32_t ChecksumUpdate(std::uint32_t crc, const std::uint8_t* bytes, std::size_t size) {
  const auto& t = kChecksumTables;
  // A page's body can be 64 KiB, and a false capture pattern in damaged data
  // is checked over the page it claims: eight bytes a step.
  for (; size >= 8; size -= 8, bytes += 8) {
    crc ^= static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    // Byte 0 has seven bytes behind it in this step and takes table 7; byte 7 has none and takes
    // table 0. Only the first four bytes overlap the 32-bit remainder, so only they were mixed
    // into it.
    crc = t[7][crc >> 24] ^ t[6][(crc >> 16) & 0xFF] ^ t[5][(crc >> 8) & 0xFF] ^ t[4][crc & 0xFF] ^
          t[3][bytes[4]] ^ t[2][bytes[5]] ^ t[1][bytes[6]] ^ t[0][bytes[7]];
  }
  for (std::size_t i = 0; i < size; ++i) {
    crc = (crc << 8) ^ t[0][((crc >> 24) ^ bytes[i]) & 0xFF];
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
  // With a whole page's room besides kReadBytes, Fill can ask for any page size and still have
  // space to read into once the data is moved to the front.
  buffer_.resize(kMaxPageBytes + kReadBytes);
  return true;
}

void OggPageReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  buffer_.clear();
  buffer_.shrink_to_fit();
  bufferOffset_ = 0;
  start_ = end_ = 0;
  atEnd_ = false;
  checkedBytes_ = 0;
}

bool OggPageReader::Restart() {
  return Seek(0);
}

bool OggPageReader::Seek(std::uint64_t offset) {
  if (file_ == nullptr) return false;
  start_ = end_ = 0;
  atEnd_ = false;
  bufferOffset_ = offset;
  // An error mark left by an earlier read would outlast the fseek and make Fill set atEnd_ after
  // its next read.
  std::clearerr(file_);
  return offset <= static_cast<std::uint64_t>(LONG_MAX) &&
         std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0;
}

bool OggPageReader::Fill(std::size_t count) {
  while (end_ - start_ < count) {
    if (atEnd_) return false;
    // Moving the untaken bytes down makes room behind them. bufferOffset_ grows by what start_
    // loses, so Tell gives the same answer before and after.
    if (start_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
      bufferOffset_ += start_;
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

// Asks for the header, then the segment table, then the body, since each gives the size of the
// next; segments of 255 and 10 bytes make a page of 27 + 2 + 265 = 294. A page cut off by the end
// of the file counts as none. start_ is left pointing at the same byte of the file.
std::size_t OggPageReader::CheckPage(std::uint64_t budget) {
  if (!Fill(kHeaderBytes)) return 0;
  const std::uint8_t* page = buffer_.data() + start_;
  if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) return 0;
  if ((page[5] & ~OggPage::kFlags) != 0) return 0;
  const std::size_t segments = page[26];
  if (!Fill(kHeaderBytes + segments)) return 0;
  page = buffer_.data() + start_;
  std::size_t bodyBytes = 0;
  for (std::size_t i = 0; i < segments; ++i) bodyBytes += page[kHeaderBytes + i];
  const std::size_t size = kHeaderBytes + segments + bodyBytes;
  if (size > budget || !Fill(size)) return 0;
  // Counted before the result is known, so that failed candidates use up the search's allowance
  // too.
  checkedBytes_ += size;
  page = buffer_.data() + start_;
  static constexpr std::uint8_t kZeros[4] = {};
  std::uint32_t crc = ChecksumUpdate(0, page, kChecksumAt);
  crc = ChecksumUpdate(crc, kZeros, 4);
  crc = ChecksumUpdate(crc, page + kChecksumAt + 4, size - kChecksumAt - 4);
  return crc == ReadLe32(page + kChecksumAt) ? size : 0;
}

bool OggPageReader::Next(OggPage* page, std::uint64_t searchLimit) {
  if (file_ == nullptr) return false;
  const std::uint64_t searchFrom = Tell();
  const std::uint64_t checkedBefore = checkedBytes_;
  for (;;) {
    if (Tell() - searchFrom >= searchLimit) return false;
    if (!Fill(kHeaderBytes)) return false;
    const std::uint8_t* from = buffer_.data() + start_;
    const std::uint8_t* to = buffer_.data() + end_;
    const std::uint8_t* found = from;
    while (found + 4 <= to) {
      // The last three bytes are left out of the search, so a found 'O' has three bytes after it
      // to compare.
      found = static_cast<const std::uint8_t*>(
          std::memchr(found, 'O', static_cast<std::size_t>(to - found - 3)));
      if (found == nullptr) {
        found = to;
        break;
      }
      if (std::memcmp(found, "OggS", 4) == 0) break;
      ++found;
    }
    if (found + 4 > to) {
      // No pattern here; keep the last bytes, which may begin one.
      start_ = end_ - 3;
      continue;
    }
    start_ += static_cast<std::size_t>(found - from);
    const std::uint64_t passed = Tell() - searchFrom;
    if (passed >= searchLimit) return false;
    const std::uint64_t spent = checkedBytes_ - checkedBefore;
    // The budget cannot wrap below zero: passed only grows, and CheckPage never spends more than
    // it is given. At the search's first byte it is 4 * 65307 = 261228, enough for a page of any
    // size.
    const std::size_t size = CheckPage(kCheckAllowance + 2 * passed - spent);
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
