#pragma once

// Standard MIDI files of one track written by the tests: events given as
// bytes after their delta times, the end of the track added.

#include <cstdint>
#include <string>

namespace testsupport {

inline std::string MidiNumber(std::uint32_t value) {
  std::string bytes(1, static_cast<char>(value & 0x7F));
  for (value >>= 7; value != 0; value >>= 7)
    bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  return bytes;
}

inline std::string Big(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// A file of one track whose events (delta times included) are track.
inline std::string MidiFile(const std::string& track, std::uint16_t division = 96) {
  const std::string body = track + std::string("\x00\xFF\x2F\x00", 4);
  return "MThd" + Big(6, 4) + Big(0, 2) + Big(1, 2) + Big(division, 2) + "MTrk" +
         Big(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// count copies of one event, each after delta ticks.
inline std::string MidiEvents(std::uint32_t count, std::uint32_t delta, const std::string& event) {
  std::string track;
  for (std::uint32_t i = 0; i < count; ++i) track += MidiNumber(delta) + event;
  return track;
}

// A note on of channel 1 (key cycling so that each is a note of its own).
inline std::string MidiNotes(std::uint32_t count, std::uint32_t delta) {
  std::string track;
  for (std::uint32_t i = 0; i < count; ++i)
    track += MidiNumber(delta) + "\x90" + static_cast<char>(i % 128) + "\x64";
  return track;
}

inline const std::string kGmSystemOn("\xF0\x05\x7E\x7F\x09\x01\xF7", 7);

}  // namespace testsupport
