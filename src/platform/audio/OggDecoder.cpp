#include "platform/audio/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "platform/sys/Files.h"

namespace platform {

struct OggDecoder::State {
  OggVorbis_File file{};
};

OggDecoder::OggDecoder() : state_(std::make_unique<State>()) {}

OggDecoder::OggDecoder(const std::string& fileName) : OggDecoder() {
  Open(fileName);
}

OggDecoder::~OggDecoder() {
  Clear();
}

bool OggDecoder::Open(const std::string& fileName) {
  Clear();
  const std::string path = ResolvePath(fileName);
  // A named pipe or a device would be waited on, not read.
  if (!IsRegularFile(path)) return false;
  if (ov_fopen(path.c_str(), &state_->file) != 0) {
    // ov_fopen closes what it opened when it fails.
    state_->file = OggVorbis_File{};
    return false;
  }
  const vorbis_info* info = ov_info(&state_->file, -1);
  if (info == nullptr || info->channels < 1) {
    ov_clear(&state_->file);
    state_->file = OggVorbis_File{};
    return false;
  }
  channels_ = info->channels;
  samplesPerSecond_ = static_cast<std::int32_t>(info->rate);
  bitsPerSample_ = 16;
  fileName_ = fileName;
  ready_ = true;
  return true;
}

void OggDecoder::Clear() {
  if (ready_) ov_clear(&state_->file);
  state_->file = OggVorbis_File{};
  PCMDecoder::Clear();
}

void OggDecoder::Rewind() {
  if (ready_) ov_time_seek(&state_->file, 0.0);
}

bool OggDecoder::GetSegment(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* written,
                            bool* ended) {
  if (!ready_) return false;
  if (buffer == nullptr) {
    *ended = true;
    *written = 0;
    return false;
  }
  *ended = false;
  std::memset(buffer, 0, length);
  // Only whole frames are asked for: the Vorbis layer cannot return less
  // than one, and a part frame would shift every later sample.
  const std::uint32_t block = static_cast<std::uint32_t>(channels_) * 2;
  const std::uint32_t usable = length - length % block;
  std::uint32_t filled = 0;
  bool rewoundWithoutData = false;
  while (filled < usable) {
    const int ask = static_cast<int>(std::min<std::uint32_t>(4096, usable - filled));
    int section = 0;
    const long got = ov_read(&state_->file, reinterpret_cast<char*>(buffer + filled), ask,
                             0 /* little-endian */, 2, 1 /* signed */, &section);
    if (got > 0) {
      filled += static_cast<std::uint32_t>(std::min<long>(got, ask));
      rewoundWithoutData = false;
      continue;
    }
    if (got == 0 && loop_ && !rewoundWithoutData && ov_time_seek(&state_->file, 0.0) == 0) {
      // The data starts again from the beginning. If it ends again before
      // one byte came, the file holds no sound and looping would never end.
      rewoundWithoutData = true;
      continue;
    }
    // The end of the data, or a read error (damaged or missing data).
    *ended = true;
    break;
  }
  *written = filled;
  return true;
}

}  // namespace platform
