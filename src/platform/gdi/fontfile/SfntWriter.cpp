/*
 * Builds the output in passes that depend on their order. The sizes of the headers fix where
 * tables start, tables outside the tail get offsets first, and those inside it follow from their
 * distance to its start. Check sums are taken while the source pointers still hold, then the
 * tail's buffer becomes the output and the other tables are copied in ahead of it. The directories
 * come last and find each table again by its source address and length.
 */
#include "platform/gdi/fontfile/SfntWriter.h"

#include <algorithm>
#include <map>

namespace platform {

namespace {

constexpr std::uint32_t kCollectionHeaderBytes = 12;
constexpr std::uint32_t kWrittenOffsetTableBytes = 12;
constexpr std::uint32_t kWrittenRecordBytes = 16;

// Adds the bytes up as big-endian words, a short last word filled with zeros: 01 02 03 04 05 gives
// 0x01020304 + 0x05000000 = 0x06020304. Overflow wraps, as unsigned arithmetic does.
std::uint32_t CheckSum(FontBytes bytes) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t j = 0; j < 4; ++j)
      word = word << 8 | (i + j < bytes.size() ? bytes[i + j] : 0);
    sum += word;
  }
  return sum;
}

// The offset table's binary search fields for count tables.
void PutSearchFields(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t count) {
  // The loop finds the largest power of two not above count. For 10 tables it is 8, with log 3, so
  // the fields written are 10, 128, 3 and 32.
  std::uint32_t power = 1, log = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++log;
  }
  PutBe16(out, at + 4, count);
  PutBe16(out, at + 6, power * 16);
  PutBe16(out, at + 8, log);
  PutBe16(out, at + 10, count * 16 - power * 16);
}

}  // namespace

std::vector<std::uint8_t> WriteSfnt(const std::vector<FaceToWrite>& faces,
                                    std::vector<std::uint8_t> tail) {
  const bool collection = faces.size() > 1;
  // Two faces of 3 and 2 tables: the collection header takes 12 + 8 = 20 bytes, the directories
  // start at 20 and 80, and the header ends at 124.
  std::size_t header = collection ? kCollectionHeaderBytes + 4 * faces.size() : 0;
  std::vector<std::size_t> directories;
  for (const FaceToWrite& face : faces) {
    directories.push_back(header);
    header += kWrittenOffsetTableBytes + kWrittenRecordBytes * face.tables.size();
  }
  // Where each distinct table goes, and its check sum: each is summed and
  // copied once, however many faces list it.
  struct Placed {
    std::uint32_t offset = 0;
    std::uint32_t sum = 0;
  };
  std::map<std::pair<const std::uint8_t*, std::size_t>, Placed> placed;
  // Compares with the tail's present memory, so it holds only until the tail is moved from.
  const auto inTail = [&](FontBytes bytes) {
    return !tail.empty() && bytes.data() >= tail.data() &&
           bytes.data() + bytes.size() <= tail.data() + tail.size();
  };
  std::size_t size = PaddedToFour(header);
  for (const FaceToWrite& face : faces) {
    for (const SfntTable& table : face.tables) {
      if (inTail(table.bytes)) continue;
      const auto key = std::make_pair(table.bytes.data(), table.bytes.size());
      // The size grows only when the key is new. The length is part of the key, so tables starting
      // at one address with different lengths are placed separately.
      if (placed.emplace(key, Placed{static_cast<std::uint32_t>(size), 0}).second)
        size += PaddedToFour(table.bytes.size());
    }
  }
  const std::size_t tailAt = size;
  for (const FaceToWrite& face : faces) {
    for (const SfntTable& table : face.tables) {
      if (!inTail(table.bytes)) continue;
      const auto offset = static_cast<std::uint32_t>(tailAt + (table.bytes.data() - tail.data()));
      placed.emplace(std::make_pair(table.bytes.data(), table.bytes.size()), Placed{offset, 0});
    }
  }
  // Summed where they lie, before the tail moves.
  for (auto& [key, where] : placed) where.sum = CheckSum(FontBytes(key.first, key.second));
  std::vector<std::uint8_t> out = std::move(tail);
  // Room short of what comes before the tail is made once and exactly: the
  // vector's own growth would leave it up to twice the copy's size.
  if (out.capacity() < out.size() + tailAt) out.reserve(out.size() + tailAt);
  // The zeros inserted also serve as the padding between tables, which nothing writes later.
  out.insert(out.begin(), tailAt, 0);
  for (const auto& [key, where] : placed)
    if (where.offset < tailAt)
      std::copy(key.first, key.first + key.second, out.begin() + where.offset);
  if (collection) {
    PutBe32(out, 0, FontTag("ttcf"));
    PutBe32(out, 4, 0x00010000);
    PutBe32(out, 8, static_cast<std::uint32_t>(faces.size()));
    for (std::size_t i = 0; i < faces.size(); ++i)
      PutBe32(out, kCollectionHeaderBytes + 4 * i, static_cast<std::uint32_t>(directories[i]));
  }
  for (std::size_t i = 0; i < faces.size(); ++i) {
    std::vector<SfntTable> tables = faces[i].tables;
    // Sorts a copy, as the faces are const; tables with equal tags keep the order given.
    std::stable_sort(tables.begin(), tables.end(),
                     [](const SfntTable& a, const SfntTable& b) { return a.tag < b.tag; });
    const std::size_t at = directories[i];
    PutBe32(out, at, faces[i].version);
    PutSearchFields(out, at, static_cast<std::uint32_t>(tables.size()));
    for (std::size_t t = 0; t < tables.size(); ++t) {
      const SfntTable& table = tables[t];
      // The key is only compared here, never read through, so tables from the moved tail are still
      // found.
      const Placed& where = placed.at({table.bytes.data(), table.bytes.size()});
      const std::size_t record = at + kWrittenOffsetTableBytes + kWrittenRecordBytes * t;
      PutBe32(out, record, table.tag);
      PutBe32(out, record + 4, where.sum);
      PutBe32(out, record + 8, where.offset);
      PutBe32(out, record + 12, static_cast<std::uint32_t>(table.bytes.size()));
    }
  }
  return out;
}

}  // namespace platform
