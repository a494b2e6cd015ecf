#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MidiMusic.h"
#include "support/AudioProbe.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace {

using testsupport::FramesOf;
using testsupport::LeftRms;
using testsupport::SoundFixture;

// The fixtures play at 120 beats a minute: a quarter note (768 in music
// time) lasts 500 ms.
constexpr std::int32_t kQuarter = platform::MidiMusic::kMusicTimePerQuarter;

class MidiMusicTest : public testing::Test {
 protected:
  void SetUp() override {
    device_ = platform::AudioDevice::Open();
    ASSERT_NE(device_, nullptr);
    music_ = std::make_unique<platform::MidiMusic>(*device_);
    ASSERT_TRUE(music_->IsUsable());
  }
  void TearDown() override {
    platform::SetSoundFontPath(defaultFont_);
    platform::ResetSoundFontWarning();
  }
  std::string defaultFont_ = platform::GetSoundFontPath();
  std::unique_ptr<platform::AudioDevice> device_;
  std::unique_ptr<platform::MidiMusic> music_;
};

TEST_F(MidiMusicTest, PlaysANoteAndEndsAfterIt) {
  ASSERT_TRUE(music_->Load(SoundFixture("note.mid").string()));
  music_->Play(0, 0);
  EXPECT_TRUE(music_->IsPlaying());
  const auto out = device_->Render(FramesOf(1000));
  const double note = LeftRms(out, FramesOf(100), FramesOf(450));
  EXPECT_GT(note, 100.0);
  EXPECT_LT(LeftRms(out, FramesOf(900), FramesOf(1000)), note / 10);
  EXPECT_FALSE(music_->IsPlaying());
}

std::ptrdiff_t ThreadCount() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return std::distance(begin(tasks), end(tasks));
}

// The sound font is loaded on the calling thread: the load leaves no threads
// behind (a library's workers that would spin waiting for more), and the
// samples it loaded play.
TEST_F(MidiMusicTest, LoadingTheSoundFontLeavesNoThreadsBehind) {
  const std::ptrdiff_t before = ThreadCount();
  ASSERT_TRUE(music_->LoadSoundFont());
  EXPECT_EQ(ThreadCount(), before);
  ASSERT_TRUE(music_->Load(SoundFixture("note.mid").string()));
  music_->Play(0, 0);
  EXPECT_GT(LeftRms(device_->Render(FramesOf(400)), FramesOf(100), FramesOf(400)), 100.0);
}

// The musics of one device load the sound font once and share it: a second
// one finds it though the file is gone, plays with it after the first has
// gone, and the font goes with the last of them.
TEST_F(MidiMusicTest, OneDevicesMusicsShareOneLoadOfTheSoundFont) {
  testsupport::TempDir dir;
  const std::filesystem::path copy = dir.Path() / "copy.sf2";
  std::filesystem::copy_file(defaultFont_, copy);
  platform::SetSoundFontPath(copy.string());
  auto first = std::make_unique<platform::MidiMusic>(*device_);
  ASSERT_TRUE(first->LoadSoundFont());
  std::filesystem::remove(copy);
  auto second = std::make_unique<platform::MidiMusic>(*device_);
  ASSERT_TRUE(second->LoadSoundFont());
  ASSERT_TRUE(first->Load(SoundFixture("note.mid").string()));
  first->Play(0, 1000);
  ASSERT_TRUE(second->Load(SoundFixture("note.mid").string()));
  second->Play(0, 1000);
  const double both = LeftRms(device_->Render(FramesOf(300)), FramesOf(100), FramesOf(300));
  first.reset();
  second->Stop();
  ASSERT_TRUE(second->Load(SoundFixture("note.mid").string()));
  second->Play(0, 1000);
  const double alone = LeftRms(device_->Render(FramesOf(300)), FramesOf(100), FramesOf(300));
  EXPECT_GT(alone, 100.0);
  EXPECT_GT(both, alone * 1.5);
  second.reset();
  testing::internal::CaptureStderr();
  platform::MidiMusic third(*device_);
  EXPECT_FALSE(third.LoadSoundFont());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("copy.sf2"), std::string::npos);
}

TEST_F(MidiMusicTest, StopIsSilentAtOnce) {
  ASSERT_TRUE(music_->Load(SoundFixture("note.mid").string()));
  music_->Play(0, 1000);
  EXPECT_GT(LeftRms(device_->Render(FramesOf(300))), 100.0);
  music_->Stop();
  EXPECT_FALSE(music_->IsPlaying());
  EXPECT_TRUE(testsupport::AllZero(device_->Render(FramesOf(200))));
}

// Level of the sound in the middle of each of the first six beats.
std::vector<double> BeatLevels(platform::AudioDevice& device) {
  const auto out = device.Render(FramesOf(3000));
  std::vector<double> levels;
  for (int beat = 0; beat < 6; ++beat) {
    levels.push_back(LeftRms(out, FramesOf(beat * 500 + 200), FramesOf(beat * 500 + 400)));
  }
  return levels;
}

TEST_F(MidiMusicTest, ALoopGoesBackToTheStartPoint) {
  // A silent beat, then a note. From the start each round has its rest;
  // from the second beat on the note sounds all the time.
  ASSERT_TRUE(music_->Load(SoundFixture("rest_then_note.mid").string()));
  music_->Play(0, 1000);
  const auto fromStart = BeatLevels(*device_);
  music_->Stop();
  ASSERT_TRUE(music_->Load(SoundFixture("rest_then_note.mid").string()));
  music_->Play(kQuarter, 1000);
  const auto fromNote = BeatLevels(*device_);

  const double loud = fromStart[1];
  EXPECT_GT(loud, 100.0);
  for (int beat = 0; beat < 6; ++beat) {
    if (beat % 2 == 0) {
      EXPECT_LT(fromStart[beat], loud / 10) << "rest in beat " << beat;
    } else {
      EXPECT_GT(fromStart[beat], loud / 2) << "note in beat " << beat;
    }
    EXPECT_GT(fromNote[beat], loud / 2) << "note in beat " << beat;
  }
  EXPECT_TRUE(music_->IsPlaying());
}

TEST_F(MidiMusicTest, WithoutRepeatsTheStartPointPlaysOnce) {
  ASSERT_TRUE(music_->Load(SoundFixture("rest_then_note.mid").string()));
  music_->Play(kQuarter, 0);
  const auto levels = BeatLevels(*device_);
  EXPECT_GT(levels[0], 100.0);
  EXPECT_LT(levels[2], levels[0] / 10);
  EXPECT_FALSE(music_->IsPlaying());
}

TEST_F(MidiMusicTest, AResetFileChangesTheSynthesizerForTheNextPiece) {
  // The reset file turns the first MIDI channel's volume down to nothing;
  // the note on that channel is then silent.
  ASSERT_TRUE(music_->PlayReset(SoundFixture("reset_mutes.mid").string()));
  EXPECT_TRUE(testsupport::AllZero(device_->Render(FramesOf(100))));  // nothing heard
  ASSERT_TRUE(music_->Load(SoundFixture("note.mid").string()));
  music_->Play(0, 0);
  EXPECT_LT(LeftRms(device_->Render(FramesOf(400)), FramesOf(100), FramesOf(400)), 1.0);

  platform::MidiMusic fresh(*device_);
  ASSERT_TRUE(fresh.Load(SoundFixture("note.mid").string()));
  fresh.Play(0, 0);
  EXPECT_GT(LeftRms(device_->Render(FramesOf(400)), FramesOf(100), FramesOf(400)), 100.0);
}

TEST_F(MidiMusicTest, FilesThatAreNotMidiAreNotLoaded) {
  testsupport::TempDir dir;
  const auto text = dir.Write("text.mid", "not a MIDI file at all");
  EXPECT_FALSE(music_->Load(text.string()));
  EXPECT_FALSE(music_->Load((dir.Path() / "missing.mid").string()));
  EXPECT_FALSE(music_->PlayReset(text.string()));
  music_->Play(0, 0);
  EXPECT_FALSE(music_->IsPlaying());
}

// A file past the bound is refused from its size, however good its header;
// one at the bound is read.
TEST_F(MidiMusicTest, FilesPastTheirBoundAreRefusedFromTheirSize) {
  testsupport::TempDir dir;
  const std::string note = testsupport::ReadBytes(SoundFixture("note.mid"));
  const auto at = dir.Write("at.mid", note);
  std::filesystem::resize_file(at, platform::MidiMusic::kMostFileBytes);
  const auto past = dir.Write("past.mid", note);
  std::filesystem::resize_file(past, platform::MidiMusic::kMostFileBytes + 1);
  EXPECT_TRUE(music_->Load(at.string()));
  EXPECT_FALSE(music_->Load(past.string()));
  EXPECT_FALSE(music_->PlayReset(past.string()));
}

TEST_F(MidiMusicTest, WithoutASoundFontNoMidiPlaysAndThatIsSaidOnce) {
  testsupport::TempDir dir;
  platform::SetSoundFontPath((dir.Path() / "none.sf2").string());
  platform::ResetSoundFontWarning();
  testing::internal::CaptureStderr();
  platform::MidiMusic first(*device_);
  platform::MidiMusic second(*device_);
  EXPECT_FALSE(first.Load(SoundFixture("note.mid").string()));
  EXPECT_FALSE(first.Load(SoundFixture("note.mid").string()));
  EXPECT_FALSE(second.Load(SoundFixture("note.mid").string()));
  EXPECT_FALSE(second.PlayReset(SoundFixture("reset_mutes.mid").string()));
  first.Play(0, 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_TRUE(testsupport::AllZero(device_->Render(FramesOf(50))));
  const auto at = said.find("none.sf2");
  ASSERT_NE(at, std::string::npos) << said;
  EXPECT_EQ(said.find("none.sf2", at + 1), std::string::npos) << said;
}

}  // namespace
