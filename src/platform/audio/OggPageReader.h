#pragma once

// The pages of an Ogg file, read and checked one by one. A page counts only
// when its capture pattern, version, flags, segment table, body and checksum
// all hold; anything else is skipped byte by byte until the next sound page,
// so that damaged or foreign bytes never reach the decoder.
//
// The checksum is the one costly check: a false capture pattern can claim a
// page of 64 KiB, and damaged data can hold one every few bytes. A search
// spends at most kCheckAllowance bytes of checksum work, and twice the bytes
// it has passed, on candidates: one that would take more is passed over
// unchecked, as if its checksum had failed. A real page where the search
// begins is always checked; after a stretch of false pages the search finds
// the pages that follow it once the bytes passed have paid for them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

struct OggPage {
  static constexpr std::uint8_t kContinued = 0x01;
  static constexpr std::uint8_t kFirst = 0x02;  // begins a logical stream
  static constexpr std::uint8_t kLast = 0x04;   // ends a logical stream
  // No other flag exists: a header with any other bit set is no page.
  static constexpr std::uint8_t kFlags = kContinued | kFirst | kLast;

  std::uint8_t headerType = 0;
  std::int64_t granulePosition = -1;
  std::uint32_t serial = 0;
  std::uint32_t sequence = 0;
  std::vector<std::uint8_t> lacing;  // the segment sizes, 0 to 255 each
  std::vector<std::uint8_t> body;    // as many bytes as the segments add up to

  bool IsContinued() const { return (headerType & kContinued) != 0; }
  bool IsFirst() const { return (headerType & kFirst) != 0; }
  bool IsLast() const { return (headerType & kLast) != 0; }
};

// The checksum of an Ogg page: CRC-32 with the polynomial 0x04C11DB7, not
// reflected, starting from 0, over the page with its checksum field zeroed.
std::uint32_t OggChecksum(const std::uint8_t* bytes, std::size_t size);

class OggPageReader {
 public:
  // The largest page: a 27-byte header, 255 segment sizes, 255 × 255 bytes.
  static constexpr std::size_t kMaxPageBytes = 27 + 255 + 255 * 255;
  // The checksum work one search may spend besides twice the bytes it passes.
  static constexpr std::uint64_t kCheckAllowance = 4 * kMaxPageBytes;

  OggPageReader() = default;
  ~OggPageReader();
  OggPageReader(const OggPageReader&) = delete;
  OggPageReader& operator=(const OggPageReader&) = delete;

  // Opens the file for reading from its first byte.
  bool Open(const std::string& path);
  void Close();
  // Back to the first byte of the file. False when it is not open or cannot
  // be read again.
  bool Restart();
  // The next sound page. False at the end of the file or on a read error,
  // and when searchLimit bytes or more lie between the point where the
  // search began and the next page: a file that is not Ogg is then given up
  // at once instead of being searched to its end. Candidates beyond the
  // search's checksum allowance are passed over unchecked (see above).
  bool Next(OggPage* page, std::uint64_t searchLimit = kNoSearchLimit);
  // The file offset of the first byte after the last page returned (or
  // passed over); Seek goes back there.
  std::uint64_t Tell() const { return bufferOffset_ + start_; }
  bool Seek(std::uint64_t offset);
  // The bytes over which checksums were computed since the file was opened.
  std::uint64_t CheckedBytes() const { return checkedBytes_; }

  static constexpr std::uint64_t kNoSearchLimit = ~std::uint64_t{0};

 private:
  // Makes at least count bytes available from start_, unless the file ends
  // first; false then.
  bool Fill(std::size_t count);
  // The size of the page at start_ when one is there, 0 when the bytes there
  // are no page or checking them would cost more than budget bytes.
  std::size_t CheckPage(std::uint64_t budget);

  std::FILE* file_ = nullptr;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t bufferOffset_ = 0;  // the file offset of the buffer's first byte
  std::size_t start_ = 0;           // the first byte not yet taken
  std::size_t end_ = 0;             // past the last byte read
  bool atEnd_ = false;
  std::uint64_t checkedBytes_ = 0;
};

}  // namespace platform
