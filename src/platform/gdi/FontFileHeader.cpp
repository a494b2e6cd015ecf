/*
 * Decides from a font file's size, table directory and header fields whether it may be registered
 * and which of its faces are usable. ReadFontFileFaces tells a collection from a single face by
 * the first four bytes, gathers the faces' offsets and hands them to CheckFace in turn. CheckFace
 * bounds the tables and the glyph box, then passes a face with TrueType outlines to the weigher
 * that all faces share. The first face decides for the whole file, while a later one that fails
 * its check is left out.
 */
#include "platform/gdi/FontFileHeader.h"

#include <cstdlib>
#include <optional>

#include "platform/gdi/FontFileBytes.h"
#include "platform/gdi/GlyphOutlineWeigher.h"
#include "platform/sys/Files.h"

namespace platform {

namespace {

// Packs four letters as Be32 reads them from a file, so that tags compare as plain numbers: "ttcf"
// gives 0x74746366. The array of five counts the closing zero.
constexpr std::uint32_t Tag(const char (&t)[5]) {
  return std::uint32_t{static_cast<std::uint8_t>(t[0])} << 24 |
         std::uint32_t{static_cast<std::uint8_t>(t[1])} << 16 |
         std::uint32_t{static_cast<std::uint8_t>(t[2])} << 8 |
         std::uint32_t{static_cast<std::uint8_t>(t[3])};
}

constexpr std::uint32_t kCollectionTag = Tag("ttcf");
constexpr std::uint32_t kTrueTypeVersion = 0x00010000;
constexpr std::uint64_t kOffsetTableBytes = 12;
constexpr std::uint64_t kTableRecordBytes = 16;
// Where the head table keeps the em and the glyph box, and the bytes to hold them.
constexpr std::size_t kHeadUnitsPerEm = 18;
constexpr std::size_t kHeadBox = 36;
constexpr std::size_t kHeadLocationFormat = 50;
constexpr std::size_t kHeadBytes = 54;
// Where maxp counts the glyphs.
constexpr std::size_t kMaxpGlyphs = 4;
constexpr std::uint64_t kMaxpBytes = 6;
// The em's bounds in the format; a face outside them has no em to weigh its glyphs by.
constexpr std::uint32_t kLeastUnitsPerEm = 16;
constexpr std::uint32_t kMostUnitsPerEm = 16384;

bool IsSingleFaceVersion(std::uint32_t version) {
  return version == kTrueTypeVersion || version == Tag("OTTO") || version == Tag("true");
}

struct TableAt {
  std::uint64_t at = 0;
  std::uint64_t bytes = 0;
};

// The glyph count maxp gives; 0 when it gives none.
std::uint32_t MaxpGlyphs(OpenedFile& file, const std::optional<TableAt>& maxp) {
  std::vector<std::uint8_t> bytes(kMaxpBytes);
  if (!maxp || maxp->bytes < kMaxpBytes || !ReadExactly(file, maxp->at, bytes)) return 0;
  return Be16(bytes.data() + kMaxpGlyphs);
}

// The face whose offset table starts at offset: Registered, Damaged,
// GlyphsTooLarge or GlyphsTooComplex.
FontFileOutcome CheckFace(OpenedFile& file, std::uint64_t offset, GlyphOutlineWeigher& outlines) {
  std::vector<std::uint8_t> table(kOffsetTableBytes);
  if (!ReadExactly(file, offset, table) || !IsSingleFaceVersion(Be32(table.data())))
    return FontFileOutcome::Damaged;
  const std::uint32_t tables = Be16(table.data() + 4);
  // The count has 16 bits, so the records take at most 65535 * 16 bytes, just under 1 MiB.
  std::vector<std::uint8_t> records(tables * kTableRecordBytes);
  if (!ReadExactly(file, offset + kOffsetTableBytes, records)) return FontFileOutcome::Damaged;
  std::uint64_t headAt = 0;
  std::uint64_t headBytes = 0;
  std::optional<TableAt> glyf, loca, maxp;
  for (std::uint32_t i = 0; i < tables; ++i) {
    const std::uint8_t* record = records.data() + i * kTableRecordBytes;
    const std::uint64_t at = Be32(record + 8);
    const std::uint64_t bytes = Be32(record + 12);
    // Every table must lie inside the file, even one of a kind not looked at below.
    if (at > file.Size() || bytes > file.Size() - at) return FontFileOutcome::Damaged;
    // Bitmap-only faces keep the same record under another name.
    const std::uint32_t tag = Be32(record);
    // A head record wins over bhed in whichever order they come, since bhed is taken only while no
    // head bytes are known.
    if (tag == Tag("head") || (tag == Tag("bhed") && headBytes == 0)) {
      headAt = at;
      headBytes = bytes;
    } else if (tag == Tag("glyf")) {
      glyf = TableAt{at, bytes};
    } else if (tag == Tag("loca")) {
      loca = TableAt{at, bytes};
    } else if (tag == Tag("maxp")) {
      maxp = TableAt{at, bytes};
    }
  }
  // Also catches a face with neither record, whose length is still 0.
  if (headBytes < kHeadBytes) return FontFileOutcome::Damaged;
  std::vector<std::uint8_t> head(kHeadBytes);
  if (!ReadExactly(file, headAt, head)) return FontFileOutcome::Damaged;
  const std::uint32_t em = Be16(head.data() + kHeadUnitsPerEm);
  if (em < kLeastUnitsPerEm || em > kMostUnitsPerEm) return FontFileOutcome::Damaged;
  for (std::size_t side = 0; side < 4; ++side) {
    // The box's sides are signed: the bytes FF 38 read as 65336 and become -200. Widening before
    // abs lets -32768 be negated too.
    const auto reach = static_cast<std::int16_t>(Be16(head.data() + kHeadBox + 2 * side));
    if (std::abs(std::int32_t{reach}) > kMostGlyphBoxEms * static_cast<std::int32_t>(em))
      return FontFileOutcome::GlyphsTooLarge;
  }
  // Outlines are weighed wherever the face has them, whatever else it has.
  if (!glyf || !loca) return FontFileOutcome::Registered;
  // A missing or short maxp does not refuse the face here; the weigher is then given a count of 0.
  return outlines.Weigh(GlyphTables{glyf->at, glyf->bytes, loca->at, loca->bytes,
                                    Be16(head.data() + kHeadLocationFormat) != 0,
                                    MaxpGlyphs(file, maxp)});
}

}  // namespace

FontFileFaces ReadFontFileFaces(const std::string& path) {
  FontFileFaces found;
  OpenedFile file;
  if (!file.Open(path)) return found;
  if (file.Size() > kMostFontFileBytes) {
    found.outcome = FontFileOutcome::TooLarge;
    return found;
  }
  // These 12 bytes serve both layouts: a single face's offset table, or a collection's header with
  // its face count at byte 8.
  std::vector<std::uint8_t> start(kOffsetTableBytes);
  if (!ReadExactly(file, 0, start)) return found;
  const std::uint32_t version = Be32(start.data());
  std::vector<std::uint64_t> offsets;
  if (version == kCollectionTag) {
    const std::uint32_t listed = Be32(start.data() + 8);
    // Tested before the list is allocated, since the count comes straight from the file.
    if (listed > kMostFontFaces) {
      found.outcome = FontFileOutcome::TooManyFaces;
      return found;
    }
    std::vector<std::uint8_t> list(std::size_t{listed} * 4);
    // An empty collection is refused here, so that the loop over the faces below has a first face
    // to judge the file by.
    if (listed == 0 || !ReadExactly(file, kOffsetTableBytes, list)) {
      found.outcome = FontFileOutcome::Damaged;
      return found;
    }
    for (std::uint32_t i = 0; i < listed; ++i) {
      offsets.push_back(Be32(list.data() + 4 * i));
      // One offset past the end refuses the whole file, even when it belongs to a later face. The
      // sum is made in 64 bits and cannot wrap.
      if (offsets.back() + kOffsetTableBytes > file.Size()) {
        found.outcome = FontFileOutcome::Damaged;
        return found;
      }
    }
  } else if (IsSingleFaceVersion(version)) {
    offsets.push_back(0);
  } else {
    // Another format: the font library's own reading is all there is.
    found.outcome = FontFileOutcome::Registered;
    return found;
  }
  found.sfnt = true;
  GlyphOutlineWeigher outlines(file);
  for (std::uint32_t face = 0; face < offsets.size(); ++face) {
    const FontFileOutcome checked = CheckFace(file, offsets[face], outlines);
    if (checked == FontFileOutcome::Registered) {
      // The face's index in the collection is kept, not its rank among the good ones: if the
      // second of three fails, 0 and 2 are listed.
      found.faces.push_back(face);
    } else if (face == 0) {
      found.outcome = checked;
      return found;
    }
  }
  found.outcome = FontFileOutcome::Registered;
  return found;
}

}  // namespace platform
