#pragma once

// A standard MIDI file weighed from its bytes before the synthesizer is
// given it. FluidSynth parses the whole file when the piece starts, keeping
// each event as a record of its own (and a copy of each system exclusive
// message and text), and then sends each event to the synthesizer when its
// time comes, with every event of the same moment sent at once, in the
// mixer's callback: a note costs a voice (some 3 µs when every voice plays
// and one must be taken), a system-on message resets every channel (some
// 21 µs), a controller or a program change well under a microsecond. So
// what a piece costs is its events' records, its parse, and the work of the
// busiest moment; the weight says each, and the player refuses a piece
// past its bounds before the synthesizer sees a byte of it.

#include <cstdint>
#include <span>

namespace platform {

struct MidiWeight {
  std::uint64_t events = 0;  // every event the parse keeps
  std::uint64_t notes = 0;   // note-ons of a velocity above 0
  std::uint64_t systemExclusives = 0;
  // Memory the synthesizer holds for the piece: its events' records, the
  // bytes it copies (system exclusive messages, texts) and what those
  // messages may make it keep (a tuning a message).
  std::uint64_t bytes = 0;
  // The parse's work, in steps of about a nanosecond at the costliest.
  std::uint64_t loadSteps = 0;
  // The work of sending every event (as if all came at once: the reset
  // file's 100 ms).
  std::uint64_t sendSteps = 0;
  // The work of sending the events of the busiest window of kBurstMicros.
  std::uint64_t burstSteps = 0;
};

// The window in which events count as sent at once: some callbacks'
// worth of the mixer's.
inline constexpr std::uint64_t kBurstMicros = 10'000;

// Weighs the file's bytes; false when they are no standard MIDI file. The
// weighing's own work is a walk over the bytes and a sort of the events'
// times.
bool WeighMidi(std::span<const std::uint8_t> bytes, MidiWeight* weight);

}  // namespace platform
