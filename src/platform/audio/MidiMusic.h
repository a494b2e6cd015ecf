#pragma once

// MIDI music through a FluidSynth synthesizer with a General MIDI sound font.
// Each MidiMusic is one synthesizer (one "performance") that plays one piece
// at a time; the synthesizer keeps its state (programs, controllers) from
// piece to piece, which is why a reset file can be played through it.
//
// The sound font is loaded by LoadSoundFont or else on the first piece.
// When it is missing, no MIDI plays and the engine says so once on standard
// error.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/MidiWeight.h"
#include "platform/audio/Voice.h"
#include "platform/memory/MemoryShares.h"

namespace platform {

class AudioDevice;

class MidiMusic : public Voice {
 public:
  // Music time counts this many units per quarter note.
  static constexpr std::int32_t kMusicTimePerQuarter = 768;

  explicit MidiMusic(const AudioDevice& device);
  ~MidiMusic() override;

  // False when the synthesizer could not be created.
  bool IsUsable() const;

  // Loads the sound font now rather than on the first piece (a few tens of
  // milliseconds for a General MIDI font): the music player does it while
  // it is set up, so that a piece started by a script's statement finds it
  // loaded. False when there is none; tried once.
  bool LoadSoundFont();
  bool HasSoundFont() const;

  // The most bytes a MIDI file may have; a larger one is refused from its
  // size as an unreadable one is. FluidSynth parses a piece when it starts
  // to play, with the mixer held, and keeps each event as a record of its
  // own: a file of 1 MiB of the densest events (half a million) took 2 s
  // and 50 MB on the development machine under load, 4 MiB 7.7 s. A real
  // piece is a few tens of kilobytes; the largest run to some hundreds.
  static constexpr std::size_t kMostFileBytes = memshare::kMusic / memshare::kSynthBytesPerMidiByte;

  // A piece is weighed from its bytes before the synthesizer is given it
  // (platform/audio/MidiWeight.h) and refused past these: the memory the
  // synthesizer holds for it, so that both channels' pieces stay within the
  // music's share (a real piece of some hundreds of kilobytes holds a few
  // megabytes), and the work of its busiest moment, sent at once in the
  // mixer's callback (a real piece's busiest is well under a millisecond;
  // 170,000 notes at once took half a second).
  static constexpr std::uint64_t kMostPieceBytes = memshare::kMusic / 2;
  static constexpr std::uint64_t kMostBurstSteps = 20'000'000;
  // The reset file is played through at every start of a piece, on the
  // caller's thread: its parse, all its events and 100 ms of the voices its
  // notes start are at most this (some 5 ms; a reset file of controllers
  // and a few system-on messages weighs some tens of microseconds).
  static constexpr std::uint64_t kMostResetSteps = 5'000'000;
  // 100 ms of one voice rendered, in the same steps.
  static constexpr std::uint64_t kVoiceStepsPerReset = 300'000;
  static constexpr std::uint64_t kVoices = 256;

  // Why the last Load or PlayReset refused its file.
  enum class Refusal : std::uint8_t {
    kNone,
    kUnreadable,  // missing, unreadable, or past kMostFileBytes
    kTooCostly,   // past the bounds of its weight
  };
  Refusal LastRefusal() const { return refusal_; }

  // What playing a reset file of this weight costs, in the steps above.
  static std::uint64_t ResetSteps(const MidiWeight& weight);

  // Reads a standard MIDI file as the piece to play. False when there is no
  // sound font or the file cannot be read, is past kMostFileBytes or weighs
  // more than the bounds above. The weight, when asked for, is the file's.
  bool Load(const std::string& path, MidiWeight* weight = nullptr);
  // Plays the loaded piece from startPoint (music time); at its end it goes
  // back to startPoint, repeats more times.
  void Play(std::int32_t startPoint, std::int32_t repeats);
  // Stops at once (silence) and forgets the piece.
  void Stop();
  // True from Play until the piece has played its last repeat or is stopped.
  bool IsPlaying() const;

  // Runs the file's first 100 ms through the synthesizer without sound and
  // forgets it: a file of controller and system messages resets the state of
  // the synthesizer. False when it could not be played (a file past
  // kMostFileBytes or kMostResetSteps is not). The weight, when asked
  // for, is the file's.
  bool PlayReset(const std::string& path, MidiWeight* weight = nullptr);

 protected:
  bool Mix(float* stereo, std::size_t frames) override;

 private:
  // Reads and weighs a file; its division, 0 when refused.
  std::int32_t ReadWeighed(const std::string& path, std::vector<std::uint8_t>& bytes,
                           MidiWeight* weight, bool reset);

  struct State;
  std::unique_ptr<State> state_;
  Refusal refusal_ = Refusal::kNone;
};

// The sound font of MIDI music; by default Debian's General MIDI font
// (package timgm6mb-soundfont). Set before the first piece loads.
void SetSoundFontPath(const std::string& path);
std::string GetSoundFontPath();
// Lets the missing sound font be reported again (a new run).
void ResetSoundFontWarning();

}  // namespace platform
