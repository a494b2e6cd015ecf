#include "platform/audio/WaveFile.h"

#include <SDL.h>

#include <cstring>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/sys/Files.h"

namespace platform {

namespace {

std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

struct Chunk {
  std::size_t offset = 0;  // of the chunk's data
  std::uint32_t size = 0;
};

// Finds a chunk by id among the chunks in [begin, end). Stops at the first
// chunk that claims to reach past end: nothing after it can be trusted.
std::optional<Chunk> FindChunk(const std::vector<std::uint8_t>& bytes, std::size_t begin,
                               std::size_t end, const char* id) {
  std::size_t at = begin;
  // A RIFF size that ends before the first chunk leaves nothing to search
  // (and end - at would wrap).
  while (at <= end && end - at >= 8) {
    const std::uint32_t size = ReadU32(&bytes[at + 4]);
    const std::size_t data = at + 8;
    if (size > end - data) return std::nullopt;
    if (std::memcmp(&bytes[at], id, 4) == 0) return Chunk{data, size};
    // Chunks start on even offsets.
    const std::size_t next = data + size + (size & 1);
    if (next > end) return std::nullopt;
    at = next;
  }
  return std::nullopt;
}

}  // namespace

std::optional<WaveData> DecodeWave(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 12 || bytes.size() > 0x7FFFFFFF || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  // The RIFF size bounds the search, but never beyond the file.
  const std::size_t riffEnd =
      std::min<std::size_t>(bytes.size(), 8 + static_cast<std::size_t>(ReadU32(&bytes[4])));
  const auto fmt = FindChunk(bytes, 12, riffEnd, "fmt ");
  if (!fmt || fmt->size < 16) return std::nullopt;
  const std::uint8_t* f = &bytes[fmt->offset];
  if (ReadU16(f) != 1) return std::nullopt;  // PCM only
  PcmFormat format;
  format.channels = ReadU16(f + 2);
  format.samplesPerSecond =
      static_cast<std::int32_t>(std::min<std::uint32_t>(ReadU32(f + 4), 1u << 30));
  format.bitsPerSample = ReadU16(f + 14);
  if (!format.IsPlayable()) return std::nullopt;
  const auto data = FindChunk(bytes, 12, riffEnd, "data");
  if (!data) return std::nullopt;

  // The checks above keep every chunk inside the file; SDL's reader then
  // turns the same chunks into samples.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return std::nullopt;
  SDL_AudioSpec spec{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(rw, 1, &spec, &samples, &length) == nullptr) return std::nullopt;
  WaveData wave;
  wave.format = format;
  wave.samples.assign(samples, samples + length);
  SDL_FreeWAV(samples);
  const bool sameLayout = (spec.format == AUDIO_U8 && format.bitsPerSample == 8) ||
                          (spec.format == AUDIO_S16LSB && format.bitsPerSample == 16);
  if (!sameLayout || spec.channels != format.channels) return std::nullopt;
  if (wave.samples.size() > data->size) wave.samples.resize(data->size);
  wave.samples.resize(wave.samples.size() - wave.samples.size() % format.BlockAlign());
  return wave;
}

std::shared_ptr<SoundBuffer> LoadWaveFile(const AudioDevice& device, const std::string& path,
                                          std::uint64_t mostBytes) {
  std::vector<std::uint8_t> bytes;
  const std::size_t bound = mostBytes >= SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(mostBytes);
  if (ReadWholeFile(path, bytes, bound) != WholeFile::Read) return nullptr;
  auto wave = DecodeWave(bytes);
  if (!wave) return nullptr;
  return device.CreateBuffer(wave->format, std::move(wave->samples));
}

}  // namespace platform
