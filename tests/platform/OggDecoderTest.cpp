#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/OggDecoder.h"
#include "support/AudioProbe.h"
#include "support/Fifo.h"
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

TEST(OggDecoderTest, AGapInTheDataEndsTheStreamWithinTheBuffer) {
  const std::string whole = testsupport::ReadBytes(SoundFixture("noise_2s.ogg"));
  const auto pages = PageOffsets(whole);
  // Two header pages and at least three pages of sound.
  ASSERT_GE(pages.size(), 5u);
  testsupport::TempDir dir;
  // The second page of sound taken out: the Vorbis layer reports a hole.
  const std::string gap = whole.substr(0, pages[3]) + whole.substr(pages[4]);
  // The same page damaged in place.
  std::string damaged = whole;
  damaged[(pages[3] + pages[4]) / 2] ^= 0x5A;
  for (const auto& [name, bytes] : {std::pair{"gap.ogg", gap}, std::pair{"damaged.ogg", damaged}}) {
    for (bool loop : {false, true}) {
      OggDecoder decoder(dir.Write(name, bytes).string());
      ASSERT_TRUE(decoder.IsReady()) << name;
      decoder.SetLooping(loop);
      int segments = 0;
      const std::uint32_t total = DecodeAll(decoder, 4096, &segments);
      // A looping decoder that went on after the hole would never end.
      EXPECT_LT(segments, 10000) << name << " never ended, loop " << loop;
      // The sound before the hole came through.
      EXPECT_GT(total, 20000u) << name;
      EXPECT_LT(total, 2u * 88200u) << name;
    }
  }
}

// Files a fuzzer made that crashed the Ogg stream layer of the system's
// libraries (a page whose segments drove its packet buffer's fill negative)
// once the decoder was rewound and read again. Both hold the whole headers
// of a Vorbis stream; what follows is pages of another stream and damaged
// pages, and the next sound page of the stream that passes its checksum is
// out of sequence: the piece is silent, looping or not.
TEST(OggDecoderTest, DamagedFilesAreReadAndRewoundWithoutHarm) {
  for (const char* name : {"damaged_heap_corruption.ogg", "damaged_heap_corruption_2.ogg"}) {
    for (bool loop : {false, true}) {
      OggDecoder decoder(SoundFixture(name).string());
      ASSERT_TRUE(decoder.IsReady()) << name;
      decoder.SetLooping(loop);
      int segments = 0;
      const std::uint32_t first = DecodeAll(decoder, 4096, &segments);
      EXPECT_LT(segments, 100) << name << " never ended, loop " << loop;
      decoder.Rewind();
      const std::uint32_t again = DecodeAll(decoder, 4096, &segments);
      EXPECT_LT(segments, 100) << name << " never ended after the rewind, loop " << loop;
      EXPECT_EQ(first, 0u) << name;
      EXPECT_EQ(again, 0u) << name;
    }
  }
}

}  // namespace
