/*
 * Checks the decoding of WAV files held in memory and their loading from disk into a sound buffer.
 * The files are built byte by byte from a spec whose defaults describe a valid one, so a case
 * states only where it differs. The sound bytes count up from 1, which lets a test tell from their
 * values where decoding began and ended. Some tests patch or cut the built bytes at fixed offsets
 * and so depend on the order in which the builder writes them. The last two go through an audio
 * device and real files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/WaveFile.h"
#include "support/AudioProbe.h"
#include "support/TempDir.h"

namespace {

using platform::DecodeWave;

// Lowest byte first, as RIFF stores numbers: 22050 (0x5622) becomes 22 56 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Reads exactly four characters, so a shorter name has to be filled with spaces, as "fmt " is.
void PutId(std::vector<std::uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

// A WAV file built piece by piece, so that each case can break one thing.
struct WaveSpec {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  // Serves as the chunk's size field and, up to 64, as the number of bytes written for it.
  std::uint32_t fmtSize = 16;
  std::uint32_t dataBytes = 8;      // bytes of sound actually present
  // Wider than the 32-bit field it fills, so that -1 can mean "unset" while 0xFFFFFFFF can still
  // be asked for.
  std::int64_t dataSizeField = -1;  // the data chunk's size field; -1: dataBytes
  std::int64_t riffSizeField = -1;  // -1: the true size
  bool withData = true;
  bool extraOddChunkFirst = false;  // a 3-byte chunk (padded) before "fmt "
  const char* form = "WAVE";
};

// The body comes first because the RIFF size is its length: everything after the 8 leading bytes,
// the form included. The default spec gives 4 + (8 + 16) + (8 + 8) = 44, in a file of 52 bytes.
std::vector<std::uint8_t> MakeWave(const WaveSpec& s) {
  std::vector<std::uint8_t> body;
  PutId(body, s.form);
  if (s.extraOddChunkFirst) {
    PutId(body, "LIST");
    Put32(body, 3);
    // The fourth byte is the padding that brings the next chunk to an even offset; the size of 3
    // above does not count it.
    body.insert(body.end(), {'a', 'b', 'c', 0});
  }
  PutId(body, "fmt ");
  Put32(body, s.fmtSize);
  std::vector<std::uint8_t> fmt;
  Put16(fmt, s.tag);
  Put16(fmt, s.channels);
  Put32(fmt, s.rate);
  // Bytes per second, then bytes per frame: 44100 and 2 for the default spec.
  Put32(fmt, s.rate * s.channels * s.bits / 8);
  Put16(fmt, static_cast<std::uint16_t>(s.channels * s.bits / 8));
  Put16(fmt, s.bits);
  // Cut short, or padded with zeros (the extended layout's size word).
  if (s.fmtSize <= 64) fmt.resize(s.fmtSize);
  // A size above 64 leaves the 16 bytes as they are, so only the field claims more and no huge
  // block is allocated.
  body.insert(body.end(), fmt.begin(), fmt.end());
  if (s.withData) {
    PutId(body, "data");
    Put32(body, s.dataSizeField >= 0 ? static_cast<std::uint32_t>(s.dataSizeField) : s.dataBytes);
    for (std::uint32_t i = 0; i < s.dataBytes; ++i)
      body.push_back(static_cast<std::uint8_t>(i + 1));
  }
  std::vector<std::uint8_t> file;
  PutId(file, "RIFF");
  Put32(file, s.riffSizeField >= 0 ? static_cast<std::uint32_t>(s.riffSizeField)
                                   : static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

TEST(WaveFileTest, ValidFilesGiveTheirFormatAndSamples) {
  struct Case {
    const char* what;
    WaveSpec spec;
    std::int32_t channels, rate, bits;
  };
  WaveSpec stereo8;
  stereo8.channels = 2;
  stereo8.bits = 8;
  stereo8.rate = 11025;
  WaveSpec padded;
  padded.extraOddChunkFirst = true;
  WaveSpec longFmt;
  longFmt.fmtSize = 18;  // the extended layout with its size word
  WaveSpec riffTooLong;
  riffTooLong.riffSizeField = 100000;  // chunks still lie inside the file
  const Case cases[] = {
      {"plain 16-bit mono", WaveSpec{}, 1, 22050, 16},       {"8-bit stereo", stereo8, 2, 11025, 8},
      {"odd chunk before fmt", padded, 1, 22050, 16},        {"18-byte fmt", longFmt, 1, 22050, 16},
      {"RIFF size past the end", riffTooLong, 1, 22050, 16},
  };
  for (const Case& c : cases) {
    const auto wave = DecodeWave(MakeWave(c.spec));
    ASSERT_TRUE(wave.has_value()) << c.what;
    EXPECT_EQ(wave->format.channels, c.channels) << c.what;
    EXPECT_EQ(wave->format.samplesPerSecond, c.rate) << c.what;
    EXPECT_EQ(wave->format.bitsPerSample, c.bits) << c.what;
    // Samples are counted in bytes, so both 16-bit mono and 8-bit stereo hold four frames in these
    // 8. The first and last values show that the data was taken from the right place.
    ASSERT_EQ(wave->samples.size(), 8u) << c.what;
    EXPECT_EQ(wave->samples[0], 1) << c.what;
    EXPECT_EQ(wave->samples[7], 8) << c.what;
  }
}

TEST(WaveFileTest, DamagedOrUnsupportedFilesAreRejected) {
  struct Case {
    const char* what;
    WaveSpec spec;
  };
  WaveSpec dataPastEnd;
  dataPastEnd.dataSizeField = 9000;
  WaveSpec dataHuge;
  dataHuge.dataSizeField = 0xFFFFFFFF;
  WaveSpec fmtPastEnd;
  fmtPastEnd.fmtSize = 0x7FFFFFF0;
  WaveSpec shortFmt;
  // Ends just before the word that holds the bits per sample.
  shortFmt.fmtSize = 14;
  WaveSpec floatData;
  floatData.tag = 3;
  WaveSpec adpcm;
  adpcm.tag = 2;
  WaveSpec bits24;
  bits24.bits = 24;
  // Two whole 24-bit frames, which leaves the sample size as the only thing to refuse.
  bits24.dataBytes = 6;
  WaveSpec noChannels;
  noChannels.channels = 0;
  WaveSpec noRate;
  noRate.rate = 0;
  WaveSpec noData;
  noData.withData = false;
  WaveSpec notWave;
  notWave.form = "AVI ";
  WaveSpec riffEmpty;
  riffEmpty.riffSizeField = 0;  // ends before "WAVE"; the chunks lie outside it
  WaveSpec riffFormOnly;
  // Covers "WAVE" and nothing more: the chunks are in the file but outside the RIFF. A size that
  // is too long is accepted above, one that is too short is not.
  riffFormOnly.riffSizeField = 4;
  const Case cases[] = {
      {"data size past the end of the file", dataPastEnd},
      {"data size 0xFFFFFFFF", dataHuge},
      {"fmt size past the end of the file", fmtPastEnd},
      {"fmt chunk too short", shortFmt},
      {"IEEE float", floatData},
      {"ADPCM", adpcm},
      {"24-bit PCM", bits24},
      {"no channels", noChannels},
      {"rate 0", noRate},
      {"no data chunk", noData},
      {"RIFF of another form", notWave},
      {"RIFF size 0", riffEmpty},
      {"RIFF holding the form alone", riffFormOnly},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DecodeWave(MakeWave(c.spec)).has_value()) << c.what;
  }
  // The header alone, claiming less than its own form: nothing may be read
  // past its 12 bytes.
  const auto header = MakeWave(WaveSpec{});
  for (const std::uint32_t riffSize : {0u, 3u, 4u}) {
    std::vector<std::uint8_t> bytes(header.begin(), header.begin() + 12);
    // One byte is enough, since the built size of 44 leaves the upper three at zero.
    bytes[4] = static_cast<std::uint8_t>(riffSize);
    EXPECT_FALSE(DecodeWave(bytes).has_value()) << "12 bytes, RIFF size " << riffSize;
  }
}

TEST(WaveFileTest, TruncatedFilesAreRejectedAtEveryLength) {
  const auto whole = MakeWave(WaveSpec{});
  // Shows that the refusals below come from the cut alone; the loop stops at 51 of the 52 bytes.
  ASSERT_TRUE(DecodeWave(whole).has_value());
  for (std::size_t n = 0; n < whole.size(); ++n) {
    const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + n);
    EXPECT_FALSE(DecodeWave(part).has_value()) << n << " bytes";
  }
}

// The extensible layout, as encoders write it for more than two channels:
// its subformat decides, and PCM plays as a plain file does.
std::vector<std::uint8_t> MakeExtensible(std::uint16_t channels, const std::uint8_t* subformat,
                                         std::uint16_t extension = 22) {
  WaveSpec spec;
  spec.tag = 0xFFFE;
  spec.channels = channels;
  spec.fmtSize = 40;
  // Two frames of 16-bit samples: 24 bytes for six channels.
  spec.dataBytes = 4u * channels;
  auto bytes = MakeWave(spec);
  // The extension follows the 16 bytes of the plain layout: its size, the
  // valid bits, the channel mask, then the subformat.
  const std::size_t ext = 12 + 8 + 16;
  // The extension starts at offset 36, and its size of 22 counts the 2 + 4 + 16 bytes after the
  // size word. The builder has filled this part with zeros, so only the low bytes need setting.
  bytes[ext] = static_cast<std::uint8_t>(extension);
  bytes[ext + 2] = 16;
  bytes[ext + 4] = 0x3F;
  std::copy(subformat, subformat + 16, bytes.begin() + static_cast<std::ptrdiff_t>(ext + 8));
  return bytes;
}

TEST(WaveFileTest, TheExtensibleLayoutPlaysWhenItsSubformatIsPcm) {
  const std::uint8_t pcm[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  std::uint8_t ieeeFloat[16];
  std::copy(pcm, pcm + 16, ieeeFloat);
  // The subformat begins with the format tag, 1 for PCM and 3 for float; the other bytes are the
  // same for both.
  ieeeFloat[0] = 0x03;
  const auto six = DecodeWave(MakeExtensible(6, pcm));
  ASSERT_TRUE(six.has_value());
  EXPECT_EQ(six->format.channels, 6);
  EXPECT_EQ(six->format.bitsPerSample, 16);
  ASSERT_EQ(six->samples.size(), 24u);
  EXPECT_EQ(six->samples[0], 1);
  EXPECT_EQ(six->samples[23], 24);
  EXPECT_TRUE(DecodeWave(MakeExtensible(2, pcm)).has_value());
  EXPECT_FALSE(DecodeWave(MakeExtensible(6, ieeeFloat)).has_value()) << "float subformat";
  // The PCM subformat is still in place here; only the size word denies it.
  EXPECT_FALSE(DecodeWave(MakeExtensible(6, pcm, 0)).has_value()) << "no extension";
}

// Empty chunks before "fmt ": each is walked in its 8 bytes, so a file of
// many of them loads as any file of its size does.
TEST(WaveFileTest, AnyNumberOfChunksBeforeTheFormatIsWalked) {
  const auto plain = MakeWave(WaveSpec{});
  std::vector<std::uint8_t> bytes(plain.begin(), plain.begin() + 12);
  // 800,000 bytes of empty chunks, enough that a walk recursing once a chunk could run out of
  // stack.
  for (int i = 0; i < 100'000; ++i) {
    PutId(bytes, "junk");
    Put32(bytes, 0);
  }
  bytes.insert(bytes.end(), plain.begin() + 12, plain.end());
  const auto riff = static_cast<std::uint32_t>(bytes.size() - 8);
  // The copied header still says 44, which would end the RIFF after five of the empty chunks; the
  // true size is now 800,044.
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  const auto wave = DecodeWave(bytes);
  ASSERT_TRUE(wave.has_value());
  EXPECT_EQ(wave->samples.size(), 8u);
}

TEST(WaveFileTest, LoadsTheFixtureIntoAStoppedBuffer) {
  auto device = platform::AudioDevice::Open();
  ASSERT_NE(device, nullptr);
  auto buffer = platform::LoadWaveFile(*device, testsupport::SoundFixture("beep.wav").string());
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->Format().channels, 1);
  EXPECT_EQ(buffer->Format().samplesPerSecond, 44100);
  EXPECT_EQ(buffer->Format().bitsPerSample, 16);
  // 2205 mono samples of two bytes each, a twentieth of a second.
  EXPECT_EQ(buffer->Size(), 2205u * 2);
  EXPECT_FALSE(buffer->IsPlaying());
  buffer->Play(false);
  // Renders 100 frames more than the sound has, so that the silence after its end is checked too:
  // played without looping, it must not start again.
  const auto out = device->Render(2205 + 100);
  EXPECT_GT(testsupport::LeftRms(out, 0, 2205), 1000.0);
  EXPECT_EQ(testsupport::LeftRms(out, 2205, 2305), 0.0);
}

TEST(WaveFileTest, MissingOrDamagedFilesGiveNoBuffer) {
  auto device = platform::AudioDevice::Open();
  ASSERT_NE(device, nullptr);
  testsupport::TempDir dir;
  WaveSpec damaged;
  damaged.dataSizeField = 4000;
  const auto bytes = MakeWave(damaged);
  // Built from iterators because the bytes contain zeros, at which a C string would end.
  const auto path = dir.Write("broken.wav", std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(platform::LoadWaveFile(*device, path.string()), nullptr);
  EXPECT_EQ(platform::LoadWaveFile(*device, (dir.Path() / "none.wav").string()), nullptr);
}

}  // namespace
