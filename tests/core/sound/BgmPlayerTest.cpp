/*
 * Plays music through BgmPlayer on a device whose output the tests render themselves, and checks
 * which file each channel holds, at what volume and whether it is heard. Time passes through
 * Frames, which renders, refills the streams and updates the player on every fourth frame, so
 * fades and play-list changes can be counted exactly. Music is copied into a temporary program
 * folder before Init, because Init builds the folder lists. Options and current folder are shared
 * by the whole process and are put back after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Random.h"
#include "core/Sjis.h"
#include "core/Unset.h"
#include "core/loop/Options.h"
#include "core/sound/BgmPlayer.h"
#include "core/sound/StreamSound.h"
#include "core/sound/VolumeConversion.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MidiMusic.h"
#include "platform/audio/Mp3Music.h"
#include "platform/audio/OggDecoder.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/sys/Files.h"
#include "support/AudioProbe.h"
#include "support/MeteredWork.h"
#include "support/MidiFiles.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::FramesOf;
using testsupport::LeftRms;

// A program folder with the scenario "scen/" and the default folder
// "a_default/", each with music; the current folder while a test runs.
class BgmPlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The folders are assigned after the reset, so it cannot undo them.
    ResetOptions();
    ScenarioFolder = "scen/";
    DefaultFolder = "a_default/";
    Put("tone_1300ms.ogg", "scen/bgm/a.ogg");
    // Lies beside a.ogg under the same base name, so the order of extensions decides which one
    // plays.
    Put("tone_500ms.mp3", "scen/bgm/a.mp3");
    Put("tone_1800ms.ogg", "scen/bgm/sub/b.ogg");
    Put("tone_300ms.ogg", "a_default/bgm/c.ogg");
    Put("tone_300ms.ogg", "a_default/bgm/x.ogg");
    // The same name also exists in the default folder, which lets a test see which of the two is
    // found first.
    Put("tone_300ms.ogg", "scen/bgm/sub/x.ogg");
    Put("tone_500ms.mp3", "scen/bgm/m.mp3");
    Put("note.mid", "scen/bgm/n.mid");
    // The player's folders are relative, so they resolve to the temporary folder once it is the
    // current one.
    cwd_ = std::make_unique<testsupport::ScopedCurrentDir>(dir_.Path());
    device_ = platform::AudioDevice::Open();
    ASSERT_NE(device_, nullptr);
  }
  void TearDown() override {
    // Released first, while its folder is still current and the device still open.
    player_.Release();
    cwd_.reset();
    ResetOptions();
  }

  // Creates the folders on the way. The copy throws if the target exists, so a test must choose a
  // name that is not yet taken.
  void Put(const char* fixture, const std::string& to) {
    fs::create_directories((dir_.Path() / to).parent_path());
    fs::copy_file(testsupport::SoundFixture(fixture), dir_.Path() / to);
  }

  void Init(std::int32_t volume = -1500) { player_.Init(volume, device_.get()); }

  // One frame of 40 ms: the output is rendered, the refill threads make
  // their pass and, on every fourth frame, the player updates.
  std::vector<std::int16_t> Frames(int count) {
    // Returns the rendered samples of all the frames in one piece. The frame counter carries on
    // between calls, so four calls with 1 update the player once, just as one call with 4 does.
    // Updates are thus 160 ms apart, and a fade of 30 updates takes 120 frames.
    std::vector<std::int16_t> out;
    for (int i = 0; i < count; ++i) {
      const auto part = device_->Render(FramesOf(40));
      out.insert(out.end(), part.begin(), part.end());
      for (int c = 0; c < player_.ChannelCount(); ++c) {
        // Channels without a stream are skipped.
        if (StreamSound* s = player_.Channel(c).Stream(); s != nullptr) s->RefillNow();
      }
      ++frame_;
      if (frame_ % 4 == 0) player_.Update(frame_);
    }
    return out;
  }

  // The platform volume of what a channel plays.
  std::int32_t VoiceVolume(int channel) {
    // An Ogg channel must still hold its buffer: a stopped one has none, so ask for the volume
    // while it plays.
    BgmChannel& c = player_.Channel(channel);
    if (c.IsOgg()) return c.Stream()->Buffer()->GetVolume();
    if (c.IsMp3()) return c.Mp3()->GetVolume();
    return c.Midi()->GetVolume();
  }

  testsupport::TempDir dir_;
  std::unique_ptr<testsupport::ScopedCurrentDir> cwd_;
  std::unique_ptr<platform::AudioDevice> device_;
  BgmPlayer player_;
  std::uint32_t frame_ = 0;
};

TEST_F(BgmPlayerTest, InitSetsUpTwoChannelsAndTheFolderLists) {
  std::vector<std::pair<std::string, std::int32_t>> progress;
  player_.Init(50, device_.get(), [&progress](const std::string& message, std::int32_t percent) {
    progress.emplace_back(message, percent);
  });
  EXPECT_EQ(player_.ChannelCount(), 2);
  EXPECT_EQ(player_.DefaultVolume(), 50);
  // The default volume keeps the 50 as given, while the current volume is converted from the
  // percentage: 50 becomes -1000.
  EXPECT_EQ(player_.CurrentVolume(), -1000);
  EXPECT_EQ(player_.MasterLevel(), 0.5);
  // Level 0.5 is the neutral setting and adds nothing to a channel's volume.
  EXPECT_EQ(player_.MasterOffset(), 0);
  // This is the count-and-value constructor: two equal entries, so exactly two progress reports
  // are expected.
  const std::vector<std::pair<std::string, std::int32_t>> expected(
      2, {Sjis("ＢＧＭの読み込み中です"), 80});
  EXPECT_EQ(progress, expected);
  EXPECT_EQ(player_.ScenarioFolders(), (std::vector<std::string>{"scen/bgm/", "scen/bgm/sub/"}));
  EXPECT_EQ(player_.DefaultFolders(), (std::vector<std::string>{"a_default/bgm/"}));
  EXPECT_FALSE(player_.HasMidiReset());

  // Playing the default scenario: one folder list only.
  player_.Release();
  // With both names pointing to the same folder the default list stays empty, so no folder is
  // searched twice.
  DefaultFolder = "scen/";
  Init();
  EXPECT_TRUE(player_.DefaultFolders().empty());
}

TEST_F(BgmPlayerTest, WithoutADeviceNothingPlays) {
  player_.Init(-1500, nullptr);
  EXPECT_EQ(player_.ChannelCount(), 0);
  EXPECT_TRUE(player_.ScenarioFolders().empty());
  // The last three arguments are the volume, the cross-fade and whether the piece must exist;
  // Unset keeps the current volume. With a device, a piece that need not exist gives true even
  // when it is not found, so false here comes from having no device.
  EXPECT_FALSE(player_.Play("a", 0, true, Unset, false, false));
  player_.PlayShuffled({"a", "b"});
  player_.Update(32);
  EXPECT_FALSE(player_.IsPlayListMode());
  // The fixture's device is open but was not handed to the player, so its output has to be all
  // zeros.
  EXPECT_TRUE(testsupport::AllZero(device_->Render(FramesOf(50))));
}

TEST_F(BgmPlayerTest, FindsFilesScenarioFirstThenDefault) {
  Init();
  // An expected path starts with the folder from the player's list, and an empty one means not
  // found.
  const std::pair<const char*, const char*> cases[] = {
      {"a.ogg", "scen/bgm/a.ogg"},
      {"b.ogg", "scen/bgm/sub/b.ogg"},   // a subfolder
      {"c.ogg", "a_default/bgm/c.ogg"},  // only in the default folder
      {"x.ogg", "scen/bgm/sub/x.ogg"},   // the scenario wins
      {"none.ogg", ""},
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(player_.FindFile(name), path) << name;
}

TEST_F(BgmPlayerTest, MusicOutsideTheScenariosFoldersIsNotFound) {
  Put("tone_300ms.ogg", "outside/secret.ogg");
  // The link target is relative to the link's own folder, so two steps up from scen/bgm reach the
  // temporary folder.
  fs::create_symlink("../../outside/secret.ogg", dir_.Path() / "scen/bgm/leak.ogg");
  fs::create_directory_symlink("../../outside", dir_.Path() / "scen/bgm/out");
  // Runs after the links are made, so they are already there when the folder lists are built.
  Init();
  // Covers a path upwards with either kind of slash, a linked file, a name that exists only behind
  // a linked folder, and a path through that folder.
  for (const char* name : {"../../outside/secret.ogg", "..\\..\\outside\\secret.ogg", "leak.ogg",
                           "secret.ogg", "out/secret.ogg"}) {
    EXPECT_EQ(player_.FindFile(name), "") << name;
  }
}

TEST_F(BgmPlayerTest, ANameWithoutExtensionTriesOggThenMp3ThenMidi) {
  Init();
  const std::pair<const char*, const char*> cases[] = {
      {"a", "a.ogg"},  // a.ogg before a.mp3 in the same folder
      {"m", "m.mp3"},
      {"n", "n.mid"},
      {"c", "c.ogg"},
  };
  for (const auto& [name, piece] : cases) {
    // The piece must exist here, so a failed search ends the test at once. Without a cross-fade
    // each new piece replaces the last one on the first channel.
    ASSERT_TRUE(player_.Play(name, 0, true, Unset, false, true)) << name;
    EXPECT_EQ(player_.Channel(0).FileName(), piece) << name;
  }
}

TEST_F(BgmPlayerTest, PlayStartsAtTheCurrentVolumeAndSounds) {
  Init();
  ASSERT_TRUE(player_.Play("a", 0, true, Unset, false, false));
  BgmChannel& channel = player_.Channel(0);
  EXPECT_TRUE(player_.IsChannelPlaying(&channel));
  EXPECT_TRUE(channel.IsOgg());
  EXPECT_TRUE(channel.IsLooping());
  EXPECT_EQ(channel.Volume(), -1500);
  // The channel's own figure and the platform's agree, so the volume really reached the voice.
  EXPECT_EQ(VoiceVolume(0), -1500);
  EXPECT_GT(LeftRms(Frames(10)), 500.0);

  // A positive volume is a percentage.
  ASSERT_TRUE(player_.Play("b", 0, true, 50, false, false));
  // The volume given with a piece also becomes the player's current volume.
  EXPECT_EQ(player_.CurrentVolume(), -1000);
  EXPECT_EQ(player_.Channel(0).Volume(), -1000);
}

TEST_F(BgmPlayerTest, ACrossFadeMovesBothChannelsStepByStep) {
  Init();
  ASSERT_TRUE(player_.Play("a", 0, true, Unset, false, false));
  ASSERT_TRUE(player_.Play("b", 0, true, Unset, true, false));
  BgmChannel& out = player_.Channel(0);
  BgmChannel& in = player_.Channel(1);
  EXPECT_EQ(in.FileName(), "b.ogg");

  // The expected figures fit a scale on which each halving costs 1000: 0.5 is -1000 and 0.2 is
  // -2321. The start is then about 0.354 and each of the 30 steps about -0.0118.
  const double outStart = DbToLinear(-1500);
  const double outStep = outStart / -30;
  EXPECT_DOUBLE_EQ(out.FadeLevel(), outStart);
  EXPECT_DOUBLE_EQ(out.FadeStep(), outStep);
  EXPECT_EQ(out.TargetVolume(), -9600);
  // The new piece fades in from 0.2 and not from silence, so its 30 steps cover just the rest of
  // the way, about 0.0051 each.
  const double inStep = (DbToLinear(-1500) - 0.2) / 30;
  EXPECT_DOUBLE_EQ(in.FadeLevel(), 0.2);
  EXPECT_DOUBLE_EQ(in.FadeStep(), inStep);
  EXPECT_EQ(in.Volume(), -2321);
  EXPECT_EQ(VoiceVolume(1), -2321);

  for (int update = 1; update <= 30; ++update) {
    Frames(4);
    const double outLevel = outStart + update * outStep;
    // The level is about 0.2003 after update 13 and 0.1886 after update 14, so the old piece stops
    // at the fourteenth, well before the new one reaches its target.
    if (outLevel >= 0.2) {
      ASSERT_TRUE(player_.IsChannelPlaying(&out)) << update;
      EXPECT_EQ(out.Volume(), LinearToDb(outLevel)) << update;
      EXPECT_EQ(VoiceVolume(0), out.Volume()) << update;
    } else {
      // Below 0.2 the fade ends: the channel stops.
      EXPECT_FALSE(player_.IsChannelPlaying(&out)) << update;
      EXPECT_TRUE(out.FileName().empty());
      // The buffer is gone once the channel stops, which is why the voice's volume is read in the
      // other branch.
      EXPECT_EQ(out.Stream()->Buffer(), nullptr);
    }
    // The last update is checked after the loop: it must land exactly on the target and clear the
    // step.
    if (update < 30) {
      EXPECT_EQ(in.Volume(), LinearToDb(0.2 + update * inStep)) << update;
      EXPECT_GT(in.FadeStep(), 0.0) << update;
    }
    EXPECT_EQ(VoiceVolume(1), in.Volume()) << update;
  }
  EXPECT_EQ(in.Volume(), -1500);
  EXPECT_EQ(in.FadeStep(), 0.0);
  EXPECT_FALSE(player_.IsChannelPlaying(&out));
}

TEST_F(BgmPlayerTest, AThirdPieceInQuickSuccessionTakesTheFirstChannel) {
  Init();
  player_.Play("a", 0, true, Unset, false, false);
  player_.Play("b", 0, true, Unset, true, false);
  // One update, so both fades are under way when the third piece arrives.
  Frames(4);
  player_.Play("c", 0, true, Unset, true, false);
  // Both were fading out: the piece takes the channel that did not play
  // last (the first), the other one stops.
  EXPECT_EQ(player_.Channel(0).FileName(), "c.ogg");
  // The new piece starts its own fade at 0.2, whatever level the old one had reached on this
  // channel.
  EXPECT_DOUBLE_EQ(player_.Channel(0).FadeLevel(), 0.2);
  EXPECT_GT(player_.Channel(0).FadeStep(), 0.0);
  EXPECT_FALSE(player_.IsChannelPlaying(&player_.Channel(1)));
  EXPECT_TRUE(player_.Channel(1).FileName().empty());
}

TEST_F(BgmPlayerTest, Mp3PlaysOnTheFirstChannelWithoutFadeIn) {
  Init();
  player_.Play("a", 0, true, Unset, false, false);
  player_.Play("b", 0, true, Unset, true, false);  // b on the second channel
  // Turns play-list mode on, so the test can see that the MP3 does not end it.
  player_.PlayShuffled({"a"});
  ASSERT_TRUE(player_.IsPlayListMode());
  player_.Play("m", 0, true, Unset, true, false);
  BgmChannel& first = player_.Channel(0);
  EXPECT_TRUE(first.IsMp3());
  EXPECT_EQ(first.FileName(), "m.mp3");
  // A cross-fade was requested, but the MP3 starts at its full volume with no step pending.
  EXPECT_EQ(first.FadeStep(), 0.0);
  EXPECT_EQ(first.Volume(), -1500);
  EXPECT_EQ(VoiceVolume(0), -1500);
  // Either state is accepted: the other channel may still be fading or may already have stopped.
  EXPECT_TRUE(player_.Channel(1).IsFadingOut() || !player_.IsChannelPlaying(&player_.Channel(1)));
  EXPECT_TRUE(player_.IsPlayListMode());  // left as it was
}

TEST_F(BgmPlayerTest, ALoopingMp3RestartsWithin32FramesOfItsEnd) {
  Init();
  player_.Play("m", 0, true, Unset, false, false);
  platform::Mp3Music* mp3 = player_.Channel(0).Mp3();
  ASSERT_NE(mp3, nullptr);
  int endedAt = -1;
  int restartedAt = -1;
  // Ends at the first restart; the limit of 100 frames keeps the test from hanging if none comes.
  for (int f = 0; f < 100 && restartedAt < 0; ++f) {
    Frames(1);
    if (endedAt < 0 && !mp3->IsRunning()) endedAt = f;
    if (endedAt >= 0 && mp3->IsRunning()) restartedAt = f;
  }
  // 500 ms are 12.5 frames, so an end before index 10 would mean the music was cut short.
  ASSERT_GE(endedAt, 10);  // half a second of music first
  ASSERT_GE(restartedAt, 0);
  EXPECT_LE(restartedAt - endedAt, 32);
  EXPECT_GT(LeftRms(Frames(5)), 500.0);
}

TEST_F(BgmPlayerTest, APlayListPlaysEachPieceAfterTheOtherAndStartsAgain) {
  // Three pieces of 1.8 s: each still plays at the first check after 32
  // frames (1.28 s) and has ended at the second.
  Put("tone_1800ms.ogg", "scen/bgm/p1.ogg");
  Put("tone_1800ms.ogg", "scen/bgm/p2.ogg");
  Put("tone_1800ms.ogg", "scen/bgm/p3.ogg");
  Init();
  SeedRand(7);
  // The play list is checked on multiples of 32 frames, so the rounds below have to start from
  // zero.
  frame_ = 0;
  player_.PlayShuffled({"p1", "p2", "p3"});
  // Copied after shuffling, because the pieces are expected in this order and not in the order
  // passed in.
  const std::vector<std::string> list = player_.PlayList();
  std::vector<std::string> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"p1", "p2", "p3"}));

  std::vector<std::string> heard;
  // Gives the file name on the first channel that plays, or an empty string when neither does.
  auto playing = [this]() {
    for (int c = 0; c < 2; ++c) {
      if (player_.IsChannelPlaying(&player_.Channel(c))) return player_.Channel(c).FileName();
    }
    return std::string();
  };
  heard.push_back(playing());
  for (int round = 0; round < 6; ++round) {
    // A piece lasts 45 frames: it still plays at frame 32 and is over at 64, where the next one
    // starts. One round is therefore one piece.
    Frames(32);
    EXPECT_EQ(playing(), heard.back()) << "changed before its end, round " << round;
    Frames(32);
    heard.push_back(playing());
  }
  // Seven pieces were heard from a list of three, so the index wraps: entries 3 and 6 are the
  // first piece again.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(heard[i], list[i % 3] + ".ogg") << i;
  EXPECT_TRUE(player_.IsPlayListMode());
}

TEST_F(BgmPlayerTest, TheShuffleFollowsTheRandomGenerator) {
  Init();
  std::vector<std::string> names;
  for (int i = 0; i < 8; ++i) names.push_back("c");
  names[0] = "a";
  names[7] = "b";
  bool moved = false;
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    SeedRand(seed);
    player_.PlayShuffled(names);
    const auto first = player_.PlayList();
    // The same seed again has to give the same order.
    SeedRand(seed);
    player_.PlayShuffled(names);
    EXPECT_EQ(player_.PlayList(), first) << seed;
    // One seed may happen to leave the order as it was, so a change under at least one of the ten
    // is enough.
    moved = moved || first != names;
  }
  EXPECT_TRUE(moved);
  // An empty list plays nothing and leaves the music alone.
  player_.Play("a", 0, true, Unset, false, false);
  player_.PlayShuffled({});
  EXPECT_FALSE(player_.IsPlayListMode());
  EXPECT_EQ(player_.Channel(0).FileName(), "a.ogg");
}

TEST_F(BgmPlayerTest, MasterLevelAddsItsOffsetUpToTheLimit) {
  Init();
  player_.Play("a", 0, true, Unset, false, false);
  struct Case {
    double level;
    std::int32_t offset;
    std::int32_t volume;
  };
  // The offset is added to the -1500 of the piece: level 0.25 gives -1500 - 1000 = -2500. Level 0
  // would give -11500, which is held at the lower limit of -9600.
  const Case cases[] = {
      {0.0, -10000, -9600}, {0.5, 0, -1500}, {1.0, 1000, -500}, {0.25, -1000, -2500}};
  for (const Case& c : cases) {
    // The piece is already playing, so the new level must reach its channel and voice without a
    // restart.
    player_.SetMasterVolume(c.level);
    EXPECT_EQ(player_.MasterOffset(), c.offset) << c.level;
    EXPECT_EQ(player_.Channel(0).Volume(), c.volume) << c.level;
    EXPECT_EQ(VoiceVolume(0), c.volume) << c.level;
  }
  player_.SetMasterVolume(1.0);
  player_.Play("b", 0, true, 100, false, false);
  EXPECT_EQ(player_.Channel(0).Volume(), 0);  // 0 + 1000, limited
  // At level 0 the samples must be exactly zero, not merely quiet.
  player_.SetMasterVolume(0.0);
  EXPECT_TRUE(testsupport::AllZero(Frames(3)));
}

TEST_F(BgmPlayerTest, SetVolumeAtOnceOrAsAFade) {
  Init();
  player_.Play("a", 0, true, Unset, false, false);
  BgmChannel& channel = player_.Channel(0);
  player_.SetVolume(50, false);
  EXPECT_EQ(player_.CurrentVolume(), -1000);
  EXPECT_EQ(channel.Volume(), -1000);
  EXPECT_EQ(VoiceVolume(0), -1000);
  // The fade level follows a volume set at once, so the two figures stay in step.
  EXPECT_DOUBLE_EQ(channel.FadeLevel(), DbToLinear(-1000));

  player_.SetVolume(-500, true);
  // A fade begins at 0.2 even though the channel was louder, at -1000, a moment ago.
  EXPECT_DOUBLE_EQ(channel.FadeLevel(), 0.2);
  EXPECT_EQ(channel.TargetVolume(), -500);
  // 120 frames make 30 updates, the full length of a fade.
  Frames(4 * 30);
  EXPECT_EQ(channel.Volume(), -500);
  EXPECT_EQ(channel.FadeStep(), 0.0);

  // A fade towards a level below 0.2 runs downwards and stops the music.
  player_.SetVolume(-3000, true);
  EXPECT_LT(channel.FadeStep(), 0.0);
  // One update is enough: the fade starts at 0.2, so its first step down already falls below the
  // limit.
  Frames(4);
  EXPECT_FALSE(player_.IsChannelPlaying(&channel));
}

TEST_F(BgmPlayerTest, StoppedChannelsAreSilent) {
  Init();
  player_.Play("a", 0, true, Unset, false, false);
  EXPECT_GT(LeftRms(Frames(5)), 500.0);
  player_.StopAll(false);
  EXPECT_FALSE(player_.IsChannelPlaying(&player_.Channel(0)));
  EXPECT_TRUE(testsupport::AllZero(Frames(5)));

  player_.Play("a", 0, true, Unset, false, false);
  player_.StopAll(true);
  EXPECT_TRUE(player_.Channel(0).IsFadingOut());
  // The full 30 updates are more than needed, as a fade-out stops its channel as soon as the level
  // is below 0.2.
  Frames(4 * 30);
  EXPECT_FALSE(player_.IsChannelPlaying(&player_.Channel(0)));
  EXPECT_TRUE(testsupport::AllZero(Frames(5)));
}

TEST_F(BgmPlayerTest, AMissingPieceStillStopsTheMusic) {
  Init();
  player_.Play("a", 0, true, Unset, false, false);
  // With must exist: false, and the music goes on untouched.
  EXPECT_FALSE(player_.Play("none", 0, true, Unset, true, true));
  EXPECT_EQ(player_.Channel(0).FileName(), "a.ogg");
  EXPECT_FALSE(player_.Channel(0).IsFadingOut());

  // When the piece need not exist, the call succeeds and the old music fades out with nothing to
  // follow it.
  EXPECT_TRUE(player_.Play("none", 0, true, Unset, true, false));
  EXPECT_TRUE(player_.Channel(0).IsFadingOut());
  EXPECT_FALSE(player_.IsChannelPlaying(&player_.Channel(1)));
  // A name with its extension behaves the same way; without the fade the channel stops at once.
  EXPECT_TRUE(player_.Play("none.ogg", 0, true, Unset, false, false));
  EXPECT_FALSE(player_.IsChannelPlaying(&player_.Channel(0)));
  EXPECT_FALSE(player_.IsChannelPlaying(&player_.Channel(1)));
  EXPECT_TRUE(testsupport::AllZero(Frames(3)));
}

TEST_F(BgmPlayerTest, APieceWithoutSoundLeavesTheChannelsIdleAsAMissingOneDoes) {
  Put("empty.ogg", "scen/bgm/s.ogg");
  Init();
  for (bool loop : {false, true}) {
    player_.Play("a", 0, true, Unset, false, false);
    // The call returns true although nothing will sound, so the return value does not tell whether
    // a channel plays.
    EXPECT_TRUE(player_.Play("s", 0, loop, Unset, false, false));
    for (int c = 0; c < 2; ++c) {
      EXPECT_FALSE(player_.IsChannelPlaying(&player_.Channel(c))) << c << ", loop " << loop;
      EXPECT_EQ(player_.Channel(c).FileName(), "") << c << ", loop " << loop;
    }
  }
  // A play list of such pieces never has one playing: each is tried at its
  // turn and passed over, the missing one too.
  frame_ = 0;
  player_.PlayShuffled({"s", "none", "s"});
  // 100 frames include the play-list checks at 32, 64 and 96. Looking after every single frame
  // would catch a piece that plays for just a moment.
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    for (int c = 0; c < 2; ++c) {
      ASSERT_FALSE(player_.IsChannelPlaying(&player_.Channel(c))) << "frame " << i;
    }
  }
  EXPECT_TRUE(player_.IsPlayListMode());
}

TEST_F(BgmPlayerTest, MidiPlaysThroughTheChannelAndTheResetFileComesFirst) {
  Init();
  ASSERT_TRUE(player_.Play("n", 0, false, 100, false, true));
  EXPECT_FALSE(player_.Channel(0).IsOgg());
  EXPECT_FALSE(player_.Channel(0).IsMp3());
  EXPECT_GT(LeftRms(Frames(8)), 100.0);
  // The piece is one beat long: the play list would see it end.
  EXPECT_TRUE(player_.Channel(0).IsPlaying());
  // Together with the 8 frames before, this is 33 frames or 1.32 s, by which time the piece must
  // be over.
  Frames(25);
  EXPECT_FALSE(player_.Channel(0).IsPlaying());
  player_.Release();

  // A reset file that mutes the first MIDI channel.
  Put("reset_mutes.mid", "a_system/reset.mid");
  Init();
  EXPECT_TRUE(player_.HasMidiReset());
  ASSERT_TRUE(player_.Play("n", 0, false, 100, false, true));
  // The channel counts as playing, so the silence below comes from the reset file and not from a
  // failed start.
  EXPECT_TRUE(player_.IsChannelPlaying(&player_.Channel(0)));
  EXPECT_LT(LeftRms(Frames(8)), 1.0);
}

TEST_F(BgmPlayerTest, AStartChargesTheScriptWhatItsWeightSays) {
  Init();
  // Measures the work charged while the call runs. The comparisons with it are lower bounds, since
  // a start may cost more than the parts listed here.
  const std::int64_t ogg =
      testsupport::ChargedUnits([&] { player_.Play("a.ogg", 0, false, 100, false, true); });
  // Its set-up and its first second decoded.
  const platform::OggDecoder alone((dir_.Path() / "scen/bgm/a.ogg").string());
  ASSERT_TRUE(alone.IsReady());
  EXPECT_GE(ogg, static_cast<std::int64_t>(alone.WorkDone() + alone.StepsPerSecond()));
  player_.StopAll(false);

  // An MP3's opening: the decoder made and its search's reads.
  const std::int64_t mp3 =
      testsupport::ChargedUnits([&] { player_.Play("m.mp3", 0, false, 100, false, true); });
  platform::Mp3Music opened(*device_);
  ASSERT_TRUE(opened.Open((dir_.Path() / "scen/bgm/m.mp3").string()));
  EXPECT_GE(mp3, static_cast<std::int64_t>(opened.OpenSteps()));
  // The opening costs more than the fixed amount per open, so the reads of the search are counted
  // as well.
  EXPECT_GT(opened.OpenSteps(), platform::Mp3Music::kStepsPerOpen);
  player_.StopAll(false);

  // A reset file of 500 system-on messages is refused (each resets every
  // channel), and the piece plays without it.
  const std::string resets =
      testsupport::MidiFile(testsupport::MidiEvents(500, 0, testsupport::kGmSystemOn));
  dir_.Write("a_system/reset.mid", resets);
  player_.Release();
  Init();
  // The file counts as present after Init; it is refused later, when a piece is started.
  ASSERT_TRUE(player_.HasMidiReset());
  const std::int64_t midi =
      testsupport::ChargedUnits([&] { player_.Play("n", 0, false, 100, false, true); });
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(platform::ReadWholeFile((dir_.Path() / "scen/bgm/n.mid").string(), bytes, 1u << 20),
            platform::WholeFile::Read);
  platform::MidiWeight piece;
  ASSERT_TRUE(platform::WeighMidi(bytes, &piece));
  EXPECT_GE(midi, static_cast<std::int64_t>(piece.loadSteps + piece.burstSteps));
  // The charge stays below the limit for a reset file, so the refused one was not charged as if it
  // had been played.
  EXPECT_LT(midi, static_cast<std::int64_t>(platform::MidiMusic::kMostResetSteps));
  EXPECT_GT(LeftRms(Frames(8)), 100.0);
}

// The sound font is loaded while the player is set up, not by the first
// MIDI piece (a battle's music started by a script's statement).
TEST_F(BgmPlayerTest, EachChannelHasItsSoundFontBeforeItsFirstPiece) {
  Init();
  ASSERT_EQ(player_.ChannelCount(), 2);
  for (int c = 0; c < 2; ++c) {
    // No piece has been started yet, so both the MIDI player and its font must come from Init.
    ASSERT_NE(player_.Channel(c).Midi(), nullptr);
    EXPECT_TRUE(player_.Channel(c).Midi()->HasSoundFont()) << c;
  }
}

TEST_F(BgmPlayerTest, WithoutASoundFontMidiIsSilentAndNothingFails) {
  const std::string font = platform::GetSoundFontPath();
  // Changed before Init, which is where the sound font gets loaded.
  platform::SetSoundFontPath((dir_.Path() / "none.sf2").string());
  // Clears what earlier tests may have left, so the warning is given afresh inside the capture.
  platform::ResetSoundFontWarning();
  testing::internal::CaptureStderr();
  Init();
  // Both calls return true although no font is there: for the caller, silent MIDI is not a
  // failure.
  EXPECT_TRUE(player_.Play("n", 0, true, Unset, false, false));
  EXPECT_TRUE(player_.Play("n", 0, true, Unset, false, false));
  const std::string said = testing::internal::GetCapturedStderr();
  // The path is shared by the process, so it is restored before the checks and later tests get
  // their font back.
  platform::SetSoundFontPath(font);
  platform::ResetSoundFontWarning();
  EXPECT_FALSE(player_.IsChannelPlaying(&player_.Channel(0)));
  EXPECT_TRUE(testsupport::AllZero(Frames(3)));
  // The warning has to name the font file that was not found.
  EXPECT_NE(said.find("none.sf2"), std::string::npos);
  // Ogg music still plays.
  EXPECT_TRUE(player_.Play("a", 0, true, Unset, false, false));
  EXPECT_GT(LeftRms(Frames(5)), 500.0);
}

}  // namespace
