/*
 * Runs SePlayer on a real device object whose output the tests pull with Render, so effects
 * advance and end as frames are rendered. The fixture builds a temporary tree with a scenario
 * folder and a default folder, fills both with the same beep and makes that tree the current
 * directory. A test then loads settings, plays effects by name and checks the return value, the
 * pool behind the name, its buffer volumes or the rendered samples. Options such as DebugMode are
 * globals shared with the player, so they are reset on both sides of each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/WorkMeter.h"
#include "core/loop/Options.h"
#include "core/sound/SePlayer.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundBuffer.h"
#include "support/AudioProbe.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::FramesOf;

// The fixture effect lasts 2205 frames (50 ms).
constexpr std::size_t kEffectFrames = 2205;

class SePlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    ScenarioFolder = "scen/";
    DefaultFolder = "a_default/";
    Put("scen/sound/decide1.wav");
    Put("a_default/sound/close.wav");
    // Both folder options are relative paths, so they lead to the copied files only while the
    // temporary tree is the current directory.
    cwd_ = std::make_unique<testsupport::ScopedCurrentDir>(dir_.Path());
    ASSERT_TRUE(player_.OpenDevice());
  }
  void TearDown() override {
    player_.Reset();
    cwd_.reset();
    ResetOptions();
  }

  // The target is given relative to the temporary tree, not to the current directory, so this also
  // works in SetUp before the directory changes.
  void Put(const std::string& to) {
    fs::create_directories((dir_.Path() / to).parent_path());
    fs::copy_file(testsupport::SoundFixture("beep.wav"), dir_.Path() / to,
                  fs::copy_options::overwrite_existing);
  }

  std::vector<std::int16_t> Render(std::size_t frames) { return player_.Device()->Render(frames); }

  // Members are destroyed in reverse order, so the tree must stay declared before the guard that
  // makes it the current directory.
  testsupport::TempDir dir_;
  std::unique_ptr<testsupport::ScopedCurrentDir> cwd_;
  SePlayer player_;
};

TEST_F(SePlayerTest, APoolOfFivePlaysFiveAtOnceAndDropsTheSixth) {
  player_.LoadSettings(-2500, 5, {});
  // Measures one copy alone as the yardstick for the ratio below. Rendering the effect's full
  // length also lets it end, which frees all five buffers for the loop.
  const double one = [&] {
    EXPECT_EQ(player_.Play("decide1"), 1);
    return testsupport::LeftRms(Render(kEffectFrames));
  }();
  ASSERT_GT(one, 100.0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(player_.Play("decide1"), 1) << i;
  EXPECT_EQ(player_.Play("decide1"), 0);
  ASSERT_NE(player_.FindPool("decide1"), nullptr);
  EXPECT_EQ(player_.FindPool("decide1")->size(), 5u);
  // Five copies in step: five times the amplitude; the sixth added nothing.
  EXPECT_NEAR(testsupport::LeftRms(Render(kEffectFrames)) / one, 5.0, 0.01);
  // When they have ended the pool plays again.
  EXPECT_EQ(player_.Play("decide1"), 1);
}

TEST_F(SePlayerTest, ACountOfOneRestartsNothingWhileItPlays) {
  player_.LoadSettings(-2500, 1, {});
  EXPECT_EQ(player_.Play("close"), 1);  // from the default folder
  // Renders 1102 of the 2205 frames, so 1103 are left and the only buffer is still busy at the
  // next Play.
  Render(kEffectFrames / 2);
  EXPECT_EQ(player_.Play("close"), 0);
  const auto rest = Render(kEffectFrames);
  // Only the first half's remainder plays; nothing started again.
  EXPECT_GT(testsupport::LeftRms(rest, 0, kEffectFrames / 2 - 10), 10.0);
  // The remainder ends about frame 1103 of this render; the check starts at 1112, a few frames
  // later, and wants exact zeros.
  EXPECT_EQ(testsupport::LeftRms(rest, kEffectFrames / 2 + 10, kEffectFrames), 0.0);
  EXPECT_EQ(player_.FindPool("close")->size(), 1u);
  EXPECT_EQ(player_.Play("close"), 1);
}

TEST_F(SePlayerTest, CountsFallBackToDefaultThenOne) {
  // The first map holds volumes and the second counts. With no "default" count, decide1 gets its
  // own 3 and close falls through to 1.
  player_.SetSettings({}, {{"decide1", 3}});
  player_.Play("decide1");
  player_.Play("close");
  EXPECT_EQ(player_.FindPool("decide1")->size(), 3u);
  EXPECT_EQ(player_.FindPool("close")->size(), 1u);
}

TEST_F(SePlayerTest, AHugeCountIsHeldToTheLimitAndDebugModeSaysSoOnce) {
  for (const bool debug : {false, true}) {
    // Each pass needs a fresh player: pools already made would keep their size, and the notice has
    // to be due again. The device is opened anew after the reset.
    player_.Reset();
    ASSERT_TRUE(player_.OpenDevice());
    DebugMode = debug;
    player_.LoadSettings(-2500, 1000000, {});
    testing::internal::CaptureStderr();
    player_.Play("decide1");
    player_.Play("close");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(player_.FindPool("decide1")->size(), std::size_t{SePlayer::MaxBuffersPerEffect});
    EXPECT_EQ(player_.FindPool("close")->size(), std::size_t{SePlayer::MaxBuffersPerEffect});
    const std::size_t first = err.find("sound_count");
    if (debug) {
      ASSERT_NE(first, std::string::npos) << err;
      // Both effects go over the limit, so a notice for each pool would show up here as a second
      // match.
      EXPECT_EQ(err.find("sound_count", first + 1), std::string::npos) << err;
    } else {
      EXPECT_EQ(first, std::string::npos) << err;
    }
  }
}

TEST_F(SePlayerTest, PerNameVolumesAddToTheDefaultAndTheMasterOffset) {
  // decide1 has its own -500 on top of the default -2500.
  player_.LoadSettings(-2500, 2, {{"decide1", -500}});
  player_.Play("decide1");
  player_.Play("close");
  struct Case {
    double level;
    std::int32_t decide1;
    std::int32_t close;
  };
  // Each expected value is the default, the effect's own volume and the master offset added up,
  // then held to -10000. At 1.0 the offset is 1000, so decide1 gets -2500 - 500 + 1000 = -2000; at
  // 0.0 the sum is far below the floor.
  const Case cases[] = {
      {0.5, -3000, -2500}, {1.0, -2000, -1500}, {0.0, -10000, -10000}, {0.25, -4000, -3500}};
  for (const Case& c : cases) {
    // The pools were loaded before this loop, so the new level has to reach buffers that already
    // exist.
    player_.SetMasterVolume(c.level);
    for (const auto& buffer : *player_.FindPool("decide1")) {
      EXPECT_EQ(buffer->GetVolume(), c.decide1) << c.level;
    }
    for (const auto& buffer : *player_.FindPool("close")) {
      EXPECT_EQ(buffer->GetVolume(), c.close) << c.level;
    }
  }
  // A pool loaded while the master level is 1.0 gets the offset too.
  player_.SetMasterVolume(1.0);
  Put("scen/sound/error1.wav");
  player_.Play("error1");
  EXPECT_EQ((*player_.FindPool("error1"))[0]->GetVolume(), -1500);
}

TEST_F(SePlayerTest, LoudVolumesAreLimitedToZero) {
  // With the offset of 1000 the sum is -200 + 5000 + 1000 = 5800, which is held to 0.
  player_.LoadSettings(-200, 1, {{"decide1", 5000}});
  player_.SetMasterVolume(1.0);
  player_.Play("decide1");
  EXPECT_EQ((*player_.FindPool("decide1"))[0]->GetVolume(), 0);
}

TEST_F(SePlayerTest, TheSoundTableDoesNotReplaceTheDefaultVolume) {
  // The table carries its own "default" of -100; the first argument has to win over it, while the
  // other names are taken as they are.
  player_.LoadSettings(-2500, 5, {{"default", -100}, {"decide1", -500}, {"close", 300}});
  EXPECT_EQ(player_.Volumes().at("default"), -2500);
  EXPECT_EQ(player_.Volumes().at("decide1"), -500);
  EXPECT_EQ(player_.Volumes().at("close"), 300);
  EXPECT_EQ(player_.Counts(), (std::map<std::string, std::int32_t>{{"default", 5}}));
  EXPECT_EQ(player_.MasterLevel(), 0.5);
  EXPECT_EQ(player_.MasterOffset(), 0);
}

TEST_F(SePlayerTest, AMissingEffectIsLookedUpOnceOnly) {
  player_.LoadSettings(-2500, 5, {});
  EXPECT_EQ(player_.Play("error1"), 0);
  EXPECT_TRUE(player_.HasTried("error1"));
  EXPECT_EQ(player_.FindPool("error1"), nullptr);
  // The file appears later: the name stays silent for the rest of the run.
  Put("scen/sound/error1.wav");
  EXPECT_EQ(player_.Play("error1"), 0);
  EXPECT_TRUE(testsupport::AllZero(Render(FramesOf(20))));
}

TEST_F(SePlayerTest, ADamagedEffectIsSilent) {
  player_.LoadSettings(-2500, 5, {});
  const std::string bytes = testsupport::ReadBytes(testsupport::SoundFixture("beep.wav"));
  // Cut inside the data chunk: the chunk claims more than the file holds.
  std::ofstream(dir_.Path() / "scen/sound/cut.wav", std::ios::binary)
      << bytes.substr(0, bytes.size() - 100);
  EXPECT_EQ(player_.Play("cut"), 0);
  EXPECT_TRUE(player_.HasTried("cut"));
}

// A WAV file of 192 kHz, 8 channels and 16 bits (3,072,000 bytes of sound
// a second) whose sound is dataBytes of silence, written sparse.
void PutSilence(const fs::path& path, std::uint32_t dataBytes) {
  fs::create_directories(path.parent_path());
  std::string header;
  // Appends the value's low byte first, the byte order of RIFF files.
  const auto put = [&header](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) header.push_back(static_cast<char>(value >> (8 * i)));
  };
  header += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 of header, plus the sound.
  put(36 + dataBytes, 4);
  header += "WAVEfmt ";
  put(16, 4);           // the format's size
  put(1, 2);            // PCM
  put(8, 2);            // channels
  put(192000, 4);       // frames a second
  put(192000 * 16, 4);  // bytes a second
  put(16, 2);           // bytes a frame
  put(16, 2);           // bits a sample
  header += "data";
  put(dataBytes, 4);
  std::ofstream(path, std::ios::binary) << header;
  // The temporary stream above has closed by now, so the header is on disk. Growing the file fills
  // it with zeros, which are silence in 16-bit PCM.
  fs::resize_file(path, header.size() + dataBytes);
}

constexpr std::uint32_t kWaveHeader = 44;

TEST_F(SePlayerTest, AnEffectFilePastItsBoundIsRefusedAsAMissingOneAndDebugModeSaysSo) {
  const auto most = static_cast<std::uint32_t>(SePlayer::kMostFileBytes);
  // Together with the 44-byte header this file is exactly at the bound; the next one is a single
  // byte over.
  PutSilence(dir_.Path() / "scen/sound/edge.wav", most - kWaveHeader);
  PutSilence(dir_.Path() / "scen/sound/over.wav", most - kWaveHeader + 1);
  for (const bool debug : {false, true}) {
    player_.Reset();
    ASSERT_TRUE(player_.OpenDevice());
    DebugMode = debug;
    player_.LoadSettings(-2500, 2, {});
    testing::internal::CaptureStderr();
    EXPECT_EQ(player_.Play("over"), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(player_.HasTried("over"));
    EXPECT_EQ(player_.FindPool("over"), nullptr);
    // Comparing with debug checks both directions: the message must appear in debug mode and must
    // be absent otherwise.
    EXPECT_EQ(err.find("効果音のファイルが大きすぎます") != std::string::npos, debug) << err;
    EXPECT_EQ(player_.Play("edge"), 1);
    // Its sound in whole frames of 16 bytes.
    EXPECT_EQ(player_.LoadedBytes(), (most - kWaveHeader) / 16 * 16);
  }
}

TEST_F(SePlayerTest, LoadingAnEffectWhileAScriptRunsIsChargedByItsFile) {
  const std::uint32_t bytes = 4 << 20;
  PutSilence(dir_.Path() / "scen/sound/long.wav", bytes);
  player_.LoadSettings(-2500, 2, {});
  static char context[] = "effect";
  WorkMeter::Open(
      std::int64_t{1} << 40, [](void*) { FAIL() << "overrun"; }, context);
  const std::int64_t before = WorkMeter::Left();
  EXPECT_EQ(player_.Play("long"), 1);
  const std::int64_t loading = before - WorkMeter::Left();
  // The first copy is still playing, so this uses the pool's second buffer and needs no file
  // access.
  EXPECT_EQ(player_.Play("long"), 1);
  const std::int64_t again = before - WorkMeter::Left() - loading;
  WorkMeter::Close();
  // Read once and copied twice, a unit for each 32 bytes.
  EXPECT_GE(loading, 3 * std::int64_t{bytes} / WorkMeter::kBytesPerUnit);
  EXPECT_EQ(again, 0);
}

// Four effects of nearly a quarter of the room fill it; a fifth finds no room
// while they play and takes the place of the one played least recently
// once they have ended.
TEST_F(SePlayerTest, LoadedEffectsLetGoOfTheLeastRecentlyPlayedThatIsNotPlaying) {
  // Four of these leave 1 MiB of the room free, too little for a fifth.
  constexpr std::uint32_t bytes = SePlayer::kMostLoadedBytes / 4 - (std::size_t{1} << 18);
  static_assert(4 * std::size_t{bytes} <= SePlayer::kMostLoadedBytes &&
                5 * std::size_t{bytes} > SePlayer::kMostLoadedBytes &&
                bytes < SePlayer::kMostFileBytes);
  PutSilence(dir_.Path() / "scen/sound/a.wav", bytes);
  // Hard links give four more names to the same file, so the large effect is written once.
  for (const char* name : {"b", "c", "d", "e"})
    fs::create_hard_link(dir_.Path() / "scen/sound/a.wav",
                         dir_.Path() / "scen/sound" / (std::string(name) + ".wav"));
  player_.LoadSettings(-2500, 1, {});
  for (const char* name : {"a", "b", "c", "d"}) EXPECT_EQ(player_.Play(name), 1) << name;
  EXPECT_EQ(player_.LoadedBytes(), 4 * std::size_t{bytes});
  // All four play: no room, and the name is not given up.
  EXPECT_EQ(player_.Play("e"), 0);
  EXPECT_FALSE(player_.HasTried("e"));
  // Renders the effect's length in milliseconds, at 3,072,000 bytes a second, plus 100 ms so that
  // all four have surely ended.
  Render(FramesOf(1000.0 * bytes / (192000 * 16) + 100));
  // Playing b again makes it recent, so the order from oldest is a, c, d, b. Loading e then drops
  // a, and loading a again drops c.
  EXPECT_EQ(player_.Play("b"), 1);
  EXPECT_EQ(player_.Play("e"), 1);
  EXPECT_FALSE(player_.HasTried("a"));
  EXPECT_EQ(player_.Play("a"), 1);
  EXPECT_FALSE(player_.HasTried("c"));
  for (const char* name : {"a", "b", "d", "e"}) EXPECT_NE(player_.FindPool(name), nullptr) << name;
  EXPECT_EQ(player_.LoadedBytes(), 4 * std::size_t{bytes});
}

TEST_F(SePlayerTest, TheNamesRememberedAsMissingAreBounded) {
  player_.LoadSettings(-2500, 1, {});
  const auto name = [](int i) { return std::to_string(i) + std::string(1000, 'm'); };
  // Each name is a little over 1000 bytes, so this many exceed the bound; the oldest must be
  // forgotten and the newest kept.
  const int count = static_cast<int>(SePlayer::kMostMissingBytes / 1000) + 10;
  for (int i = 0; i < count; ++i) EXPECT_EQ(player_.Play(name(i)), 0);
  EXPECT_FALSE(player_.HasTried(name(0)));
  EXPECT_TRUE(player_.HasTried(name(count - 1)));
}

TEST_F(SePlayerTest, WithoutADeviceNothingPlays) {
  player_.Release();
  EXPECT_EQ(player_.Device(), nullptr);
  EXPECT_EQ(player_.Play("decide1"), 0);
  // Without a device the name is not marked as tried, so it is not mistaken for a missing file.
  EXPECT_FALSE(player_.HasTried("decide1"));
}

}  // namespace
