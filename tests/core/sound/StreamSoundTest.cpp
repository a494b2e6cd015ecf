#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/sound/StreamSound.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/OggDecoder.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/sys/Thread.h"
#include "support/AudioProbe.h"
#include "support/OggPages.h"
#include "support/TempDir.h"

namespace {

using testsupport::FramesOf;
using testsupport::LeftRms;
using testsupport::SoundFixture;

// Frames of sound in the fixtures at 44100.
constexpr std::size_t kFrames1300 = 57330;
constexpr std::size_t kFrames1800 = 79380;
constexpr std::size_t kStep = 441;  // 10 ms

class StreamSoundTest : public testing::Test {
 protected:
  void SetUp() override {
    device_ = platform::AudioDevice::Open();
    ASSERT_NE(device_, nullptr);
    stream_.SetDevice(device_.get());
  }

  bool StartFixture(const char* name, bool loop) {
    stream_.SetLooping(loop);
    auto decoder = std::make_unique<platform::OggDecoder>(SoundFixture(name).string());
    if (!stream_.Start(std::move(decoder))) return false;
    stream_.SetLooping(loop);
    stream_.Play();
    return true;
  }

  // Renders frames in steps of 10 ms; after each step the refill thread
  // makes one pass, as its poll would while the device plays.
  std::vector<std::int16_t> Pump(std::size_t frames) {
    std::vector<std::int16_t> all;
    for (std::size_t done = 0; done < frames; done += kStep) {
      const auto part = device_->Render(std::min(kStep, frames - done));
      all.insert(all.end(), part.begin(), part.end());
      EXPECT_TRUE(stream_.RefillNow());
    }
    return all;
  }

  // Pumps until the stream reports finished; the frames rendered by then.
  std::size_t FramesUntilFinished(std::vector<std::int16_t>* out) {
    std::size_t frames = 0;
    while (!stream_.IsFinished() && frames < FramesOf(5000)) {
      const auto part = Pump(kStep);
      out->insert(out->end(), part.begin(), part.end());
      frames += kStep;
    }
    return frames;
  }

  std::unique_ptr<platform::AudioDevice> device_;
  StreamSound stream_;
};

TEST_F(StreamSoundTest, StartMakesAOneSecondBufferOfTheDecodersFormat) {
  ASSERT_TRUE(StartFixture("tone_1300ms.ogg", false));
  EXPECT_TRUE(stream_.IsReady());
  EXPECT_EQ(stream_.Format().channels, 1);
  EXPECT_EQ(stream_.Format().samplesPerSecond, 44100);
  EXPECT_EQ(stream_.BufferBytes(), 88200u);
  EXPECT_EQ(stream_.State(), StreamSound::kPlaying);
  EXPECT_TRUE(stream_.Buffer()->IsLooping());
}

TEST_F(StreamSoundTest, APieceThatEndsIsFinishedOnlyAfterItsLastByteHasPlayed) {
  // The data of the first piece ends while the first half is refilled, that
  // of the second while the second half is.
  struct Case {
    const char* file;
    std::size_t frames;
    std::int32_t endState;
  };
  const Case cases[] = {
      {"tone_1300ms.ogg", kFrames1300, StreamSound::kEndedInFirstHalf},
      {"tone_1800ms.ogg", kFrames1800, StreamSound::kLastHalf},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(StartFixture(c.file, false)) << c.file;
    std::vector<std::int16_t> out = Pump(c.frames - FramesOf(100));
    EXPECT_FALSE(stream_.IsFinished()) << c.file;
    EXPECT_EQ(stream_.EndState(), c.endState) << c.file;
    const std::size_t finishedAt = (c.frames - FramesOf(100)) + FramesUntilFinished(&out);
    EXPECT_GE(finishedAt, c.frames) << c.file;
    EXPECT_LE(finishedAt, c.frames + kStep) << c.file;
    // Sound up to the end, silence after it.
    EXPECT_GT(LeftRms(out, c.frames - FramesOf(50), c.frames - FramesOf(5)), 3000.0) << c.file;
    EXPECT_EQ(LeftRms(out, c.frames + 10, finishedAt), 0.0) << c.file;
    stream_.Release();
  }
}

TEST_F(StreamSoundTest, ALoopingPieceNeverFinishesAndKeepsSounding) {
  // Shorter than the buffer: the decoder starts again inside one fill.
  ASSERT_TRUE(StartFixture("tone_300ms.ogg", true));
  const auto out = Pump(FramesOf(3000));
  for (std::size_t at = 0; at + FramesOf(10) <= FramesOf(3000); at += FramesOf(10)) {
    ASSERT_GT(LeftRms(out, at, at + FramesOf(10)), 3000.0) << "gap at frame " << at;
  }
  EXPECT_FALSE(stream_.IsFinished());
  EXPECT_EQ(stream_.EndState(), StreamSound::kNotEnded);
}

TEST_F(StreamSoundTest, ALongLoopingPieceRestartsAfterItsEnd) {
  ASSERT_TRUE(StartFixture("tone_1300ms.ogg", true));
  const auto out = Pump(FramesOf(3000));
  for (std::size_t at = 0; at + FramesOf(10) <= FramesOf(3000); at += FramesOf(10)) {
    ASSERT_GT(LeftRms(out, at, at + FramesOf(10)), 3000.0) << "gap at frame " << at;
  }
  // The second round repeats the first sample for sample.
  for (std::size_t f = 0; f < 1000; ++f) ASSERT_EQ(out[2 * (kFrames1300 + f)], out[2 * f]) << f;
}

TEST_F(StreamSoundTest, StopSilencesAndRefillsFromTheStart) {
  ASSERT_TRUE(StartFixture("tone_1300ms.ogg", false));
  const auto before = Pump(FramesOf(700));
  stream_.Stop();
  EXPECT_EQ(stream_.State(), StreamSound::kStopped);
  EXPECT_TRUE(testsupport::AllZero(Pump(FramesOf(300))));
  EXPECT_EQ(stream_.Buffer()->GetPlayPosition(), 0u);
  stream_.Play();
  const auto again = Pump(FramesOf(100));
  for (std::size_t f = 0; f < FramesOf(100); ++f) ASSERT_EQ(again[2 * f], before[2 * f]) << f;
}

TEST_F(StreamSoundTest, ANewPieceGetsABufferOfItsOwnFormat) {
  ASSERT_TRUE(StartFixture("tone_300ms.ogg", true));
  Pump(FramesOf(100));
  stream_.Stop();
  stream_.Release();
  EXPECT_FALSE(stream_.IsReady());
  EXPECT_EQ(stream_.Buffer(), nullptr);
  ASSERT_TRUE(StartFixture("stereo_22k.ogg", false));
  EXPECT_EQ(stream_.Format().channels, 2);
  EXPECT_EQ(stream_.Format().samplesPerSecond, 22050);
  EXPECT_EQ(stream_.BufferBytes(), 88200u);
  EXPECT_EQ(stream_.Buffer()->Format().channels, 2);
  // 0.4 s at the other rate still takes 0.4 s of output.
  const auto out = Pump(FramesOf(600));
  EXPECT_GT(LeftRms(out, FramesOf(50), FramesOf(350)), 3000.0);
  EXPECT_EQ(LeftRms(out, FramesOf(420), FramesOf(600)), 0.0);
}

TEST_F(StreamSoundTest, HalvesHoldWholeFramesWhenHalfASecondIsAnOddByteCount) {
  // Mono 16-bit at 11025: a second is 22050 bytes, half of it 11025. A
  // refill starting in the middle of a sample would turn the sound into
  // noise from there on.
  ASSERT_TRUE(StartFixture("mono_11k.ogg", true));
  EXPECT_EQ(stream_.BufferBytes(), 22050u);
  const auto out = Pump(FramesOf(3000));
  // A 440 Hz sine of amplitude 16384 moves at most about 1030 a frame at
  // 44100.
  int largestStep = 0;
  for (std::size_t f = 1; f < out.size() / 2; ++f) {
    largestStep = std::max(largestStep, std::abs(out[2 * f] - out[2 * f - 2]));
  }
  EXPECT_LT(largestStep, 1500);
  EXPECT_GT(LeftRms(out), 5000.0);
}

TEST_F(StreamSoundTest, StartFailsWithoutDeviceOrReadyDecoder) {
  StreamSound noDevice;
  EXPECT_FALSE(noDevice.Start(
      std::make_unique<platform::OggDecoder>(SoundFixture("tone_300ms.ogg").string())));
  EXPECT_FALSE(noDevice.IsReady());

  EXPECT_FALSE(stream_.Start(nullptr));
  EXPECT_FALSE(
      stream_.Start(std::make_unique<platform::OggDecoder>(SoundFixture("beep.wav").string())));
  EXPECT_FALSE(stream_.IsReady());
  EXPECT_FALSE(stream_.RefillNow());  // no thread was started
  EXPECT_TRUE(testsupport::AllZero(device_->Render(FramesOf(50))));
}

TEST_F(StreamSoundTest, APieceWithoutAnySoundIsRefused) {
  // A stream with no sound packet, and real headers followed by nothing but
  // false pages; looping or not.
  testsupport::TempDir dir;
  const std::string falsePages =
      dir.Write("false.ogg", testsupport::OggHeaderPageBytes(SoundFixture("tone_300ms.ogg")) +
                                 testsupport::FalseOggPages(64 << 10, 0))
          .string();
  for (const std::string& path : {SoundFixture("empty.ogg").string(), falsePages}) {
    for (bool loop : {false, true}) {
      auto decoder = std::make_unique<platform::OggDecoder>(path);
      ASSERT_TRUE(decoder->IsReady()) << path;
      stream_.SetLooping(loop);
      EXPECT_FALSE(stream_.Start(std::move(decoder))) << path << ", loop " << loop;
      EXPECT_FALSE(stream_.IsReady());
      EXPECT_EQ(stream_.Buffer(), nullptr);
      EXPECT_FALSE(stream_.RefillNow());  // no thread was started
    }
  }
  // One frame of sound is a piece; the stream takes it after the refusals.
  ASSERT_TRUE(StartFixture("one_frame.ogg", false));
  EXPECT_TRUE(stream_.IsReady());
}

TEST_F(StreamSoundTest, ReleaseAfterTheThreadHasEndedReturns) {
  ASSERT_TRUE(StartFixture("tone_300ms.ogg", true));
  stream_.StopThread();
  EXPECT_FALSE(stream_.RefillNow());
  stream_.StopThread();
  stream_.Release();
  EXPECT_FALSE(stream_.IsReady());
  EXPECT_EQ(stream_.State(), StreamSound::kIdle);
}

TEST_F(StreamSoundTest, VolumeReachesTheBuffer) {
  ASSERT_TRUE(StartFixture("tone_1300ms.ogg", true));
  const double full = LeftRms(Pump(FramesOf(200)));
  stream_.SetVolume(-2000);
  EXPECT_EQ(stream_.Buffer()->GetVolume(), -2000);
  EXPECT_NEAR(LeftRms(Pump(FramesOf(200))) / full, 0.1, 0.01);
}

// A decoder that notes the stack of a thread other than its maker's that
// pulls sound from it.
class StackNotingDecoder : public platform::OggDecoder {
 public:
  StackNotingDecoder(const std::string& path, std::atomic<std::size_t>* stack)
      : OggDecoder(path), stack_(stack) {}
  bool GetSegment(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* written,
                  bool* ended) override {
    if (std::this_thread::get_id() != maker_) *stack_ = platform::CurrentThreadStackBytes();
    return OggDecoder::GetSegment(buffer, length, written, ended);
  }

 private:
  std::atomic<std::size_t>* stack_;
  std::thread::id maker_ = std::this_thread::get_id();
};

// Each piece of music playing keeps a refill thread, whose stack is
// address space held as long as the piece plays: a megabyte, an eighth of
// the usual process default, is many times what the decoder needs.
TEST_F(StreamSoundTest, RefillsOnAStackOfAMegabyteAtMost) {
  std::atomic<std::size_t> stack = 0;
  stream_.SetLooping(true);
  ASSERT_TRUE(stream_.Start(
      std::make_unique<StackNotingDecoder>(SoundFixture("tone_1300ms.ogg").string(), &stack)));
  stream_.Play();
  Pump(FramesOf(1500));
  EXPECT_GT(stack.load(), 0u);
  EXPECT_LE(stack.load(), std::size_t{1} << 20);
}

}  // namespace
