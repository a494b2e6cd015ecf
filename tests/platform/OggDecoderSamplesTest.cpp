// The decoder's samples against the Vorbis file layer's, on the sound
// fixtures and on streams that differ from them in one known way.

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/OggDecoder.h"
#include "platform/audio/OggPacketStream.h"
#include "support/AudioProbe.h"
#include "support/Fixtures.h"
#include "support/OggPages.h"
#include "support/TempDir.h"

namespace {

using platform::OggDecoder;
using platform::OggPage;
using testsupport::SoundFixture;
using Bytes = std::vector<std::uint8_t>;

const char* const kPlayingFixtures[] = {"tone_300ms.ogg", "tone_1300ms.ogg", "tone_1800ms.ogg",
                                        "stereo_22k.ogg", "mono_11k.ogg",    "noise_2s.ogg",
                                        "empty.ogg",      "one_frame.ogg"};

// What the Vorbis file layer decodes from the file, read 4096 bytes at a
// time until it reports the end or an error; a hole in the data it reports
// is passed over, as a player goes on after it. With rewound, the file is
// read once to its end and then again after a seek to time 0.
Bytes ReferenceSamples(const std::string& path, bool rewound = false) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) {
    ADD_FAILURE() << "the Vorbis file layer cannot open " << path;
    return {};
  }
  Bytes out;
  for (int pass = rewound ? 0 : 1; pass < 2; ++pass) {
    if (pass == 1 && rewound) {
      out.clear();
      EXPECT_EQ(ov_time_seek(&file, 0.0), 0);
    }
    char buffer[4096];
    int section = 0;
    for (;;) {
      const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
      if (got == OV_HOLE) continue;
      if (got <= 0) break;
      out.insert(out.end(), buffer, buffer + got);
    }
  }
  ov_clear(&file);
  return out;
}

// Everything the decoder gives in segments of segmentBytes, until it ends
// or limit bytes came.
Bytes Decoded(OggDecoder& decoder, std::uint32_t segmentBytes, std::size_t limit = 1u << 24) {
  Bytes out;
  Bytes buffer(segmentBytes);
  bool ended = false;
  while (!ended && out.size() < limit) {
    std::uint32_t written = 0;
    if (!decoder.GetSegment(buffer.data(), segmentBytes, &written, &ended)) break;
    out.insert(out.end(), buffer.begin(), buffer.begin() + written);
  }
  return out;
}

Bytes DecodedFile(const std::string& path, std::uint32_t segmentBytes = 4096) {
  OggDecoder decoder(path);
  EXPECT_TRUE(decoder.IsReady()) << path;
  return Decoded(decoder, segmentBytes);
}

Bytes Repeated(const Bytes& once, int times) {
  Bytes out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), once.begin(), once.end());
  return out;
}

// The piece looping, read a second at a time, gives once over and over.
::testing::AssertionResult LoopsAs(const std::string& path, const Bytes& once, int rounds) {
  OggDecoder decoder(path);
  decoder.SetLooping(true);
  const std::size_t size = static_cast<std::size_t>(rounds) * once.size();
  const Bytes looped = Decoded(decoder, 44100, size);
  if (looped.size() < size) return ::testing::AssertionFailure() << looped.size() << " bytes";
  if (Bytes(looped.begin(), looped.begin() + static_cast<std::ptrdiff_t>(size)) !=
      Repeated(once, rounds)) {
    return ::testing::AssertionFailure() << "other samples";
  }
  return ::testing::AssertionSuccess();
}

std::vector<OggPage> Pages(const char* fixture) {
  return testsupport::ReadOggPages(SoundFixture(fixture));
}

TEST(OggDecoderSamplesTest, EveryFixtureDecodesToTheVorbisFileLayersSamples) {
  for (const char* name : kPlayingFixtures) {
    const std::string path = SoundFixture(name).string();
    const Bytes reference = ReferenceSamples(path);
    if (std::string(name) == "one_frame.ogg") {
      ASSERT_EQ(reference.size(), 2u);
    } else if (std::string(name) != "empty.ogg") {
      ASSERT_GT(reference.size(), 10000u) << name;
    }
    for (std::uint32_t segment : {4096u, 1000u, 88200u, 6u}) {
      OggDecoder decoder(path);
      ASSERT_TRUE(decoder.IsReady()) << name;
      EXPECT_TRUE(Decoded(decoder, segment) == reference) << name << ", segments of " << segment;
      decoder.Rewind();
      EXPECT_TRUE(Decoded(decoder, segment) == reference) << name << " rewound, " << segment;
    }
  }
}

TEST(OggDecoderSamplesTest, ALoopingPieceRepeatsTheSamplesOfTheFirstRound) {
  for (const char* name : kPlayingFixtures) {
    if (std::string(name) == "empty.ogg") continue;
    const std::string path = SoundFixture(name).string();
    const Bytes reference = ReferenceSamples(path);
    // The file layer's seek to time 0, which looping used, gives the same
    // samples again: restarting from the first page keeps the loop as it was.
    ASSERT_TRUE(ReferenceSamples(path, true) == reference) << name;
    EXPECT_TRUE(LoopsAs(path, reference, 3)) << name;
  }
}

TEST(OggDecoderSamplesTest, AMissingOrDamagedPageIsPassedOverAndThePiecePlaysOn) {
  auto pages = Pages("noise_2s.ogg");
  ASSERT_GE(pages.size(), 6u);
  std::string gap, damaged;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    std::string page = testsupport::OggPageBytes(pages[i]);
    if (i != 3) gap += page;
    if (i == 3) page[page.size() / 2] ^= 0x5A;
    damaged += page;
  }
  const Bytes whole = ReferenceSamples(SoundFixture("noise_2s.ogg").string());
  testsupport::TempDir dir;
  for (const auto& [name, bytes] : {std::pair{"gap.ogg", gap}, std::pair{"damaged.ogg", damaged}}) {
    const std::string path = dir.Write(name, bytes).string();
    const Bytes reference = ReferenceSamples(path);
    // The file layer plays on after the hole: most of the piece.
    ASSERT_GT(reference.size(), whole.size() / 2) << name;
    EXPECT_TRUE(DecodedFile(path) == reference) << name;
    // Looping, the piece goes round with its hole, as often as it is read.
    EXPECT_TRUE(LoopsAs(path, reference, 2)) << name;
  }
}

TEST(OggDecoderSamplesTest, AFileJoinedToItselfPlaysBothCopies) {
  // Two parts with one serial number: the file layer takes the second for
  // more of the first, after a hole.
  const std::string once = testsupport::ReadBytes(SoundFixture("tone_1300ms.ogg"));
  const Bytes single = ReferenceSamples(SoundFixture("tone_1300ms.ogg").string());
  testsupport::TempDir dir;
  const std::string path = dir.Write("twice.ogg", once + once).string();
  const Bytes reference = ReferenceSamples(path);
  ASSERT_GT(reference.size(), single.size() * 3 / 2);
  OggDecoder decoder(path);
  EXPECT_TRUE(Decoded(decoder, 4096) == reference);
  decoder.Rewind();
  EXPECT_TRUE(Decoded(decoder, 1000) == reference);
}

TEST(OggDecoderSamplesTest, APartCutBeforeItsLastPageGoesOnWithTheFileAfterIt) {
  auto cut = Pages("noise_2s.ogg");
  ASSERT_TRUE(cut.back().IsLast());
  cut.pop_back();
  auto next = Pages("tone_1300ms.ogg");
  for (auto& page : next) page.serial = cut.front().serial ^ 0x5A5A;
  const Bytes alone = ReferenceSamples(SoundFixture("tone_1300ms.ogg").string());
  testsupport::TempDir dir;
  // Cut at a page's end, and inside the last page kept.
  const std::string atPage = testsupport::OggFileBytes(cut);
  const std::string insidePage = atPage.substr(0, atPage.size() - 100);
  for (const auto& [name, first] :
       {std::pair{"at a page", atPage}, std::pair{"inside a page", insidePage}}) {
    const std::string path =
        dir.Write("joined.ogg", first + testsupport::OggFileBytes(next)).string();
    const Bytes reference = ReferenceSamples(path);
    ASSERT_GT(reference.size(), alone.size() + 40000) << name;
    EXPECT_TRUE(DecodedFile(path) == reference) << name;
  }
}

// The pages of tone_300ms.ogg with a comment header that holds a picture
// of pictureBytes, over as many pages as it takes.
std::string WithCommentPicture(std::size_t pictureBytes) {
  const auto pages = Pages("tone_300ms.ogg");
  std::size_t commentSegments = 0;
  std::size_t commentBytes = 0;
  while (pages[1].lacing[commentSegments] == 255)
    commentBytes += pages[1].lacing[commentSegments++];
  commentBytes += pages[1].lacing[commentSegments++];
  const std::string setup(pages[1].body.begin() + static_cast<std::ptrdiff_t>(commentBytes),
                          pages[1].body.end());
  auto le32 = [](std::size_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
  };
  const std::string picture = "METADATA_BLOCK_PICTURE=" + std::string(pictureBytes, 'Q');
  const std::string comment = std::string("\x03vorbis", 7) + le32(4) + "test" + le32(1) +
                              le32(picture.size()) + picture + std::string(1, '\x01');
  const std::uint32_t serial = pages[0].serial;
  std::vector<OggPage> out = {pages[0]};
  for (const auto& page : testsupport::PacketOggPages(serial, 1, comment)) out.push_back(page);
  // The setup header on a page of its own, ended where it ends.
  for (const auto& page :
       testsupport::PacketOggPages(serial, static_cast<std::uint32_t>(out.size()), setup)) {
    out.push_back(page);
  }
  const auto shift = static_cast<std::uint32_t>(out.size() - 2);
  for (std::size_t i = 2; i < pages.size(); ++i) {
    out.push_back(pages[i]);
    out.back().sequence += shift;
  }
  return testsupport::OggFileBytes(out);
}

TEST(OggDecoderSamplesTest, ACommentHeaderLargerThanASoundPacketIsRead) {
  // The comment header with a picture in it: more bytes than any sound
  // packet may have, over many pages.
  ASSERT_GE(Pages("tone_300ms.ogg").size(), 3u);
  testsupport::TempDir dir;
  const std::string path =
      dir.Write("picture.ogg",
                WithCommentPicture(platform::OggPacketStream::kMaxPacketBytes + 1000))
          .string();
  const Bytes reference = ReferenceSamples(path);
  ASSERT_TRUE(reference == ReferenceSamples(SoundFixture("tone_300ms.ogg").string()));
  OggDecoder decoder(path);
  ASSERT_TRUE(decoder.IsReady());
  EXPECT_TRUE(Decoded(decoder, 4096) == reference);
}

TEST(OggDecoderSamplesTest, HeadersPastTheirBoundAreRefused) {
  testsupport::TempDir dir;
  const std::string path =
      dir.Write("huge.ogg", WithCommentPicture(OggDecoder::kMostHeaderBytes)).string();
  EXPECT_FALSE(OggDecoder(path).IsReady());
}

TEST(OggDecoderSamplesTest, TheFirstGranulePositionTrimsTheStartAlsoOnAPageThatEndsInAPacket) {
  // A stream that begins later than its first samples (its granule
  // positions all 500 less): the decoder drops 500 samples of the packet
  // that carries the first granule position, where it meets it. That page
  // here ends inside a packet; the position is still the one of the last
  // packet it completes, and the samples dropped are that packet's.
  auto pages = Pages("noise_2s.ogg");
  // The first page of sound gets the first 255 bytes of the next page's
  // first packet, made longer with bytes that the decoder never reads.
  std::size_t first = 0;
  while (first < pages.size() && pages[first].granulePosition <= 0) ++first;
  ASSERT_LT(first + 1, pages.size());
  OggPage& lender = pages[first + 1];
  ASSERT_FALSE(lender.IsContinued());
  ASSERT_LT(lender.lacing[0], 255);
  ASSERT_NE(pages[first].lacing.back(), 255);
  const std::size_t size = lender.lacing[0];
  std::vector<std::uint8_t> packet(lender.body.begin(),
                                   lender.body.begin() + static_cast<std::ptrdiff_t>(size));
  packet.resize(300, 0);
  pages[first].lacing.push_back(255);
  pages[first].body.insert(pages[first].body.end(), packet.begin(), packet.begin() + 255);
  lender.lacing[0] = 300 - 255;
  lender.body.erase(lender.body.begin(), lender.body.begin() + static_cast<std::ptrdiff_t>(size));
  lender.body.insert(lender.body.begin(), packet.begin() + 255, packet.end());
  lender.headerType |= OggPage::kContinued;
  for (std::size_t i = first; i < pages.size(); ++i) pages[i].granulePosition -= 500;
  testsupport::TempDir dir;
  const std::string path = dir.Write("late.ogg", testsupport::OggFileBytes(pages)).string();
  const Bytes reference = ReferenceSamples(path);
  const Bytes untrimmed = ReferenceSamples(SoundFixture("noise_2s.ogg").string());
  ASSERT_EQ(reference.size() + 2 * 500, untrimmed.size());  // mono
  EXPECT_TRUE(DecodedFile(path) == reference);
}

TEST(OggDecoderSamplesTest, OnlyTheFirstVorbisStreamOfAMultiplexedFileIsPlayed) {
  auto tone = Pages("tone_300ms.ogg");
  auto other = Pages("stereo_22k.ogg");
  for (auto& page : other) page.serial = tone.front().serial + 1;
  // Every stream's first page comes first; then their pages alternate.
  std::vector<OggPage> mixed = {tone[0], other[0]};
  for (std::size_t i = 1; i < std::max(tone.size(), other.size()); ++i) {
    if (i < tone.size()) mixed.push_back(tone[i]);
    if (i < other.size()) mixed.push_back(other[i]);
  }
  // A stream that is not Vorbis before it: its first packet is no
  // identification header.
  std::vector<OggPage> foreignFirst = {testsupport::MakeOggPage(5, 0, {40}, OggPage::kFirst, 0)};
  foreignFirst.insert(foreignFirst.end(), tone.begin(), tone.end());
  const Bytes alone = ReferenceSamples(SoundFixture("tone_300ms.ogg").string());
  testsupport::TempDir dir;
  for (const auto& [name, pages] :
       {std::pair{"mixed.ogg", mixed}, std::pair{"foreign.ogg", foreignFirst}}) {
    const std::string path = dir.Write(name, testsupport::OggFileBytes(pages)).string();
    OggDecoder decoder(path);
    ASSERT_TRUE(decoder.IsReady()) << name;
    EXPECT_EQ(decoder.Format().channels, 1) << name;
    EXPECT_TRUE(Decoded(decoder, 4096) == alone) << name;
  }
}

TEST(OggDecoderSamplesTest, AChainedFilePlaysOnWhileTheFormatStaysTheSame) {
  // The Vorbis file layer is no reference here: opened on a chained file it
  // passes over the first part (and plays it after a seek to time 0).
  const std::string first = testsupport::ReadBytes(SoundFixture("tone_300ms.ogg"));
  auto second = Pages("tone_1300ms.ogg");
  for (auto& page : second) page.serial ^= 0x1234;  // never the first part's
  auto stereo = Pages("stereo_22k.ogg");
  const Bytes firstSamples = ReferenceSamples(SoundFixture("tone_300ms.ogg").string());
  Bytes both = firstSamples;
  const Bytes secondSamples = ReferenceSamples(SoundFixture("tone_1300ms.ogg").string());
  both.insert(both.end(), secondSamples.begin(), secondSamples.end());
  testsupport::TempDir dir;
  const std::string same =
      dir.Write("same.ogg", first + testsupport::OggFileBytes(second)).string();
  OggDecoder decoder(same);
  EXPECT_TRUE(Decoded(decoder, 4096) == both);
  decoder.Rewind();
  EXPECT_TRUE(Decoded(decoder, 4096) == both);
  // Another format cannot go on in the same stream of samples: the piece
  // ends with its first part.
  const std::string changed =
      dir.Write("changed.ogg", first + testsupport::OggFileBytes(stereo)).string();
  EXPECT_TRUE(DecodedFile(changed) == firstSamples);
}

TEST(OggDecoderSamplesTest, ATruncatedFilePlaysWhatItHolds) {
  const std::string whole = testsupport::ReadBytes(SoundFixture("noise_2s.ogg"));
  const Bytes all = ReferenceSamples(SoundFixture("noise_2s.ogg").string());
  testsupport::TempDir dir;
  const std::string path = dir.Write("cut.ogg", whole.substr(0, whole.size() * 2 / 3)).string();
  for (bool loop : {false, true}) {
    OggDecoder decoder(path);
    ASSERT_TRUE(decoder.IsReady());
    decoder.SetLooping(loop);
    const Bytes got = Decoded(decoder, 4096, 2 * all.size());
    // Sound up to the cut, the same as in the whole file; a looping piece
    // starts again from there.
    const Bytes once = DecodedFile(path);
    ASSERT_GT(once.size(), 20000u);
    ASSERT_LT(once.size(), all.size());
    EXPECT_TRUE(Bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(once.size())) == once);
    if (loop) {
      EXPECT_GE(got.size(), 2 * all.size());
      EXPECT_TRUE(Bytes(got.begin() + static_cast<std::ptrdiff_t>(once.size()),
                        got.begin() + static_cast<std::ptrdiff_t>(2 * once.size())) == once);
    } else {
      EXPECT_TRUE(got == once);
    }
  }
}

TEST(OggDecoderSamplesTest, AHeaderPacketMissingLeavesTheDecoderNotReady) {
  const auto pages = Pages("tone_300ms.ogg");
  // The comment and setup headers share the second page.
  ASSERT_GE(pages.size(), 3u);
  ASSERT_FALSE(pages[1].IsFirst());
  // The second page's packets: the comment header, then the setup header.
  std::size_t commentSegments = 0;
  std::size_t commentBytes = 0;
  while (pages[1].lacing[commentSegments] == 255)
    commentBytes += pages[1].lacing[commentSegments++];
  commentBytes += pages[1].lacing[commentSegments++];
  OggPage noComment = pages[1];
  noComment.lacing.erase(noComment.lacing.begin(),
                         noComment.lacing.begin() + static_cast<std::ptrdiff_t>(commentSegments));
  noComment.body.erase(noComment.body.begin(),
                       noComment.body.begin() + static_cast<std::ptrdiff_t>(commentBytes));
  OggPage noSetup = pages[1];
  noSetup.lacing.resize(commentSegments);
  noSetup.body.resize(commentBytes);
  auto without = [&](std::size_t index, const OggPage* replacement) {
    std::vector<OggPage> out = pages;
    if (replacement != nullptr) {
      out[index] = *replacement;
    } else {
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return testsupport::OggFileBytes(out);
  };
  testsupport::TempDir dir;
  // The same file whole opens: the pages are put back together faithfully.
  EXPECT_TRUE(OggDecoder(dir.Write("whole.ogg", without(2, &pages[2])).string()).IsReady());
  for (const auto& [name, bytes] : {std::pair{"no identification", without(0, nullptr)},
                                    std::pair{"no comment", without(1, &noComment)},
                                    std::pair{"no setup", without(1, &noSetup)},
                                    std::pair{"no second page", without(1, nullptr)}}) {
    OggDecoder decoder(dir.Write("cut.ogg", bytes).string());
    EXPECT_FALSE(decoder.IsReady()) << name;
  }
}

}  // namespace
