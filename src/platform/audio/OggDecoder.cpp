#include "platform/audio/OggDecoder.h"

#include <vorbis/codec.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/OggPacketStream.h"
#include "platform/audio/OggPageReader.h"
#include "platform/sys/Files.h"

namespace platform {

namespace {

// At most this many bytes of samples are made per step, as the file layer
// of the Vorbis library hands them out.
constexpr std::uint32_t kStepBytes = 4096;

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
// nearest (halves to even) and held to the 16-bit range.
std::int16_t ToSample16(float value) {
  const float scaled = value * 32768.f;
  if (std::isnan(scaled)) return 0;
  if (scaled >= 32767.f) return 32767;
  if (scaled <= -32768.f) return -32768;
  return static_cast<std::int16_t>(std::lrint(scaled));
}

}  // namespace

// The file's pages, the packets of the Vorbis stream chosen among them and
// the decoder's state. Only the low-level Vorbis decoder sees the packets;
// the container is read here, page by checked page.
struct OggDecoder::State {
  OggPageReader pages;
  OggPacketStream stream;
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  bool hasInfo = false;
  bool decoding = false;  // dsp and block are set up
  // The data is damaged (a page missing, a packet without end): it ends
  // even when the piece loops, since it would break the same way again.
  bool broken = false;
  // The format of the piece's first part; 0 while it is not known. A later
  // part of a chained file plays on only in the same format.
  int channels = 0;
  long rate = 0;

  ~State() { ClearVorbis(); }

  void ClearVorbis() {
    if (decoding) {
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    if (hasInfo) {
      vorbis_comment_clear(&comment);
      vorbis_info_clear(&info);
    }
    block = vorbis_block{};
    dsp = vorbis_dsp_state{};
    comment = vorbis_comment{};
    info = vorbis_info{};
    hasInfo = false;
    decoding = false;
  }

  // Reads the headers of the Vorbis stream that begins with the group of
  // first pages at page, and makes the decoder ready for its sound.
  bool StartPart(OggPage& page) {
    ClearVorbis();
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    hasInfo = true;
    bool chosen = false;
    // The first pages of all streams come first; the first one whose first
    // packet is a Vorbis identification header is played.
    while (page.IsFirst()) {
      if (!chosen) {
        stream.Reset(page.serial);
        stream.Add(page);
        OggPacket packet;
        if (stream.Take(&packet) && !packet.bytes.empty()) {
          ogg_packet header = AsVorbisPacket(packet);
          if (vorbis_synthesis_idheader(&header) == 1) {
            if (vorbis_synthesis_headerin(&info, &comment, &header) != 0) return false;
            chosen = true;
          }
        }
      }
      if (!pages.Next(&page)) return false;
    }
    if (!chosen) return false;
    // page is the first after the group, not yet taken.
    bool pending = true;
    for (int headers = 1; headers < 3;) {
      OggPacket packet;
      if (stream.Take(&packet)) {
        if (packet.bytes.empty()) return false;
        ogg_packet header = AsVorbisPacket(packet);
        if (vorbis_synthesis_headerin(&info, &comment, &header) != 0) return false;
        ++headers;
        continue;
      }
      if (stream.HasEnded() || stream.IsBroken()) return false;
      if (!pending && !pages.Next(&page)) return false;
      pending = false;
      stream.Add(page);
    }
    if (pending) stream.Add(page);
    if (info.channels < 1 || info.rate < 1) return false;
    if (channels != 0 && (info.channels != channels || info.rate != rate)) return false;
    if (vorbis_synthesis_init(&dsp, &info) != 0) {
      dsp = vorbis_dsp_state{};  // cleared by the library on failure
      return false;
    }
    vorbis_block_init(&dsp, &block);
    decoding = true;
    channels = info.channels;
    rate = info.rate;
    return true;
  }

  // Back to the start of the file with a fresh decoder.
  bool Restart() {
    ClearVorbis();
    broken = false;
    OggPage page;
    return pages.Restart() && pages.Next(&page) && page.IsFirst() && StartPart(page);
  }

  // The next packet of the stream, across pages; false at the end of the
  // data (of the file, or of the last part of a chained file).
  bool NextPacket(OggPacket* packet) {
    for (;;) {
      if (stream.Take(packet)) return true;
      if (stream.IsBroken()) {
        broken = true;
        return false;
      }
      OggPage page;
      if (!pages.Next(&page)) return false;
      if (stream.HasEnded()) {
        // A chained file: another stream may begin after this one.
        if (!page.IsFirst() || page.serial == stream.Serial()) continue;
        if (!StartPart(page)) {
          ClearVorbis();
          return false;
        }
        continue;
      }
      stream.Add(page);
    }
  }

  // Frames decoded and not yet taken, at pcm (one array per channel);
  // decodes further packets when none wait. 0 at the end of the data.
  int DecodedFrames(float*** pcm) {
    while (decoding) {
      const int frames = vorbis_synthesis_pcmout(&dsp, pcm);
      if (frames > 0) return frames;
      OggPacket packet;
      if (!NextPacket(&packet)) return 0;
      if (!decoding || packet.bytes.empty()) continue;
      ogg_packet audio = AsVorbisPacket(packet);
      // Packets that are not sound (a header repeated, a damaged packet)
      // are passed over.
      if (vorbis_synthesis(&block, &audio) == 0) vorbis_synthesis_blockin(&dsp, &block);
    }
    return 0;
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
  if (!IsRegularFile(path)) return false;
  if (!state_->pages.Open(path) || !state_->Restart()) {
    Clear();
    return false;
  }
  channels_ = state_->channels;
  samplesPerSecond_ = static_cast<std::int32_t>(state_->rate);
  bitsPerSample_ = 16;
  fileName_ = fileName;
  ready_ = true;
  return true;
}

void OggDecoder::Clear() {
  state_->ClearVorbis();
  state_->pages.Close();
  state_->stream.Reset(0);
  state_->broken = false;
  state_->channels = 0;
  state_->rate = 0;
  PCMDecoder::Clear();
}

void OggDecoder::Rewind() {
  if (ready_) state_->Restart();
}

bool OggDecoder::GetSegment(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* written,
                            bool* ended) {
  if (!ready_) return false;
  if (buffer == nullptr) {
    *ended = true;
    *written = 0;
    return false;
  }
  *ended = false;
  std::memset(buffer, 0, length);
  // Only whole frames are written: a part frame would shift every later
  // sample.
  const auto channels = static_cast<std::uint32_t>(channels_);
  const std::uint32_t block = channels * 2;
  const std::uint32_t usable = length - length % block;
  std::uint32_t filled = 0;
  bool rewoundWithoutData = false;
  while (filled < usable) {
    float** pcm = nullptr;
    const int decoded = state_->DecodedFrames(&pcm);
    if (decoded > 0) {
      const std::uint32_t room = std::min(kStepBytes, usable - filled) / block;
      const auto frames = std::min(static_cast<std::uint32_t>(decoded), std::max(room, 1u));
      std::uint8_t* out = buffer + filled;
      for (std::uint32_t frame = 0; frame < frames; ++frame) {
        for (std::uint32_t channel = 0; channel < channels; ++channel) {
          const auto sample = static_cast<std::uint16_t>(ToSample16(pcm[channel][frame]));
          *out++ = static_cast<std::uint8_t>(sample & 0xFF);
          *out++ = static_cast<std::uint8_t>(sample >> 8);
        }
      }
      vorbis_synthesis_read(&state_->dsp, static_cast<int>(frames));
      filled += frames * block;
      rewoundWithoutData = false;
      continue;
    }
    if (loop_ && !state_->broken && !rewoundWithoutData && state_->Restart()) {
      // The data starts again from the beginning. If it ends again before
      // one frame came, the file holds no sound and looping would never end.
      rewoundWithoutData = true;
      continue;
    }
    // The end of the data, or damaged data.
    *ended = true;
    break;
  }
  *written = filled;
  return true;
}

}  // namespace platform
