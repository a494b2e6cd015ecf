#include "core/sound/SePlayer.h"

#include <algorithm>
#include <string>

#include "core/Sjis.h"
#include "core/files/DataFile.h"
#include "core/loop/Options.h"
#include "core/sound/VolumeConversion.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/WaveFile.h"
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
  const auto found = pools_.find(name);
  const Pool* pool = found != pools_.end() ? found->second.get() : LoadSound(name);
  if (pool == nullptr) return 0;
  for (const auto& buffer : *pool) {
    if (!buffer->IsPlaying()) {
      buffer->Play(false);
      return 1;
    }
  }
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

  auto first = platform::LoadWaveFile(*device_, path);
  if (first == nullptr) {
    pools_[name] = nullptr;
    return nullptr;
  }
  auto pool = std::make_unique<Pool>();
  first->SetVolume(volume);
  pool->push_back(first);
  for (std::int32_t i = 1; i < count; ++i) pool->push_back(first->Duplicate());
  const Pool* result = pool.get();
  pools_[name] = std::move(pool);
  return result;
}

void SePlayer::SetMasterVolume(double level) {
  masterLevel_ = level;
  masterOffset_ = MasterLevelOffset(level);
  for (const auto& [name, pool] : pools_) {
    if (pool == nullptr) continue;
    const std::int32_t volume = VolumeOf(name);
    for (const auto& buffer : *pool) buffer->SetVolume(volume);
  }
}

const SePlayer::Pool* SePlayer::FindPool(const std::string& name) const {
  const auto found = pools_.find(name);
  return found != pools_.end() ? found->second.get() : nullptr;
}

void SePlayer::Release() {
  for (auto& [name, pool] : pools_) {
    if (pool == nullptr) continue;
    for (const auto& buffer : *pool) buffer->Stop();
  }
  pools_.clear();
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
