/*
 * Plays short PCM buffers through the mixer and compares the rendered samples with values worked
 * out by hand. Each test opens its own device, fills buffers through Pcm16 or with raw bytes,
 * starts them, and pulls output with Render. The output interleaves left and right, so frame f
 * sits at out[2 * f] and out[2 * f + 1]. As the fixture insists that no sound card pulls the
 * mixer, play positions depend on the Render calls alone, and their order and frame counts are
 * part of each expectation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/Volume.h"
#include "support/AudioProbe.h"

namespace {

using platform::AudioDevice;
using platform::PcmFormat;
using platform::SoundBuffer;

// At the output rate one buffer frame gives one output frame, so samples can be compared exactly,
// without resampling.
constexpr PcmFormat kMono16{1, 44100, 16};

// Writes the low byte first whatever the host's byte order: 1000 (0x03E8) becomes E8 03.
std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> bytes;
  for (std::int16_t s : samples) {
    bytes.push_back(static_cast<std::uint8_t>(s & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
  }
  return bytes;
}

class AudioMixerTest : public testing::Test {
 protected:
  void SetUp() override {
    device_ = AudioDevice::Open();
    // A fatal failure here makes gtest skip the test body, so no test runs on a null device.
    ASSERT_NE(device_, nullptr);
    // Without a sound card nothing but the test pulls the mixer.
    ASSERT_FALSE(device_->IsPulledByDevice());
  }
  std::unique_ptr<AudioDevice> device_;
};

TEST_F(AudioMixerTest, BufferPlaysOnceIntoBothChannelsThenStopsAtPositionZero) {
  const std::vector<std::int16_t> samples{1000, -2000, 3000, -4000, 32767, -32768};
  auto buffer = device_->CreateBuffer(kMono16, Pcm16(samples));
  ASSERT_NE(buffer, nullptr);
  buffer->Play(false);
  // Ten frames from six samples: frames 6 to 9 must be silent, and the extreme values must pass
  // unchanged at full volume.
  const auto out = device_->Render(10);
  for (std::size_t f = 0; f < 10; ++f) {
    const std::int16_t expected = f < samples.size() ? samples[f] : 0;
    EXPECT_EQ(out[2 * f], expected) << "frame " << f;
    EXPECT_EQ(out[2 * f + 1], expected) << "frame " << f;
  }
  EXPECT_FALSE(buffer->IsPlaying());
  // Reaching the end rewinds, so the position is 0 and not 12, the buffer's size in bytes.
  EXPECT_EQ(buffer->GetPlayPosition(), 0u);
  EXPECT_FALSE(buffer->IsActive());
}

TEST_F(AudioMixerTest, LoopingBufferWrapsAndReportsItsPosition) {
  auto buffer = device_->CreateBuffer(kMono16, Pcm16({10, 20, 30}));
  buffer->Play(true);
  const auto out = device_->Render(7);
  const std::int16_t expected[] = {10, 20, 30, 10, 20, 30, 10};
  for (std::size_t f = 0; f < 7; ++f) EXPECT_EQ(out[2 * f], expected[f]);
  EXPECT_TRUE(buffer->IsPlaying());
  EXPECT_EQ(buffer->GetPlayPosition(), 2u);  // frame 1, two bytes a frame
}

TEST_F(AudioMixerTest, StoppedBufferIsSilentAndResumesFromItsPosition) {
  auto buffer = device_->CreateBuffer(kMono16, Pcm16({1, 2, 3, 4, 5, 6}));
  buffer->Play(false);
  device_->Render(2);
  buffer->Stop();
  // These eight silent frames must not move the position: playing resumes at the third sample.
  EXPECT_TRUE(testsupport::AllZero(device_->Render(8)));
  buffer->Play(false);
  const auto out = device_->Render(2);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[2], 4);
}

// Volumes are hundredths of a decibel, clamped to -10000..0: -600 gives 10^(-0.3) = 0.501187. The
// lowest volume is full silence, not a gain of 0.00001.
TEST_F(AudioMixerTest, VolumeIsAGainOfTenToTheVolumeOverTwoThousand) {
  struct Case {
    std::int32_t volume;
    std::int32_t stored;
    double gain;
  };
  const Case cases[] = {
      {0, 0, 1.0},           {-600, -600, 0.501187}, {-2000, -2000, 0.1}, {-6000, -6000, 0.001},
      {-10000, -10000, 0.0}, {-20000, -10000, 0.0},  {500, 0, 1.0},
  };
  for (const Case& c : cases) {
    auto buffer = device_->CreateBuffer(kMono16, Pcm16({20000, 20000, 20000, 20000}));
    buffer->SetVolume(c.volume);
    EXPECT_EQ(buffer->GetVolume(), c.stored) << c.volume;
    EXPECT_NEAR(buffer->GetGain(), c.gain, 1e-6) << c.volume;
    buffer->Play(false);
    const auto out = device_->Render(1);
    // The tolerance admits rounding to the nearest sample: at -600 the exact value is 10023.74.
    EXPECT_NEAR(out[0], 20000 * c.gain, 0.5001) << c.volume;
  }
}

TEST_F(AudioMixerTest, DuplicatesShareTheDataAndPlayIndependently) {
  auto original = device_->CreateBuffer(kMono16, Pcm16({100, 200, 300, 400}));
  original->SetVolume(-2000);
  auto copy = original->Duplicate();
  // A duplicate starts with the original's volume; later changes to its own leave the original's
  // alone.
  EXPECT_EQ(copy->GetVolume(), -2000);
  copy->SetVolume(0);
  // Both read the same bytes: a write through one is heard through the other.
  const auto changed = Pcm16({1000});
  original->Write(0, changed.data(), 2);

  original->Play(false);
  device_->Render(2);
  copy->Play(false);
  const auto out = device_->Render(2);
  // Frame 0: original at frame 2 (300 * 0.1) + copy at frame 0 (1000).
  EXPECT_EQ(out[0], 30 + 1000);
  // The original has now played its last frame (400 * 0.1), while the copy still has two to go.
  EXPECT_EQ(out[2], 40 + 200);
  EXPECT_FALSE(original->IsPlaying());
  EXPECT_TRUE(copy->IsPlaying());
}

// The left sums are 60000 and -60000; without clipping, 60000 would wrap to -5536.
TEST_F(AudioMixerTest, SumsAreClippedToSixteenBits) {
  auto a = device_->CreateBuffer(kMono16, Pcm16({30000, -30000}));
  auto b = a->Duplicate();
  a->Play(false);
  b->Play(false);
  const auto out = device_->Render(2);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[2], -32768);
}

TEST_F(AudioMixerTest, EightBitAndStereoDataReachTheRightChannels) {
  // 8-bit unsigned stereo: left 0x80 + 64, right 0x80 - 64.
  auto buffer = device_->CreateBuffer(PcmFormat{2, 44100, 8}, std::vector<std::uint8_t>{192, 64});
  ASSERT_NE(buffer, nullptr);
  buffer->Play(false);
  const auto out = device_->Render(1);
  EXPECT_EQ(out[0], 64 * 256);
  EXPECT_EQ(out[1], -64 * 256);
}

TEST_F(AudioMixerTest, OtherRatesAreResampledToTheOutputRate) {
  // 100 frames at 22050 last 200 output frames; a constant stays constant.
  auto buffer =
      device_->CreateBuffer(PcmFormat{1, 22050, 16}, Pcm16(std::vector<std::int16_t>(100, 5000)));
  buffer->Play(false);
  const auto out = device_->Render(210);
  // Frame 199 falls at source position 99.5, past the last sample, and must still not fade towards
  // silence.
  for (std::size_t f = 0; f < 200; ++f) ASSERT_EQ(out[2 * f], 5000) << f;
  for (std::size_t f = 200; f < 210; ++f) ASSERT_EQ(out[2 * f], 0) << f;
}

TEST_F(AudioMixerTest, UnplayableFormatsGiveNoBuffer) {
  // Each format has one bad field, and the data is not empty, so only the format can cause the
  // refusal.
  const PcmFormat bad[] = {{0, 44100, 16}, {1, 44100, 24}, {1, 0, 16}, {2, 44100, 12}};
  for (const PcmFormat& f : bad) {
    EXPECT_EQ(device_->CreateBuffer(f, std::vector<std::uint8_t>(64)), nullptr)
        << f.channels << " " << f.samplesPerSecond << " " << f.bitsPerSample;
  }
}

TEST_F(AudioMixerTest, AnEmptyBufferEndsAtOnce) {
  auto buffer = device_->CreateBuffer(kMono16, std::vector<std::uint8_t>{});
  ASSERT_NE(buffer, nullptr);
  // Looping is the hard case: with no data, wrapping to the start never yields a frame, so the
  // mixer has to stop the buffer itself.
  buffer->Play(true);
  EXPECT_TRUE(testsupport::AllZero(device_->Render(16)));
  EXPECT_FALSE(buffer->IsPlaying());
}

TEST_F(AudioMixerTest, DestroyingAPlayingBufferRemovesItFromTheMix) {
  auto buffer = device_->CreateBuffer(kMono16, Pcm16({7, 7, 7, 7}));
  // A looping buffer would never end by itself, so the silence below can only come from its
  // destruction.
  buffer->Play(true);
  buffer.reset();
  EXPECT_TRUE(testsupport::AllZero(device_->Render(8)));
}

}  // namespace
