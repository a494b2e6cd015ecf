#pragma once

// Reading a CFF or CFF2 table the way the font library's stream reads the
// file (a position may reach the end but not pass it), and its INDEXes as
// the library lays out their elements.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdi/fontfile/CffTables.h"

namespace platform::cff {

// The table read the way the library's stream reads the file: a position
// may reach the end but not pass it.
class TableReader {
 public:
  explicit TableReader(std::span<const std::uint8_t> table) : table_(table) {}

  std::uint64_t Size() const { return table_.size(); }
  std::uint64_t Position() const { return at_; }
  bool Seek(std::uint64_t at) {
    if (at > table_.size()) return false;
    at_ = at;
    return true;
  }
  bool Skip(std::uint64_t bytes) { return bytes <= table_.size() - at_ && Seek(at_ + bytes); }
  bool Fits(std::uint64_t bytes) const { return bytes <= table_.size() - at_; }
  // A big-endian number of 1 to 4 bytes.
  bool Read(unsigned bytes, std::uint32_t& value) {
    if (!Fits(bytes)) return false;
    value = 0;
    for (unsigned i = 0; i < bytes; ++i) value = value << 8 | table_[at_ + i];
    at_ += bytes;
    return true;
  }
  std::uint32_t At(std::uint64_t at, unsigned bytes) const {
    std::uint32_t value = 0;
    for (unsigned i = 0; i < bytes; ++i) value = value << 8 | table_[at + i];
    return value;
  }

 private:
  std::span<const std::uint8_t> table_;
  std::uint64_t at_ = 0;
};

// An INDEX at the reader's position; the reader is left past its data (past
// its count alone when empty).
std::optional<CffIndex> ReadIndex(TableReader& reader, bool cff2);

// The index's offset i.
std::uint32_t Offset(const TableReader& reader, const CffIndex& index, std::uint64_t i);

// An element as the library fetches charstrings and DICTs: an element whose
// offset is 0 is empty, one whose next offset is 0 ends at the next offset
// that is not, and none reaches past the end of the file.
CffBytes AccessElement(const TableReader& reader, const CffIndex& index, std::uint32_t element,
                       std::uint64_t& scanned);

// A subroutine INDEX as the library lays out its elements: each starts
// where the last ended when its offset lies before, and none passes the
// data's end.
CffSubrs ReadSubrs(const TableReader& reader, const CffIndex& index, std::int32_t charstringType);

// Offsets the DICTs give are added to the table's position with
// wrap-around: one that comes out before the table cannot be followed here.
inline bool TableOffset(std::uint64_t base, std::uint64_t offset, std::uint64_t& at) {
  at = base + offset;
  return static_cast<std::int64_t>(at) >= 0;
}

}  // namespace platform::cff
