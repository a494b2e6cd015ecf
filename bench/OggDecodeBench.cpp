// Decodes five minutes of stereo music at 44100 samples a second, encoded
// once at start-up with the Vorbis library's encoder at its default quality,
// with the engine's Ogg decoder and beside it with the Vorbis file layer,
// both to 16-bit samples 4096 bytes at a time; opens a file of 2 MB of false
// page headers (each claiming a long page) with both, which both refuse; and
// plays with the engine's decoder the music's header pages followed by 1 MB
// of false pages, one every 32 bytes, each claiming a page of about 57 KB
// (argument 255: flags that no page has, as damaged data shows them; 0:
// flags a page can have, so that only the checksum refutes them). The
// "file_bytes" counter is the rate in bytes of the file read, to compare
// the false pages' time per byte with the music's. Run with
//   --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// and read the "_min" lines: the best of five, from the same run.

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BoundFiles.h"
#include "platform/audio/OggDecoder.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 300;

// The bytes of the music's header pages, which Encode writes first.
std::string headerPages;

// Chords that change every half second over a little noise: music enough
// for the encoder to spend its bits as on a piece.
void Encode(const std::string& path) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> noise(-0.02f, 0.02f);
  const double notes[] = {220.0, 261.6, 329.6, 392.0, 440.0, 523.3, 587.3, 659.3};
  const auto sample = [&](long frame, int channel) {
    const long chord = frame / (kRate / 2);
    const double t = static_cast<double>(frame) / kRate;
    double value = 0;
    for (int voice = 0; voice < 3; ++voice) {
      const double f = notes[(chord * 3 + voice * 2) % 8];
      value += channel == 0 ? 0.15 * std::sin(2 * M_PI * f * t)
                            : 0.15 * std::sin(2 * M_PI * f * 1.002 * t + voice);
    }
    return static_cast<float>(value) + noise(random);
  };
  boundgen::WriteOgg(path, 2, kRate, kSeconds, 0.3f, sample, &headerPages);
}

const std::string& MusicPath() {
  static const std::string path = [] {
    const auto file =
        std::filesystem::temp_directory_path() / ("ogg_bench_" + std::to_string(getpid()) + ".ogg");
    Encode(file.string());
    return file.string();
  }();
  return path;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

// Capture patterns every 300 bytes, each with a header that claims a page
// of 255 segments, all of them long: every one is a page to check.
const std::string& FalsePagesPath() {
  static const std::string path = [] {
    const auto file = std::filesystem::temp_directory_path() /
                      ("ogg_bench_false_" + std::to_string(getpid()) + ".ogg");
    std::string bytes;
    std::mt19937 random(11);
    while (bytes.size() < (2u << 20)) {
      std::string unit = std::string("OggS", 4) + std::string(1, '\0');
      for (int i = 0; i < 21; ++i) unit += static_cast<char>(random() & 0xFF);
      unit += std::string(256, '\xFF');
      while (unit.size() < 300) unit += static_cast<char>(random() & 0xFF);
      bytes += unit;
    }
    WriteFile(file.string(), bytes);
    return file.string();
  }();
  return path;
}

// The music's header pages, then 1 MB of false pages with the given flags.
std::string HeadersThenFalsePagesPath(char flags) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("ogg_bench_headers_" + std::to_string(static_cast<unsigned char>(flags)) +
                     "_" + std::to_string(getpid()) + ".ogg");
  MusicPath();
  const std::string unit = std::string("OggS\0", 5) + flags + std::string(26, '\xFF');
  std::string bytes = headerPages;
  while (bytes.size() < headerPages.size() + (1u << 20)) bytes += unit;
  WriteFile(file.string(), bytes);
  return file.string();
}

const std::string& HeadersThenFalsePagesPath255() {
  static const std::string path = HeadersThenFalsePagesPath('\xFF');
  return path;
}

const std::string& HeadersThenFalsePagesPath0() {
  static const std::string path = HeadersThenFalsePagesPath('\0');
  return path;
}

std::uint64_t FileBytes(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}

// Opens the file and reads it to the end of its data, 4096 bytes at a time;
// the bytes of sound.
std::uint64_t DecodeFile(const std::string& path) {
  static std::vector<std::uint8_t> buffer(4096);
  platform::OggDecoder decoder(path);
  std::uint64_t bytes = 0;
  bool ended = false;
  while (!ended) {
    std::uint32_t written = 0;
    if (!decoder.GetSegment(buffer.data(), 4096, &written, &ended)) break;
    bytes += written;
  }
  return bytes;
}

void CountFileBytes(benchmark::State& state, const std::string& path) {
  state.counters["file_bytes"] = benchmark::Counter(
      static_cast<double>(FileBytes(path)) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

void BM_EngineHeadersThenFalsePages(benchmark::State& state) {
  const std::string& path =
      state.range(0) == 0 ? HeadersThenFalsePagesPath0() : HeadersThenFalsePagesPath255();
  for (auto _ : state) {
    if (DecodeFile(path) != 0) state.SkipWithError("the false pages gave sound");
  }
  CountFileBytes(state, path);
}

void BM_EngineRefusesFalsePages(benchmark::State& state) {
  for (auto _ : state) {
    platform::OggDecoder decoder(FalsePagesPath());
    if (decoder.IsReady()) state.SkipWithError("the false pages were taken");
  }
}

void BM_VorbisFileRefusesFalsePages(benchmark::State& state) {
  for (auto _ : state) {
    OggVorbis_File file;
    if (ov_fopen(FalsePagesPath().c_str(), &file) == 0) {
      ov_clear(&file);
      state.SkipWithError("the false pages were taken");
    }
  }
}

void BM_EngineOggDecoder(benchmark::State& state) {
  const std::string& path = MusicPath();
  std::uint64_t bytes = 0;
  for (auto _ : state) bytes += DecodeFile(path);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  CountFileBytes(state, path);
}

void BM_VorbisFileLayer(benchmark::State& state) {
  const std::string& path = MusicPath();
  char buffer[4096];
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
      state.SkipWithError("the file layer cannot open the music");
      return;
    }
    int section = 0;
    for (;;) {
      const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
      if (got == OV_HOLE) continue;
      if (got <= 0) break;
      bytes += static_cast<std::uint64_t>(got);
    }
    ov_clear(&file);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

double Best(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_EngineOggDecoder)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Best);
BENCHMARK(BM_VorbisFileLayer)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Best);
BENCHMARK(BM_EngineHeadersThenFalsePages)
    ->Arg(255)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Best);
BENCHMARK(BM_EngineRefusesFalsePages)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Best);
BENCHMARK(BM_VorbisFileRefusesFalsePages)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Best);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MusicPath();
  FalsePagesPath();
  HeadersThenFalsePagesPath255();
  HeadersThenFalsePagesPath0();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const std::string* path : {&MusicPath(), &FalsePagesPath(), &HeadersThenFalsePagesPath255(),
                                  &HeadersThenFalsePagesPath0()}) {
    std::remove(path->c_str());
  }
  return 0;
}
