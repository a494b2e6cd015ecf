#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mp3Music.h"
#include "support/AudioProbe.h"
#include "support/Fifo.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace {

using testsupport::FramesOf;
using testsupport::LeftRms;

class Mp3MusicTest : public testing::Test {
 protected:
  void SetUp() override {
    device_ = platform::AudioDevice::Open();
    ASSERT_NE(device_, nullptr);
    music_ = std::make_unique<platform::Mp3Music>(*device_);
  }
  std::unique_ptr<platform::AudioDevice> device_;
  std::unique_ptr<platform::Mp3Music> music_;
};

TEST_F(Mp3MusicTest, PlaysToItsEndAndPostsOneCompletionEvent) {
  ASSERT_TRUE(music_->Open(testsupport::SoundFixture("tone_500ms.mp3").string()));
  EXPECT_TRUE(testsupport::AllZero(device_->Render(FramesOf(50))));  // opened, not running
  music_->Run();
  const auto first = device_->Render(FramesOf(400));
  EXPECT_GT(LeftRms(first, FramesOf(100), FramesOf(400)), 3000.0);
  EXPECT_TRUE(music_->IsRunning());
  EXPECT_FALSE(music_->TakeCompletionEvent());

  // The encoder adds up to a few dozen milliseconds at both ends.
  const auto rest = device_->Render(FramesOf(400));
  EXPECT_TRUE(
      testsupport::AllZero(std::vector<std::int16_t>(rest.end() - 2 * FramesOf(100), rest.end())));
  EXPECT_FALSE(music_->IsRunning());
  EXPECT_TRUE(music_->TakeCompletionEvent());
  EXPECT_FALSE(music_->TakeCompletionEvent());  // read once
}

TEST_F(Mp3MusicTest, RewindPlaysThePieceAgain) {
  ASSERT_TRUE(music_->Open(testsupport::SoundFixture("tone_500ms.mp3").string()));
  music_->Run();
  device_->Render(FramesOf(800));
  ASSERT_TRUE(music_->TakeCompletionEvent());
  music_->Stop();
  music_->Rewind();
  music_->Run();
  EXPECT_GT(LeftRms(device_->Render(FramesOf(300)), FramesOf(100), FramesOf(300)), 3000.0);
}

TEST_F(Mp3MusicTest, StopSilencesAndVolumeScales) {
  ASSERT_TRUE(music_->Open(testsupport::SoundFixture("tone_500ms.mp3").string()));
  music_->Run();
  const double full = LeftRms(device_->Render(FramesOf(200)), FramesOf(100), FramesOf(200));
  music_->SetVolume(-2000);  // a tenth
  const double quiet = LeftRms(device_->Render(FramesOf(100)));
  EXPECT_NEAR(quiet / full, 0.1, 0.01);
  music_->Stop();
  EXPECT_TRUE(testsupport::AllZero(device_->Render(FramesOf(100))));
  EXPECT_FALSE(music_->TakeCompletionEvent());
}

TEST_F(Mp3MusicTest, FilesThatCannotBeOpenedPlayNothing) {
  testsupport::TempDir dir;
  EXPECT_FALSE(music_->Open((dir.Path() / "missing.mp3").string()));
  const auto pipe = dir.Path() / "pipe.mp3";
  testsupport::MakeFifo(pipe);
  bool opened = true;
  EXPECT_TRUE(
      testsupport::FinishesWithoutWaitingOn({pipe}, [&] { opened = music_->Open(pipe.string()); }));
  EXPECT_FALSE(opened);
  music_->Run();
  EXPECT_FALSE(music_->IsRunning());
  EXPECT_TRUE(testsupport::AllZero(device_->Render(FramesOf(20))));
}

// Resident memory in kilobytes: now, and at its highest since the mark
// was reset.
std::size_t StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stoul(line.substr(field.size() + 1));
  }
  return 0;
}
void ResetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// An ID3v2 tag may claim 256 MB: it is passed over, not read into memory,
// and the piece after it plays. A file of nothing but zeros is given up
// after the decoder's 64 KiB search.
TEST_F(Mp3MusicTest, TagsArePassedOverUnreadAndZerosAreGivenUp) {
  testsupport::TempDir dir;
  constexpr std::uint32_t kTag = (1u << 28) - 1;  // the largest an ID3v2 size can say
  const std::string header = std::string("ID3\x03\x00\x00", 6) + char((kTag >> 21) & 0x7F) +
                             char((kTag >> 14) & 0x7F) + char((kTag >> 7) & 0x7F) +
                             char(kTag & 0x7F);
  const auto tagged = dir.Write("tagged.mp3", header);
  std::filesystem::resize_file(tagged, header.size() + kTag);  // the tag, sparse
  {
    std::ofstream out(tagged, std::ios::binary | std::ios::app);
    out << testsupport::ReadBytes(testsupport::SoundFixture("tone_500ms.mp3"));
  }
  ResetPeakMemory();
  const std::size_t before = StatusKilobytes("VmRSS");
  ASSERT_TRUE(music_->Open(tagged.string()));
  EXPECT_LT(StatusKilobytes("VmHWM"), before + (64u << 10));
  music_->Run();
  EXPECT_GT(LeftRms(device_->Render(FramesOf(400)), FramesOf(100), FramesOf(400)), 3000.0);

  const auto zeros = dir.Write("zeros.mp3", "");
  std::filesystem::resize_file(zeros, std::uintmax_t{1} << 30);
  platform::Mp3Music other(*device_);
  EXPECT_FALSE(other.Open(zeros.string()));
}

// Tag after tag: the decoder passes each with a seek and searches again
// after it, wherever the tags lie. A run longer than a call's seeks refuses
// the file at its start, and ends the piece after its first frames.
TEST_F(Mp3MusicTest, ARunOfTagsCostsACallsSeeksAtMost) {
  testsupport::TempDir dir;
  const std::string piece = testsupport::ReadBytes(testsupport::SoundFixture("tone_500ms.mp3"));
  const std::string emptyTag("ID3\x03\x00\x00\x00\x00\x00\x00", 10);
  std::string tags;
  for (int i = 0; i < 100'000; ++i) tags += emptyTag;
  std::string fewTags;
  for (int i = 0; i < 3; ++i) fewTags += emptyTag;
  EXPECT_FALSE(music_->Open(dir.Write("lead.mp3", tags + piece).string()));
  EXPECT_EQ(music_->LastRefusal(), platform::Mp3Music::Refusal::kTooCostly);
  ASSERT_TRUE(music_->Open(dir.Write("few.mp3", fewTags + piece).string()));
  EXPECT_EQ(music_->LastRefusal(), platform::Mp3Music::Refusal::kNone);
  EXPECT_LT(music_->OpenSteps(), 1'000'000u);

  // The piece, the tags, the piece again: it plays once and ends.
  ASSERT_TRUE(music_->Open(dir.Write("middle.mp3", piece + tags + piece).string()));
  music_->Run();
  const auto out = device_->Render(FramesOf(1500));
  EXPECT_GT(LeftRms(out, FramesOf(100), FramesOf(400)), 3000.0);
  EXPECT_TRUE(
      testsupport::AllZero(std::vector<std::int16_t>(out.end() - 2 * FramesOf(500), out.end())));
  EXPECT_TRUE(music_->TakeCompletionEvent());
}

}  // namespace
