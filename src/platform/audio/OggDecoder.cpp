#include "platform/audio/OggDecoder.h"

#include <vorbis/codec.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/audio/OggPacketStream.h"
#include "platform/audio/OggPageReader.h"
#include "platform/audio/VorbisHeaders.h"
#include "platform/sys/Files.h"

namespace platform {

namespace {

// At most this many bytes of samples are made per step, as the file layer
// of the Vorbis library hands them out.
constexpr std::uint32_t kStepBytes = 4096;
constexpr std::uint32_t kStepSamples = kStepBytes / 2;

ogg_packet AsVorbisPacket(const std::vector<std::uint8_t>& bytes) {
  ogg_packet out{};
  out.packet = const_cast<unsigned char*>(bytes.data());
  out.bytes = static_cast<long>(bytes.size());
  return out;
}

ogg_packet AsVorbisPacket(OggPacket& packet) {
  ogg_packet out{};
  out.packet = packet.bytes.data();
  out.bytes = static_cast<long>(packet.bytes.size());
  out.b_o_s = packet.first ? 1 : 0;
  out.e_o_s = packet.last ? 1 : 0;
  out.granulepos = packet.granulePosition;
  out.packetno = packet.number;
  return out;
}

// A decoded sample (nominally -1 to 1) as a 16-bit one, rounded to the
// nearest (halves to even) and held to the 16-bit range; not a number is 0.
std::int16_t ToSample16(float value) {
  const float scaled = value * 32768.f;
  if (std::isnan(scaled)) return 0;
  const float held = std::clamp(scaled, -32768.f, 32767.f);
  // Adding and taking away 1.5 * 2^23 leaves the nearest integer (halves to
  // even) in the default rounding mode, without a call into the library.
  return static_cast<std::int16_t>((held + 12582912.f) - 12582912.f);
}

// count samples of one channel as 16-bit ones, as ToSample16 makes them.
void ToSamples16(const float* in, std::uint32_t count, std::int16_t* out) {
  std::uint32_t i = 0;
#if defined(__SSE2__)
  // Four at a time: the conversion rounds as above in the default mode.
  const __m128 scale = _mm_set1_ps(32768.f);
  const __m128 low = _mm_set1_ps(-32768.f);
  const __m128 high = _mm_set1_ps(32767.f);
  for (; i + 8 <= count; i += 8) {
    __m128 a = _mm_mul_ps(_mm_loadu_ps(in + i), scale);
    __m128 b = _mm_mul_ps(_mm_loadu_ps(in + i + 4), scale);
    a = _mm_and_ps(a, _mm_cmpord_ps(a, a));  // not a number: 0
    b = _mm_and_ps(b, _mm_cmpord_ps(b, b));
    a = _mm_min_ps(_mm_max_ps(a, low), high);
    b = _mm_min_ps(_mm_max_ps(b, low), high);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b)));
  }
#endif
  for (; i < count; ++i) out[i] = ToSample16(in[i]);
}

// frames frames of every channel (at most one step's) as interleaved
// 16-bit little-endian samples at out.
void InterleaveFrames(float** pcm, std::uint32_t channels, std::uint32_t frames,
                      std::uint8_t* out) {
  std::int16_t converted[kStepSamples];
  std::int16_t interleaved[kStepSamples];
  for (std::uint32_t channel = 0; channel < channels; ++channel) {
    std::int16_t* from = converted + channel * frames;
    ToSamples16(pcm[channel], frames, from);
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
      interleaved[frame * channels + channel] = from[frame];
    }
  }
  if constexpr (std::endian::native == std::endian::big) {
    for (std::uint32_t i = 0; i < frames * channels; ++i) {
      const auto sample = static_cast<std::uint16_t>(interleaved[i]);
      interleaved[i] =
          static_cast<std::int16_t>(static_cast<std::uint16_t>(sample >> 8 | sample << 8));
    }
  }
  std::memcpy(out, interleaved, frames * channels * 2);
}

}  // namespace

// The file's pages, the packets of the Vorbis stream chosen among them and
// the decoder's state. Only the low-level Vorbis decoder sees the packets;
// the container is read here, page by checked page.
struct OggDecoder::State {
  // One part's decoder: the format its headers set up and the synthesis
  // state.
  struct VorbisPart {
    vorbis_info info{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    VorbisSetupWeight weight;  // of its setup header
    bool hasInfo = false;
    bool decoding = false;  // dsp and block are set up

    VorbisPart() = default;
    VorbisPart(const VorbisPart&) = delete;
    VorbisPart& operator=(const VorbisPart&) = delete;
    ~VorbisPart() { Clear(); }

    void Clear() {
      if (decoding) {
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
      }
      if (hasInfo) vorbis_info_clear(&info);
      block = vorbis_block{};
      dsp = vorbis_dsp_state{};
      info = vorbis_info{};
      weight = VorbisSetupWeight{};
      hasInfo = false;
      decoding = false;
    }
  };

  OggPageReader pages;
  OggPacketStream stream;
  OggPage page;      // the page in hand
  OggPacket packet;  // the packet in hand
  // The file's first part is set up once, when the file is opened; a later
  // part of a chained file is set up when it begins.
  VorbisPart first;
  VorbisPart later;
  VorbisPart* current = nullptr;  // none once the data has ended
  // The format of the first part. A later part plays on only in the same
  // format.
  int channels = 0;
  long rate = 0;
  // Where the first part's sound begins: the file offset after its headers'
  // pages, and its stream as it stood there.
  std::uint64_t soundStart = 0;
  OggPacketStream streamAtSound;
  // The samples of the round so far, while they fit; all of them once a
  // round has ended (keptWhole), and they are then played from here.
  std::vector<std::uint8_t> kept;
  std::size_t keptAt = 0;
  bool keptWhole = false;
  bool tooLongToKeep = false;
  // What the fill under way may still read of the file, and whether it has
  // read all it may.
  std::uint64_t readLeft = kMostBytesPerFill;
  bool paused = false;
  // A later part's first pages are in hand, its set-up left to the next
  // fill; the parts the fill under way has set up.
  bool partPending = false;
  int partsThisFill = 0;
  // The last part refused for its weight rather than as unreadable.
  bool tooCostly = false;
  // The work done since the file was opened (OggDecoder::WorkDone).
  std::uint64_t work = 0;

  void Clear() {
    later.Clear();
    first.Clear();
    current = nullptr;
    pages.Close();
    stream.Reset(0);
    streamAtSound.Reset(0);
    channels = 0;
    rate = 0;
    soundStart = 0;
    kept.clear();
    kept.shrink_to_fit();
    keptAt = 0;
    keptWhole = false;
    tooLongToKeep = false;
    partPending = false;
    partsThisFill = 0;
    tooCostly = false;
    work = 0;
  }

  void CountPageBytes(std::uint64_t bytes) { work += bytes * kStepsPerPageByte; }

  // Reads the headers of the Vorbis stream that begins with the group of
  // first pages at page, and makes part ready for its sound. Its set-up
  // may take the memory that roomBytes leaves of the decoder's bound.
  bool StartPart(VorbisPart& part, std::uint64_t roomBytes) {
    part.Clear();
    tooCostly = false;
    vorbis_info_init(&part.info);
    part.hasInfo = true;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    // The comments are of no use here: the library is given none of them.
    const bool read = ReadHeaders(part, comment, roomBytes);
    vorbis_comment_clear(&comment);
    if (!read) return false;
    if (part.info.channels < 1 || part.info.rate < 1) return false;
    if (channels != 0 && (part.info.channels != channels || part.info.rate != rate)) return false;
    if (vorbis_synthesis_init(&part.dsp, &part.info) != 0) {
      part.dsp = vorbis_dsp_state{};  // cleared by the library on failure
      return false;
    }
    vorbis_block_init(&part.dsp, &part.block);
    part.decoding = true;
    work += part.weight.steps;
    return true;
  }

  // The next page of a part's headers: within kHeaderSearchBytes of the
  // last, and not past kMostHeaderBytes from partStart.
  bool NextHeaderPage(std::uint64_t partStart) {
    const std::uint64_t taken = pages.Tell() - partStart;
    if (taken >= kMostHeaderBytes) return false;
    const std::uint64_t from = pages.Tell();
    const bool found = pages.Next(&page, std::min(kHeaderSearchBytes, kMostHeaderBytes - taken));
    CountPageBytes(pages.Tell() - from);
    return found;
  }

  // The comment header is checked and an empty one given in its place; the
  // setup header is weighed before the library reads it.
  bool TakeHeader(int index, VorbisPart& part, vorbis_comment& comment, std::uint64_t roomBytes) {
    if (index == 1) {
      if (!IsReadableVorbisComment(packet.bytes)) return false;
      ogg_packet empty = AsVorbisPacket(EmptyVorbisComment());
      return vorbis_synthesis_headerin(&part.info, &comment, &empty) == 0;
    }
    const VorbisSetupBounds bounds{roomBytes, kMostSetupSteps, kMostBookEntries};
    const VorbisSetupVerdict verdict =
        WeighVorbisSetup(packet.bytes, part.info.channels, vorbis_info_blocksize(&part.info, 0),
                         vorbis_info_blocksize(&part.info, 1), bounds, &part.weight);
    if (verdict != VorbisSetupVerdict::kWeighed) {
      tooCostly = verdict == VorbisSetupVerdict::kTooCostly;
      return false;
    }
    ogg_packet header = AsVorbisPacket(packet);
    return vorbis_synthesis_headerin(&part.info, &comment, &header) == 0;
  }

  bool ReadHeaders(VorbisPart& part, vorbis_comment& comment, std::uint64_t roomBytes) {
    vorbis_info& info = part.info;
    const std::uint64_t partStart = pages.Tell();
    bool chosen = false;
    // The first pages of all streams come first; the first one whose first
    // packet is a Vorbis identification header is played.
    while (page.IsFirst()) {
      if (!chosen) {
        stream.Reset(page.serial);
        stream.Add(page);
        if (stream.Take(&packet) == OggPacketStream::Taken::kPacket) {
          ogg_packet header = AsVorbisPacket(packet);
          if (vorbis_synthesis_idheader(&header) == 1) {
            chosen = true;
            if (vorbis_synthesis_headerin(&info, &comment, &header) != 0) return false;
          }
        }
      }
      if (!NextHeaderPage(partStart)) return false;
      if (chosen && page.serial == stream.Serial()) {
        stream.Add(page);
        break;
      }
    }
    if (!chosen) return false;
    bool otherPartBegun = false;
    for (int headers = 1; headers < 3;) {
      const auto taken = stream.Take(&packet);
      if (taken == OggPacketStream::Taken::kHole) return false;
      if (taken == OggPacketStream::Taken::kPacket) {
        // The identification header read, the block sizes are known.
        if (info.rate < 1 || !TakeHeader(headers, part, comment, roomBytes)) return false;
        ++headers;
        continue;
      }
      for (;;) {
        if (!NextHeaderPage(partStart)) return false;
        if (page.serial == stream.Serial()) {
          stream.Add(page);
          break;
        }
        // The headers must come before the next part's first pages end.
        if (page.IsFirst()) {
          if (otherPartBegun) return false;
          otherPartBegun = true;
        }
      }
    }
    return true;
  }

  bool Open(const std::string& path) {
    if (!pages.Open(path)) return false;
    const bool found = pages.Next(&page, kHeaderSearchBytes);
    CountPageBytes(pages.Tell());
    if (!found || !page.IsFirst() || !StartPart(first, kMostSetupBytes)) return false;
    channels = first.info.channels;
    rate = first.info.rate;
    soundStart = pages.Tell();
    streamAtSound = stream;
    current = &first;
    return true;
  }

  // Back to the start of the data. The first part's decoder is restarted,
  // not set up again from its headers.
  bool Restart() {
    if (keptWhole) {
      keptAt = 0;
      return true;
    }
    kept.clear();
    later.Clear();
    partPending = false;
    current = nullptr;
    if (!first.decoding || !pages.Seek(soundStart)) return false;
    vorbis_synthesis_restart(&first.dsp);
    stream = streamAtSound;
    current = &first;
    return true;
  }

  // Notes the samples of the round while a short piece may be kept whole.
  void Keep(const std::uint8_t* bytes, std::size_t count) {
    if (keptWhole || tooLongToKeep) return;
    if (kept.size() + count > kKeptPieceBytes) {
      tooLongToKeep = true;
      kept.clear();
      kept.shrink_to_fit();
      return;
    }
    kept.insert(kept.end(), bytes, bytes + count);
  }

  void TakeFromFill(std::uint64_t bytes) {
    readLeft -= std::min(bytes, readLeft);
    if (readLeft == 0) paused = true;
  }

  // The next page of sound, within what the fill may still read.
  bool NextSoundPage() {
    if (readLeft == 0) {
      paused = true;
      return false;
    }
    const std::uint64_t from = pages.Tell();
    const bool found = pages.Next(&page, readLeft);
    TakeFromFill(pages.Tell() - from);
    CountPageBytes(pages.Tell() - from);
    return found;
  }

  // Frames decoded and not yet taken, at pcm (one array per channel);
  // decodes further packets when none wait. 0 at the end of the data.
  int DecodedFrames(float*** pcm) {
    if (partPending && !StartLaterPart()) return 0;
    while (current != nullptr) {
      const int frames = vorbis_synthesis_pcmout(&current->dsp, pcm);
      if (frames > 0) return frames;
      const auto taken = stream.Take(&packet);
      if (taken == OggPacketStream::Taken::kPacket) {
        ogg_packet audio = AsVorbisPacket(packet);
        // Packets that are not sound (a header repeated, a damaged packet)
        // are passed over.
        if (vorbis_synthesis(&current->block, &audio) == 0) {
          vorbis_synthesis_blockin(&current->dsp, &current->block);
        }
        continue;
      }
      // Data lost: the decoder goes on with the next packet, which the
      // packet numbers tell it does not follow the last.
      if (taken == OggPacketStream::Taken::kHole) continue;
      if (!NextSoundPage()) return 0;
      if (page.serial == stream.Serial()) {
        // Also after the stream's last page: a file joined to itself plays
        // on with the same decoder, as the Vorbis file layer plays it.
        stream.Add(page);
        continue;
      }
      // A page of a stream multiplexed with this one is passed over; a
      // stream that begins here is the next part of a chained file.
      if (!page.IsFirst()) continue;
      partPending = true;
      if (!StartLaterPart()) return 0;
    }
    return 0;
  }

  // Sets up the part whose first pages are in hand, unless the fill has set
  // one up already: it then pauses, and the next fill sets it up. The part
  // is weighed in what the first part leaves of the bound, and replaces the
  // later part before.
  bool StartLaterPart() {
    if (partsThisFill > 0) {
      paused = true;
      return false;
    }
    partPending = false;
    ++partsThisFill;
    later.Clear();
    const std::uint64_t headersFrom = pages.Tell();
    const std::uint64_t room = kMostSetupBytes - std::min(kMostSetupBytes, first.weight.bytes);
    const bool started = StartPart(later, room);
    TakeFromFill(pages.Tell() - headersFrom);
    if (!started) {
      later.Clear();
      current = nullptr;
      return false;
    }
    current = &later;
    return true;
  }
};

OggDecoder::OggDecoder() : state_(std::make_unique<State>()) {}

OggDecoder::OggDecoder(const std::string& fileName) : OggDecoder() {
  Open(fileName);
}

OggDecoder::~OggDecoder() {
  Clear();
}

bool OggDecoder::Open(const std::string& fileName) {
  Clear();
  const std::string path = ResolvePath(fileName);
  // A named pipe or a device would be waited on, not read.
  if (!IsRegularFile(path)) {
    refusal_ = Refusal::kUnreadable;
    return false;
  }
  if (!state_->Open(path)) {
    const bool tooCostly = state_->tooCostly;
    Clear();
    refusal_ = tooCostly ? Refusal::kTooCostly : Refusal::kUnreadable;
    return false;
  }
  work_.store(state_->work, std::memory_order_relaxed);
  channels_ = state_->channels;
  samplesPerSecond_ = static_cast<std::int32_t>(state_->rate);
  bitsPerSample_ = 16;
  fileName_ = fileName;
  ready_ = true;
  return true;
}

void OggDecoder::Clear() {
  state_->Clear();
  PCMDecoder::Clear();
  refusal_ = Refusal::kNone;
  work_.store(0, std::memory_order_relaxed);
}

std::uint64_t OggDecoder::StepsPerSecond() const {
  if (!ready_) return 0;
  return static_cast<std::uint64_t>(channels_) * static_cast<std::uint64_t>(samplesPerSecond_) *
         state_->first.weight.stepsPerSample;
}

void OggDecoder::Rewind() {
  if (ready_) state_->Restart();
}

bool OggDecoder::GetSegment(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* written,
                            bool* ended) {
  if (!ready_) return false;
  const auto channels = static_cast<std::uint32_t>(channels_);
  const std::uint32_t block = channels * 2;
  if (buffer == nullptr || length < block) {
    *ended = true;
    *written = 0;
    return false;
  }
  *ended = false;
  std::memset(buffer, 0, length);
  // Only whole frames are written: a part frame would shift every later
  // sample.
  const std::uint32_t usable = length - length % block;
  State& state = *state_;
  state.readLeft = kMostBytesPerFill;
  state.paused = false;
  state.partsThisFill = 0;
  std::uint32_t filled = 0;
  bool rewoundWithoutData = false;
  while (filled < usable) {
    if (state.keptWhole) {
      if (state.keptAt < state.kept.size()) {
        const auto count = static_cast<std::uint32_t>(
            std::min<std::size_t>(usable - filled, state.kept.size() - state.keptAt));
        std::memcpy(buffer + filled, state.kept.data() + state.keptAt, count);
        state.keptAt += count;
        filled += count;
        rewoundWithoutData = false;
        continue;
      }
    } else {
      float** pcm = nullptr;
      const int decoded = state.DecodedFrames(&pcm);
      if (decoded > 0) {
        const std::uint32_t room = std::min(kStepBytes, usable - filled) / block;
        const auto frames = std::min(static_cast<std::uint32_t>(decoded), std::max(room, 1u));
        InterleaveFrames(pcm, channels, frames, buffer + filled);
        state.work +=
            static_cast<std::uint64_t>(frames) * channels * state.current->weight.stepsPerSample;
        state.Keep(buffer + filled, frames * block);
        vorbis_synthesis_read(&state.current->dsp, static_cast<int>(frames));
        filled += frames * block;
        rewoundWithoutData = false;
        continue;
      }
      // The fill has read what it may: the rest is silence, and the next
      // fill goes on from here.
      if (state.paused) break;
      // The round has ended: a piece short enough is kept whole.
      if (!state.tooLongToKeep && !state.kept.empty()) {
        state.keptWhole = true;
        state.keptAt = state.kept.size();
      }
    }
    if (loop_ && !rewoundWithoutData && state.Restart()) {
      // The data starts again from the beginning. If it ends again before
      // one frame came, the file holds no sound and looping would never end.
      rewoundWithoutData = true;
      continue;
    }
    *ended = true;
    break;
  }
  *written = filled;
  work_.store(state.work, std::memory_order_relaxed);
  return true;
}

}  // namespace platform
