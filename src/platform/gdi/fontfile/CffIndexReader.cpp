/*
 * Locates the elements of an INDEX as positions in the table, copying none of their data.
 * ReadIndex checks that the whole INDEX fits and moves the reader past it. The other functions
 * look offsets up without bounds checks, so they need an index that ReadIndex returned.
 * AccessElement resolves one element per call; ReadSubrs works out its bounds up front.
 */
#include "platform/gdi/fontfile/CffIndexReader.h"

#include <algorithm>

namespace platform::cff {

namespace {

// A charstring's subroutine number is a 16-bit integer and the largest bias
// 32768: no element past this is ever reached.
constexpr std::uint32_t kReachableSubrs = 65536;

}  // namespace

std::optional<CffIndex> ReadIndex(TableReader& reader, bool cff2) {
  CffIndex index;
  const std::uint64_t start = reader.Position();
  if (!reader.Read(cff2 ? 4 : 2, index.count)) return std::nullopt;
  if (index.count == 0) return index;
  std::uint32_t offSize = 0;
  if (!reader.Read(1, offSize) || offSize < 1 || offSize > 4) return std::nullopt;
  index.offSize = static_cast<std::uint8_t>(offSize);
  index.offsetsAt = start + (cff2 ? 5 : 3);
  // Widened before the addition, since a CFF2 count of 0xFFFFFFFF plus one would wrap to 0 in 32
  // bits.
  const std::uint64_t offsetBytes = (std::uint64_t{index.count} + 1) * offSize;
  index.dataAt = index.offsetsAt + offsetBytes;
  std::uint32_t last = 0;
  if (!reader.Skip(offsetBytes - offSize) || !reader.Read(offSize, last) || last == 0)
    return std::nullopt;
  index.dataSize = last - 1;
  if (!reader.Skip(index.dataSize)) return std::nullopt;
  return index;
}

std::uint32_t Offset(const TableReader& reader, const CffIndex& index, std::uint64_t i) {
  return reader.At(index.offsetsAt + i * index.offSize, index.offSize);
}

// element must be below the count, as its offset and the one after are read unchecked.
CffBytes AccessElement(const TableReader& reader, const CffIndex& index, std::uint32_t element,
                       std::uint64_t& scanned) {
  const std::uint64_t first = Offset(reader, index, element);
  std::uint64_t next = 0;
  if (first != 0) {
    std::uint64_t i = element;
    do {
      ++i;
      next = Offset(reader, index, i);
    } while (next == 0 && i < index.count);
    // Counts only the zero offsets passed over: with offsets 3 and 4 zero, element 2 stops at i =
    // 5 and adds 2.
    scanned += i - element - 1;
  }
  // Offsets count from 1, so an element ends at dataAt + next - 1, which may equal the size.
  if (index.dataAt + next > reader.Size() + 1) next = reader.Size() - index.dataAt + 1;
  if (first == 0 || next <= first) return {};
  return {index.dataAt + first - 1, next - first};
}

CffSubrs ReadSubrs(const TableReader& reader, const CffIndex& index, std::int32_t charstringType) {
  CffSubrs subrs;
  subrs.count = index.count;
  subrs.dataAt = index.dataAt;
  if (charstringType == 1)
    subrs.bias = 0;
  else if (index.count < 1240)
    subrs.bias = 107;
  else if (index.count < 33900)
    subrs.bias = 1131;
  else
    subrs.bias = 32768;
  if (index.count == 0) return subrs;
  const std::uint32_t kept = std::min(index.count, kReachableSubrs);
  subrs.bounds.resize(std::size_t{kept} + 1);
  subrs.bounds[0] = 0;
  for (std::uint32_t n = 1; n <= kept; ++n) {
    // An offset of 0 wraps to past the end, as the library subtracts unsigned.
    const std::uint64_t offset = Offset(reader, index, n);
    const std::uint64_t next = offset == 0 ? index.dataSize : offset - 1;
    // Offsets 1, 5, 3, 9 with 8 data bytes give bounds 0, 4, 4, 8: element 1 is empty and element
    // 2 starts at 4.
    subrs.bounds[n] = std::min(std::max(next, subrs.bounds[n - 1]), index.dataSize);
  }
  return subrs;
}

}  // namespace platform::cff
