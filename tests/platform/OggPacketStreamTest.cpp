#include "platform/audio/OggPacketStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "support/OggPages.h"

namespace {

using platform::OggPacket;
using platform::OggPacketStream;
using platform::OggPage;
using testsupport::MakeOggPage;

using Taken = OggPacketStream::Taken;

std::vector<OggPacket> TakeAll(OggPacketStream& stream) {
  std::vector<OggPacket> packets;
  OggPacket packet;
  while (stream.Take(&packet) == Taken::kPacket) packets.push_back(packet);
  return packets;
}

std::vector<std::size_t> Sizes(const std::vector<OggPacket>& packets) {
  std::vector<std::size_t> sizes;
  for (const auto& packet : packets) sizes.push_back(packet.bytes.size());
  return sizes;
}

// Everything the stream gives, in order: a packet as its size and number,
// a hole as -1 and its number.
constexpr long kHole = -1;
std::vector<std::pair<long, std::int64_t>> Entries(OggPacketStream& stream) {
  std::vector<std::pair<long, std::int64_t>> entries;
  OggPacket packet;
  for (Taken taken; (taken = stream.Take(&packet)) != Taken::kNothing;) {
    entries.emplace_back(taken == Taken::kHole ? kHole : static_cast<long>(packet.bytes.size()),
                         packet.number);
  }
  return entries;
}

// A page that carries on a packet: the sizes of its segments given one by
// one (the packet continues past the page when the last is 255).
OggPage ContinuingPage(std::uint32_t sequence, const std::vector<std::uint8_t>& lacing,
                       std::uint8_t flags = OggPage::kContinued) {
  OggPage page = MakeOggPage(9, sequence, {}, flags);
  page.lacing = lacing;
  for (std::uint8_t size : lacing) page.body.insert(page.body.end(), size, 0xC3);
  return page;
}

TEST(OggPacketStreamTest, PacketsArePutTogetherAcrossPagesWithTheirMarks) {
  OggPacketStream stream;
  stream.Reset(9);
  ASSERT_TRUE(stream.Add(MakeOggPage(9, 0, {30}, OggPage::kFirst, 0)));
  // 600 bytes begun on one page (255, 255) and ended on the next (90).
  OggPage second = MakeOggPage(9, 1, {12, 510});
  second.lacing.pop_back();  // the 0 that would end the 510 bytes here
  second.granulePosition = 1000;
  ASSERT_TRUE(stream.Add(second));
  OggPage third = ContinuingPage(2, {90, 7}, OggPage::kContinued | OggPage::kLast);
  third.granulePosition = 2048;
  ASSERT_TRUE(stream.Add(third));
  const auto packets = TakeAll(stream);
  EXPECT_EQ(Sizes(packets), (std::vector<std::size_t>{30, 12, 600, 7}));
  ASSERT_EQ(packets.size(), 4u);
  for (std::size_t i = 0; i < packets.size(); ++i) EXPECT_EQ(packets[i].number, std::int64_t(i));
  EXPECT_TRUE(packets[0].first);
  EXPECT_FALSE(packets[1].first);
  // The granule position goes with the last packet completed on its page,
  // also when the page ends inside the next packet.
  EXPECT_EQ(packets[0].granulePosition, 0);
  EXPECT_EQ(packets[1].granulePosition, 1000);
  EXPECT_EQ(packets[2].granulePosition, -1);
  EXPECT_EQ(packets[3].granulePosition, 2048);
  EXPECT_TRUE(packets[3].last);
  EXPECT_FALSE(packets[2].last);
  // The 600 bytes: 510 from the first page, 90 from the second.
  EXPECT_EQ(packets[2].bytes[509], 1);
  EXPECT_EQ(packets[2].bytes[510], 0xC3);
  EXPECT_TRUE(stream.HasEnded());
}

TEST(OggPacketStreamTest, LostDataLeavesAHoleAndTheStreamGoesOn) {
  struct Case {
    const char* what;
    std::vector<OggPage> pages;  // after a first page with one 30-byte packet
    std::vector<std::pair<long, std::int64_t>> entries;
  };
  OggPage shortBody = MakeOggPage(9, 1, {100, 50});
  shortBody.body.resize(120);  // the segment sizes reach past the body
  OggPage endOpen = ContinuingPage(1, {3, 255}, OggPage::kLast);
  const Case cases[] = {
      {"a page missing",
       {MakeOggPage(9, 1, {5}), MakeOggPage(9, 3, {6})},
       {{30, 0}, {5, 1}, {kHole, 2}, {6, 3}}},
      {"a page repeated",
       {MakeOggPage(9, 1, {5}), MakeOggPage(9, 1, {5})},
       {{30, 0}, {5, 1}, {kHole, 2}, {5, 3}}},
      {"a page missing inside a packet",
       {ContinuingPage(1, {255}, 0), ContinuingPage(3, {40, 8})},
       {{30, 0}, {kHole, 1}, {8, 2}}},
      {"a page whose segments reach past its body",
       {shortBody, MakeOggPage(9, 2, {8})},
       {{30, 0}, {kHole, 1}, {8, 2}}},
      {"a continued page without the packet's start",
       {ContinuingPage(1, {255, 40}), MakeOggPage(9, 2, {8})},
       {{30, 0}, {8, 1}}},
      {"a packet open when a page not marked as continued comes",
       {ContinuingPage(1, {255, 255}, 0), MakeOggPage(9, 2, {8})},
       {{30, 0}, {518, 1}}},
      {"a packet open at the stream's end", {endOpen}, {{30, 0}, {3, 1}}},
      {"a packet open at the stream's end, ended on a page after it",
       {endOpen, ContinuingPage(2, {10})},
       {{30, 0}, {3, 1}, {265, 2}}},
      {"another stream's pages",
       {MakeOggPage(4, 1, {77}), MakeOggPage(9, 1, {5})},
       {{30, 0}, {5, 1}}},
  };
  for (const auto& c : cases) {
    OggPacketStream stream;
    stream.Reset(9);
    ASSERT_TRUE(stream.Add(MakeOggPage(9, 0, {30}, OggPage::kFirst, 0)));
    for (const auto& page : c.pages) stream.Add(page);
    EXPECT_EQ(Entries(stream), c.entries) << c.what;
  }
  OggPacketStream stream;
  stream.Reset(9);
  EXPECT_FALSE(stream.Add(shortBody));
  EXPECT_FALSE(stream.Add(MakeOggPage(4, 0, {1})));
  EXPECT_TRUE(stream.Add(MakeOggPage(9, 0, {1})));
}

TEST(OggPacketStreamTest, TheEndMarkGoesWithThePacketThatEndsTheStream) {
  OggPacketStream stream;
  stream.Reset(9);
  ASSERT_TRUE(stream.Add(MakeOggPage(9, 0, {30}, OggPage::kFirst, 0)));
  ASSERT_TRUE(stream.Add(ContinuingPage(1, {3, 255}, OggPage::kLast)));
  ASSERT_TRUE(stream.Add(ContinuingPage(2, {10})));
  const auto packets = TakeAll(stream);
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_FALSE(packets[1].last);
  EXPECT_TRUE(packets[2].last);  // carried on through the last page
}

TEST(OggPacketStreamTest, ASoundPacketPastItsBoundKeepsItsFirstBytes) {
  // The three headers, then a packet that goes on page after page.
  OggPacketStream stream;
  stream.Reset(9);
  ASSERT_TRUE(stream.Add(MakeOggPage(9, 0, {30, 1, 1}, OggPage::kFirst, 0)));
  OggPage page = ContinuingPage(1, std::vector<std::uint8_t>(255, 255), 0);
  const std::size_t pages = OggPacketStream::kMaxPacketBytes / page.body.size() + 2;
  std::uint32_t sequence = 1;
  for (; sequence <= pages; ++sequence) {
    page.sequence = sequence;
    ASSERT_TRUE(stream.Add(page));
    page.headerType = OggPage::kContinued;
  }
  ASSERT_TRUE(stream.Add(ContinuingPage(sequence, {10, 8})));
  const auto packets = TakeAll(stream);
  ASSERT_EQ(Sizes(packets),
            (std::vector<std::size_t>{30, 1, 1, OggPacketStream::kMaxPacketBytes, 8}));
  EXPECT_EQ(packets[3].number, 3);
  EXPECT_EQ(packets[4].number, 4);
}

TEST(OggPacketStreamTest, AHeaderPacketIsWholePastTheSoundPacketsBound) {
  // A comment header with a picture in it, larger than any sound packet.
  const std::size_t size = OggPacketStream::kMaxPacketBytes + 300000;
  OggPacketStream stream;
  stream.Reset(9);
  ASSERT_TRUE(stream.Add(MakeOggPage(9, 0, {30}, OggPage::kFirst, 0)));
  std::uint32_t sequence = 1;
  std::size_t left = size;
  for (bool first = true; left > 0; first = false) {
    std::vector<std::uint8_t> lacing;
    while (lacing.size() < 255 && left > 0) {
      const std::size_t segment = std::min<std::size_t>(left, 255);
      lacing.push_back(static_cast<std::uint8_t>(segment));
      left -= segment;
    }
    if (left == 0 && lacing.back() == 255 && lacing.size() < 255) lacing.push_back(0);
    ASSERT_TRUE(stream.Add(ContinuingPage(sequence++, lacing, first ? 0 : OggPage::kContinued)));
  }
  const auto packets = TakeAll(stream);
  EXPECT_EQ(Sizes(packets), (std::vector<std::size_t>{30, size}));
}

}  // namespace
