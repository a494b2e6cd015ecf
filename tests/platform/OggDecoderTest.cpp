#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/OggDecoder.h"
#include "support/AudioProbe.h"
#include "support/Fifo.h"
#include "support/OggPages.h"
#include "support/TempDir.h"

namespace {

using platform::OggDecoder;
using testsupport::SoundFixture;

// Frames of sound in the fixtures (0.3 s and 1.3 s at 44100).
constexpr std::uint32_t kShortFrames = 13230;
constexpr std::uint32_t kLongFrames = 57330;

// Reads the whole piece in segments of segmentBytes; returns the bytes of
// sound and checks that no segment wrote past its length.
std::uint32_t DecodeAll(OggDecoder& decoder, std::uint32_t segmentBytes, int* segments) {
  std::uint32_t total = 0;
  *segments = 0;
  for (;;) {
    std::vector<std::uint8_t> buffer(segmentBytes + 16, 0xAB);
    std::uint32_t written = 0;
    bool ended = false;
    EXPECT_TRUE(decoder.GetSegment(buffer.data(), segmentBytes, &written, &ended));
    EXPECT_LE(written, segmentBytes);
    for (std::uint32_t i = segmentBytes; i < buffer.size(); ++i) {
      EXPECT_EQ(buffer[i], 0xAB) << "written past the segment";
    }
    total += written;
    ++*segments;
    if (ended || *segments > 10000) return total;
  }
}

TEST(OggDecoderTest, OpensAnOggFileWithItsFormat) {
  OggDecoder decoder(SoundFixture("stereo_22k.ogg").string());
  ASSERT_TRUE(decoder.IsReady());
  EXPECT_EQ(decoder.Format().channels, 2);
  EXPECT_EQ(decoder.Format().samplesPerSecond, 22050);
  EXPECT_EQ(decoder.Format().bitsPerSample, 16);
  EXPECT_FALSE(decoder.IsLooping());
  decoder.Clear();
  EXPECT_FALSE(decoder.IsReady());
  EXPECT_EQ(decoder.Format().channels, 0);
}

TEST(OggDecoderTest, FilesThatAreNotOggVorbisLeaveItNotReady) {
  testsupport::TempDir dir;
  const auto text = dir.Write("not.ogg", "OggS but not really a stream");
  const auto pipe = dir.Path() / "pipe.ogg";
  testsupport::MakeFifo(pipe);
  const std::string paths[] = {text.string(), (dir.Path() / "missing.ogg").string(),
                               SoundFixture("beep.wav").string(), pipe.string()};
  for (const auto& path : paths) {
    OggDecoder decoder;
    EXPECT_TRUE(testsupport::FinishesWithoutWaitingOn({pipe}, [&] { decoder.Open(path); })) << path;
    EXPECT_FALSE(decoder.IsReady()) << path;
    std::uint8_t buffer[16];
    std::uint32_t written = 7;
    bool ended = false;
    EXPECT_FALSE(decoder.GetSegment(buffer, sizeof buffer, &written, &ended)) << path;
  }
}

TEST(OggDecoderTest, DecodesEverySampleOnceAndThenEnds) {
  // Segments that are no multiple of a frame are filled with whole frames.
  for (std::uint32_t segment : {4096u, 1000u, 88200u, 5u}) {
    OggDecoder decoder(SoundFixture("tone_300ms.ogg").string());
    int segments = 0;
    const std::uint32_t total = DecodeAll(decoder, segment, &segments);
    EXPECT_EQ(total, kShortFrames * 2) << segment;
  }
}

TEST(OggDecoderTest, RewindStartsAgainFromTheFirstSample) {
  OggDecoder decoder(SoundFixture("tone_1300ms.ogg").string());
  std::vector<std::uint8_t> first(4000), again(4000);
  std::uint32_t written = 0;
  bool ended = false;
  decoder.GetSegment(first.data(), 4000, &written, &ended);
  decoder.GetSegment(again.data(), 4000, &written, &ended);
  EXPECT_NE(first, again);
  decoder.Rewind();
  decoder.GetSegment(again.data(), 4000, &written, &ended);
  EXPECT_EQ(first, again);
}

TEST(OggDecoderTest, ALoopingDecoderStartsAgainInsideOneSegment) {
  OggDecoder decoder(SoundFixture("tone_300ms.ogg").string());
  decoder.SetLooping(true);
  const std::uint32_t bytes = 88200;  // one second: more than three rounds
  std::vector<std::uint8_t> buffer(bytes);
  std::uint32_t written = 0;
  bool ended = true;
  ASSERT_TRUE(decoder.GetSegment(buffer.data(), bytes, &written, &ended));
  EXPECT_FALSE(ended);
  EXPECT_EQ(written, bytes);
  const std::uint32_t round = kShortFrames * 2;
  EXPECT_EQ(std::memcmp(buffer.data(), buffer.data() + round, round), 0);
  EXPECT_EQ(std::memcmp(buffer.data(), buffer.data() + 2 * round, round), 0);
}

TEST(OggDecoderTest, ALoopingFileWithoutSoundEndsInsteadOfSpinning) {
  OggDecoder decoder(SoundFixture("empty.ogg").string());
  ASSERT_TRUE(decoder.IsReady());
  decoder.SetLooping(true);
  std::vector<std::uint8_t> buffer(8192, 0xCD);
  std::uint32_t written = 99;
  bool ended = false;
  EXPECT_TRUE(decoder.GetSegment(buffer.data(), 8192, &written, &ended));
  EXPECT_TRUE(ended);
  EXPECT_EQ(written, 0u);
  for (auto b : buffer) ASSERT_EQ(b, 0);  // silence
}

// Offsets of the Ogg pages of a file.
std::vector<std::size_t> PageOffsets(const std::string& bytes) {
  std::vector<std::size_t> offsets;
  for (std::size_t at = bytes.find("OggS"); at != std::string::npos;
       at = bytes.find("OggS", at + 4)) {
    offsets.push_back(at);
  }
  return offsets;
}

std::vector<std::uint8_t> DecodeBytes(OggDecoder& decoder) {
  std::vector<std::uint8_t> out, buffer(4096);
  bool ended = false;
  while (!ended && out.size() < (1u << 24)) {
    std::uint32_t written = 0;
    if (!decoder.GetSegment(buffer.data(), 4096, &written, &ended)) break;
    out.insert(out.end(), buffer.begin(), buffer.begin() + written);
  }
  return out;
}

TEST(OggDecoderTest, ARewindKeepsTheHeadersReadWhenTheFileWasOpened) {
  // A piece too long to be kept decoded: a rewind goes back to the file.
  const std::string whole = testsupport::ReadBytes(SoundFixture("noise_2s.ogg"));
  const auto pages = PageOffsets(whole);
  ASSERT_GE(pages.size(), 3u);
  testsupport::TempDir dir;
  const auto path = dir.Write("noise.ogg", whole);
  OggDecoder decoder(path.string());
  ASSERT_TRUE(decoder.IsReady());
  const auto first = DecodeBytes(decoder);
  ASSERT_GT(first.size(), OggDecoder::kKeptPieceBytes);
  // The header pages overwritten in place: a decoder that read them again
  // would find no stream.
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.write(std::string(pages[2], '\0').data(), static_cast<std::streamsize>(pages[2]));
  }
  decoder.Rewind();
  EXPECT_TRUE(DecodeBytes(decoder) == first);
}

TEST(OggDecoderTest, ALoopingPieceOfOneFrameGoesRoundFromMemory) {
  testsupport::TempDir dir;
  const auto path = dir.Write("one.ogg", testsupport::ReadBytes(SoundFixture("one_frame.ogg")));
  OggDecoder decoder(path.string());
  ASSERT_TRUE(decoder.IsReady());
  decoder.SetLooping(true);
  std::uint8_t frame[8] = {};
  std::uint32_t written = 0;
  bool ended = true;
  ASSERT_TRUE(decoder.GetSegment(frame, sizeof frame, &written, &ended));
  ASSERT_EQ(written, sizeof frame);
  ASSERT_FALSE(ended);
  ASSERT_NE(frame[0] | frame[1], 0);
  // The file gone from under it: the piece goes round without reading it.
  std::filesystem::resize_file(path, 0);
  std::vector<std::uint8_t> second(2 * 44100, 0xAB);
  ASSERT_TRUE(decoder.GetSegment(second.data(), static_cast<std::uint32_t>(second.size()), &written,
                                 &ended));
  EXPECT_FALSE(ended);
  ASSERT_EQ(written, second.size());
  for (std::size_t i = 0; i < second.size(); i += 2) {
    ASSERT_TRUE(second[i] == frame[0] && second[i + 1] == frame[1]) << "at " << i;
  }
  // A rewind starts the same round again.
  decoder.Rewind();
  std::uint8_t again[2] = {};
  ASSERT_TRUE(decoder.GetSegment(again, sizeof again, &written, &ended));
  EXPECT_EQ(written, 2u);
  EXPECT_TRUE(again[0] == frame[0] && again[1] == frame[1]);
}

TEST(OggDecoderTest, ASegmentSmallerThanAFrameIsRefusedAndEndsTheData) {
  OggDecoder decoder(SoundFixture("stereo_22k.ogg").string());
  ASSERT_TRUE(decoder.IsReady());
  for (bool loop : {false, true}) {
    decoder.SetLooping(loop);
    std::uint8_t buffer[3] = {0xAB, 0xAB, 0xAB};
    std::uint32_t written = 7;
    bool ended = false;
    EXPECT_FALSE(decoder.GetSegment(buffer, sizeof buffer, &written, &ended));
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(ended);
  }
}

TEST(OggDecoderTest, AFileIsRefusedWhenNoPageBeginsWithinTheSearchBound) {
  const std::string piece = testsupport::ReadBytes(SoundFixture("tone_300ms.ogg"));
  // False capture patterns, each with a header that claims a long page.
  std::string falsePages;
  while (falsePages.size() < OggDecoder::kHeaderSearchBytes) {
    falsePages +=
        std::string("OggS", 4) + std::string(22, '\0') + '\xFF' + std::string(100, '\xFF');
  }
  testsupport::TempDir dir;
  const std::string near = falsePages.substr(0, OggDecoder::kHeaderSearchBytes - 200);
  EXPECT_TRUE(OggDecoder(dir.Write("near.ogg", near + piece).string()).IsReady());
  EXPECT_FALSE(OggDecoder(dir.Write("far.ogg", falsePages + piece).string()).IsReady());
}

// A sound packet that never ends, page after page to the file's end: a fill
// reads at most its bound of it and leaves the rest silent, not ended, so
// that it holds the stream no longer than that much takes; the fills after
// it go on where it stopped, and the data ends with the file.
TEST(OggDecoderTest, AFillReadsAtMostItsBoundOfAPacketThatNeverEnds) {
  const auto fixture = SoundFixture("tone_300ms.ogg");
  const std::string headers = testsupport::OggHeaderPageBytes(fixture);
  const auto pages = testsupport::ReadOggPages(fixture);
  std::uint32_t sequence = 0;
  while (pages[sequence].granulePosition == 0) ++sequence;
  auto endless =
      testsupport::PacketOggPages(pages[0].serial, sequence, std::string(20u << 20, 'x'));
  endless.pop_back();  // the page that would end it
  const std::string body = testsupport::OggFileBytes(endless);
  testsupport::TempDir dir;
  OggDecoder decoder(dir.Write("endless.ogg", headers + body).string());
  ASSERT_TRUE(decoder.IsReady());
  const auto fills =
      (body.size() + OggDecoder::kMostBytesPerFill - 1) / OggDecoder::kMostBytesPerFill;
  ASSERT_GE(fills, 3u);
  std::vector<std::uint8_t> buffer(4096, 0xAB);
  for (std::size_t fill = 1; fill <= fills; ++fill) {
    std::uint32_t written = 7;
    bool ended = false;
    ASSERT_TRUE(decoder.GetSegment(buffer.data(), 4096, &written, &ended));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(ended, fill == fills) << fill;
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0), 4096);
  }
}

// Files a fuzzer made that crashed the Ogg stream layer of the system's
// libraries (a page whose segments drove its packet buffer's fill negative)
// once the decoder was rewound and read again. Both hold the whole headers
// of a Vorbis stream; what follows is pages of another stream and damaged
// pages, and the next sound page of the stream that passes its checksum is
// out of sequence: the piece is silent, looping or not.
TEST(OggDecoderTest, DamagedFilesAreReadAndRewoundWithoutHarm) {
  // The sound after the hole (1600 frames, what the Vorbis file layer gives
  // after a seek to the file's start, when it survives reading them again)
  // comes again after a rewind, and goes round looping.
  for (const char* name : {"damaged_heap_corruption.ogg", "damaged_heap_corruption_2.ogg"}) {
    OggDecoder decoder(SoundFixture(name).string());
    ASSERT_TRUE(decoder.IsReady()) << name;
    const auto first = DecodeBytes(decoder);
    EXPECT_EQ(first.size(), 3200u) << name;
    decoder.Rewind();
    EXPECT_TRUE(DecodeBytes(decoder) == first) << name;
    decoder.SetLooping(true);
    decoder.Rewind();
    std::vector<std::uint8_t> looped(3 * first.size() + 2);
    std::uint32_t written = 0;
    bool ended = true;
    ASSERT_TRUE(decoder.GetSegment(looped.data(), static_cast<std::uint32_t>(looped.size()),
                                   &written, &ended));
    EXPECT_FALSE(ended) << name;
    ASSERT_EQ(written, looped.size()) << name;
    EXPECT_TRUE(std::equal(first.begin(), first.end(), looped.begin() + first.size())) << name;
  }
}

}  // namespace
