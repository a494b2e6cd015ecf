#pragma once

// The background music: one piece at a time on two channels, cross-faded
// when the piece changes, with a volume the scripts set, a master level the
// settings window sets, and an optional play list of pieces played one after
// another in shuffled order. Pieces are found by name in the bgm folder of
// the scenario and of the default folder, including one level of subfolders.
//
// Volumes are hundredths of a decibel (0 loudest, -9600 silent); a positive
// volume argument is a percentage of full loudness.

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/sound/BgmChannel.h"

namespace platform {
class AudioDevice;
}

class BgmPlayer {
 public:
  // Shows the loading progress (message, percent) while channels are set up.
  using Progress = std::function<void(const std::string& message, std::int32_t percent)>;

  BgmPlayer();
  ~BgmPlayer();
  BgmPlayer(const BgmPlayer&) = delete;
  BgmPlayer& operator=(const BgmPlayer&) = delete;

  // Once, after loading: volume is the default volume (context setting
  // bgm_volume). Without a device the player has no channels and every later
  // call does nothing.
  void Init(std::int32_t volume, platform::AudioDevice* device, const Progress& progress = {});
  // Stops and frees everything; the player has no channels afterwards.
  void Release();

  // False only when nothing could be tried: no channels, or mustExist and no
  // file of that name. volume may be Unset (the default volume).
  bool Play(const std::string& name, std::int32_t startPoint, bool loop, std::int32_t volume,
            bool fade, bool mustExist);
  void PlayShuffled(const std::vector<std::string>& names);
  void StopAll(bool fade);
  void SetVolume(std::int32_t volume, bool fade);
  // Linear 0..1, 0.5 neutral.
  void SetMasterVolume(double level);
  // On every frame whose counter is a multiple of 4.
  void Update(std::uint32_t frameCounter);

  // The first of the bgm folders that holds name, or empty; a name or a file
  // that leads out of the scenario's folders is held by none
  // (core/files/DataFile.h).
  std::string FindFile(const std::string& name) const;

  std::int32_t ChannelCount() const { return channelCount_; }
  BgmChannel& Channel(std::int32_t index) { return channels_[index]; }
  bool IsChannelPlaying(const BgmChannel* channel) const { return playing_.count(channel) != 0; }
  bool IsPlayListMode() const { return playListMode_; }
  const std::vector<std::string>& PlayList() const { return playList_; }
  std::uint32_t PlayListPosition() const { return playListPosition_; }
  std::int32_t DefaultVolume() const { return defaultVolume_; }
  std::int32_t CurrentVolume() const { return currentVolume_; }
  double MasterLevel() const { return masterLevel_; }
  std::int32_t MasterOffset() const { return masterOffset_; }
  bool HasMidiReset() const { return midiResetExists_; }
  const std::vector<std::string>& ScenarioFolders() const { return scenarioFolders_; }
  const std::vector<std::string>& DefaultFolders() const { return defaultFolders_; }

  // The MIDI reset file, played before every MIDI piece when it exists.
  static constexpr const char* kMidiResetFile = "a_system/reset.mid";

 private:
  friend class BgmChannel;
  void MarkPlaying(BgmChannel* channel) { playing_.insert(channel); }
  void MarkStopped(BgmChannel* channel) { playing_.erase(channel); }
  // current volume + master offset within -9600..0
  std::int32_t EffectiveVolume() const;
  // Stops, or with fade starts fading out, every playing channel from the
  // given one on (one already fading keeps its fade). Returns the last of
  // them, null when none played.
  BgmChannel* SilenceChannels(std::int32_t first, bool fade);

  std::array<BgmChannel, 4> channels_;
  std::int32_t channelCount_ = 0;
  std::set<const BgmChannel*> playing_;
  std::vector<std::string> scenarioFolders_;
  std::vector<std::string> defaultFolders_;
  bool playListMode_ = false;
  std::vector<std::string> playList_;
  std::uint32_t playListPosition_ = 0;
  std::int32_t defaultVolume_ = 0;
  std::int32_t currentVolume_ = 0;
  double masterLevel_ = 0.5;
  std::int32_t masterOffset_ = 0;
  bool midiResetExists_ = false;
};
