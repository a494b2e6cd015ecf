#pragma once

// A sound font loaded once for all the MIDI synthesizers of one mixer. The
// game's two music channels each had their own synthesizer load the same
// General MIDI font: twice the start-up work and twice its memory. The font
// now lives in a synthesizer of its own, which never plays, and is lent to
// the synthesizers that do; it goes when the last of them lets it go.
//
// Only the synthesizers of one mixer share a font: everything they do runs
// under that mixer's lock, which is what keeps the font's reference counts
// consistent.

#include <fluidsynth.h>

#include <memory>
#include <string>

namespace platform {

class Mixer;

class SharedSoundFont {
 public:
  // The font at path for the synthesizers of mixer: the one they already
  // share, or else a fresh load; null when the file cannot be loaded.
  static std::shared_ptr<SharedSoundFont> Acquire(const std::string& path, const Mixer& mixer);

  SharedSoundFont(const SharedSoundFont&) = delete;
  SharedSoundFont& operator=(const SharedSoundFont&) = delete;
  ~SharedSoundFont();

  // Adds the font to a synthesizer's stack; Lend again after Withdraw.
  bool Lend(fluid_synth_t* synth) const;
  // Takes it off again; a synthesizer must give it back before it is
  // deleted, which would delete the fonts on its stack.
  void Withdraw(fluid_synth_t* synth) const;

 private:
  SharedSoundFont() = default;

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* owner_ = nullptr;  // loads and deletes the font; never plays
  fluid_sfont_t* font_ = nullptr;
};

}  // namespace platform
