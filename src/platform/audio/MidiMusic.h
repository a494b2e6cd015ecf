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

  // Reads a standard MIDI file as the piece to play. False when there is no
  // sound font or the file cannot be read or is past kMostFileBytes.
  bool Load(const std::string& path);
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
  // kMostFileBytes is not).
  bool PlayReset(const std::string& path);

 protected:
  bool Mix(float* stereo, std::size_t frames) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The sound font of MIDI music; by default Debian's General MIDI font
// (package timgm6mb-soundfont). Set before the first piece loads.
void SetSoundFontPath(const std::string& path);
std::string GetSoundFontPath();
// Lets the missing sound font be reported again (a new run).
void ResetSoundFontWarning();

}  // namespace platform
