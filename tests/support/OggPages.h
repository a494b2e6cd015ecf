#pragma once

// Takes Ogg files apart into pages and puts pages back together, with fresh
// checksums, so that a test can damage a stream in one precise way.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/OggPageReader.h"

namespace testsupport {

// The checked pages of a file, in order.
inline std::vector<platform::OggPage> ReadOggPages(const std::filesystem::path& path) {
  std::vector<platform::OggPage> pages;
  platform::OggPageReader reader;
  if (!reader.Open(path.string())) return pages;
  platform::OggPage page;
  while (reader.Next(&page)) pages.push_back(page);
  return pages;
}

// The bytes of a page, its checksum computed. The body is written as it is,
// whatever the segment sizes add up to.
inline std::string OggPageBytes(const platform::OggPage& page) {
  std::string bytes = "OggS";
  bytes += '\0';
  bytes += static_cast<char>(page.headerType);
  auto put = [&bytes](std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(static_cast<std::uint64_t>(page.granulePosition), 8);
  put(page.serial, 4);
  put(page.sequence, 4);
  put(0, 4);  // the checksum, filled in below
  bytes += static_cast<char>(page.lacing.size());
  bytes.append(page.lacing.begin(), page.lacing.end());
  bytes.append(page.body.begin(), page.body.end());
  const std::uint32_t crc =
      platform::OggChecksum(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  for (int i = 0; i < 4; ++i) bytes[22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
  return bytes;
}

inline std::string OggFileBytes(const std::vector<platform::OggPage>& pages) {
  std::string bytes;
  for (const auto& page : pages) bytes += OggPageBytes(page);
  return bytes;
}

// A page of one stream holding whole packets of the given sizes, each
// filled with its own index.
inline platform::OggPage MakeOggPage(std::uint32_t serial, std::uint32_t sequence,
                                     const std::vector<std::size_t>& packetSizes,
                                     std::uint8_t headerType = 0,
                                     std::int64_t granulePosition = -1) {
  platform::OggPage page;
  page.serial = serial;
  page.sequence = sequence;
  page.headerType = headerType;
  page.granulePosition = granulePosition;
  for (std::size_t i = 0; i < packetSizes.size(); ++i) {
    std::size_t size = packetSizes[i];
    for (; size >= 255; size -= 255) page.lacing.push_back(255);
    page.lacing.push_back(static_cast<std::uint8_t>(size));
    page.body.insert(page.body.end(), packetSizes[i], static_cast<std::uint8_t>(i));
  }
  return page;
}

// The pages of one packet of the given bytes, from sequence on: as many
// full pages as it takes, the first marked with headerType, the others as
// continued.
inline std::vector<platform::OggPage> PacketOggPages(std::uint32_t serial, std::uint32_t sequence,
                                                     const std::string& bytes,
                                                     std::uint8_t headerType = 0,
                                                     std::int64_t granulePosition = 0) {
  std::vector<platform::OggPage> pages;
  std::size_t at = 0;
  bool ended = false;
  while (!ended) {
    platform::OggPage page;
    page.serial = serial;
    page.sequence = sequence++;
    page.headerType = pages.empty() ? headerType : platform::OggPage::kContinued;
    page.granulePosition = -1;
    while (page.lacing.size() < 255 && !ended) {
      const std::size_t size = std::min<std::size_t>(bytes.size() - at, 255);
      page.lacing.push_back(static_cast<std::uint8_t>(size));
      page.body.insert(page.body.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
      at += size;
      ended = size < 255;
    }
    if (ended) page.granulePosition = granulePosition;
    pages.push_back(std::move(page));
  }
  return pages;
}

// bytes of capture patterns, one every 32 bytes, each followed by the byte
// given for its flags and then by 0xFF: every one claims a page of 255
// segments of about 255 bytes, as damaged data can.
inline std::string FalseOggPages(std::size_t bytes, char flags) {
  const std::string unit = std::string("OggS\0", 5) + flags + std::string(26, '\xFF');
  std::string out;
  while (out.size() < bytes) out += unit;
  out.resize(bytes);
  return out;
}

// The pages of a Vorbis file that carry its three headers (those of granule
// position 0), as bytes.
inline std::string OggHeaderPageBytes(const std::filesystem::path& path) {
  std::vector<platform::OggPage> pages = ReadOggPages(path);
  const auto sound = std::find_if(pages.begin(), pages.end(), [](const platform::OggPage& page) {
    return page.granulePosition != 0;
  });
  pages.erase(sound, pages.end());
  return OggFileBytes(pages);
}

}  // namespace testsupport
