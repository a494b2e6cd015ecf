// Each sound and music decoder at its costliest, per step of the weight a
// script is charged for it (a step stands for about a nanosecond, as a work
// unit does): the Ogg part's set-up as weighed from its setup header
// (books of every kind just within the bounds) and its decoding of the
// richest sound (8 channels at 192 kHz); a MIDI piece's parse, its busiest
// moment and the reset file; an MP3 file's opening behind the most tags a
// call passes and behind junk; a WAV file of empty chunks. Each reports its
// weight ("steps") and the time per step ("ns_per_step"). Run with
//   --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true
// and read the "_max" lines of ns_per_step.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "BoundFiles.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MidiMusic.h"
#include "platform/audio/MidiWeight.h"
#include "platform/audio/Mp3Music.h"
#include "platform/audio/OggDecoder.h"
#include "platform/audio/WaveFile.h"
#include "support/MidiFiles.h"
#include "support/VorbisSetups.h"

namespace {

using testsupport::VorbisBook;

std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("sound_weight_" + std::to_string(getpid()) + "_" + name);
}

std::vector<std::filesystem::path> written;

std::string WriteTemp(const std::string& name, const std::string& bytes) {
  const auto path = TempPath(name);
  std::FILE* out = std::fopen(path.string().c_str(), "wb");
  if (out != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  written.push_back(path);
  return path.string();
}

// The weight of one iteration and the time a step of it took: the value's
// inverted rate per iteration, in nanoseconds.
void Report(benchmark::State& state, std::uint64_t steps) {
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["ns_per_step"] = benchmark::Counter(
      static_cast<double>(steps) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A part whose setup header holds as many books of the kind as the bounds
// let through (halved from 255 until the decoder takes it).
std::string PartAtTheBound(const std::string& name, const VorbisBook& book, int partitions = 1) {
  for (std::size_t count = 255; count >= 1; count /= 2) {
    testsupport::VorbisSetupSpec spec;
    spec.books = std::vector<VorbisBook>(count, book);
    spec.partitions = partitions;
    const std::string path = WriteTemp(
        name + ".ogg", testsupport::VorbisPartBytes(7, testsupport::VorbisSetupPacket(spec), 4));
    platform::OggDecoder decoder(path);
    if (decoder.IsReady()) return path;
  }
  return {};
}

void BM_OggSetup(benchmark::State& state) {
  const VorbisBook kinds[] = {
      {platform::OggDecoder::kMostBookEntries, 1, true, false, 0},   // ordered
      {platform::OggDecoder::kMostBookEntries, 1, false, false, 0},  // listed
      {16'384, 16, true, false, 2},                                  // lookup tables
      {4'096, 4, false, true, 0},                                    // sparse, in a residue
  };
  const auto kind = static_cast<std::size_t>(state.range(0));
  const std::string path =
      PartAtTheBound("setup" + std::to_string(kind), kinds[kind], kind == 3 ? 8 : 1);
  if (path.empty()) {
    state.SkipWithError("no part of the kind is taken");
    return;
  }
  std::uint64_t steps = 0;
  for (auto _ : state) {
    platform::OggDecoder decoder(path);
    steps = decoder.WorkDone();
    benchmark::DoNotOptimize(steps);
  }
  Report(state, steps);
}

// Noise at 8 channels and 192 kHz, at the encoder's highest quality: the
// most samples a second and the most bits a sample (0); beside it stereo
// noise at 44.1 kHz at the highest and a low quality (1, 2), to see which
// of the samples and the bytes the time follows.
std::string NoiseOgg(int kind) {
  const int channels = kind == 0 ? 8 : 2;
  const int rate = kind == 0 ? 192000 : 44100;
  const float quality = kind == 2 ? 0.0f : 1.0f;
  const auto file = TempPath("noise" + std::to_string(kind) + ".ogg");
  std::mt19937 random(3);
  std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
  boundgen::WriteOgg(file, channels, rate, kind == 0 ? 3 : 10, quality,
                     [&](long, int) { return noise(random); });
  written.push_back(file);
  return file.string();
}

void BM_OggDecode(benchmark::State& state) {
  const std::string path = NoiseOgg(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> buffer(1u << 16);
  std::uint64_t steps = 0;
  for (auto _ : state) {
    platform::OggDecoder decoder(path);
    for (bool ended = false; !ended;) {
      std::uint32_t got = 0;
      if (!decoder.GetSegment(buffer.data(), static_cast<std::uint32_t>(buffer.size()), &got,
                              &ended))
        break;
    }
    steps = decoder.WorkDone();
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  Report(state, steps);
}

platform::AudioDevice& Device() {
  static const std::unique_ptr<platform::AudioDevice> device = platform::AudioDevice::Open();
  return *device;
}

platform::MidiMusic& Synth() {
  static const std::unique_ptr<platform::MidiMusic> music = [] {
    auto made = std::make_unique<platform::MidiMusic>(Device());
    made->LoadSoundFont();
    return made;
  }();
  return *music;
}

platform::MidiWeight Weigh(const std::string& file) {
  platform::MidiWeight weight;
  platform::WeighMidi(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()),
                      &weight);
  return weight;
}

// The largest file of count copies of the event that the bound on steps
// lets through, from count halved until it does.
std::string EventsWithin(std::uint32_t count, const std::string& event, std::uint64_t most,
                         std::uint64_t (*stepsOf)(const platform::MidiWeight&)) {
  for (; count >= 1; count /= 2) {
    const std::string file = testsupport::MidiFile(testsupport::MidiEvents(count, 0, event));
    if (stepsOf(Weigh(file)) <= most) return file;
  }
  return {};
}

// The reset file: system-on messages (each resets every channel), note
// after note (each takes a voice), as many as kMostResetSteps lets through.
void BM_MidiReset(benchmark::State& state) {
  if (!Synth().HasSoundFont()) {
    state.SkipWithError("no sound font");
    return;
  }
  const std::string event =
      state.range(0) == 0 ? testsupport::kGmSystemOn : std::string("\x90\x3C\x64", 3);
  const std::string file = EventsWithin(
      1u << 20, event, platform::MidiMusic::kMostResetSteps,
      [](const platform::MidiWeight& w) { return platform::MidiMusic::ResetSteps(w); });
  const std::string path = WriteTemp("reset" + std::to_string(state.range(0)) + ".mid", file);
  const std::uint64_t steps = platform::MidiMusic::ResetSteps(Weigh(file));
  for (auto _ : state) {
    if (!Synth().PlayReset(path)) state.SkipWithError("the reset file was refused");
  }
  Report(state, steps);
}

// A piece's parse (boundgen's densest piece of the largest file) and its
// busiest moment: notes all at once, as many as kMostBurstSteps lets
// through, sent in the mixer's first callback.
void BM_MidiPiece(benchmark::State& state) {
  if (!Synth().HasSoundFont()) {
    state.SkipWithError("no sound font");
    return;
  }
  std::string path;
  std::uint64_t steps = 0;
  const bool burst = state.range(0) == 1;
  if (burst) {
    std::uint32_t count = 1u << 18;
    std::string file;
    for (; count >= 1; count /= 2) {
      file = testsupport::MidiFile(testsupport::MidiNotes(count, 0));
      if (Weigh(file).burstSteps <= platform::MidiMusic::kMostBurstSteps) break;
    }
    path = WriteTemp("burst.mid", file);
    const platform::MidiWeight weight = Weigh(file);
    steps = weight.loadSteps + weight.burstSteps;
  } else {
    const auto file = TempPath("dense.mid");
    boundgen::WriteDenseMidi(file, platform::MidiMusic::kMostFileBytes);
    written.push_back(file);
    path = file.string();
    platform::MidiWeight weight;
    if (!Synth().Load(path, &weight)) {
      state.SkipWithError("the dense piece was refused");
      return;
    }
    steps = weight.loadSteps;
  }
  for (auto _ : state) {
    if (!Synth().Load(path)) {
      state.SkipWithError("the piece was refused");
      break;
    }
    Synth().Play(0, 0);
    Device().Render(burst ? 512 : 1);
    Synth().Stop();
  }
  Report(state, steps);
}

std::string Mp3Fixture() {
  const auto fixture =
      std::filesystem::path(ENGINE_SOURCE_DIR) / "tests" / "fixtures" / "sound" / "tone_500ms.mp3";
  std::FILE* in = std::fopen(fixture.string().c_str(), "rb");
  std::string bytes;
  if (in == nullptr) return bytes;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
    bytes.append(chunk, got);
  std::fclose(in);
  return bytes;
}

// An MP3 opened behind the most empty tags one call passes (0), or a file
// that is not MP3 at all, searched for its first frame to the end of the
// decoder's search (1).
void BM_Mp3Open(benchmark::State& state) {
  const std::string emptyTag("ID3\x03\x00\x00\x00\x00\x00\x00", 10);
  std::string bytes;
  if (state.range(0) == 0) {
    for (int i = 0; i < platform::Mp3Music::kMostSeeksPerCall - 4; ++i) bytes += emptyTag;
    bytes += Mp3Fixture();
  } else {
    std::mt19937 random(9);
    bytes.resize(256u << 10);
    for (char& c : bytes) c = static_cast<char>(random() & 0x7F);
  }
  const std::string path = WriteTemp("open" + std::to_string(state.range(0)) + ".mp3", bytes);
  std::uint64_t steps = 0;
  for (auto _ : state) {
    platform::Mp3Music music(Device());
    music.Open(path);
    steps = music.OpenSteps();
  }
  Report(state, steps);
}

// A WAV file of 16 MiB whose chunks before "fmt " are all empty: the walk's
// most chunks for its bytes, at the weight the effect player charges.
void BM_WaveChunks(benchmark::State& state) {
  std::vector<std::uint8_t> bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  const std::uint8_t junk[8] = {'j', 'u', 'n', 'k', 0, 0, 0, 0};
  while (bytes.size() < (16u << 20)) bytes.insert(bytes.end(), junk, junk + 8);
  const std::uint8_t tail[] = {'f',  'm',  't', ' ', 16,   0,    0, 0, 1, 0, 1,  0,
                               0x44, 0xAC, 0,   0,   0x88, 0x58, 1, 0, 2, 0, 16, 0,
                               'd',  'a',  't', 'a', 4,    0,    0, 0, 1, 2, 3,  4};
  bytes.insert(bytes.end(), tail, tail + sizeof tail);
  const auto riff = static_cast<std::uint32_t>(bytes.size() - 8);
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  const std::uint64_t steps = platform::WaveLoadSteps(bytes.size());
  for (auto _ : state) {
    auto wave = platform::DecodeWave(bytes);
    if (!wave) state.SkipWithError("the file was refused");
    benchmark::DoNotOptimize(wave);
  }
  Report(state, steps);
}

double Most(const std::vector<double>& values) {
  return *std::max_element(values.begin(), values.end());
}

BENCHMARK(BM_OggSetup)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("max", Most);
BENCHMARK(BM_OggDecode)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("max", Most);
BENCHMARK(BM_MidiReset)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("max", Most);
BENCHMARK(BM_MidiPiece)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("max", Most);
BENCHMARK(BM_Mp3Open)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("max", Most);
BENCHMARK(BM_WaveChunks)->Unit(benchmark::kMillisecond)->ComputeStatistics("max", Most);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& path : written) std::filesystem::remove(path);
  return 0;
}
