/*
 * Plays sound effects by name, each from a pool of buffers so that an effect can overlap itself.
 * Play loads a pool on first use through LoadSound, which takes volume and buffer count from the
 * settings and has MakeRoom drop idle pools when space runs out. Names that failed to load stay in
 * pools_ with a null pool, so that they are not read again on each call. OpenDevice has to succeed
 * before anything loads or plays, and again after Release.
 */
#include "core/sound/SePlayer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/Sjis.h"
#include "core/WorkMeter.h"
#include "core/files/DataFile.h"
#include "core/loop/Options.h"
#include "core/sound/VolumeConversion.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/WaveFile.h"
#include "platform/sys/Files.h"
#include "platform/window/MessageBox.h"

namespace {

constexpr std::int32_t kDefaultVolume = -2500;

}  // namespace

SePlayer::SePlayer() = default;

SePlayer::~SePlayer() {
  Release();
}

bool SePlayer::OpenDevice() {
  device_ = platform::AudioDevice::Open();
  return device_ != nullptr;
}

void SePlayer::LoadSettings(std::int32_t soundVolume, std::int32_t soundCount,
                            const std::vector<std::pair<std::string, std::int32_t>>& soundTable) {
  std::map<std::string, std::int32_t> volumes{{"default", soundVolume}};
  // A name already there (such as "default") keeps its first value.
  for (const auto& [name, volume] : soundTable) volumes.emplace(name, volume);
  SetSettings(std::move(volumes), {{"default", soundCount}});
}

void SePlayer::SetSettings(std::map<std::string, std::int32_t> volumes,
                           std::map<std::string, std::int32_t> counts) {
  volumes_ = std::move(volumes);
  counts_ = std::move(counts);
  masterLevel_ = 0.5;
  masterOffset_ = 0;
}

// The name's own number is added to the default, not put in its place: -2500 with -500 for the
// name and a master offset of 0 gives -3000.
std::int32_t SePlayer::VolumeOf(const std::string& name) const {
  const auto fallback = volumes_.find("default");
  std::int32_t volume = fallback != volumes_.end() ? fallback->second : kDefaultVolume;
  const auto own = volumes_.find(name);
  if (own != volumes_.end()) volume += own->second;
  // Widened: a scenario's numbers may be anything.
  const std::int64_t total = static_cast<std::int64_t>(volume) + masterOffset_;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, -10000, 0));
}

std::int32_t SePlayer::Play(const std::string& name) {
  if (device_ == nullptr) return 0;
  auto found = pools_.find(name);
  if (found == pools_.end()) {
    if (LoadSound(name) == nullptr) return 0;
    found = pools_.find(name);
  }
  if (found->second.pool == nullptr) return 0;
  // Counts even when no buffer is free, so an effect in heavy use is among the last that MakeRoom
  // would drop.
  found->second.lastPlayed = ++plays_;
  for (const auto& buffer : *found->second.pool) {
    if (!buffer->IsPlaying()) {
      buffer->Play(false);
      return 1;
    }
  }
  // With every buffer busy the new sound is left out; none that is playing gets cut off.
  return 0;
}

const SePlayer::Pool* SePlayer::LoadSound(const std::string& name) {
  if (device_ == nullptr) return nullptr;
  const std::string path = ResolveDataPath("sound/" + name + ".wav");
  std::int32_t count = 1;
  if (const auto own = counts_.find(name); own != counts_.end()) {
    count = own->second;
  } else if (const auto fallback = counts_.find("default"); fallback != counts_.end()) {
    count = fallback->second;
  }
  if (count > MaxBuffersPerEffect) {
    count = MaxBuffersPerEffect;
    if (DebugMode && !countCapReported_) {
      countCapReported_ = true;
      platform::ShowMessage(Sjis("sound_count が大きすぎます。同じ効果音は") +
                            std::to_string(MaxBuffersPerEffect) + Sjis("個までにします"));
    }
  }
  const std::int32_t volume = VolumeOf(name);

  const std::optional<std::uint64_t> size = platform::FileSize(path);
  if (size.has_value() && *size > kMostFileBytes) {
    if (DebugMode)
      platform::ShowMessage(Sjis("効果音のファイルが大きすぎます（") +
                            std::to_string(kMostFileBytes >> 20) + Sjis("MBまで）\n") + path);
    Forget(name);
    return nullptr;
  }
  // Charged before the file is read, so a statement that the charge ends leaves no pool half
  // stored.
  if (size.has_value()) WorkMeter::ChargeEach(platform::WaveLoadSteps(*size), 1);
  auto first = platform::LoadWaveFile(*device_, path, kMostFileBytes);
  if (first == nullptr) {
    Forget(name);
    return nullptr;
  }
  // Not remembered when the effects playing leave no room: played again
  // once they have ended.
  const std::size_t bytes = first->Size();
  if (!MakeRoom(bytes)) return nullptr;
  auto pool = std::make_unique<Pool>();
  first->SetVolume(volume);
  pool->push_back(first);
  // The first buffer is there whatever the count, so 0 or less still gives one; 3 gives it and two
  // duplicates.
  for (std::int32_t i = 1; i < count; ++i) pool->push_back(first->Duplicate());
  const Pool* result = pool.get();
  pools_[name] = Loaded{std::move(pool), bytes, plays_};
  loadedBytes_ += bytes;
  return result;
}

// Keeps the failed names bounded: with a limit of 1000 and 990 bytes held, a name of 20 clears
// them all and leaves the count at 20. Cleared names are tried on disk again when next played.
void SePlayer::Forget(const std::string& name) {
  if (missingBytes_ + name.size() > kMostMissingBytes) {
    std::erase_if(pools_, [](const auto& entry) { return entry.second.pool == nullptr; });
    missingBytes_ = 0;
  }
  pools_[name] = Loaded{};
  missingBytes_ += name.size();
}

// Drops one pool a round, the one played longest ago: with a limit of 100, 90 held and 30 wanted,
// dropping 15 still makes 105, so a second goes. Pools dropped before a false result stay dropped.
bool SePlayer::MakeRoom(std::size_t bytes) {
  while (loadedBytes_ + bytes > kMostLoadedBytes) {
    auto oldest = pools_.end();
    for (auto it = pools_.begin(); it != pools_.end(); ++it) {
      const Pool* pool = it->second.pool.get();
      // Failed names hold no sound data to free, and dropping a pool in use would cut its sound
      // off.
      if (pool == nullptr ||
          std::any_of(pool->begin(), pool->end(), [](const auto& b) { return b->IsPlaying(); }))
        continue;
      if (oldest == pools_.end() || it->second.lastPlayed < oldest->second.lastPlayed) oldest = it;
    }
    if (oldest == pools_.end()) return false;
    loadedBytes_ -= oldest->second.bytes;
    pools_.erase(oldest);
  }
  return true;
}

void SePlayer::SetMasterVolume(double level) {
  masterLevel_ = level;
  masterOffset_ = MasterLevelOffset(level);
  for (const auto& [name, loaded] : pools_) {
    if (loaded.pool == nullptr) continue;
    const std::int32_t volume = VolumeOf(name);
    for (const auto& buffer : *loaded.pool) buffer->SetVolume(volume);
  }
}

// Null both for a name not loaded and for one remembered as failed.
const SePlayer::Pool* SePlayer::FindPool(const std::string& name) const {
  const auto found = pools_.find(name);
  return found != pools_.end() ? found->second.pool.get() : nullptr;
}

// The buffers were made on the device, so they go before it does. The settings stay; Reset clears
// those too.
void SePlayer::Release() {
  for (auto& [name, loaded] : pools_) {
    if (loaded.pool == nullptr) continue;
    for (const auto& buffer : *loaded.pool) buffer->Stop();
  }
  pools_.clear();
  loadedBytes_ = 0;
  missingBytes_ = 0;
  device_.reset();
}

void SePlayer::Reset() {
  Release();
  volumes_.clear();
  counts_.clear();
  masterLevel_ = 0.5;
  masterOffset_ = 0;
  countCapReported_ = false;
}
