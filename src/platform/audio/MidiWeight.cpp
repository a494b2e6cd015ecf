#include "platform/audio/MidiWeight.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The terms of the weight, measured on FluidSynth 2.3 with the General MIDI
// sound font (bench_SoundWeightBench): an event's record and parse, a byte
// copied; sending a note when every voice plays, a system exclusive
// message (a system-on resets every channel), a tempo change, any other
// event.
constexpr std::uint64_t kBytesPerEvent = 96;
constexpr std::uint64_t kBytesPerTrack = 256;
constexpr std::uint64_t kBytesPerMessage = 1152;  // a tuning a message at most
constexpr std::uint64_t kLoadStepsPerEvent = 100;
constexpr std::uint64_t kStepsPerByte = 1;
constexpr std::uint64_t kNoteSteps = 3'000;
constexpr std::uint64_t kMessageSteps = 40'000;
constexpr std::uint64_t kTempoSteps = 500;
constexpr std::uint64_t kEventSteps = 300;

constexpr std::uint32_t kDefaultTempo = 500'000;  // µs a quarter note

std::uint32_t Big32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

struct Sent {
  std::uint64_t tick;
  std::uint64_t steps;
};

struct Tempo {
  std::uint64_t tick;
  std::uint32_t micros;
};

class TrackReader {
 public:
  TrackReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool AtEnd() const { return at_ >= bytes_.size(); }
  bool Byte(std::uint8_t* out) {
    if (at_ >= bytes_.size()) return false;
    *out = bytes_[at_++];
    return true;
  }
  // A variable-length number of at most four bytes.
  bool Number(std::uint64_t* out) {
    std::uint64_t value = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint8_t b = 0;
      if (!Byte(&b)) return false;
      value = value << 7 | (b & 0x7F);
      if ((b & 0x80) == 0) {
        *out = value;
        return true;
      }
    }
    return false;
  }
  bool Pass(std::uint64_t count) {
    if (count > bytes_.size() - at_) return false;
    at_ += count;
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// One track's events, as the parse reads them: up to its end-of-track
// event, its chunk's end or the first byte that makes no event.
void WeighTrack(std::span<const std::uint8_t> track, MidiWeight* weight, std::vector<Sent>* sent,
                std::vector<Tempo>* tempi) {
  TrackReader reader(track);
  std::uint64_t tick = 0;
  std::uint8_t running = 0;
  while (!reader.AtEnd()) {
    std::uint64_t delta = 0;
    std::uint8_t status = 0;
    if (!reader.Number(&delta) || !reader.Byte(&status)) return;
    tick += delta;
    std::uint64_t steps = kEventSteps;
    std::uint64_t copied = 0;
    if (status == 0xF0 || status == 0xF7) {
      std::uint64_t length = 0;
      if (!reader.Number(&length) || !reader.Pass(length)) return;
      ++weight->systemExclusives;
      copied = length;
      steps = kMessageSteps + length * kStepsPerByte;
      weight->bytes += kBytesPerMessage;
    } else if (status == 0xFF) {
      std::uint8_t type = 0;
      std::uint64_t length = 0;
      if (!reader.Byte(&type) || !reader.Number(&length)) return;
      std::uint8_t data[3] = {};
      if (type == 0x51 && length == 3) {
        if (!reader.Byte(&data[0]) || !reader.Byte(&data[1]) || !reader.Byte(&data[2])) return;
        tempi->push_back({tick, static_cast<std::uint32_t>(data[0]) << 16 |
                                    static_cast<std::uint32_t>(data[1]) << 8 | data[2]});
        steps = kTempoSteps;
      } else if (!reader.Pass(length)) {
        return;
      }
      copied = length;
      if (type == 0x2F) {
        ++weight->events;
        weight->loadSteps += kLoadStepsPerEvent;
        return;
      }
    } else {
      std::uint8_t first = status;
      if ((status & 0x80) != 0) {
        if (status >= 0xF0) return;  // no event of a file
        running = status;
        if (!reader.Byte(&first)) return;
      } else if (running == 0) {
        return;
      }
      const std::uint8_t kind = running & 0xF0;
      std::uint8_t second = 0;
      if (kind != 0xC0 && kind != 0xD0 && !reader.Byte(&second)) return;
      if (kind == 0x90 && second != 0) {
        ++weight->notes;
        steps = kNoteSteps;
      }
    }
    ++weight->events;
    weight->bytes += kBytesPerEvent + copied;
    weight->loadSteps += kLoadStepsPerEvent + copied * kStepsPerByte;
    weight->sendSteps += steps;
    sent->push_back({tick, steps});
  }
}

// The window of kBurstMicros each event's tick falls in, by the tempo
// changes of every track, as the player keeps one tempo for the piece.
void ToWindows(std::vector<Sent>& sent, std::vector<Tempo>& tempi, std::uint32_t division) {
  std::stable_sort(tempi.begin(), tempi.end(),
                   [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
  std::sort(sent.begin(), sent.end(), [](const Sent& a, const Sent& b) { return a.tick < b.tick; });
  std::size_t next = 0;
  std::uint64_t segmentTick = 0;
  double segmentMicros = 0;
  std::uint32_t tempo = kDefaultTempo;
  for (Sent& event : sent) {
    while (next < tempi.size() && tempi[next].tick <= event.tick) {
      segmentMicros += static_cast<double>(tempi[next].tick - segmentTick) * tempo / division;
      segmentTick = tempi[next].tick;
      tempo = tempi[next].micros;
      ++next;
    }
    const double micros =
        segmentMicros + static_cast<double>(event.tick - segmentTick) * tempo / division;
    event.tick = static_cast<std::uint64_t>(micros / static_cast<double>(kBurstMicros));
  }
}

}  // namespace

bool WeighMidi(std::span<const std::uint8_t> bytes, MidiWeight* weight) {
  *weight = MidiWeight{};
  if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0) return false;
  const std::uint32_t headerLength = Big32(bytes.data() + 4);
  if (headerLength < 6 || headerLength > bytes.size() - 8) return false;
  const std::uint32_t tracks = static_cast<std::uint32_t>(bytes[10]) << 8 | bytes[11];
  const std::uint32_t division = static_cast<std::uint32_t>(bytes[12]) << 8 | bytes[13];
  if (division == 0) return false;
  std::vector<Sent> sent;
  std::vector<Tempo> tempi;
  std::size_t at = 8 + static_cast<std::size_t>(headerLength);
  for (std::uint32_t found = 0; found < tracks && bytes.size() - at >= 8;) {
    const std::uint64_t length = Big32(bytes.data() + at + 4);
    const bool isTrack = std::memcmp(bytes.data() + at, "MTrk", 4) == 0;
    at += 8;
    const std::size_t within =
        static_cast<std::size_t>(std::min<std::uint64_t>(length, bytes.size() - at));
    if (isTrack) {
      ++found;
      weight->bytes += kBytesPerTrack;
      WeighTrack(bytes.subspan(at, within), weight, &sent, &tempi);
    }
    at += within;
  }
  // A time-code division counts every event as sent at once.
  if ((division & 0x8000) != 0) {
    weight->burstSteps = weight->sendSteps;
    return true;
  }
  ToWindows(sent, tempi, division);
  std::uint64_t window = 0;
  std::uint64_t inWindow = 0;
  for (const Sent& event : sent) {
    if (event.tick != window) {
      window = event.tick;
      inWindow = 0;
    }
    inWindow += event.steps;
    weight->burstSteps = std::max(weight->burstSteps, inWindow);
  }
  return true;
}

}  // namespace platform
