#include "platform/audio/WaveFile.h"

#include <algorithm>
#include <cstddef>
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

// The first "fmt " and "data" chunks among the chunks in [begin, end), in
// one walk. It stops at the first chunk that claims to reach past end:
// nothing after it can be trusted.
struct Chunks {
  std::optional<Chunk> fmt;
  std::optional<Chunk> data;
};

Chunks FindChunks(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end) {
  Chunks found;
  std::size_t at = begin;
  // A RIFF size that ends before the first chunk leaves nothing to search
  // (and end - at would wrap).
  while (at <= end && end - at >= 8 && !(found.fmt && found.data)) {
    const std::uint32_t size = ReadU32(&bytes[at + 4]);
    const std::size_t data = at + 8;
    if (size > end - data) break;
    if (!found.fmt && std::memcmp(&bytes[at], "fmt ", 4) == 0) found.fmt = Chunk{data, size};
    if (!found.data && std::memcmp(&bytes[at], "data", 4) == 0) found.data = Chunk{data, size};
    // Chunks start on even offsets.
    const std::size_t next = data + size + (size & 1);
    if (next > end) break;
    at = next;
  }
  return found;
}

// The extensible layout (tag 0xFFFE) names its format by a subformat GUID
// after a 22-byte extension: PCM's is {00000001-0000-0010-8000-00AA00389B71}.
// Encoders write it for more than two channels and for wide samples; its
// samples lie as a plain PCM file's do.
constexpr std::uint16_t kTagPcm = 1;
constexpr std::uint16_t kTagExtensible = 0xFFFE;
constexpr std::uint8_t kPcmSubformat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                            0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool HoldsPcm(const std::uint8_t* fmt, std::uint32_t size) {
  const std::uint16_t tag = ReadU16(fmt);
  if (tag == kTagPcm) return true;
  if (tag != kTagExtensible || size < 40 || ReadU16(fmt + 16) < 22) return false;
  return std::memcmp(fmt + 24, kPcmSubformat, sizeof kPcmSubformat) == 0;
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
  const Chunks chunks = FindChunks(bytes, 12, riffEnd);
  const std::optional<Chunk>& fmt = chunks.fmt;
  if (!fmt || fmt->size < 16) return std::nullopt;
  const std::uint8_t* f = &bytes[fmt->offset];
  if (!HoldsPcm(f, fmt->size)) return std::nullopt;
  PcmFormat format;
  format.channels = ReadU16(f + 2);
  format.samplesPerSecond =
      static_cast<std::int32_t>(std::min<std::uint32_t>(ReadU32(f + 4), 1u << 30));
  format.bitsPerSample = ReadU16(f + 14);
  if (!format.IsPlayable()) return std::nullopt;
  const std::optional<Chunk>& data = chunks.data;
  if (!data) return std::nullopt;

  // PCM samples are the data chunk's bytes as they lie, whole frames only.
  WaveData wave;
  wave.format = format;
  const std::size_t length = data->size - data->size % format.BlockAlign();
  wave.samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(data->offset),
                      bytes.begin() + static_cast<std::ptrdiff_t>(data->offset + length));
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
