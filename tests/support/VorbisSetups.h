#pragma once

// Vorbis streams written bit by bit, whose setup header asks the library
// for as much work as a test wants: codebooks of any number of entries
// (their lengths "ordered", a few bits a book, or listed one by one), lookup
// tables, residues whose group book names many partition words. The sound
// packets are one byte each: silence of the short block.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/OggPages.h"

namespace testsupport {

class VorbisBitWriter {
 public:
  void Put(std::uint64_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
      if (used_ == 0) bytes_.push_back(0);
      bytes_.back() |= static_cast<char>(((value >> i) & 1) << used_);
      used_ = (used_ + 1) % 8;
    }
  }
  void PutText(const std::string& text) {
    for (char c : text) Put(static_cast<std::uint8_t>(c), 8);
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  int used_ = 0;
};

inline int VorbisBitsOf(std::uint64_t value) {
  int bits = 0;
  for (; value != 0; value >>= 1) ++bits;
  return bits;
}

struct VorbisBook {
  std::uint32_t entries = 2;
  std::uint32_t dimensions = 1;
  bool ordered = true;  // else every entry's length listed (all used)
  bool sparse = false;  // listed, and only the first two entries used
  int lookup = 0;       // 0, or 2: entries × dimensions values of 1 bit
};

struct VorbisSetupSpec {
  std::vector<VorbisBook> books = std::vector<VorbisBook>(1);
  // The residue's partitions; its group book is book 0.
  int partitions = 1;
};

// A codebook whose code lengths make a complete tree: entries of two lengths.
inline void PutVorbisBook(VorbisBitWriter& w, const VorbisBook& book) {
  w.Put(0x564342, 24);
  w.Put(book.dimensions, 16);
  w.Put(book.entries, 24);
  const int shortest = VorbisBitsOf(book.entries) - 1;  // L with 2^L <= entries
  // a codes of L bits and b of L + 1: 2a + b = 2^(L+1), a + b = entries.
  const std::uint64_t shorter = (std::uint64_t{1} << (shortest + 1)) - book.entries;
  const std::uint64_t longer = book.entries - shorter;
  if (book.ordered) {
    w.Put(1, 1);
    w.Put(static_cast<std::uint64_t>(shortest - 1), 5);
    std::uint64_t done = 0;
    for (std::uint64_t count : {shorter, longer}) {
      if (done >= book.entries) break;
      w.Put(count, VorbisBitsOf(book.entries - done));
      done += count;
    }
  } else if (book.sparse) {
    w.Put(0, 1);
    w.Put(1, 1);
    for (std::uint64_t i = 0; i < book.entries; ++i) {
      w.Put(i < 2 ? 1 : 0, 1);
      if (i < 2) w.Put(0, 5);  // one bit each
    }
  } else {
    w.Put(0, 1);
    w.Put(0, 1);  // not sparse
    for (std::uint64_t i = 0; i < book.entries; ++i)
      w.Put(static_cast<std::uint64_t>(i < shorter ? shortest - 1 : shortest), 5);
  }
  w.Put(static_cast<std::uint64_t>(book.lookup), 4);
  if (book.lookup != 0) {
    w.Put(0, 32);
    w.Put(0, 32);
    w.Put(0, 4);  // values of 1 bit
    w.Put(0, 1);
    for (std::uint64_t i = 0; i < std::uint64_t{book.entries} * book.dimensions; ++i) w.Put(0, 1);
  }
}

inline std::string VorbisSetupPacket(const VorbisSetupSpec& spec) {
  VorbisBitWriter w;
  w.Put(5, 8);
  w.PutText("vorbis");
  w.Put(spec.books.size() - 1, 8);
  for (const VorbisBook& book : spec.books) PutVorbisBook(w, book);
  w.Put(0, 6);
  w.Put(0, 16);  // one time transform
  w.Put(0, 6);
  w.Put(1, 16);  // one floor of type 1 without partitions
  w.Put(0, 5);
  w.Put(0, 2);
  w.Put(8, 4);
  w.Put(0, 6);
  w.Put(0, 16);  // one residue of type 0 over nothing
  w.Put(0, 24);
  w.Put(0, 24);
  w.Put(0, 24);
  w.Put(static_cast<std::uint64_t>(spec.partitions - 1), 6);
  w.Put(0, 8);                                            // the group book
  for (int i = 0; i < spec.partitions; ++i) w.Put(0, 4);  // no stages
  w.Put(0, 6);
  w.Put(0, 16);  // one mapping
  w.Put(0, 1);
  w.Put(0, 1);
  w.Put(0, 2);
  w.Put(0, 8);
  w.Put(0, 8);
  w.Put(0, 8);
  w.Put(0, 6);  // one mode
  w.Put(0, 1);
  w.Put(0, 16);
  w.Put(0, 16);
  w.Put(0, 8);
  w.Put(1, 1);
  return w.Bytes();
}

inline std::string VorbisIdentPacket(int channels, std::uint32_t rate) {
  VorbisBitWriter w;
  w.Put(1, 8);
  w.PutText("vorbis");
  w.Put(0, 32);
  w.Put(static_cast<std::uint64_t>(channels), 8);
  w.Put(rate, 32);
  w.Put(0, 32);
  w.Put(128000, 32);
  w.Put(0, 32);
  w.Put(8, 4);  // blocks of 256 and 256
  w.Put(8, 4);
  w.Put(1, 1);
  return w.Bytes();
}

// A comment header of the vendor "test" and count empty comments.
inline std::string VorbisCommentPacket(std::uint32_t count = 0) {
  VorbisBitWriter w;
  w.Put(3, 8);
  w.PutText("vorbis");
  w.Put(4, 32);
  w.PutText("test");
  w.Put(count, 32);
  std::string bytes = w.Bytes();
  bytes.append(std::size_t{4} * count, '\0');
  bytes += '\x01';
  return bytes;
}

// One part of a stream: its headers and soundPackets packets of silence.
inline std::string VorbisPartBytes(std::uint32_t serial, const std::string& setup, int soundPackets,
                                   int channels = 2,
                                   const std::string& comment = VorbisCommentPacket()) {
  std::vector<platform::OggPage> pages;
  platform::OggPage first = MakeOggPage(serial, 0, {}, platform::OggPage::kFirst, 0);
  const std::string ident = VorbisIdentPacket(channels, 44100);
  first.lacing = {static_cast<std::uint8_t>(ident.size())};
  first.body.assign(ident.begin(), ident.end());
  pages.push_back(first);
  auto headers = PacketOggPages(serial, 1, comment, 0, 0);
  std::uint32_t sequence = 1 + static_cast<std::uint32_t>(headers.size());
  for (auto& page : headers) pages.push_back(page);
  for (auto& page : PacketOggPages(serial, sequence, setup, 0, 0)) {
    pages.push_back(page);
    ++sequence;
  }
  std::int64_t granule = 0;
  for (int left = soundPackets; left > 0;) {
    const int count = std::min(left, 255);
    left -= count;
    granule += 128 * count;
    platform::OggPage page = MakeOggPage(serial, sequence++, std::vector<std::size_t>(count, 1),
                                         left == 0 ? platform::OggPage::kLast : 0, granule);
    std::fill(page.body.begin(), page.body.end(), 0);
    pages.push_back(page);
  }
  return OggFileBytes(pages);
}

}  // namespace testsupport
