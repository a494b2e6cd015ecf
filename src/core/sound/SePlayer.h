#pragma once

// Sound effects by name ("decide1", "close", ...): each is the WAV file
// "sound/" + name + ".wav" of the scenario or default folder, loaded on first
// use into a small pool of buffers so that the same effect can sound several
// times at once. The number of buffers and the volume come from the
// scenario's settings, per name with a default. The player owns the
// program's sound output, which the music player shares.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class AudioDevice;
class SoundBuffer;
}  // namespace platform

class SePlayer {
 public:
  using Pool = std::vector<std::shared_ptr<platform::SoundBuffer>>;

  // The most buffers one effect gets, whatever the scenario asks for: a huge
  // count would exhaust the memory at the first sound. In debug mode the
  // first effect held to it says so, once.
  static constexpr std::int32_t MaxBuffersPerEffect = 256;

  SePlayer();
  ~SePlayer();
  SePlayer(const SePlayer&) = delete;
  SePlayer& operator=(const SePlayer&) = delete;

  // Opens the default output device. False when there is none: effects and
  // music then stay silent.
  bool OpenDevice();
  platform::AudioDevice* Device() const { return device_.get(); }

  // The sound settings of the loading phase: the volume map gets "default" =
  // soundVolume and then every (name, volume) of the scenario's sound table
  // that is not there yet; the count map holds only "default" = soundCount.
  // The master level returns to 0.5.
  void LoadSettings(std::int32_t soundVolume, std::int32_t soundCount,
                    const std::vector<std::pair<std::string, std::int32_t>>& soundTable);
  void SetSettings(std::map<std::string, std::int32_t> volumes,
                   std::map<std::string, std::int32_t> counts);

  // Starts the first buffer of the effect's pool that is not playing. 1 when
  // one started, 0 when none did (no device, no file, all busy).
  std::int32_t Play(const std::string& name);
  // Loads the effect's pool; null (remembered, never tried again) when the
  // file cannot be loaded.
  const Pool* LoadSound(const std::string& name);
  // Linear 0..1, 0.5 neutral; applied to every loaded pool at once.
  void SetMasterVolume(double level);
  // Frees every pool and the device.
  void Release();
  // Release, and the settings back to their state before loading.
  void Reset();

  // The pool of a name: null when it has never been asked for or failed.
  const Pool* FindPool(const std::string& name) const;
  bool HasTried(const std::string& name) const { return pools_.count(name) != 0; }
  const std::map<std::string, std::int32_t>& Volumes() const { return volumes_; }
  const std::map<std::string, std::int32_t>& Counts() const { return counts_; }
  double MasterLevel() const { return masterLevel_; }
  std::int32_t MasterOffset() const { return masterOffset_; }
  // The volume (hundredths of dB) the effect's buffers get.
  std::int32_t VolumeOf(const std::string& name) const;

 private:
  std::unique_ptr<platform::AudioDevice> device_;
  std::map<std::string, std::unique_ptr<Pool>> pools_;
  std::map<std::string, std::int32_t> counts_;
  std::map<std::string, std::int32_t> volumes_;
  double masterLevel_ = 0.5;
  std::int32_t masterOffset_ = 0;
  bool countCapReported_ = false;
};
