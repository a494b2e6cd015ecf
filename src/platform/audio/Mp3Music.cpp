#include "platform/audio/Mp3Music.h"

#include <SDL.h>
#include <mpg123.h>

#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/sys/Files.h"

namespace platform {

// The file the decoder reads, and what each of its calls may still do. The
// decoder reads through a buffered file: its search for the first frame in
// a file that is not MP3 reads byte by byte (64 KiB of them before it gives
// up), one system call each from a file of its own. It passes over an ID3v2
// tag with a seek and searches again after it, with no bound on how many
// tags follow one another (250 million empty ones took 92 s to open, and
// as many after the first frame held the mixer's callback as long): each
// call into the decoder may seek kMostSeeksPerCall times, and a seek past
// them fails, which ends the piece (or its opening).
struct Mp3Source {
  std::FILE* file = nullptr;
  int seeksLeft = 0;
  bool seekRefused = false;
  // What the opening read: the reads asked for and their bytes.
  std::uint64_t reads = 0;
  std::uint64_t bytes = 0;

  ~Mp3Source() {
    if (file != nullptr) std::fclose(file);
  }
  void NextCall() { seeksLeft = Mp3Music::kMostSeeksPerCall; }
};

namespace {

mpg123_ssize_t ReadFromFile(void* source, void* buffer, std::size_t bytes) {
  auto* from = static_cast<Mp3Source*>(source);
  const std::size_t got = std::fread(buffer, 1, bytes, from->file);
  ++from->reads;
  from->bytes += got;
  if (got == 0 && std::ferror(from->file)) return -1;
  return static_cast<mpg123_ssize_t>(got);
}

off_t SeekInFile(void* source, off_t offset, int whence) {
  auto* from = static_cast<Mp3Source*>(source);
  if (from->seeksLeft <= 0) {
    from->seekRefused = true;
    return -1;
  }
  --from->seeksLeft;
  if (fseeko(from->file, offset, whence) != 0) return -1;
  return ftello(from->file);
}

}  // namespace

struct Mp3Music::State {
  mpg123_handle* handle = nullptr;
  std::unique_ptr<Mp3Source> source;  // read by the decoder, closed after it
  SDL_AudioStream* stream = nullptr;  // to stereo floats at the mixer's rate
  bool running = false;
  bool decodedAll = false;
  bool completion = false;
  std::vector<unsigned char> chunk = std::vector<unsigned char>(8192);
  std::vector<float> out;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() { Close(); }

  void Close() {
    if (stream != nullptr) SDL_FreeAudioStream(stream);
    if (handle != nullptr) {
      mpg123_close(handle);
      mpg123_delete(handle);
    }
    source.reset();
    stream = nullptr;
    handle = nullptr;
    running = false;
    decodedAll = false;
    completion = false;
  }
};

Mp3Music::Mp3Music(const AudioDevice& device)
    : Voice(device.GetMixer()), state_(std::make_unique<State>()) {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

Mp3Music::~Mp3Music() {
  auto lock = LockMixer();
  DeactivateLocked();
  state_->Close();
}

bool Mp3Music::Open(const std::string& path) {
  {
    auto lock = LockMixer();
    DeactivateLocked();
    state_->Close();
  }
  refusal_ = Refusal::kUnreadable;
  openSteps_ = 0;
  // Opened away from the mixer's lock: the decoder's search for the first
  // frame reads the file while the mixer plays on. The state takes the
  // decoder once it is open.
  State opened;
  // Only a regular file: a named pipe would be waited on.
  if (!IsRegularFile(path)) return false;
  const std::optional<std::uint64_t> size = FileSize(path);
  if (size && *size > kMostFileBytes) {
    refusal_ = Refusal::kTooLarge;
    return false;
  }
  opened.source = std::make_unique<Mp3Source>();
  opened.source->file = std::fopen(ResolvePath(path).c_str(), "rb");
  if (opened.source->file == nullptr) return false;
  int error = 0;
  opened.handle = mpg123_new(nullptr, &error);
  if (opened.handle == nullptr) return false;
  mpg123_handle* handle = opened.handle;
  // Failures are the engine's to report (it plays nothing, silently). Tags
  // are passed over unread: an ID3v2 tag may claim 256 MB, which the
  // decoder would otherwise read into memory while the file is opened.
  // Junk between frames ends the piece after the resync limit.
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0.0);
  mpg123_param(handle, MPG123_RESYNC_LIMIT, kResyncLimit, 0.0);
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  opened.source->NextCall();
  const bool read =
      mpg123_replace_reader_handle(handle, ReadFromFile, SeekInFile, nullptr) == MPG123_OK &&
      mpg123_open_handle(handle, opened.source.get()) == MPG123_OK &&
      mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate > 0 &&
      channels >= 1;
  openSteps_ = kStepsPerOpen + opened.source->reads * kStepsPerRead + opened.source->bytes;
  if (!read) {
    if (opened.source->seekRefused) refusal_ = Refusal::kTooCostly;
    return false;
  }
  // Fix the output to 16-bit signed at the stream's own rate and channels.
  mpg123_format_none(handle);
  mpg123_format(handle, rate, channels, MPG123_ENC_SIGNED_16);
  opened.stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels),
                                     static_cast<int>(rate), AUDIO_F32SYS, 2, GetMixer()->Rate());
  if (opened.stream == nullptr) return false;
  refusal_ = Refusal::kNone;
  auto lock = LockMixer();
  std::swap(state_->handle, opened.handle);
  std::swap(state_->source, opened.source);
  std::swap(state_->stream, opened.stream);
  return true;
}

void Mp3Music::Run() {
  auto lock = LockMixer();
  if (state_->handle == nullptr) return;
  state_->running = true;
  ActivateLocked();
}

void Mp3Music::Stop() {
  auto lock = LockMixer();
  state_->running = false;
  DeactivateLocked();
}

void Mp3Music::Rewind() {
  auto lock = LockMixer();
  if (state_->handle == nullptr) return;
  state_->source->NextCall();
  mpg123_seek(state_->handle, 0, SEEK_SET);
  SDL_AudioStreamClear(state_->stream);
  state_->decodedAll = false;
}

bool Mp3Music::IsRunning() const {
  auto lock = LockMixer();
  return state_->running;
}

bool Mp3Music::TakeCompletionEvent() {
  auto lock = LockMixer();
  const bool completion = state_->completion;
  state_->completion = false;
  return completion;
}

bool Mp3Music::Mix(float* stereo, std::size_t frames) {
  State& s = *state_;
  if (!s.running || s.handle == nullptr) return false;
  const int wanted = static_cast<int>(frames * 2 * sizeof(float));
  int readsWithoutData = 0;
  while (!s.decodedAll && SDL_AudioStreamAvailable(s.stream) < wanted) {
    std::size_t done = 0;
    s.source->NextCall();
    const int result = mpg123_read(s.handle, s.chunk.data(), s.chunk.size(), &done);
    if (done > 0) SDL_AudioStreamPut(s.stream, s.chunk.data(), static_cast<int>(done));
    readsWithoutData = done > 0 ? 0 : readsWithoutData + 1;
    const bool more = result == MPG123_NEW_FORMAT || (result == MPG123_OK && done > 0);
    if (more && readsWithoutData < 16) continue;
    // The end of the piece, or data that cannot be decoded: either way it
    // has nothing more to play.
    s.decodedAll = true;
    SDL_AudioStreamFlush(s.stream);
  }
  s.out.assign(frames * 2, 0.0f);
  const int got = SDL_AudioStreamGet(s.stream, s.out.data(), wanted);
  const std::size_t gotValues = got > 0 ? static_cast<std::size_t>(got) / sizeof(float) : 0;
  const float gain = GainLocked() * 32768.0f;
  for (std::size_t i = 0; i < gotValues; ++i) stereo[i] += s.out[i] * gain;
  if (s.decodedAll && SDL_AudioStreamAvailable(s.stream) == 0) {
    // Like a media graph at its end: it stops and posts the completion.
    s.running = false;
    s.completion = true;
    return false;
  }
  return true;
}

}  // namespace platform
