#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    cwd_ = std::make_unique<testsupport::ScopedCurrentDir>(dir_.Path());
    ASSERT_TRUE(player_.OpenDevice());
  }
  void TearDown() override {
    player_.Reset();
    cwd_.reset();
    ResetOptions();
  }

  void Put(const std::string& to) {
    fs::create_directories((dir_.Path() / to).parent_path());
    fs::copy_file(testsupport::SoundFixture("beep.wav"), dir_.Path() / to,
                  fs::copy_options::overwrite_existing);
  }

  std::vector<std::int16_t> Render(std::size_t frames) { return player_.Device()->Render(frames); }

  testsupport::TempDir dir_;
  std::unique_ptr<testsupport::ScopedCurrentDir> cwd_;
  SePlayer player_;
};

TEST_F(SePlayerTest, APoolOfFivePlaysFiveAtOnceAndDropsTheSixth) {
  player_.LoadSettings(-2500, 5, {});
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
  Render(kEffectFrames / 2);
  EXPECT_EQ(player_.Play("close"), 0);
  const auto rest = Render(kEffectFrames);
  // Only the first half's remainder plays; nothing started again.
  EXPECT_GT(testsupport::LeftRms(rest, 0, kEffectFrames / 2 - 10), 10.0);
  EXPECT_EQ(testsupport::LeftRms(rest, kEffectFrames / 2 + 10, kEffectFrames), 0.0);
  EXPECT_EQ(player_.FindPool("close")->size(), 1u);
  EXPECT_EQ(player_.Play("close"), 1);
}

TEST_F(SePlayerTest, CountsFallBackToDefaultThenOne) {
  player_.SetSettings({}, {{"decide1", 3}});
  player_.Play("decide1");
  player_.Play("close");
  EXPECT_EQ(player_.FindPool("decide1")->size(), 3u);
  EXPECT_EQ(player_.FindPool("close")->size(), 1u);
}

TEST_F(SePlayerTest, AHugeCountIsHeldToTheLimitAndDebugModeSaysSoOnce) {
  for (const bool debug : {false, true}) {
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
  const Case cases[] = {
      {0.5, -3000, -2500}, {1.0, -2000, -1500}, {0.0, -10000, -10000}, {0.25, -4000, -3500}};
  for (const Case& c : cases) {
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
  player_.LoadSettings(-200, 1, {{"decide1", 5000}});
  player_.SetMasterVolume(1.0);
  player_.Play("decide1");
  EXPECT_EQ((*player_.FindPool("decide1"))[0]->GetVolume(), 0);
}

TEST_F(SePlayerTest, TheSoundTableDoesNotReplaceTheDefaultVolume) {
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

TEST_F(SePlayerTest, WithoutADeviceNothingPlays) {
  player_.Release();
  EXPECT_EQ(player_.Device(), nullptr);
  EXPECT_EQ(player_.Play("decide1"), 0);
  EXPECT_FALSE(player_.HasTried("decide1"));
}

}  // namespace
