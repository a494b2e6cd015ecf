/*
 * Checks how the game manager drives its effect and music players: the gap between repeats of one
 * effect, the hooks that pass frames on to the music, and what a reset or the loading steps leave
 * behind. Real sound files are copied into a temporary program folder, and a manual clock stands
 * in for time. The music player is given the effect player's device, so that device is opened
 * first. Two managers are in play, the fixture's own and the shared one that the loading steps
 * fill.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameManager.h"
#include "app/LoadingSteps.h"
#include "core/Unset.h"
#include "core/loop/Options.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/sys/Clock.h"
#include "support/AudioProbe.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The game manager with its sound players, in a program folder whose
// scenario has an effect and a piece of music.
class GameManagerSoundTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    ScenarioFolder = "scen/";
    DefaultFolder = "a_default/";
    Put("beep.wav", "scen/sound/decide1.wav");
    Put("beep.wav", "scen/sound/close.wav");
    Put("tone_1300ms.ogg", "scen/bgm/a.ogg");
    Put("tone_1800ms.ogg", "scen/bgm/b.ogg");
    cwd_ = std::make_unique<testsupport::ScopedCurrentDir>(dir_.Path());
    platform::SetClock(&clock_);
  }
  void TearDown() override {
    // The platform holds a pointer to the fixture's clock, so it is taken back before the fixture
    // goes.
    platform::SetClock(nullptr);
    manager_.Reset();
    TheGameManager().Reset();
    cwd_.reset();
    ResetOptions();
  }
  void Put(const char* fixture, const std::string& to) {
    fs::create_directories((dir_.Path() / to).parent_path());
    fs::copy_file(testsupport::SoundFixture(fixture), dir_.Path() / to);
  }
  // Counts the buffers of one effect that are playing; an effect without a pool counts as 0.
  int Sounding(const std::string& name) {
    const SePlayer::Pool* pool = manager_.se.FindPool(name);
    int count = 0;
    if (pool != nullptr) {
      for (const auto& buffer : *pool) count += buffer->IsPlaying() ? 1 : 0;
    }
    return count;
  }

  testsupport::TempDir dir_;
  std::unique_ptr<testsupport::ScopedCurrentDir> cwd_;
  platform::ManualClock clock_{1000};
  GameManager manager_;
};

TEST_F(GameManagerSoundTest, TheSameEffectWithin200MsSoundsOnce) {
  manager_.se.LoadSettings(-2500, 5, {});
  ASSERT_TRUE(manager_.se.OpenDevice());
  // The gap is kept per name and runs from the last start that sounded. At 199 decide1 is refused,
  // but at 200 it sounds, so neither the refusal nor close at 50 restarts its wait. At 450 it is
  // 250 ms after the last start.
  struct Step {
    std::uint32_t at;
    const char* name;
    int decide1;  // buffers of decide1 sounding afterwards
  };
  // The effect lasts 50 ms of output, and no output is rendered here, so
  // every start stays audible.
  const Step steps[] = {
      {0, "decide1", 1},   {50, "close", 1}, {199, "decide1", 1},
      {200, "decide1", 2}, {210, "@", 2},    {450, "decide1", 3},
  };
  for (const Step& step : steps) {
    // Assigned in place, so the pointer handed to SetClock still leads to this clock.
    clock_ = platform::ManualClock(1000 + step.at);
    manager_.PlaySe(step.name, nullptr);
    EXPECT_EQ(Sounding("decide1"), step.decide1) << step.name << " at " << step.at;
  }
  EXPECT_EQ(Sounding("close"), 1);
  EXPECT_FALSE(manager_.se.HasTried("@"));
}

TEST_F(GameManagerSoundTest, TheFrameHooksDriveTheMusicPlayer) {
  ASSERT_TRUE(manager_.se.OpenDevice());
  manager_.bgm.Init(-1500, manager_.se.Device());
  manager_.bgm.Play("a", 0, true, Unset, false, false);
  // The second piece fades in on channel 1 while the first holds channel 0, so both have something
  // to stop at the end.
  manager_.bgm.Play("b", 0, true, Unset, true, false);
  BgmChannel& fadingIn = manager_.bgm.Channel(1);
  const double before = fadingIn.FadeLevel();
  manager_.updateMusic(4);
  EXPECT_GT(fadingIn.FadeLevel(), before);

  // Quitting stops the music at once.
  manager_.runState = 2;
  manager_.ClearScene();
  EXPECT_FALSE(manager_.bgm.IsChannelPlaying(&manager_.bgm.Channel(0)));
  EXPECT_FALSE(manager_.bgm.IsChannelPlaying(&fadingIn));
}

TEST_F(GameManagerSoundTest, ResetReleasesThePlayersAndKeepsTheHooks) {
  ASSERT_TRUE(manager_.se.OpenDevice());
  manager_.bgm.Init(-1500, manager_.se.Device());
  manager_.Reset();
  EXPECT_EQ(manager_.se.Device(), nullptr);
  EXPECT_EQ(manager_.bgm.ChannelCount(), 0);
  ASSERT_TRUE(manager_.playEffect);
  ASSERT_TRUE(manager_.updateMusic);
  // The reset let the device go, so settings and device are set up again before the kept hook can
  // sound an effect.
  manager_.se.LoadSettings(-2500, 1, {});
  ASSERT_TRUE(manager_.se.OpenDevice());
  manager_.PlaySe("close", nullptr);
  EXPECT_EQ(Sounding("close"), 1);
}

TEST_F(GameManagerSoundTest, LoadingSetsUpTheEffectsAndThenTheMusic) {
  GameManager& game = TheGameManager();
  LoadSoundStep();
  EXPECT_NE(game.se.Device(), nullptr);
  EXPECT_EQ(game.se.Volumes().at("default"), -2500);
  EXPECT_EQ(game.se.Counts().at("default"), 5);
  SetUpMusicStep();
  EXPECT_EQ(game.bgm.ChannelCount(), 2);
  EXPECT_EQ(game.bgm.CurrentVolume(), -1500);
  // Released first, so that the count of 0 below shows the second set-up made no channels.
  game.bgm.Release();

  // "musicoff": the music player gets no output and no channels.
  MusicOff = true;
  SetUpMusicStep();
  EXPECT_EQ(game.bgm.ChannelCount(), 0);
  EXPECT_FALSE(game.bgm.Play("a", 0, true, Unset, false, false));
}

}  // namespace
