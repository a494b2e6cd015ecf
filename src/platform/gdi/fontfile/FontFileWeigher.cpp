#include "platform/gdi/fontfile/FontFileWeigher.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>

#include "platform/gdi/fontfile/CffTables.h"
#include "platform/gdi/fontfile/CharacterMap.h"
#include "platform/gdi/fontfile/CharstringWeigher.h"
#include "platform/gdi/fontfile/FamilyNames.h"
#include "platform/gdi/fontfile/GlyphOutlineWeigher.h"
#include "platform/gdi/fontfile/SfntFaces.h"
#include "platform/gdi/fontfile/SfntWriter.h"

namespace platform {

namespace {

// Where the head table keeps the em, the glyph box and the loca format.
constexpr std::size_t kHeadUnitsPerEm = 18;
constexpr std::size_t kHeadBox = 36;
constexpr std::size_t kHeadLocationFormat = 50;
constexpr std::size_t kHeadBytes = 54;
// Where maxp counts the glyphs.
constexpr std::size_t kMaxpGlyphs = 4;
constexpr std::size_t kMaxpBytes = 6;
// The em's bounds in the format; a face outside them has no em to weigh its glyphs by.
constexpr std::uint32_t kLeastUnitsPerEm = 16;
constexpr std::uint32_t kMostUnitsPerEm = 16384;
// The post table's header, all that is kept of it: glyph names are not.
constexpr std::size_t kPostHeaderBytes = 32;
constexpr std::uint32_t kPostWithoutNames = 0x00030000;

// The tables the copy holds as the file gives them: the metrics and names.
// Everything else a face may hold is left out but for what is written anew.
constexpr std::uint32_t kTablesAsGiven[] = {FontTag("hhea"), FontTag("hmtx"), FontTag("OS/2"),
                                            FontTag("name"), FontTag("maxp")};
// A character map written anew takes 12 bytes a run of characters whose
// glyphs follow one another, where the file's maps take 8 bytes a format 4
// segment, 2 a character of its glyph arrays, 12 a format 12 group.
constexpr std::uint64_t kCharacterMapRoom = 2;

// The part of a table kept as given that a font library reads: a table's
// bytes past it (as much as the file holds) would only weigh on the copy.
FontBytes UsedPart(std::uint32_t tag, FontBytes table, const SfntFace& face, std::uint32_t glyphs) {
  std::uint64_t used = table.size();
  if (tag == FontTag("hhea")) {
    used = 36;
  } else if (tag == FontTag("maxp")) {
    used = 32;
  } else if (tag == FontTag("OS/2")) {
    used = 100;  // version 5, the longest
  } else if (tag == FontTag("hmtx")) {
    const std::optional<FontBytes> hhea = face.Find(FontTag("hhea"));
    if (hhea && hhea->size() >= 36) {
      const std::uint64_t full = Be16(hhea->data() + 34);
      used = 4 * full + 2 * (glyphs > full ? glyphs - full : 0);
    }
  } else if (tag == FontTag("name") && table.size() >= 6) {
    const std::uint64_t count = Be16(table.data() + 2), strings = Be16(table.data() + 4);
    std::uint64_t end = 6 + 12 * count;
    std::uint64_t stringsEnd = 0;
    for (std::uint64_t i = 0; i < count && 6 + 12 * i + 12 <= table.size(); ++i) {
      const std::uint8_t* record = table.data() + 6 + 12 * i;
      stringsEnd = std::max<std::uint64_t>(stringsEnd, Be16(record + 10) + Be16(record + 8));
    }
    // A format 1 table's language tags follow the records.
    if (Be16(table.data()) == 1 && end + 2 <= table.size()) {
      const std::uint64_t tags = Be16(table.data() + end);
      for (std::uint64_t i = 0; i < tags && end + 2 + 4 * i + 4 <= table.size(); ++i) {
        const std::uint8_t* record = table.data() + end + 2 + 4 * i;
        stringsEnd = std::max<std::uint64_t>(stringsEnd, Be16(record + 2) + Be16(record));
      }
      end += 2 + 4 * tags;
    }
    used = std::max(end, strings + stringsEnd);
  }
  return table.first(static_cast<std::size_t>(std::min<std::uint64_t>(used, table.size())));
}

class Weighing {
 public:
  Weighing(FontBytes file, WeighingBudget& budget)
      : file_(file), budget_(budget), outlines_(file.size()) {}

  WeighedFontFile Run() {
    WeighedFontFile result;
    SfntFaces faces = ReadSfntFaces(file_, budget_);
    result.outcome = faces.outcome;
    if (faces.outcome != FontFileOutcome::Registered) return result;
    // A WOFF file's tables are weighed as unpacked: its packed size would
    // refuse a font that packs well as damaged.
    if (faces.unpacked.size() > file_.size())
      outlines_ = GlyphOutlineWeigher(faces.unpacked.size());
    GatherCharstringTables(faces);
    std::vector<FaceToWrite> kept;
    for (std::uint32_t i = 0; i < faces.faces.size(); ++i) {
      FaceToWrite face;
      std::vector<std::string> families;
      const FontFileOutcome outcome = WeighFace(faces.faces[i], face, families);
      if (outcome != FontFileOutcome::Registered) {
        // The budget spent: the file is refused, whichever face it was.
        if (i == 0 || outcome == FontFileOutcome::ListTooCostly) {
          result.outcome = outcome;
          return result;
        }
        continue;
      }
      result.faces.push_back(
          WeighedFontFile::Face{static_cast<std::uint32_t>(kept.size()), i, std::move(families)});
      kept.push_back(std::move(face));
    }
    result.drawn = WriteSfnt(kept, std::move(cffTail_));
    if (!budget_.Spend(result.drawn.size() * kStepsPerByteWritten)) {
      result.outcome = FontFileOutcome::ListTooCostly;
      result.drawn.clear();
      result.faces.clear();
    }
    return result;
  }

 private:
  // Registered, with the copy's tables and the face's family names, or why not.
  FontFileOutcome WeighFace(const SfntFace& face, FaceToWrite& out,
                            std::vector<std::string>& families) {
    if (!face.whole) return FontFileOutcome::Damaged;
    const SfntOutlines kind = OutlinesOf(face.version);
    if (kind == SfntOutlines::Other) return FontFileOutcome::NotAFont;
    const std::optional<FontBytes> head = face.Find(FontTag("head"));
    const std::optional<FontBytes> maxp = face.Find(FontTag("maxp"));
    if (!head || head->size() < kHeadBytes || !maxp || maxp->size() < kMaxpBytes)
      return FontFileOutcome::Damaged;
    const std::uint32_t em = Be16(head->data() + kHeadUnitsPerEm);
    if (em < kLeastUnitsPerEm || em > kMostUnitsPerEm) return FontFileOutcome::Damaged;
    for (std::size_t side = 0; side < 4; ++side) {
      const auto reach = static_cast<std::int16_t>(Be16(head->data() + kHeadBox + 2 * side));
      if (std::abs(std::int32_t{reach}) > kMostGlyphBoxEms * static_cast<std::int32_t>(em))
        return FontFileOutcome::GlyphsTooLarge;
    }
    const std::uint32_t glyphs = Be16(maxp->data() + kMaxpGlyphs);
    out.version = kind == SfntOutlines::TrueType ? 0x00010000 : FontTag("OTTO");
    const FontFileOutcome outlines = kind == SfntOutlines::TrueType
                                         ? KeepTrueTypeOutlines(face, *head, glyphs, out)
                                         : KeepCffOutlines(face, *head, out);
    if (outlines != FontFileOutcome::Registered) return outlines;
    for (std::uint32_t tag : kTablesAsGiven)
      if (std::optional<FontBytes> table = face.Find(tag))
        out.tables.push_back({tag, KeptPart(tag, *table, face, glyphs)});
    if (std::optional<FontBytes> cmap = face.Find(FontTag("cmap"))) {
      FontBytes rebuilt;
      if (const FontFileOutcome map = Rebuilt(*cmap, glyphs, rebuilt);
          map != FontFileOutcome::Registered)
        return map;
      if (!rebuilt.empty()) out.tables.push_back({FontTag("cmap"), rebuilt});
    }
    if (std::optional<FontBytes> post = face.Find(FontTag("post"));
        post && post->size() >= kPostHeaderBytes) {
      std::vector<std::uint8_t>& header = Own(post->first(kPostHeaderBytes));
      PutBe32(header, 0, kPostWithoutNames);
      out.tables.push_back({FontTag("post"), header});
    }
    if (std::optional<FontBytes> name = face.Find(FontTag("name"))) {
      // Each name table read once, however many faces share it.
      auto known = names_.find(name->data());
      if (known == names_.end()) {
        if (!budget_.Take(name->size() * kStepsPerByteRead)) return FontFileOutcome::ListTooCostly;
        std::optional<std::vector<std::string>> read = ReadFamilyNames(*name, budget_);
        if (!read) return FontFileOutcome::ListTooCostly;
        known = names_.emplace(name->data(), std::move(*read)).first;
      }
      families = known->second;
    }
    return FontFileOutcome::Registered;
  }

  // UsedPart, once for a name table however many faces share it: finding
  // its end walks every record (65,535 at most).
  FontBytes KeptPart(std::uint32_t tag, FontBytes table, const SfntFace& face,
                     std::uint32_t glyphs) {
    if (tag != FontTag("name")) return UsedPart(tag, table, face, glyphs);
    const auto key = std::make_pair(table.data(), table.size());
    auto known = namesKept_.find(key);
    if (known == namesKept_.end())
      known = namesKept_.emplace(key, UsedPart(tag, table, face, glyphs)).first;
    return known->second;
  }

  // The glyf table as weighed, with a loca table of long locations written
  // from the locations weighed, and the head saying so.
  FontFileOutcome KeepTrueTypeOutlines(const SfntFace& face, FontBytes head, std::uint32_t glyphs,
                                       FaceToWrite& out) {
    const std::optional<FontBytes> glyf = face.Find(FontTag("glyf"));
    const std::optional<FontBytes> loca = face.Find(FontTag("loca"));
    // Bitmaps only: strikes of fixed sizes, or colour pictures.
    if (!glyf || !loca) return FontFileOutcome::NoOutlines;
    // Each glyph table once, however many faces share it.
    if (outlinesCharged_.insert(glyf->data()).second &&
        !budget_.Take((glyf->size() + loca->size()) * kStepsPerOutlineByte))
      return FontFileOutcome::ListTooCostly;
    const WeighedOutlines weighed =
        outlines_.Weigh(GlyphTables{*glyf, *loca, Be16(head.data() + kHeadLocationFormat) != 0,
                                    glyphs, Be16(head.data() + kHeadUnitsPerEm)});
    if (weighed.outcome != FontFileOutcome::Registered) return weighed.outcome;
    const std::vector<std::uint32_t>& starts = *weighed.starts;
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
      if (starts[i + 1] - starts[i] > kMostGlyphBytes) return FontFileOutcome::GlyphsTooLong;
    std::vector<std::uint8_t>& locations = Own(weighed.starts->size() * 4);
    for (std::size_t i = 0; i < weighed.starts->size(); ++i)
      PutBe32(locations, 4 * i, (*weighed.starts)[i]);
    std::vector<std::uint8_t>& longHead = Own(head);
    longHead[kHeadLocationFormat] = 0;
    longHead[kHeadLocationFormat + 1] = 1;
    out.tables.push_back({FontTag("head"), longHead});
    out.tables.push_back({FontTag("glyf"), *glyf});
    out.tables.push_back({FontTag("loca"), locations});
    return FontFileOutcome::Registered;
  }

  // The CFF2 table, else the CFF table, as the font library prefers them.
  static std::optional<SfntTable> CharstringTable(const SfntFace& face) {
    for (const std::uint32_t tag : {FontTag("CFF2"), FontTag("CFF ")})
      if (const std::optional<FontBytes> table = face.Find(tag)) return SfntTable{tag, *table};
    return std::nullopt;
  }

  // The font library reads a face's CFF data through the whole file: an
  // offset in the table may reach the bytes that follow it. The copy ends
  // with every CFF table of the file, each four-byte aligned, so that what
  // follows a table there is known before it is weighed: the tables after
  // it, then the file's end. The tail becomes the copy (WriteSfnt), so it
  // has room before it for what else the copy will hold, as the file's
  // tables tell it (RoomBeforeTail): the CFF tables are held twice while
  // the file is weighed (as read, and in the tail), not three times. A
  // file without CFF tables has no tail, and its copy is written in memory
  // of the copy's own size.
  void GatherCharstringTables(const SfntFaces& faces) {
    std::vector<std::pair<FontBytes, std::size_t>> tables;  // and where each goes
    std::size_t size = 0;
    for (const SfntFace& face : faces.faces) {
      if (!face.whole || OutlinesOf(face.version) != SfntOutlines::Cff) continue;
      const std::optional<SfntTable> table = CharstringTable(face);
      if (!table) continue;
      const bool known = std::any_of(tables.begin(), tables.end(), [&](const auto& t) {
        return t.first.data() == table->bytes.data() && t.first.size() == table->bytes.size();
      });
      if (known) continue;
      tables.emplace_back(table->bytes, size);
      size += PaddedToFour(table->bytes.size());
    }
    if (size == 0) return;
    cffTail_.reserve(size + RoomBeforeTail(faces));
    cffTail_.assign(size, 0);
    for (const auto& [bytes, at] : tables) {
      std::copy(bytes.begin(), bytes.end(), cffTail_.begin() + at);
      tailAt_.emplace(std::make_pair(bytes.data(), bytes.size()), at);
    }
  }

  // What the copy will hold before its CFF tail, in proportion to what the
  // file holds: each face's directory, head and post header, a TrueType
  // face's loca written anew, the tables kept as given (each once), and
  // each character map at kCharacterMapRoom times its bytes. A copy whose
  // maps grow past that is moved once to memory of its size (WriteSfnt).
  static std::uint64_t RoomBeforeTail(const SfntFaces& faces) {
    std::uint64_t room = 12 + 4 * std::uint64_t{faces.faces.size()};
    std::set<const std::uint8_t*> counted;
    for (const SfntFace& face : faces.faces) {
      room +=
          12 + 16 * std::uint64_t{face.tables.size()} + PaddedToFour(kHeadBytes) + kPostHeaderBytes;
      const std::optional<FontBytes> maxp = face.Find(FontTag("maxp"));
      if (OutlinesOf(face.version) == SfntOutlines::TrueType && maxp && maxp->size() >= kMaxpBytes)
        room += 4 * (std::uint64_t{Be16(maxp->data() + kMaxpGlyphs)} + 1);
      for (const SfntTable& table : face.tables) {
        const bool kept = table.tag == FontTag("glyf") || table.tag == FontTag("cmap") ||
                          std::find(std::begin(kTablesAsGiven), std::end(kTablesAsGiven),
                                    table.tag) != std::end(kTablesAsGiven);
        if (!kept || !counted.insert(table.bytes.data()).second) continue;
        room += PaddedToFour(table.bytes.size()) *
                (table.tag == FontTag("cmap") ? kCharacterMapRoom : 1);
      }
    }
    return room;
  }

  // The charstring table once weighed, from the copy's tail.
  FontFileOutcome KeepCffOutlines(const SfntFace& face, FontBytes head, FaceToWrite& out) {
    const std::optional<SfntTable> table = CharstringTable(face);
    if (!table) return FontFileOutcome::NoOutlines;
    const std::size_t at = tailAt_.at({table->bytes.data(), table->bytes.size()});
    const FontBytes inTail(cffTail_.data() + at, table->bytes.size());
    const FontFileOutcome weighed =
        WeighedCharstrings(FontBytes(cffTail_).subspan(at), table->tag == FontTag("CFF2"),
                           Be16(head.data() + kHeadUnitsPerEm));
    if (weighed != FontFileOutcome::Registered) return weighed;
    out.tables.push_back({FontTag("head"), head});
    out.tables.push_back({table->tag, inTail});
    return FontFileOutcome::Registered;
  }

  // Each table is weighed once, however many faces share it; what the
  // file's weighing costs in all is bounded as one face's is, and is
  // charged to the budget once run (a weighing is cut short only when it
  // is asked to stop).
  // readOn: the table and what follows it in the copy.
  FontFileOutcome WeighedCharstrings(FontBytes readOn, bool cff2, std::uint32_t unitsPerEm) {
    const auto key = std::make_tuple(readOn.data(), readOn.size(), unitsPerEm);
    if (const auto known = charstrings_.find(key); known != charstrings_.end())
      return known->second;
    FontFileOutcome outcome = FontFileOutcome::CharstringsTooCostly;
    if (budget_.Left() == 0) {
      outcome = FontFileOutcome::ListTooCostly;
    } else if (charstringSteps_ <= kMostCharstringWeighingSteps) {
      const CharstringWeighing weighing = WeighCharstrings(readOn, cff2, unitsPerEm, &budget_);
      charstringSteps_ += weighing.steps;
      outcome = weighing.weight == CharstringWeight::Within    ? FontFileOutcome::Registered
                : weighing.weight == CharstringWeight::Damaged ? FontFileOutcome::Damaged
                : weighing.weight == CharstringWeight::TooLong
                    ? FontFileOutcome::OutlinesTooLong
                    : FontFileOutcome::CharstringsTooCostly;
      if (!budget_.Spend(weighing.steps + weighing.glyphs * kStepsPerGlyphLooked))
        outcome = FontFileOutcome::ListTooCostly;
      else if (outcome == FontFileOutcome::Registered && !CharstringsWithinBytes(readOn, cff2))
        outcome = FontFileOutcome::GlyphsTooLong;
    }
    charstrings_.emplace(key, outcome);
    return outcome;
  }

  // Whether every glyph's charstring takes at most kMostGlyphBytes: the
  // library copies a glyph's charstring whole to load it.
  static bool CharstringsWithinBytes(FontBytes readOn, bool cff2) {
    const std::optional<CffTables> tables = CffTables::Read(readOn, cff2);
    if (!tables) return false;
    for (std::uint32_t glyph = 0; glyph < tables->Glyphs(); ++glyph) {
      std::uint64_t scanned = 0;
      if (tables->Charstring(glyph, scanned).size > kMostGlyphBytes) return false;
    }
    return true;
  }

  // The character map written anew, once for the faces that share one;
  // Damaged past what the file's maps may hold (only a later face's can
  // be), or ListTooCostly.
  FontFileOutcome Rebuilt(FontBytes cmap, std::uint32_t glyphs, FontBytes& kept) {
    const auto key = std::make_tuple(cmap.data(), cmap.size(), glyphs);
    if (const auto known = cmaps_.find(key); known != cmaps_.end()) {
      kept = known->second;
      return FontFileOutcome::Registered;
    }
    if (!budget_.Take(cmap.size() * kStepsPerCharacterMapByte))
      return FontFileOutcome::ListTooCostly;
    bool overBudget = false;
    std::optional<std::vector<std::uint8_t>> rebuilt =
        RebuildCharacterMap(cmap, glyphs, cmapRuns_, budget_, overBudget);
    if (overBudget) return FontFileOutcome::ListTooCostly;
    if (!rebuilt) return FontFileOutcome::Damaged;
    if (!budget_.Spend(rebuilt->size() * kStepsPerCharacterMapByte))
      return FontFileOutcome::ListTooCostly;
    kept = Own(std::move(*rebuilt));
    cmaps_.emplace(key, kept);
    return FontFileOutcome::Registered;
  }

  std::vector<std::uint8_t>& Own(std::vector<std::uint8_t> bytes) {
    return owned_.emplace_back(std::move(bytes));
  }
  std::vector<std::uint8_t>& Own(FontBytes bytes) {
    return Own(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  std::vector<std::uint8_t>& Own(std::size_t bytes) {
    return Own(std::vector<std::uint8_t>(bytes, 0));
  }

  FontBytes file_;
  WeighingBudget& budget_;
  GlyphOutlineWeigher outlines_;
  std::set<const std::uint8_t*> outlinesCharged_;
  std::map<std::tuple<const std::uint8_t*, std::size_t, std::uint32_t>, FontFileOutcome>
      charstrings_;
  // The copy's last bytes: every CFF table of the file, and where each lies in them.
  std::vector<std::uint8_t> cffTail_;
  std::map<std::pair<const std::uint8_t*, std::size_t>, std::size_t> tailAt_;
  std::uint64_t charstringSteps_ = 0;
  std::map<std::tuple<const std::uint8_t*, std::size_t, std::uint32_t>, FontBytes> cmaps_;
  std::uint64_t cmapRuns_ = kMostCharacterRuns;
  std::map<const std::uint8_t*, std::vector<std::string>> names_;
  std::map<std::pair<const std::uint8_t*, std::size_t>, FontBytes> namesKept_;
  // Tables written anew; a deque keeps them where they are as it grows.
  std::deque<std::vector<std::uint8_t>> owned_;
};

}  // namespace

WeighedFontFile WeighFontFile(FontBytes file, WeighingBudget& budget) {
  return Weighing(file, budget).Run();
}

WeighedFontFile WeighFontFile(FontBytes file) {
  WeighingBudget budget(kMostFontListWeighingSteps);
  return WeighFontFile(file, budget);
}

}  // namespace platform
