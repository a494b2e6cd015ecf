/*
 * Plays MIDI pieces by rendering a FluidSynth synthesizer into the mixer's stereo sum. Load reads
 * and weighs a file and keeps its bytes, Play hands them to a new FluidSynth player, and Mix then
 * advances that player by rendering, looping back until the repeats are used up. The synthesizer,
 * player and piece are shared with the mixer's rendering, so the methods that touch them hold the
 * mixer's lock. PlayReset drives the same synthesizer with a temporary player, so what it changes
 * stays for later pieces.
 */
#include "platform/audio/MidiMusic.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SharedSoundFont.h"
#include "platform/sys/Files.h"

namespace platform {

namespace {

constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// Frames rendered between two looks at the player's position: the loop
// point is met to within this many frames.
constexpr std::size_t kBlock = 64;

std::mutex soundFontMutex;
std::string soundFontPath = kDefaultSoundFont;
// Shared by all instances, so several synthesizers without a font give one message between resets.
std::atomic<bool> soundFontWarned{false};

void WarnNoSoundFont(const std::string& path) {
  if (soundFontWarned.exchange(true)) return;
  std::fprintf(stderr,
               "No MIDI music: the sound font \"%s\" cannot be loaded "
               "(Debian package timgm6mb-soundfont).\n",
               path.c_str());
}

void QuietLog(int, const char*, void*) {}

// Ticks per quarter note of a standard MIDI file, or 0 when the bytes are
// not one. A time-code division counts as music time unchanged.
std::int32_t Division(const std::vector<std::uint8_t>& bytes) {
  // Fourteen bytes cover the chunk's name, its length and the three 16-bit header fields, the last
  // of which is the division.
  if (bytes.size() < 14 || bytes[0] != 'M' || bytes[1] != 'T' || bytes[2] != 'h' ||
      bytes[3] != 'd') {
    return 0;
  }
  // Stored high byte first: 0x01 0xE0 is 480 ticks a quarter note.
  const std::int32_t division = bytes[12] << 8 | bytes[13];
  if (division & 0x8000) return MidiMusic::kMusicTimePerQuarter;
  return division;
}

}  // namespace

void SetSoundFontPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(soundFontMutex);
  soundFontPath = path;
}

std::string GetSoundFontPath() {
  std::lock_guard<std::mutex> lock(soundFontMutex);
  return soundFontPath;
}

void ResetSoundFontWarning() {
  soundFontWarned = false;
}

struct MidiMusic::State {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  // Set before the attempt, so a failed load is not repeated by this object even if the path
  // changes later.
  bool fontTried = false;
  bool fontLoaded = false;
  std::shared_ptr<SharedSoundFont> font;  // lent to the synthesizer while loaded
  std::vector<std::uint8_t> piece;
  std::int32_t division = 0;
  std::int32_t loopStartTicks = 0;
  std::int32_t repeatsLeft = 0;
  bool seekPending = false;  // the player has not yet moved to the loop start
  bool playing = false;
  std::vector<float> left = std::vector<float>(kBlock);
  std::vector<float> right = std::vector<float>(kBlock);

  bool EnsureFont(const Mixer& mixer) {
    if (!fontTried) {
      fontTried = true;
      const std::string path = GetSoundFontPath();
      font = SharedSoundFont::Acquire(path, mixer);
      fontLoaded = font != nullptr && font->Lend(synth);
      if (!fontLoaded) {
        font.reset();
        WarnNoSoundFont(path);
      }
    }
    return fontLoaded;
  }

  // Call with the mixer locked, or Mix could be using the player being deleted.
  void DropPlayer() {
    if (player != nullptr) {
      fluid_player_stop(player);
      delete_fluid_player(player);
      player = nullptr;
    }
  }

  // Returns a player already started, which the caller must delete, or null with nothing left
  // behind. It makes no sound until the synthesizer is rendered.
  fluid_player_t* StartPlayer(const std::vector<std::uint8_t>& bytes, std::int32_t ticks) {
    fluid_player_t* p = new_fluid_player(synth);
    if (p == nullptr) return nullptr;
    if (fluid_player_add_mem(p, bytes.data(), bytes.size()) != FLUID_OK) {
      delete_fluid_player(p);
      return nullptr;
    }
    if (ticks > 0) fluid_player_seek(p, ticks);
    fluid_player_play(p);
    return p;
  }
};

MidiMusic::MidiMusic(const AudioDevice& device)
    : Voice(device.GetMixer()), state_(std::make_unique<State>()) {
  // FluidSynth's log functions are process-wide, so setting them once serves every instance.
  static std::once_flag once;
  std::call_once(once, [] {
    // The engine reports what matters itself.
    fluid_set_log_function(FLUID_WARN, QuietLog, nullptr);
    fluid_set_log_function(FLUID_INFO, QuietLog, nullptr);
    fluid_set_log_function(FLUID_DBG, QuietLog, nullptr);
  });
  State& s = *state_;
  s.settings = new_fluid_settings();
  if (s.settings == nullptr) return;
  // Matching the mixer's rate lets Mix add one rendered frame to each output frame without
  // resampling.
  fluid_settings_setnum(s.settings, "synth.sample-rate", GetMixer()->Rate());
  // The player advances with the rendered samples, not with a system timer.
  fluid_settings_setstr(s.settings, "player.timing-source", "sample");
  // FluidSynth's default output level is far below that of the other music.
  fluid_settings_setnum(s.settings, "synth.gain", 0.5);
  // State set by one piece (a reset file) carries over to the next.
  fluid_settings_setint(s.settings, "player.reset-synth", 0);
  s.synth = new_fluid_synth(s.settings);
}

MidiMusic::~MidiMusic() {
  // The voice leaves the mixer before anything it renders with is freed. The player goes before
  // the synthesizer it drives, the lent font is withdrawn while the synthesizer still exists, and
  // the settings go last.
  auto lock = LockMixer();
  DeactivateLocked();
  State& s = *state_;
  s.DropPlayer();
  if (s.synth != nullptr) {
    if (s.fontLoaded) s.font->Withdraw(s.synth);
    delete_fluid_synth(s.synth);
  }
  s.font.reset();
  if (s.settings != nullptr) delete_fluid_settings(s.settings);
}

bool MidiMusic::IsUsable() const {
  return state_->synth != nullptr;
}

bool MidiMusic::LoadSoundFont() {
  auto lock = LockMixer();
  return state_->synth != nullptr && state_->EnsureFont(*GetMixer());
}

bool MidiMusic::HasSoundFont() const {
  auto lock = LockMixer();
  return state_->fontLoaded;
}

std::uint64_t MidiMusic::ResetSteps(const MidiWeight& weight) {
  // Notes past the voice limit add no rendering cost, though they still count in the load and send
  // steps. The voices alone let sixteen notes pass a reset's bound (4,800,000 steps) but not
  // seventeen (5,100,000).
  return weight.loadSteps + weight.sendSteps +
         std::min(weight.notes, kVoices) * kVoiceStepsPerReset;
}

std::int32_t MidiMusic::ReadWeighed(const std::string& path, std::vector<std::uint8_t>& bytes,
                                    MidiWeight* weight, bool reset) {
  // Assumed until the file passes, so the early returns below need not set it.
  refusal_ = Refusal::kUnreadable;
  MidiWeight own;
  if (weight == nullptr) weight = &own;
  *weight = MidiWeight{};
  if (ReadWholeFile(path, bytes, kMostFileBytes) != WholeFile::Read) return 0;
  const std::int32_t division = Division(bytes);
  if (division <= 0 || !WeighMidi(bytes, weight)) return 0;
  const bool tooCostly =
      reset ? ResetSteps(*weight) > kMostResetSteps
            : weight->bytes > kMostPieceBytes || weight->burstSteps > kMostBurstSteps;
  if (tooCostly) {
    refusal_ = Refusal::kTooCostly;
    return 0;
  }
  refusal_ = Refusal::kNone;
  return division;
}

bool MidiMusic::Load(const std::string& path, MidiWeight* weight) {
  // Read and weighed before the mixer is locked: the sound plays on while
  // it is.
  std::vector<std::uint8_t> bytes;
  const std::int32_t division = ReadWeighed(path, bytes, weight, false);
  if (division <= 0) return false;
  auto lock = LockMixer();
  State& s = *state_;
  // A missing font also fails here, but LastRefusal then says kNone because the file itself was
  // accepted.
  if (s.synth == nullptr || !s.EnsureFont(*GetMixer())) return false;
  // A running player is left alone; the new piece is heard from the next Play.
  s.piece = std::move(bytes);
  s.division = division;
  return true;
}

void MidiMusic::Play(std::int32_t startPoint, std::int32_t repeats) {
  auto lock = LockMixer();
  State& s = *state_;
  if (s.synth == nullptr || s.piece.empty()) return;
  s.DropPlayer();
  // Converts music time to the file's ticks in 64 bits, so the product cannot overflow. At
  // division 480, a start of 1536 becomes 1536 * 480 / 768 = 960 ticks.
  const std::int64_t ticks =
      startPoint > 0 ? static_cast<std::int64_t>(startPoint) * s.division / kMusicTimePerQuarter
                     : 0;
  s.loopStartTicks = static_cast<std::int32_t>(std::min<std::int64_t>(ticks, INT32_MAX));
  s.repeatsLeft = repeats > 0 ? repeats : 0;
  s.seekPending = false;
  s.player = s.StartPlayer(s.piece, s.loopStartTicks);
  s.playing = s.player != nullptr;
  if (s.playing) ActivateLocked();
}

void MidiMusic::Stop() {
  auto lock = LockMixer();
  State& s = *state_;
  s.DropPlayer();
  // With the piece gone, a later Play does nothing until another Load.
  s.piece.clear();
  s.playing = false;
  // The dropped player sends no more note-offs, so held notes on all channels (-1) are cut here.
  if (s.synth != nullptr) fluid_synth_all_sounds_off(s.synth, -1);
  DeactivateLocked();
}

bool MidiMusic::IsPlaying() const {
  auto lock = LockMixer();
  return state_->playing;
}

bool MidiMusic::PlayReset(const std::string& path, MidiWeight* weight) {
  std::vector<std::uint8_t> bytes;
  if (ReadWeighed(path, bytes, weight, true) <= 0) return false;
  auto lock = LockMixer();
  State& s = *state_;
  if (s.synth == nullptr || !s.EnsureFont(*GetMixer())) return false;
  fluid_player_t* reset = s.StartPlayer(bytes, 0);
  if (reset == nullptr) return false;
  // 100 ms of music time pass through the synthesizer; the sound is dropped.
  const std::size_t frames = static_cast<std::size_t>(GetMixer()->Rate()) / 10;
  // At 44100 Hz this is 4410 frames, rounded up to 69 whole blocks. Rendering is what advances the
  // player and so delivers the file's events.
  for (std::size_t done = 0; done < frames; done += kBlock) {
    fluid_synth_write_float(s.synth, static_cast<int>(kBlock), s.left.data(), 0, 1, s.right.data(),
                            0, 1);
  }
  fluid_player_stop(reset);
  delete_fluid_player(reset);
  // Silences notes the reset file started, while its controllers and programs stay in force.
  fluid_synth_all_sounds_off(s.synth, -1);
  return true;
}

// Takes no lock itself, so it must be called with the mixer locked. Returns false when the voice
// has nothing more to play.
bool MidiMusic::Mix(float* stereo, std::size_t frames) {
  State& s = *state_;
  if (s.synth == nullptr) return false;
  // FluidSynth's samples are nominally within -1 to 1; this brings them to the 16-bit scale.
  const float gain = GainLocked() * 32768.0f;
  for (std::size_t done = 0; done < frames;) {
    // The last block may be short: 100 frames are rendered as 64 and 36.
    const std::size_t n = std::min(kBlock, frames - done);
    fluid_synth_write_float(s.synth, static_cast<int>(n), s.left.data(), 0, 1, s.right.data(), 0,
                            1);
    for (std::size_t i = 0; i < n; ++i) {
      stereo[2 * (done + i)] += s.left[i] * gain;
      stereo[2 * (done + i) + 1] += s.right[i] * gain;
    }
    done += n;
    // A finished piece still renders, so its notes can fade out.
    if (!s.playing || s.player == nullptr) continue;
    const bool atEnd =
        fluid_player_get_current_tick(s.player) >= fluid_player_get_total_ticks(s.player);
    // Seeing the player away from the end proves the seek took effect, so the next end counts as a
    // new one. Without this flag, one end seen over several blocks would use up several repeats.
    // Two repeats play the piece three times in all.
    if (!atEnd) {
      s.seekPending = false;
    } else if (!s.seekPending) {
      if (s.repeatsLeft > 0) {
        --s.repeatsLeft;
        s.seekPending = true;
        fluid_player_seek(s.player, s.loopStartTicks);
      } else {
        s.playing = false;
      }
    }
  }
  // After the last repeat the voice stays until the notes have died away.
  return s.playing || fluid_synth_get_active_voice_count(s.synth) > 0;
}

}  // namespace platform
