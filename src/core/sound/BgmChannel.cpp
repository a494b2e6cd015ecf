#include "core/sound/BgmChannel.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/Sjis.h"
#include "core/WorkMeter.h"
#include "core/files/RefusedFiles.h"
#include "core/image/ImageFile.h"
#include "core/sound/BgmPlayer.h"
#include "core/sound/StreamSound.h"
#include "core/sound/VolumeConversion.h"
#include "platform/audio/MidiMusic.h"
#include "platform/audio/Mp3Music.h"
#include "platform/audio/OggDecoder.h"
#include "platform/sys/Files.h"

namespace {

// The three characters after the first ".", or empty.
std::string Extension(const std::string& name) {
  const auto dot = name.find('.');
  if (dot == std::string::npos || name.size() - dot - 1 < 3) return {};
  return name.substr(dot + 1, 3);
}

// Whether a MIDI file is within the bound the synthesizer reads; a larger
// one is refused as an unreadable one is, and debug mode names it.
bool MidiWithinBound(const std::string& path) {
  const std::optional<std::uint64_t> size = platform::FileSize(path);
  if (!size || *size <= platform::MidiMusic::kMostFileBytes) return true;
  ReportRefusedFile(path, TooLargeReason(platform::MidiMusic::kMostFileBytes));
  return false;
}

// A piece whose start would cost more than its kind allows is refused as
// an unreadable one is; debug mode names it.
void ReportTooCostly(const std::string& path) {
  ReportRefusedFile(path, Sjis("音楽の再生に手間がかかりすぎます"));
}

// A start's work, charged to the script whose statement starts the piece
// (nothing outside a script's run): the steps of the weights stand for
// about a nanosecond each, as a work unit does.
void ChargeStart(std::uint64_t steps) {
  WorkMeter::ChargeEach(steps, 1);
}

// The name up to three characters after its first "." (the file to look up).
std::string CutAfterExtension(const std::string& name) {
  const auto dot = name.find('.');
  if (dot == std::string::npos) return name;
  return name.substr(0, std::min(name.size(), dot + 4));
}

}  // namespace

BgmChannel::BgmChannel() = default;

BgmChannel::~BgmChannel() {
  Release();
}

bool BgmChannel::Init(BgmPlayer* owner, platform::AudioDevice* device) {
  owner_ = owner;
  device_ = device;
  volume_ = -9600;
  targetVolume_ = -9600;
  fadeLevel_ = 0.0;
  fadeStep_ = 0.0;
  mp3_.reset();
  stream_ = std::make_unique<StreamSound>();
  stream_->SetDevice(device);
  stream_->SetLooping(true);
  midi_ = std::make_unique<platform::MidiMusic>(*device);
  if (!midi_->IsUsable()) {
    midi_.reset();
    stream_.reset();
    owner_ = nullptr;
    device_ = nullptr;
    return false;
  }
  // Loaded here, while the game is set up, and kept for the channel's
  // life: a piece started by a script's statement (a battle's music) would
  // otherwise load it within the statement.
  midi_->LoadSoundFont();
  return true;
}

void BgmChannel::PlayFile(const std::string& name, std::int32_t startPoint, bool loop,
                          bool fadeIn) {
  if (owner_ == nullptr) return;
  Stop();
  mp3Flag_ = false;
  oggFlag_ = false;
  loopFlag_ = false;
  startingFlag_ = true;
  fileName_ = name;
  startSteps_ = 0;

  const std::int32_t volume = std::clamp(owner_->EffectiveVolume(), -9600, 0);
  volume_ = volume;
  targetVolume_ = volume;
  fadeLevel_ = DbToLinear(volume);
  fadeStep_ = 0.0;
  // The piece starts at the volume it will have after the step below, so
  // that nothing is heard at full loudness in between.
  const std::int32_t startVolume = fadeIn ? LinearToDb(kFadeFloor) : volume;

  const std::string extension = Extension(name);
  bool started = false;
  if (extension == "ogg") {
    oggFlag_ = true;
    started = PlayOgg(owner_->FindFile(CutAfterExtension(name)), loop, startVolume);
  } else if (extension == "mp3") {
    mp3Flag_ = true;
    started = PlayMp3(owner_->FindFile(CutAfterExtension(name)), startVolume);
  } else {
    started = PlayMidi(name, startPoint, loop, startVolume);
  }
  if (!started) {
    fileName_.clear();
    Stop();
  } else {
    if (fadeIn) {
      FadeIn(volume);
    } else {
      SetVolume(volume);
    }
    loopFlag_ = loop;
    owner_->MarkPlaying(this);
  }
  // Last: past the script's work the charge ends its statement, with the
  // piece started (or not) as a whole.
  ChargeStart(std::exchange(startSteps_, 0));
}

bool BgmChannel::PlayOgg(const std::string& path, bool loop, std::int32_t startVolume) {
  if (path.empty()) return false;
  // Start hands the stream's loop flag to the decoder before the buffer is
  // first filled, so that a piece shorter than the buffer loops inside it
  // without a gap.
  stream_->SetLooping(loop);
  auto decoder = std::make_unique<platform::OggDecoder>(path);
  if (decoder->LastRefusal() == platform::OggDecoder::Refusal::kTooCostly) ReportTooCostly(path);
  // The set-up and the first second decoded, read before the refill thread
  // may fill (the stream is not playing yet).
  const platform::OggDecoder& opened = *decoder;
  const bool started = stream_->Start(std::move(decoder));
  if (started) startSteps_ += opened.WorkDone();
  if (!started) return false;
  stream_->SetVolume(startVolume);
  stream_->Play();
  return true;
}

bool BgmChannel::PlayMp3(const std::string& path, std::int32_t startVolume) {
  mp3_.reset();
  if (path.empty()) return false;
  mp3_ = std::make_unique<platform::Mp3Music>(*device_);
  const bool opened = mp3_->Open(path);
  startSteps_ += mp3_->OpenSteps();
  if (mp3_->LastRefusal() == platform::Mp3Music::Refusal::kTooLarge) {
    ReportRefusedFile(path, TooLargeReason(platform::Mp3Music::kMostFileBytes));
  } else if (mp3_->LastRefusal() == platform::Mp3Music::Refusal::kTooCostly) {
    ReportRefusedFile(path, Sjis("タグが多すぎます（続けて") +
                                std::to_string(platform::Mp3Music::kMostSeeksPerCall) +
                                Sjis("個まで）"));
  }
  if (!opened) return false;
  mp3_->SetVolume(startVolume);
  mp3_->Run();
  return true;
}

bool BgmChannel::PlayMidi(const std::string& name, std::int32_t startPoint, bool loop,
                          std::int32_t startVolume) {
  if (midi_ == nullptr) return false;
  // A reset file puts the synthesizer back into a known state first.
  if (owner_->HasMidiReset() && MidiWithinBound(BgmPlayer::kMidiResetFile)) {
    platform::MidiWeight reset;
    if (midi_->PlayReset(BgmPlayer::kMidiResetFile, &reset)) {
      startSteps_ += platform::MidiMusic::ResetSteps(reset);
    } else if (midi_->LastRefusal() == platform::MidiMusic::Refusal::kTooCostly) {
      ReportTooCostly(BgmPlayer::kMidiResetFile);
    }
  }
  const std::string path = owner_->FindFile(name);
  platform::MidiWeight piece;
  if (path.empty() || !MidiWithinBound(path)) return false;
  if (!midi_->Load(path, &piece)) {
    if (midi_->LastRefusal() == platform::MidiMusic::Refusal::kTooCostly) ReportTooCostly(path);
    return false;
  }
  // The parse and the busiest moment happen in the mixer's callback as the
  // piece starts and plays; the start pays for them.
  startSteps_ += piece.loadSteps + piece.burstSteps;
  midi_->SetVolume(startVolume);
  midi_->Play(startPoint, loop ? 1000 : 0);
  return true;
}

void BgmChannel::Stop() {
  fadeLevel_ = 0.0;
  fadeStep_ = 0.0;
  volume_ = -9600;
  targetVolume_ = -9600;
  if (oggFlag_ && stream_ != nullptr) {
    if (stream_->IsReady()) stream_->Stop();
    stream_->Release();
  }
  if (mp3Flag_ && mp3_ != nullptr) {
    mp3_->Stop();
    mp3_.reset();
  }
  if (!oggFlag_ && !mp3Flag_ && midi_ != nullptr) midi_->Stop();
  mp3Flag_ = false;
  oggFlag_ = false;
  loopFlag_ = false;
  startingFlag_ = false;
  if (owner_ != nullptr) owner_->MarkStopped(this);
  fileName_.clear();
}

void BgmChannel::StepFade() {
  if (fadeStep_ > 0.0) {
    fadeLevel_ += fadeStep_;
    if (LinearToDb(fadeLevel_) >= targetVolume_) {
      SetVolume(targetVolume_);
      fadeLevel_ = DbToLinear(targetVolume_);
      fadeStep_ = 0.0;
    } else {
      SetVolume(LinearToDb(fadeLevel_));
    }
  } else if (fadeStep_ < 0.0) {
    fadeLevel_ += fadeStep_;
    if (fadeLevel_ < kFadeFloor) {
      SetVolume(targetVolume_);
      fadeLevel_ = DbToLinear(targetVolume_);
      fadeStep_ = 0.0;
      Stop();
    } else {
      SetVolume(LinearToDb(fadeLevel_));
    }
  }
}

void BgmChannel::FadeIn(std::int32_t target) {
  if (fadeStep_ < 0.0) return;
  targetVolume_ = target;
  fadeStep_ = (DbToLinear(target) - kFadeFloor) / kFadeUpdates;
  fadeLevel_ = kFadeFloor;
  SetVolume(LinearToDb(kFadeFloor));
}

void BgmChannel::FadeOut() {
  fadeLevel_ = DbToLinear(volume_);
  fadeStep_ = fadeLevel_ / -kFadeUpdates;
  targetVolume_ = -9600;
}

void BgmChannel::SetVolume(std::int32_t volume) {
  volume_ = volume;
  if (mp3Flag_) {
    if (mp3_ != nullptr) mp3_->SetVolume(volume);
  } else if (oggFlag_) {
    if (stream_ != nullptr && stream_->State() == StreamSound::kPlaying) {
      stream_->SetVolume(volume);
    }
  } else if (midi_ != nullptr) {
    midi_->SetVolume(volume);
  }
}

bool BgmChannel::IsPlaying() {
  if (mp3Flag_) return mp3_ != nullptr && !mp3_->TakeCompletionEvent();
  if (oggFlag_) return stream_ != nullptr && !stream_->IsFinished();
  if (midi_ == nullptr) return false;
  const bool playing = midi_->IsPlaying();
  if (startingFlag_) {
    // Until the synthesizer first reports the piece playing, it counts as
    // playing.
    if (playing) startingFlag_ = false;
    return true;
  }
  return playing;
}

bool BgmChannel::RestartMp3AtEnd() {
  if (!mp3Flag_ || mp3_ == nullptr || !loopFlag_) return false;
  if (!mp3_->TakeCompletionEvent()) return false;
  mp3_->Stop();
  mp3_->Rewind();
  mp3_->Run();
  return true;
}

void BgmChannel::Release() {
  fileName_.clear();
  if (owner_ != nullptr) Stop();
  if (stream_ != nullptr) stream_->Release();
  stream_.reset();
  mp3_.reset();
  midi_.reset();
  owner_ = nullptr;
  device_ = nullptr;
}
