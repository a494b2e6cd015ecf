/*
 * Makes asset files to a wanted size or shape: pictures, waves, Ogg Vorbis sound, dense MIDI
 * tracks, maps filled up to the format's limits, and font copies that differ in their bytes.
 * Pictures go through the platform's PNG writer and Ogg pages are streamed to disk as they are
 * encoded; the other formats are put together whole in a string and handed to WriteBytes. RIFF
 * fields are written low byte first and MIDI fields high byte first, hence the two helpers. The
 * functions share no state and report failure by returning false.
 */
#include "BoundFiles.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "battle/field/map/MapFile.h"
#include "platform/gfx/PngWriter.h"

namespace fs = std::filesystem;

namespace boundgen {

namespace {

// Keeps the lowest bytes of the value and drops the rest: 0x1234 in 2 bytes becomes 34 12.
void PutLe(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The mirror of PutLe: 480 in 2 bytes becomes 01 E0.
void PutBe(std::string& out, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Writing to a stream that did not open fails as well, so this one test covers both errors.
  return static_cast<bool>(file);
}

}  // namespace

bool WritePicture(const fs::path& path, std::int32_t width, std::int32_t height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  // The colours are computed from the position under a constant top byte of 0xFF: x = 10, y = 3
  // gives 73, 9 and 9, that is 0xFF490909.
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      pixels[static_cast<std::size_t>(y) * width + x] =
          0xFF000000u | (static_cast<std::uint32_t>(x * 7 + y) & 0xFF) << 16 |
          (static_cast<std::uint32_t>(x ^ y) & 0xFF) << 8 |
          (static_cast<std::uint32_t>(y * 3) & 0xFF);
  return platform::WritePngFile(path.string(), pixels.data(), width, height);
}

bool WriteWave(const fs::path& path, std::uint64_t fileBytes, int channels, int rate) {
  constexpr std::uint64_t kHeader = 44;
  const std::uint64_t frameBytes = 2 * static_cast<std::uint64_t>(channels);
  // Rounds down to whole frames: 1003 bytes in stereo leave 959 after the header, which is 239
  // frames or 956 bytes, so the file has 1000. The subtraction is unsigned, so fileBytes must be
  // at least 44.
  const std::uint64_t data = (fileBytes - kHeader) / frameBytes * frameBytes;
  std::string bytes;
  bytes.reserve(kHeader + data);
  bytes += "RIFF";
  // A RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  PutLe(bytes, 36 + data, 4);
  bytes += "WAVEfmt ";
  PutLe(bytes, 16, 4);
  PutLe(bytes, 1, 2);
  PutLe(bytes, static_cast<std::uint64_t>(channels), 2);
  PutLe(bytes, static_cast<std::uint64_t>(rate), 4);
  PutLe(bytes, static_cast<std::uint64_t>(rate) * frameBytes, 4);
  PutLe(bytes, frameBytes, 2);
  PutLe(bytes, 16, 2);
  bytes += "data";
  PutLe(bytes, data, 4);
  // Seeded from the arguments, so the same call writes the same bytes again.
  std::minstd_rand random(static_cast<unsigned>(fileBytes + channels));
  const std::uint64_t frames = data / frameBytes;
  for (std::uint64_t frame = 0; frame < frames; ++frame) {
    const double tone = 6000.0 * std::sin(static_cast<double>(frame) * 0.05);
    for (int channel = 0; channel < channels; ++channel) {
      // The noise runs from -256 to 255 on a tone of at most 6000 either way, so the sum fits 16
      // bits without clipping.
      const int sample = static_cast<int>(tone) + static_cast<int>(random() % 512) - 256;
      PutLe(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(sample)), 2);
    }
  }
  bytes.resize(kHeader + data, '\0');
  return WriteBytes(path, bytes);
}

bool WriteOgg(const fs::path& path, int channels, int rate, int seconds, float quality,
              const Sampler& sample, std::string* headerPages) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  // Writes a page to the file and, if asked, to a string. The header pages pass headerPages here
  // and the audio pages null.
  auto put = [&file](const ogg_page& page, std::string* copy) {
    file.write(reinterpret_cast<const char*>(page.header), page.header_len);
    file.write(reinterpret_cast<const char*>(page.body), page.body_len);
    if (copy == nullptr) return;
    copy->append(reinterpret_cast<const char*>(page.header),
                 static_cast<std::size_t>(page.header_len));
    copy->append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
  };
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  ogg_packet id, comments, setup;
  vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &setup);
  // A Vorbis stream must begin with these three packets in this order. The flush after them closes
  // their last page, so the audio starts on a new one.
  ogg_stream_packetin(&stream, &id);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &setup);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) put(page, headerPages);
  const long total = static_cast<long>(rate) * seconds;
  long frame = 0;
  bool done = false;
  while (!done) {
    const int count = static_cast<int>(std::min<long>(4096, total - frame));
    if (count == 0) {
      // A count of 0 tells the encoder that the input has ended. It then marks its last packet,
      // the page with that packet carries the end flag, and that flag is what stops the outer
      // loop.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      for (int i = 0; i < count; ++i, ++frame)
        for (int channel = 0; channel < channels; ++channel)
          buffer[channel][i] = sample(frame, channel);
      vorbis_analysis_wrote(&dsp, count);
    }
    // A round of samples may yield several blocks or none, so this drains what is ready before
    // more is fed in.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          put(page, nullptr);
          if (ogg_page_eos(&page)) done = true;
        }
      }
    }
  }
  // The info goes last because the encoder state set up from it still refers to it while being
  // cleared.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return static_cast<bool>(file);
}

bool WriteDenseMidi(const fs::path& path, std::uint64_t fileBytes) {
  // Header 14 bytes, track header 8, a program change 3, the end of the
  // track 4; each note struck and let go a tick later is two events of
  // four bytes.
  constexpr std::uint64_t kFixed = 14 + 8 + 3 + 4;
  constexpr std::uint64_t kNoteBytes = 8;
  // For 1000 bytes, (1000 - 29) / 8 gives 121 notes and a file of 997 bytes. The size must be at
  // least 29, as the subtraction is unsigned.
  const std::uint64_t notes = (fileBytes - kFixed) / kNoteBytes;
  std::string track;
  // Added one char at a time because a string literal would end at its first zero byte.
  for (char c : {'\0', '\xC0', '\0'}) track += c;
  for (std::uint64_t n = 0; n < notes; ++n) {
    // The keys run from 36 to 83, below the 128 at which a byte would count as a MIDI status.
    const char key = static_cast<char>(36 + n % 48);
    for (char c : {'\0', '\x90', key, '\x64', '\x01', '\x80', key, '\0'}) track += c;
  }
  for (char c : {'\0', '\xFF', '\x2F', '\0'}) track += c;
  std::string bytes = "MThd";
  PutBe(bytes, 6, 4);
  PutBe(bytes, 0, 2);
  PutBe(bytes, 1, 2);
  PutBe(bytes, 480, 2);
  bytes += "MTrk";
  PutBe(bytes, track.size(), 4);
  bytes += track;
  return WriteBytes(path, bytes);
}

bool WriteFullMap(const fs::path& path, const fs::path& original, const std::string& floor,
                  const std::string& object) {
  std::ifstream in(original, std::ios::binary);
  const std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
  MapFileData kept;
  std::string error;
  if (!ParseMapFile(old, kept, error)) return false;
  // The largest side that fits the single byte each dimension is written in.
  constexpr std::int32_t kSide = 255;
  // Records a cell so that the map holds the most records it keeps, each
  // name as long as the file's bound then lets it be.
  const std::size_t perCell = MapFileLimits::kMostRecords / (kSide * kSide);
  // A record takes its name plus 2 bytes, the kind and the mark after it. Two bytes for the sides
  // and one for each of the 65025 cells are set aside before the rest is shared out.
  const std::size_t nameBytes = std::min<std::size_t>(
      MapFileLimits::kNameMax,
      (MapFileLimits::kMostFileBytes - 2 - kSide * kSide) / (kSide * kSide * perCell) - 2);
  const std::string floorName = (floor + std::string(nameBytes, 'f')).substr(0, nameBytes);
  const std::string objectName = (object + std::string(nameBytes, 'o')).substr(0, nameBytes);
  std::string bytes;
  bytes += static_cast<char>(kSide);
  bytes += static_cast<char>(kSide);
  for (std::int32_t y = 0; y < kSide; ++y) {
    for (std::int32_t x = 0; x < kSide; ++x) {
      std::vector<MapRecord> cell;
      // Cells inside the original map keep their records; those beyond its edges get one floor
      // record and then objects up to perCell.
      if (x < kept.width && y < kept.height) {
        cell = kept.cells[static_cast<std::size_t>(y) * kept.width + x];
      } else {
        cell.push_back(MapRecord{0, floorName});
        for (std::size_t i = 1; i < perCell; ++i) cell.push_back(MapRecord{1, objectName});
      }
      if (cell.empty()) {
        bytes += static_cast<char>(MapFileLimits::kEnd);
        continue;
      }
      for (std::size_t i = 0; i < cell.size(); ++i) {
        bytes += static_cast<char>(cell[i].kind);
        bytes += cell[i].name;
        bytes +=
            static_cast<char>(i + 1 < cell.size() ? MapFileLimits::kNext : MapFileLimits::kEnd);
      }
    }
  }
  // The kept cells may hold longer names than the computed length, so the real total is checked,
  // before anything is written.
  if (bytes.size() > MapFileLimits::kMostFileBytes) return false;
  return WriteBytes(path, bytes);
}

bool CopyFontMadeUnique(const fs::path& from, const fs::path& to, int number) {
  std::ifstream in(from, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return false;
  while (bytes.size() % 4 != 0) bytes += '\0';
  // After the padding these two fields add 8 bytes: a font of 1001 bytes grows to 1004 and then
  // 1012. The number makes copies of one font differ from each other.
  PutLe(bytes, 0x756E6971u, 4);
  PutLe(bytes, static_cast<std::uint64_t>(number), 4);
  return WriteBytes(to, bytes);
}

}  // namespace boundgen
