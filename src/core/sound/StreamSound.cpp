/*
 * Keeps one buffer of sound ahead of the player for a decoded piece. Start takes a decoder, sizes
 * the buffer, fills it whole and launches the refill thread; after that RefillPass alternates
 * between the two halves while the state is kPlaying, and Stop fills the buffer again from the
 * beginning. MarkEnd turns the place where the data ran out into a count of played frames, which
 * IsFinished compares with the buffer's own count. The fill lock covers decoder and buffer
 * contents, the wake lock only the thread's requests and its stopping, and the thread must be
 * joined before the buffer goes.
 */
#include "core/sound/StreamSound.h"

#include <chrono>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/PCMDecoder.h"
#include "platform/audio/SoundBuffer.h"

namespace {

// The refill thread runs the Ogg Vorbis decoder, which keeps its buffers
// on the heap: the stream's tests pass with 64 KiB, and a megabyte leaves
// room for the sanitizers' larger frames.
constexpr std::size_t kRefillStackBytes = 1u << 20;

}  // namespace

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
  // The thread of an earlier piece may still be running: a pass that sees kStopped leaves the
  // buffer alone while decoder and format change here.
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
  // Rounded down to whole frames: 22050 bytes a second with 2-byte frames give a half of 11024,
  // and the second half takes the remaining 11026.
  half_ = bufferBytes_ / 2 / block * block;
  if (buffer_ == nullptr) buffer_ = device_->CreateBuffer(format_, bufferBytes_);
  if (buffer_ == nullptr) {
    Release();
    return false;
  }
  bool silent = false;
  if (!FillFromStart(&silent)) return false;
  if (silent) {
    Release();
    return false;
  }
  // A thread left from an earlier Start is kept and serves the new piece.
  if (!thread_.Joinable()) {
    stop_ = false;
    if (!thread_.Start(kRefillStackBytes, [this] { ThreadMain(); })) {
      Release();
      return false;
    }
  }
  ready_ = true;
  return true;
}

bool StreamSound::Fill(std::uint32_t offset, std::uint32_t bytes, std::uint32_t* written,
                       bool* ended) {
  // The vector starts zeroed and is written whole, so what the decoder leaves unfilled replaces
  // old sound with zeros.
  std::vector<std::uint8_t> data(bytes);
  *written = 0;
  *ended = false;
  const bool ok = decoder_->GetSegment(data.data(), bytes, written, ended);
  if (*written > bytes) *written = bytes;
  buffer_->Write(offset, data.data(), bytes);
  return ok;
}

bool StreamSound::Prefill() {
  bool silent = false;
  return FillFromStart(&silent);
}

bool StreamSound::FillFromStart(bool* silent) {
  // Held over rewind and fill together, so that no refill pass can take decoded data in between.
  // Fill takes no lock itself and relies on its callers for it.
  std::lock_guard<std::mutex> lock(fillMutex_);
  if (decoder_ == nullptr || buffer_ == nullptr) return false;
  decoder_->Rewind();
  buffer_->SetPlayPosition(0);
  // Cleared before the fill, since MarkEnd ignores a further end while one is noted.
  endState_ = kNotEnded;
  std::uint32_t written = 0;
  bool ended = false;
  // What the decoder did not fill is silence.
  Fill(0, bufferBytes_, &written, &ended);
  if (ended) MarkEnd(written, *buffer_);
  *silent = ended && written == 0;
  return true;
}

void StreamSound::Play() {
  if (!ready_) return;
  buffer_->Play(true);
  state_ = kPlaying;
}

void StreamSound::Stop() {
  if (!ready_) return;
  // The state changes before the prefill: a pass already running finishes first, as Prefill waits
  // for the fill lock, and later passes see kStopped and do not write over the fresh start.
  state_ = kStopped;
  buffer_->Stop();
  Prefill();
}

void StreamSound::SetLooping(bool loop) {
  // Set before the lock is taken, so a decoder that arrives meanwhile gets the new flag either
  // from Start or from the line below.
  loop_ = loop;
  std::lock_guard<std::mutex> lock(fillMutex_);
  if (decoder_ != nullptr) decoder_->SetLooping(loop);
}

void StreamSound::SetVolume(std::int32_t hundredthsDb) {
  if (buffer_ != nullptr) buffer_->SetVolume(hundredthsDb);
}

void StreamSound::MarkEnd(std::uint32_t endPosition, const platform::SoundBuffer& buffer) {
  if (endState_ != kNotEnded) return;
  const auto cursor = buffer.GetCursor();
  // Bytes still to play from the play position up to the end, going round
  // the buffer when the end lies behind the position.
  const std::uint32_t ahead =
      (endPosition + bufferBytes_ - cursor.position % bufferBytes_) % bufferBytes_;
  // With a buffer of 176400 bytes, 4-byte frames, the position at 100000 and the end at 20000,
  // 96400 bytes lie ahead, so the end comes 24100 frames after those played. The frame is stored
  // before the state because IsFinished reads the state first and must not meet an old frame.
  endFrame_ = cursor.framesPlayed + ahead / static_cast<std::uint32_t>(format_.BlockAlign());
  endState_ = endPosition < half_ ? kEndedInFirstHalf : kLastHalf;
}

void StreamSound::RefillPass(bool& nextIsFirst) {
  std::lock_guard<std::mutex> lock(fillMutex_);
  const std::int32_t state = state_;
  if (state == kStopped) {
    // A stopped buffer is filled whole, so after the next Play the first half is the first to need
    // new data.
    nextIsFirst = true;
    return;
  }
  if (state != kPlaying || buffer_ == nullptr || decoder_ == nullptr) return;
  const std::uint32_t position = buffer_->GetPlayPosition();
  std::uint32_t written = 0;
  bool ended = false;
  // Once the data has ended, every fill is silence; the end stays where it
  // was first found.
  if (nextIsFirst && position >= half_) {
    Fill(0, half_, &written, &ended);
    nextIsFirst = false;
    if (ended) MarkEnd(written, *buffer_);
  } else if (!nextIsFirst && position < half_) {
    Fill(half_, bufferBytes_ - half_, &written, &ended);
    nextIsFirst = true;
    if (ended) MarkEnd(half_ + written, *buffer_);
  }
}

void StreamSound::ThreadMain() {
  bool nextIsFirst = true;
  std::unique_lock<std::mutex> lock(wakeMutex_);
  while (!stop_) {
    // Noted before the pass, so a request that arrives during it is not counted as served; the
    // wait below then returns at once for another pass.
    const std::uint64_t request = wakeRequests_;
    lock.unlock();
    RefillPass(nextIsFirst);
    lock.lock();
    served_ = request;
    wake_.notify_all();
    wake_.wait_for(lock, std::chrono::milliseconds(kPollMilliseconds),
                   [this] { return stop_ || wakeRequests_ != served_; });
  }
  served_ = wakeRequests_;
  wake_.notify_all();
}

bool StreamSound::RefillNow() {
  std::unique_lock<std::mutex> lock(wakeMutex_);
  if (!thread_.Joinable() || stop_) return false;
  const std::uint64_t request = ++wakeRequests_;
  wake_.notify_all();
  // If request 5 comes during a pass that noted 4, served_ becomes 4 and the caller waits on for
  // the next pass.
  wake_.wait(lock, [this, request] { return served_ >= request || stop_; });
  return served_ >= request;
}

bool StreamSound::IsFinished() {
  // Counting the frames played, not comparing positions: the position wraps
  // every second, and this is asked only now and then.
  if (buffer_ == nullptr || endState_ == kNotEnded) return false;
  return buffer_->GetCursor().framesPlayed >= endFrame_;
}

void StreamSound::StopThread() {
  if (!thread_.Joinable()) return;
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    // Set under the wake lock, so the thread cannot miss the notice between testing its condition
    // and going to sleep. The lock is let go before the join, as the thread needs it to leave its
    // loop.
    stop_ = true;
  }
  wake_.notify_all();
  thread_.Join();
  stop_ = false;
}

void StreamSound::Release() {
  // First, because buffer, format and sizes are reset below without the fill lock, and a pass
  // reads them. Device and loop flag stay for the next Start.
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
  endFrame_ = 0;
}
