/*
 * Finds the faces in a font file by its first four bytes: a plain face at offset 0, a "ttcf" list
 * of offsets to faces, or a "wOFF" file whose tables are unpacked first. ReadFace turns one offset
 * table into a version and table views without copying, and marks the face whole only once the
 * last record has passed. Branches that reach the end of ReadSfntFaces have stored at least one
 * face, and the first one alone then settles the outcome.
 */
#include "platform/gdi/fontfile/SfntFaces.h"

#include "platform/gdi/fontfile/WoffTables.h"

namespace platform {

namespace {

constexpr std::uint64_t kOffsetTableBytes = 12;
constexpr std::uint64_t kTableRecordBytes = 16;

// The tags a font library takes as the start of an sfnt face; each but
// "typ1" (a Type 1 font inside) names the outlines drawn.
constexpr std::uint32_t kTrueTypeTags[] = {0x00010000, 0x00020000, FontTag("true"),
                                           0xA56B6264,   // 0xA5 "kbd"
                                           0xA56C7374};  // 0xA5 "lst"
constexpr std::uint32_t kType1Tag = FontTag("typ1");

// Takes "typ1" although OutlinesOf calls it Other, so that such a file ends as OtherKind and not
// as NotAFont.
bool IsFaceTag(std::uint32_t tag) {
  return OutlinesOf(tag) != SfntOutlines::Other || tag == kType1Tag;
}

// The face whose offset table starts at offset: its tables, and whether
// they all lie within the bytes.
SfntFace ReadFace(FontBytes bytes, std::uint64_t offset) {
  SfntFace face;
  const FontBytes table = BytesAt(bytes, offset, kOffsetTableBytes);
  if (table.empty()) return face;
  face.version = Be32(table.data());
  const std::uint32_t count = Be16(table.data() + 4);
  const FontBytes records =
      BytesAt(bytes, offset + kOffsetTableBytes, std::uint64_t{count} * kTableRecordBytes);
  if (records.size() != count * kTableRecordBytes) return face;
  face.tables.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* record = records.data() + i * kTableRecordBytes;
    // Counted from the start of the file, not of the face, so faces of a collection can list the
    // same table.
    const std::uint64_t at = Be32(record + 8);
    const std::uint64_t length = Be32(record + 12);
    const FontBytes data = BytesAt(bytes, at, length);
    // The tables read so far stay in the face, so a caller must check whole before relying on the
    // list.
    if (data.size() != length) return face;
    face.tables.push_back(SfntTable{Be32(record), data});
  }
  face.whole = true;
  return face;
}

}  // namespace

std::optional<FontBytes> SfntFace::Find(std::uint32_t tag) const {
  for (const SfntTable& table : tables)
    if (table.tag == tag) return table.bytes;
  return std::nullopt;
}

SfntOutlines OutlinesOf(std::uint32_t version) {
  for (std::uint32_t tag : kTrueTypeTags)
    if (version == tag) return SfntOutlines::TrueType;
  return version == FontTag("OTTO") ? SfntOutlines::Cff : SfntOutlines::Other;
}

SfntFaces ReadSfntFaces(FontBytes file, WeighingBudget& budget) {
  SfntFaces found;
  // Twelve bytes cover the fixed reads below: the tag at 0, a WOFF file's version at 4 and a
  // collection's count at 8.
  if (file.size() < kOffsetTableBytes) return found;
  const std::uint32_t tag = Be32(file.data());
  if (tag == FontTag("wOF2")) {
    found.outcome = FontFileOutcome::OtherKind;
    return found;
  }
  if (tag == FontTag("wOFF")) {
    SfntFace face;
    found.outcome = UnpackWoff(file, found.unpacked, face.tables, budget);
    if (found.outcome != FontFileOutcome::Registered) return found;
    face.version = Be32(file.data() + 4);
    face.whole = true;
    found.faces.push_back(std::move(face));
  } else if (tag == FontTag("ttcf")) {
    const std::uint32_t listed = Be32(file.data() + 8);
    if (listed > kMostFontFaces) {
      found.outcome = FontFileOutcome::TooManyFaces;
      return found;
    }
    const FontBytes list = BytesAt(file, kOffsetTableBytes, std::uint64_t{listed} * 4);
    found.outcome = FontFileOutcome::Damaged;
    if (listed == 0 || list.empty()) return found;
    for (std::uint32_t i = 0; i < listed; ++i) {
      const std::uint64_t offset = Be32(list.data() + 4 * i);
      // Keeps the count read at offset + 4 inside the file; the sum is 64-bit and cannot wrap. One
      // bad offset refuses the collection, while a later face with a bad table is merely left not
      // whole.
      if (offset + kOffsetTableBytes > file.size()) return found;
      // Each face's directory is read and kept, however many faces list
      // the same one.
      const std::uint64_t records = Be16(file.data() + offset + 4);
      if (!budget.Take(kTableRecordBytes * records * kStepsPerByteRead)) {
        found.outcome = FontFileOutcome::ListTooCostly;
        return found;
      }
      found.faces.push_back(ReadFace(file, offset));
    }
  } else if (IsFaceTag(tag)) {
    found.faces.push_back(ReadFace(file, 0));
  } else {
    return found;
  }
  const SfntFace& first = found.faces.front();
  // Tested before whole, so a truncated Type 1 face is still OtherKind, not Damaged.
  if (first.version == kType1Tag) {
    found.outcome = FontFileOutcome::OtherKind;
  } else if (!first.whole) {
    found.outcome = FontFileOutcome::Damaged;
  } else {
    found.outcome = FontFileOutcome::Registered;
  }
  return found;
}

}  // namespace platform
