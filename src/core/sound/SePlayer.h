#pragma once

// Sound effects by name ("decide1", "close", ...): each is the WAV file
// "sound/" + name + ".wav" of the scenario or default folder, loaded on first
// use into a small pool of buffers so that the same effect can sound several
// times at once. The number of buffers and the volume come from the
// scenario's settings, per name with a default. The player owns the
// program's sound output, which the music player shares.
//
// What the effects hold is bounded whatever the scenario's files and
// scripts: a file past kMostFileBytes is refused as a missing one is; the
// effects loaded together hold at most kMostLoadedBytes of sound, the least
// recently played that are not playing let go for a new one (loaded again
// when next played); the names remembered as missing at most
// kMostMissingBytes.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "platform/memory/MemoryShares.h"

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
  // The largest effect file: some 47 s of CD-quality stereo (the default
  // scenario's largest is 35 KB), half of what the effects may hold loaded.
  // Loading one reads it and copies its sound twice; a 400 MB file took
  // 1.5 GB. In debug mode a refused file says so.
  static constexpr std::uint64_t kMostFileBytes = memshare::kSoundsLoaded / 2;
  // The sound of every effect loaded, together: the sounds' share of the
  // whole (platform/memory/MemoryShares.h) holds it twice.
  static constexpr std::size_t kMostLoadedBytes = memshare::kSoundsLoaded;
  // The names of effects remembered as missing, together (a script may
  // play ever new names); past it they are all forgotten and looked up
  // again when played.
  static constexpr std::size_t kMostMissingBytes = std::size_t{1} << 20;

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
  // one started, 0 when none did (no device, no file, all busy, no room).
  std::int32_t Play(const std::string& name);
  // Loads the effect's pool; null when the file cannot be loaded (then
  // remembered, not tried again) or the effects playing leave no room for
  // it. While a script runs its loading is charged by the file's bytes.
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
  // The bytes of sound the loaded effects hold.
  std::size_t LoadedBytes() const { return loadedBytes_; }
  const std::map<std::string, std::int32_t>& Volumes() const { return volumes_; }
  const std::map<std::string, std::int32_t>& Counts() const { return counts_; }
  double MasterLevel() const { return masterLevel_; }
  std::int32_t MasterOffset() const { return masterOffset_; }
  // The volume (hundredths of dB) the effect's buffers get.
  std::int32_t VolumeOf(const std::string& name) const;

 private:
  struct Loaded {
    std::unique_ptr<Pool> pool;  // null: the file could not be loaded
    std::size_t bytes = 0;       // of its sound, shared by its buffers
    std::uint64_t lastPlayed = 0;
  };
  // Remembers the name as missing.
  void Forget(const std::string& name);
  // Lets go of effects not playing, least recently played first, until
  // bytes more fit; false when they cannot be made to.
  bool MakeRoom(std::size_t bytes);

  std::unique_ptr<platform::AudioDevice> device_;
  std::map<std::string, Loaded> pools_;
  std::size_t loadedBytes_ = 0;
  std::size_t missingBytes_ = 0;
  std::uint64_t plays_ = 0;
  std::map<std::string, std::int32_t> counts_;
  std::map<std::string, std::int32_t> volumes_;
  double masterLevel_ = 0.5;
  std::int32_t masterOffset_ = 0;
  bool countCapReported_ = false;
};
