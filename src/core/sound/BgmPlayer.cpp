/*
 * Picks the file, the volume and the channel for background music and keeps fades and the play
 * list moving. Init lists the bgm folders and sets up the channels; Play then looks a name up,
 * silences what plays and hands the piece to a channel. Channels enter themselves in playing_ when
 * a piece starts and leave it when they stop, and the volume calls and Update go by that set.
 * Fades, MP3 loops and the play list depend on Update being called.
 */
#include "core/sound/BgmPlayer.h"

#include <algorithm>

#include "core/Random.h"
#include "core/Sjis.h"
#include "core/Unset.h"
#include "core/files/DataFile.h"
#include "core/loop/Options.h"
#include "core/sound/VolumeConversion.h"
#include "platform/sys/Files.h"

namespace {

// folder + "bgm/", then every subfolder of it, in listing order.
std::vector<std::string> BgmFolders(const std::string& root) {
  const std::string bgm = root + "bgm/";
  std::vector<std::string> folders{bgm};
  for (const auto& entry : platform::ListDirectory(bgm)) {
    if (entry.isDirectory) folders.push_back(bgm + entry.name + "/");
  }
  return folders;
}

// Reads the same three characters as the channel's own extension test, so that Play and PlayFile
// agree: "a.mp3x" counts as MP3, "a.b.mp3" does not, as its three characters are "b.m".
bool IsMp3Name(const std::string& name) {
  const auto dot = name.find('.');
  return dot != std::string::npos && name.size() - dot - 1 >= 3 &&
         name.compare(dot + 1, 3, "mp3") == 0;
}

}  // namespace

BgmPlayer::BgmPlayer() = default;

BgmPlayer::~BgmPlayer() {
  Release();
}

void BgmPlayer::Init(std::int32_t volume, platform::AudioDevice* device, const Progress& progress) {
  defaultVolume_ = volume;
  currentVolume_ = VolumeFromArgument(volume);
  masterLevel_ = 0.5;
  masterOffset_ = 0;
  playList_.clear();
  playListPosition_ = 0;
  playListMode_ = false;
  channelCount_ = 0;
  scenarioFolders_.clear();
  defaultFolders_.clear();
  if (device == nullptr) return;

  // Ends at the first channel that fails, so the channels set up are exactly those below
  // channelCount_, as the loops over channels expect. One is enough for music.
  for (std::int32_t i = 0; i < 2; ++i) {
    if (!channels_[i].Init(this, device)) break;
    ++channelCount_;
    if (progress) progress(Sjis("ＢＧＭの読み込み中です"), 80);
  }
  midiResetExists_ = platform::PathExists(kMidiResetFile);
  scenarioFolders_ = BgmFolders(ScenarioFolder);
  if (DefaultFolder != ScenarioFolder) defaultFolders_ = BgmFolders(DefaultFolder);
}

// Has to run while playing_ still exists, since a channel takes itself out of that set as it
// stops. It also clears the channel's owner, so the channel's destructor, which runs after the set
// is gone, leaves the set alone.
void BgmPlayer::Release() {
  for (std::int32_t i = 0; i < channelCount_; ++i) channels_[i].Release();
  channelCount_ = 0;
  playing_.clear();
  playListMode_ = false;
}

// A name held in several places resolves to the scenario's folders first, and there to bgm itself
// before its subfolders. The folder lists date from Init; the file is looked for on each call.
std::string BgmPlayer::FindFile(const std::string& name) const {
  if (!NameStaysInFolder(name)) return {};
  for (const auto* folders : {&scenarioFolders_, &defaultFolders_}) {
    for (const auto& folder : *folders) {
      if (DataFileExists(folder + name)) return folder + name;
    }
  }
  return {};
}

std::int32_t BgmPlayer::EffectiveVolume() const {
  return std::clamp(currentVolume_ + masterOffset_, -9600, 0);
}

bool BgmPlayer::Play(const std::string& name, std::int32_t startPoint, bool loop,
                     std::int32_t volume, bool fade, bool mustExist) {
  if (channelCount_ == 0) return false;
  std::string piece = name;
  if (piece.find('.') == std::string::npos) {
    for (const char* extension : {".ogg", ".mp3", ".mid"}) {
      if (!FindFile(name + extension).empty()) {
        piece = name + extension;
        break;
      }
    }
  }
  const bool mp3 = IsMp3Name(piece);
  // Tested before anything changes, so a missing file leaves the present music and volume alone.
  // Without mustExist the old piece is silenced even if the new one fails to start, and the result
  // is still true.
  if (mustExist && FindFile(piece).empty()) return false;
  currentVolume_ =
      volume == Unset ? VolumeFromArgument(defaultVolume_) : VolumeFromArgument(volume);

  if (mp3) {
    // MP3 music always plays on the first channel, without a fade-in.
    SilenceChannels(1, fade);
    channels_[0].PlayFile(piece, startPoint, loop, false);
    return true;
  }

  playListMode_ = false;
  BgmChannel* lastPlaying = SilenceChannels(0, fade);
  const bool faded = fade && lastPlaying != nullptr;
  for (std::int32_t i = 0; i < channelCount_; ++i) {
    if (!channels_[i].IsFadingOut()) {
      channels_[i].PlayFile(piece, startPoint, loop, faded);
      return true;
    }
  }
  // Every channel is fading out: the piece takes the first channel other
  // than the last one that played, and the others stop.
  BgmChannel* chosen = nullptr;
  for (std::int32_t i = 0; i < channelCount_; ++i) {
    if (&channels_[i] != lastPlaying) {
      chosen = &channels_[i];
      break;
    }
  }
  if (chosen == nullptr) chosen = &channels_[0];
  for (std::int32_t i = 0; i < channelCount_; ++i) {
    if (&channels_[i] != chosen) channels_[i].Stop();
  }
  chosen->PlayFile(piece, startPoint, loop, faded);
  return true;
}

void BgmPlayer::PlayShuffled(const std::vector<std::string>& names) {
  if (channelCount_ == 0) return;
  if (names.empty()) {
    // Nothing to play: the list ends, and whatever plays goes on.
    playList_.clear();
    playListPosition_ = 0;
    playListMode_ = false;
    return;
  }
  playList_ = names;
  // The runtime's random shuffle: position k swaps with r mod (k + 1), r
  // built from as many 15-bit random numbers as the range needs.
  for (std::uint32_t k = 1; k < playList_.size(); ++k) {
    const std::uint32_t range = k + 1;
    std::uint32_t r = static_cast<std::uint32_t>(Rand()) & 0x7FFF;
    // One draw covers ranges up to 32767; a range of 40000 takes a second, which widens r to 30
    // bits.
    for (std::uint32_t max = 0x7FFF; max < range && max != 0xFFFFFFFFu; max = max << 15 | 0x7FFF) {
      r = r << 15 | (static_cast<std::uint32_t>(Rand()) & 0x7FFF);
    }
    std::swap(playList_[k], playList_[r % range]);
  }
  playListPosition_ = 0;
  Play(playList_[0], 0, false, Unset, true, false);
  playListPosition_ = playList_.size() > 1 ? 1 : 0;
  // Set after Play, which clears the flag for Ogg and MIDI pieces.
  playListMode_ = true;
}

// A piece that ended by itself still counts as playing here until its channel is stopped. The
// channel returned is the one with the highest index, not necessarily the one started last.
BgmChannel* BgmPlayer::SilenceChannels(std::int32_t first, bool fade) {
  BgmChannel* last = nullptr;
  for (std::int32_t i = first; i < channelCount_; ++i) {
    BgmChannel& channel = channels_[i];
    if (!IsChannelPlaying(&channel)) continue;
    if (!fade) {
      channel.Stop();
    } else if (!channel.IsFadingOut()) {
      channel.FadeOut();
    }
    last = &channel;
  }
  return last;
}

void BgmPlayer::StopAll(bool fade) {
  SilenceChannels(0, fade);
  playListMode_ = false;
}

void BgmPlayer::SetVolume(std::int32_t volume, bool fade) {
  currentVolume_ = VolumeFromArgument(volume);
  const std::int32_t effective = EffectiveVolume();
  for (std::int32_t i = 0; i < channelCount_; ++i) {
    BgmChannel& channel = channels_[i];
    if (!IsChannelPlaying(&channel) || channel.IsFadingOut()) continue;
    if (fade) {
      channel.FadeIn(effective);
    } else {
      // A fade under way would write its own level over the new volume at the next update, so it
      // ends first.
      channel.HoldLevel(DbToLinear(effective));
      channel.SetVolume(effective);
    }
  }
}

void BgmPlayer::SetMasterVolume(double level) {
  masterLevel_ = level;
  masterOffset_ = MasterLevelOffset(level);
  const std::int32_t effective = EffectiveVolume();
  for (std::int32_t i = 0; i < channelCount_; ++i) {
    BgmChannel& channel = channels_[i];
    if (IsChannelPlaying(&channel) && !channel.IsFadingOut()) channel.SetVolume(effective);
  }
}

void BgmPlayer::Update(std::uint32_t frameCounter) {
  for (std::int32_t i = 0; i < channelCount_; ++i) {
    if (IsChannelPlaying(&channels_[i])) channels_[i].StepFade();
  }
  // With counters that are multiples of 4, the rest runs on every eighth update.
  if (frameCounter % 32 != 0) return;

  for (std::int32_t i = 0; i < channelCount_; ++i) {
    if (channels_[i].RestartMp3AtEnd()) return;
  }

  if (!playListMode_ || playList_.empty()) return;
  for (std::int32_t i = 0; i < channelCount_; ++i) {
    BgmChannel& channel = channels_[i];
    // A piece still sounding holds the list back. Stopping the others takes finished pieces out of
    // playing_, so the next entry starts without a fade-in.
    if (IsChannelPlaying(&channel) && channel.IsPlaying()) return;
    channel.Stop();
  }
  if (playListPosition_ >= playList_.size()) playListPosition_ = 0;
  const std::string entry = playList_[playListPosition_];
  playListPosition_ = playListPosition_ + 1 < playList_.size() ? playListPosition_ + 1 : 0;
  // Unset would bring back the default volume here. An entry that cannot be played leaves no
  // channel playing, so the next check moves on to the one after it.
  Play(entry, 0, false, currentVolume_, true, false);
  playListMode_ = true;
}
