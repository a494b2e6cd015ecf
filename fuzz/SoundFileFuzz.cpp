// Feeds arbitrary bytes to the sound readers: the WAV reader of the sound
// effects (the RIFF chunks, the format, the samples) and the Ogg Vorbis
// decoder of the music (its page reader, packet assembly and the Vorbis
// decoder behind them), which opens a file as the music player does and is
// read to its end, once more after a rewind and once looping, as looping
// music is. A damaged file is refused or ends its data; it never crashes,
// hangs or reads outside a buffer. The file's pages are also read on their
// own: the checksum work of all the searches together stays within each
// search's allowance and twice the bytes of the file.
//
// Seeds: the test fixtures, the damaged Ogg files among them, and
// fuzz/sound_corpus: real header pages followed by false pages, each
// claiming a page of about 57 KB. A false page costs anything only when the
// file holds the page it claims, so the inputs may reach 128 KiB
// (-max_len), room for two such pages, and the seeds are that large
// (tools/soundfixtures/make_fuzz_seeds.py): libFuzzer lengthens its inputs
// only slowly past the largest seed. The corpus folder must exist
// (libFuzzer does not make it):
//   mkdir -p fuzz/corpus_sound
//   LSAN_OPTIONS=suppressions=scripts/sanitize/lsan.supp \
//   fuzz_SoundFileFuzz -dict=fuzz/sound.dict -max_len=131072 fuzz/corpus_sound \
//     tests/fixtures/sound fuzz/sound_corpus

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "platform/audio/OggDecoder.h"
#include "platform/audio/OggPageReader.h"
#include "platform/audio/WaveFile.h"

namespace {

// Decoded sound read from one pass is bounded, so that a stream that claims
// to be hours long does not stall the run.
constexpr std::uint32_t kMaxBytes = 64u << 10;

const std::string& OggPath() {
  static const std::string path = (ScratchFolder("sound_fuzz") / "input.ogg").string();
  return path;
}

void CheckWave(const std::vector<std::uint8_t>& bytes) {
  const auto wave = platform::DecodeWave(bytes);
  if (!wave) return;
  if (!wave->format.IsPlayable()) std::abort();
  const auto block = static_cast<std::size_t>(wave->format.BlockAlign());
  if (block == 0 || wave->samples.size() % block != 0) std::abort();
  if (wave->samples.size() > bytes.size()) std::abort();
}

// Reads the decoder until its data ends; the bytes it claimed to write.
std::uint64_t Drain(platform::OggDecoder& decoder) {
  std::vector<std::uint8_t> buffer(8192);
  std::uint64_t total = 0;
  bool ended = false;
  while (!ended && total < kMaxBytes) {
    std::uint32_t written = 0;
    if (!decoder.GetSegment(buffer.data(), static_cast<std::uint32_t>(buffer.size()), &written,
                            &ended)) {
      std::abort();  // a ready decoder with a buffer always answers
    }
    if (written > buffer.size()) std::abort();
    total += written;
  }
  return total;
}

// Every page of the file, searched for one after the other.
void CheckPages(const std::string& path, std::size_t size) {
  platform::OggPageReader reader;
  if (!reader.Open(path)) return;
  platform::OggPage page;
  std::uint64_t searches = 1;
  while (reader.Next(&page)) ++searches;
  if (reader.CheckedBytes() > searches * platform::OggPageReader::kCheckAllowance + 2 * size) {
    std::abort();
  }
}

void CheckOgg(const std::uint8_t* data, std::size_t size) {
  const std::string& path = OggPath();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  const bool whole = std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !whole) return;
  CheckPages(path, size);
  platform::OggDecoder decoder;
  if (!decoder.Open(path)) return;
  const platform::PcmFormat format = decoder.Format();
  if (format.channels < 1 || format.bitsPerSample != 16) std::abort();
  Drain(decoder);
  decoder.Rewind();
  Drain(decoder);
  decoder.SetLooping(true);
  decoder.Rewind();
  Drain(decoder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckWave(std::vector<std::uint8_t>(data, data + size));
  CheckOgg(data, size);
  return 0;
}
