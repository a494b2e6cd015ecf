#pragma once

// The files of a scenario at its bounds (BoundScenario.h): each written at
// the size given, with contents that cost what such a file can cost.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace boundgen {

// A picture of width × height pixels of a pattern that no pixel repeats
// along a row, as a PNG.
bool WritePicture(const std::filesystem::path& path, std::int32_t width, std::int32_t height);

// A 16-bit PCM WAV file of exactly fileBytes bytes: channels at rate, of a
// tone with noise (every page of its sound differs).
bool WriteWave(const std::filesystem::path& path, std::uint64_t fileBytes, int channels, int rate);

// A sample of the music, -1 to 1, asked for frame by frame and within a
// frame channel by channel.
using Sampler = std::function<float(long frame, int channel)>;

// Ogg Vorbis music of channels at rate, seconds long, encoded at the
// quality given (-0.1 to 1); its header pages also into headerPages when
// one is given.
bool WriteOgg(const std::filesystem::path& path, int channels, int rate, int seconds, float quality,
              const Sampler& sample, std::string* headerPages = nullptr);

// A standard MIDI file of at most fileBytes bytes, one track of notes
// struck and let go at every tick (the densest events a piece holds).
bool WriteDenseMidi(const std::filesystem::path& path, std::uint64_t fileBytes);

// A battle map of side × side cells, each a floor and objects named as
// given, as many records as the map and the file keep; the cells of the
// original map (its markers too) in its top-left corner.
bool WriteFullMap(const std::filesystem::path& path, const std::filesystem::path& original,
                  const std::string& floor, const std::string& object);

// A copy of a font file with a tail of its own after its tables, so that
// no two copies are the same file.
bool CopyFontMadeUnique(const std::filesystem::path& from, const std::filesystem::path& to,
                        int number);

}  // namespace boundgen
