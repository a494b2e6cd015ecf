#pragma once

// One music channel of the music player: plays one piece at a time (an Ogg
// Vorbis stream, an MP3 file or a MIDI file) and fades it in or out in
// steps that the player's update drives.

#include <cstdint>
#include <memory>
#include <string>

class BgmPlayer;
class StreamSound;

namespace platform {
class AudioDevice;
class MidiMusic;
class Mp3Music;
}  // namespace platform

class BgmChannel {
 public:
  // Updates of a full fade.
  static constexpr double kFadeUpdates = 30.0;
  // The linear level a fade-in starts from and a fade-out stops at.
  static constexpr double kFadeFloor = 0.2;

  BgmChannel();
  ~BgmChannel();
  BgmChannel(const BgmChannel&) = delete;
  BgmChannel& operator=(const BgmChannel&) = delete;

  // Sets the channel up on the device. False when its MIDI synthesizer
  // cannot be made.
  bool Init(BgmPlayer* owner, platform::AudioDevice* device);
  // Stops whatever plays and starts name (as given to the player; the
  // extension decides the kind). When the file cannot be played the channel
  // stays idle.
  void PlayFile(const std::string& name, std::int32_t startPoint, bool loop, bool fadeIn);
  void Stop();
  // One fade step; for a channel that plays.
  void StepFade();
  void FadeIn(std::int32_t target);
  void FadeOut();
  void SetVolume(std::int32_t volume);
  // Ends any fade at the linear level given (the volume is set separately).
  void HoldLevel(double level) {
    fadeStep_ = 0.0;
    fadeLevel_ = level;
  }
  bool IsPlaying();
  void Release();

  // Reads one completion event of an MP3 piece and, when the piece has
  // ended, starts it again from the beginning. True when it restarted.
  bool RestartMp3AtEnd();

  bool IsSetUp() const { return owner_ != nullptr; }
  bool IsMp3() const { return mp3Flag_; }
  bool IsOgg() const { return oggFlag_; }
  bool IsLooping() const { return loopFlag_; }
  bool IsFadingOut() const { return fadeStep_ < 0.0; }
  std::int32_t Volume() const { return volume_; }
  std::int32_t TargetVolume() const { return targetVolume_; }
  double FadeLevel() const { return fadeLevel_; }
  double FadeStep() const { return fadeStep_; }
  const std::string& FileName() const { return fileName_; }
  StreamSound* Stream() const { return stream_.get(); }
  platform::Mp3Music* Mp3() const { return mp3_.get(); }
  platform::MidiMusic* Midi() const { return midi_.get(); }

 private:
  bool PlayOgg(const std::string& path, bool loop, std::int32_t startVolume);
  bool PlayMp3(const std::string& path, std::int32_t startVolume);
  bool PlayMidi(const std::string& name, std::int32_t startPoint, bool loop,
                std::int32_t startVolume);

  BgmPlayer* owner_ = nullptr;
  platform::AudioDevice* device_ = nullptr;
  bool mp3Flag_ = false;
  bool oggFlag_ = false;
  bool loopFlag_ = false;
  bool startingFlag_ = false;
  std::int32_t volume_ = -9600;
  std::int32_t targetVolume_ = -9600;
  double fadeLevel_ = 0.0;
  double fadeStep_ = 0.0;
  std::string fileName_;
  // The work of the start under way (the weights' steps), charged when it
  // ends.
  std::uint64_t startSteps_ = 0;
  std::unique_ptr<platform::MidiMusic> midi_;
  std::unique_ptr<platform::Mp3Music> mp3_;
  std::unique_ptr<StreamSound> stream_;
};
