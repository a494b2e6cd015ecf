/*
 * Checks a WOFF file's header and whole directory, charges the unpacked size to the budget, and
 * only then fills one buffer table by table in directory order. Stored tables are copied and
 * compressed ones go through Inflate, which charges for the blocks as well. A failure part way
 * leaves the buffer and table list partly filled, so callers may use them only when the outcome is
 * Registered.
 */
#include "platform/gdi/fontfile/WoffTables.h"

#include <algorithm>
#include <cstdint>

#include "platform/gdi/DeflateBlocks.h"

namespace platform {

namespace {

constexpr std::uint64_t kWoffHeaderBytes = 44;
constexpr std::uint64_t kWoffEntryBytes = 20;

// A table's stream inflated into its length, each of its blocks spent from
// the budget as it begins (its bytes were taken before): the stream stops
// before a block the budget has no room for. Registered when it gives the
// table whole.
FontFileOutcome Inflate(FontBytes packed, std::uint8_t* out, std::uint64_t length,
                        WeighingBudget& budget) {
  DeflateBlocks stream(static_cast<std::int64_t>(kStepsPerDeflateTables),
                       static_cast<std::int64_t>(kStepsPerDeflateBlock));
  stream.Give(packed.data(), packed.size());
  // The budget is unsigned and the stream's limit signed; capping at INT64_MAX keeps the cast from
  // turning negative.
  const std::int64_t left =
      static_cast<std::int64_t>(std::min<std::uint64_t>(budget.Left(), INT64_MAX));
  const InflateStop stop = stream.Inflate(out, static_cast<std::size_t>(length), left);
  // Spent before the result is looked at, so a damaged stream still pays for the blocks it began.
  const bool spent = budget.Spend(static_cast<std::uint64_t>(stream.Weight()));
  if (stop == InflateStop::TooCostly || stop == InflateStop::CloseAsked || !spent)
    return FontFileOutcome::ListTooCostly;
  // A stream that ends early is damaged too: its table would otherwise keep zeros at its end.
  if (stop != InflateStop::Ended || stream.BytesOut() != length) return FontFileOutcome::Damaged;
  return FontFileOutcome::Registered;
}

}  // namespace

FontFileOutcome UnpackWoff(FontBytes file, std::vector<std::uint8_t>& unpacked,
                           std::vector<SfntTable>& tables, WeighingBudget& budget) {
  const FontBytes header = BytesAt(file, 0, kWoffHeaderBytes);
  if (header.empty()) return FontFileOutcome::Damaged;
  const std::uint32_t count = Be16(header.data() + 12);
  const FontBytes entries = BytesAt(file, kWoffHeaderBytes, kWoffEntryBytes * count);
  if (Be32(header.data() + 8) != file.size() || count == 0 || entries.empty())
    return FontFileOutcome::Damaged;
  // This is only the size the header claims; the sum of the entries is checked against the same
  // limit below.
  if (Be32(header.data() + 16) > kMostFontFileBytes) return FontFileOutcome::TooLarge;
  // Weighed whole before anything is unpacked.
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = entries.data() + kWoffEntryBytes * i;
    const std::uint64_t packed = Be32(entry + 8);
    const std::uint64_t length = Be32(entry + 12);
    // A packed size above the unpacked one is refused, which leaves two cases for the second loop:
    // equal means stored, smaller means compressed.
    if (BytesAt(file, Be32(entry + 4), packed).size() != packed || packed > length)
      return FontFileOutcome::Damaged;
    // Lengths of 100 and 7 add up to 100 + 8 = 108, charged as 216 steps; the second table then
    // starts at 100. Sixty-four bits hold the sum of 65,535 lengths of 32 bits.
    total += PaddedToFour(length);
  }
  if (total > kMostFontFileBytes) return FontFileOutcome::TooLarge;
  if (!budget.Take(total * kStepsPerByteUnpacked)) return FontFileOutcome::ListTooCostly;
  // Sized once, before any table points into it: growing it later could move the memory and leave
  // those spans dangling.
  unpacked.assign(total, 0);
  tables.clear();
  std::uint64_t at = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = entries.data() + kWoffEntryBytes * i;
    const FontBytes packed = BytesAt(file, Be32(entry + 4), Be32(entry + 8));
    const std::uint64_t length = Be32(entry + 12);
    std::uint8_t* out = unpacked.data() + at;
    if (packed.size() == length) {
      std::copy(packed.begin(), packed.end(), out);
    } else if (const FontFileOutcome outcome = Inflate(packed, out, length, budget);
               outcome != FontFileOutcome::Registered) {
      return outcome;
    }
    tables.push_back(SfntTable{Be32(entry), FontBytes(out, static_cast<std::size_t>(length))});
    at += PaddedToFour(length);
  }
  return FontFileOutcome::Registered;
}

}  // namespace platform
