/*
 * Streams decoded sound through a one-second buffer in two halves: while one half plays, a worker
 * thread refills the other. Start takes over a decoder, fills the whole buffer and starts the
 * thread if none is running; Stop rewinds for the next Play. fillMutex_ keeps fills, rewinds and
 * decoder changes apart, and wakeMutex_ guards the request counts. IsFinished compares the play
 * position with the end mark a refill left.
 */
#include "core/StreamSound.h"

#include <chrono>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/PCMDecoder.h"
#include "platform/audio/SoundBuffer.h"

StreamSound::StreamSound() = default;

StreamSound::~StreamSound() {
  Release();
}

bool StreamSound::SetFormat(const platform::PCMDecoder& decoder) {
  if (!decoder.IsReady()) return false;
  format_ = decoder.Format();
  return format_.IsPlayable();
}

bool StreamSound::Start(std::unique_ptr<platform::PCMDecoder> decoder) {
  if (device_ == nullptr || decoder == nullptr || !decoder->IsReady()) {
    ready_ = false;
    return false;
  }
  // A thread kept from an earlier Start sees kStopped and leaves the buffer alone while the
  // decoder is replaced.
  state_ = kStopped;
  {
    std::lock_guard<std::mutex> lock(fillMutex_);
    decoder_ = std::move(decoder);
    decoder_->SetLooping(loop_);
  }
  if (!SetFormat(*decoder_)) {
    Release();
    return false;
  }
  // One second of sound; the halves hold whole frames.
  bufferBytes_ = static_cast<std::uint32_t>(format_.BytesPerSecond());
  const std::uint32_t block = static_cast<std::uint32_t>(format_.BlockAlign());
  // Rounding down avoids splitting a frame: at 44100 bytes a second with 4-byte frames, 22050
  // becomes 22048, and the second half takes the other 22052.
  half_ = bufferBytes_ / 2 / block * block;
  if (buffer_ == nullptr) buffer_ = device_->CreateBuffer(format_, bufferBytes_);
  if (buffer_ == nullptr) {
    Release();
    return false;
  }
  if (!Prefill()) return false;
  if (!thread_.joinable()) {
    stop_ = false;
    thread_ = std::thread(&StreamSound::ThreadMain, this);
  }
  ready_ = true;
  return true;
}

// The caller holds fillMutex_. The whole range is written, so zeros from the new vector replace
// old sound past what the decoder gave.
bool StreamSound::Fill(std::uint32_t offset, std::uint32_t bytes, std::uint32_t* written,
                       bool* ended) {
  std::vector<std::uint8_t> data(bytes);
  *written = 0;
  *ended = false;
  const bool ok = decoder_->GetSegment(data.data(), bytes, written, ended);
  if (*written > bytes) *written = bytes;
  buffer_->Write(offset, data.data(), bytes);
  return ok;
}

bool StreamSound::Prefill() {
  std::lock_guard<std::mutex> lock(fillMutex_);
  if (decoder_ == nullptr || buffer_ == nullptr) return false;
  decoder_->Rewind();
  buffer_->SetPlayPosition(0);
  endState_ = kNotEnded;
  endPosition_ = 0;
  std::uint32_t written = 0;
  bool ended = false;
  // What the decoder did not fill is silence; an end here is found again
  // (with nothing written) by the first refill.
  Fill(0, bufferBytes_, &written, &ended);
  return true;
}

void StreamSound::Play() {
  if (!ready_) return;
  buffer_->Play(true);
  state_ = kPlaying;
}

void StreamSound::Stop() {
  if (!ready_) return;
  // Set before the rewind, so that a pass taking the lock after Prefill fills nothing and expects
  // the first half next.
  state_ = kStopped;
  buffer_->Stop();
  Prefill();
}

void StreamSound::SetLooping(bool loop) {
  loop_ = loop;
  std::lock_guard<std::mutex> lock(fillMutex_);
  if (decoder_ != nullptr) decoder_->SetLooping(loop);
}

void StreamSound::SetVolume(std::int32_t hundredthsDb) {
  if (buffer_ != nullptr) buffer_->SetVolume(hundredthsDb);
}

// Fills a half only while the play position is in the other; nextIsFirst keeps a half from being
// filled twice in one round.
void StreamSound::RefillPass(bool& nextIsFirst) {
  std::lock_guard<std::mutex> lock(fillMutex_);
  const std::int32_t state = state_;
  if (state == kStopped) {
    nextIsFirst = true;
    return;
  }
  if (state != kPlaying || buffer_ == nullptr || decoder_ == nullptr) return;
  const std::uint32_t position = buffer_->GetPlayPosition();
  std::uint32_t written = 0;
  bool ended = false;
  if (nextIsFirst && position >= half_) {
    Fill(0, half_, &written, &ended);
    nextIsFirst = false;
    // After the end every fill ends again with nothing written, which moves
    // the end mark forward to a point the position is sure to pass.
    if (ended) {
      endPosition_ = written;
      endState_ = kEndedInFirstHalf;
    }
  } else if (!nextIsFirst && position < half_) {
    Fill(half_, bufferBytes_ - half_, &written, &ended);
    nextIsFirst = true;
    if (ended) {
      endPosition_ = half_ + written;
      endState_ = kLastHalf;
    }
  }
}

void StreamSound::ThreadMain() {
  bool nextIsFirst = true;
  std::unique_lock<std::mutex> lock(wakeMutex_);
  while (!stop_) {
    // Read before the pass: a request that arrives during it stays unserved, so the wait ends at
    // once and another pass runs.
    const std::uint64_t request = wakeRequests_;
    lock.unlock();
    RefillPass(nextIsFirst);
    lock.lock();
    served_ = request;
    wake_.notify_all();
    wake_.wait_for(lock, std::chrono::milliseconds(kPollMilliseconds),
                   [this] { return stop_ || wakeRequests_ != served_; });
  }
  // StopThread clears stop_ after the join, so a RefillNow caller waking late needs served_ to get
  // out.
  served_ = wakeRequests_;
  wake_.notify_all();
}

bool StreamSound::RefillNow() {
  std::unique_lock<std::mutex> lock(wakeMutex_);
  if (!thread_.joinable() || stop_) return false;
  const std::uint64_t request = ++wakeRequests_;
  wake_.notify_all();
  wake_.wait(lock, [this, request] { return served_ >= request || stop_; });
  return served_ >= request;
}

// Must be polled, as the step from kEndedInFirstHalf to kLastHalf is made here. With half_ 22048
// and the end at 1000, position 30000 is past the mark but still plays earlier sound.
bool StreamSound::IsFinished() {
  if (buffer_ == nullptr) return false;
  const std::int32_t endState = endState_;
  if (endState == kEndedInFirstHalf) {
    // The end lies in the first half: wait until the buffer has wrapped
    // into it.
    if (buffer_->GetPlayPosition() < half_) endState_ = kLastHalf;
    return false;
  }
  if (endState == kLastHalf) return buffer_->GetPlayPosition() >= endPosition_;
  return false;
}

void StreamSound::StopThread() {
  if (!thread_.joinable()) return;
  {
    // Without the lock the thread could miss the wake between testing stop_ and going to sleep.
    std::lock_guard<std::mutex> lock(wakeMutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
  stop_ = false;
}

void StreamSound::Release() {
  // The thread goes first, because its passes use buffer_ and half_.
  StopThread();
  if (buffer_ != nullptr) buffer_->Stop();
  buffer_.reset();
  format_ = platform::PcmFormat{};
  bufferBytes_ = 0;
  half_ = 0;
  {
    std::lock_guard<std::mutex> lock(fillMutex_);
    if (decoder_ != nullptr) decoder_->Clear();
    decoder_.reset();
  }
  ready_ = false;
  state_ = kIdle;
  endState_ = kNotEnded;
  endPosition_ = 0;
}
