#include "platform/audio/OggPacketStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/OggPages.h"

namespace {

using platform::OggPacket;
using platform::OggPacketStream;
using platform::OggPage;
using testsupport::MakeOggPage;

std::vector<OggPacket> TakeAll(OggPacketStream& stream) {
  std::vector<OggPacket> packets;
  OggPacket packet;
  while (stream.Take(&packet)) packets.push_back(packet);
  return packets;
}

std::vector<std::size_t> Sizes(const std::vector<OggPacket>& packets) {
  std::vector<std::size_t> sizes;
  for (const auto& packet : packets) sizes.push_back(packet.bytes.size());
  return sizes;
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
  // The granule position goes with the packet that ends its page only; a
  // page that ends inside a packet gives it to none.
  EXPECT_EQ(packets[0].granulePosition, 0);
  EXPECT_EQ(packets[1].granulePosition, -1);
  EXPECT_EQ(packets[2].granulePosition, -1);
  EXPECT_EQ(packets[3].granulePosition, 2048);
  EXPECT_TRUE(packets[3].last);
  EXPECT_FALSE(packets[2].last);
  // The 600 bytes: 510 from the first page, 90 from the second.
  EXPECT_EQ(packets[2].bytes[509], 1);
  EXPECT_EQ(packets[2].bytes[510], 0xC3);
  EXPECT_TRUE(stream.HasEnded());
  EXPECT_FALSE(stream.IsBroken());
}

TEST(OggPacketStreamTest, DamagedStreamsBreakOrLoseOnlyTheDamagedPacket) {
  struct Case {
    const char* what;
    std::vector<OggPage> pages;  // after a first page with one 30-byte packet
    std::vector<std::size_t> packets;
    bool broken;
  };
  OggPage shortBody = MakeOggPage(9, 1, {100, 50});
  shortBody.body.resize(120);  // the segment sizes reach past the body
  OggPage shortContinued = ContinuingPage(1, {255, 255, 20});
  shortContinued.body.resize(300);
  const Case cases[] = {
      {"a page missing", {MakeOggPage(9, 1, {5}), MakeOggPage(9, 3, {6})}, {30, 5}, true},
      {"a page repeated", {MakeOggPage(9, 1, {5}), MakeOggPage(9, 1, {5})}, {30, 5}, true},
      {"segments past the body", {shortBody}, {30, 100}, true},
      {"a continued packet's segments past the body", {shortContinued}, {30}, true},
      {"a continued page without the packet's start",
       {ContinuingPage(1, {255, 40}), MakeOggPage(9, 2, {8})},
       {30, 8},
       false},
      {"a packet open when a new one begins",
       {ContinuingPage(1, {255, 255}, 0), MakeOggPage(9, 2, {8})},
       {30, 8},
       false},
      {"a packet open at the stream's end",
       {ContinuingPage(1, {3, 255}, OggPage::kLast)},
       {30, 3},
       false},
      {"another stream's pages", {MakeOggPage(4, 1, {77}), MakeOggPage(9, 1, {5})}, {30, 5}, false},
  };
  for (const auto& c : cases) {
    OggPacketStream stream;
    stream.Reset(9);
    ASSERT_TRUE(stream.Add(MakeOggPage(9, 0, {30}, OggPage::kFirst, 0)));
    for (const auto& page : c.pages) stream.Add(page);
    EXPECT_EQ(Sizes(TakeAll(stream)), c.packets) << c.what;
    EXPECT_EQ(stream.IsBroken(), c.broken) << c.what;
    // A broken stream takes nothing more.
    if (c.broken) {
      EXPECT_FALSE(stream.Add(MakeOggPage(9, 9, {1}))) << c.what;
    }
  }
}

TEST(OggPacketStreamTest, APacketThatNeverEndsBreaksTheStreamAtItsBound) {
  OggPacketStream stream;
  stream.Reset(9);
  ASSERT_TRUE(stream.Add(MakeOggPage(9, 0, {30}, OggPage::kFirst, 0)));
  OggPage page = ContinuingPage(1, std::vector<std::uint8_t>(255, 255), 0);
  std::size_t added = 0;
  std::uint32_t sequence = 1;
  for (; sequence < 1000 && stream.Add(page); ++sequence) {
    added += page.body.size();
    page.sequence = sequence + 1;
    page.headerType = OggPage::kContinued;
  }
  EXPECT_TRUE(stream.IsBroken());
  EXPECT_LE(added, OggPacketStream::kMaxPacketBytes);
  EXPECT_GT(added + page.body.size(), OggPacketStream::kMaxPacketBytes);
  EXPECT_EQ(Sizes(TakeAll(stream)), (std::vector<std::size_t>{30}));
}

}  // namespace
