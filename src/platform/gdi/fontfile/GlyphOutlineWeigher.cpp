#include "platform/gdi/fontfile/GlyphOutlineWeigher.h"

#include <algorithm>
#include <span>

namespace platform {

namespace {

// A glyph's header: its contour count (negative for a composite) and box.
constexpr std::size_t kGlyphHeaderBytes = 10;
// A component's flags.
constexpr std::uint32_t kArgsAreWords = 0x0001;
constexpr std::uint32_t kHasScale = 0x0008;
constexpr std::uint32_t kMoreComponents = 0x0020;
constexpr std::uint32_t kHasXYScale = 0x0040;
constexpr std::uint32_t kHasTwoByTwo = 0x0080;

// The bytes of a component record with these flags, as a font library reads it.
std::size_t ComponentBytes(std::uint32_t flags) {
  std::size_t bytes = 4 + ((flags & kArgsAreWords) ? 4 : 2);
  if (flags & kHasScale) {
    bytes += 2;
  } else if (flags & kHasXYScale) {
    bytes += 4;
  } else if (flags & kHasTwoByTwo) {
    bytes += 8;
  }
  return bytes;
}

// One face's glyphs, each weighed once: a composite's weight is that of its
// components, already weighed, plus one part for each.
class FaceOutlines {
 public:
  FaceOutlines(std::span<const std::uint8_t> glyf, std::span<const std::uint32_t> starts,
               std::uint64_t& budget)
      : glyf_(glyf),
        starts_(starts),
        weights_(starts_.empty() ? 0 : starts_.size() - 1),
        budget_(budget) {}

  FontFileOutcome WeighAll() {
    for (std::uint32_t glyph = 0; glyph < weights_.size(); ++glyph)
      if (!WeighGlyph(glyph, 0)) return outcome_;
    return FontFileOutcome::Registered;
  }

 private:
  enum class State : std::uint8_t { Unweighed, Weighing, Weighed };
  struct Weight {
    std::uint32_t parts = 0;  // points, contours and components, expanded
    std::uint32_t depth = 0;  // 0 for a simple glyph
    State state = State::Unweighed;
  };

  // The glyph's data: from its location to the next (to the table's end
  // when the next lies before it, since a font library then reads on).
  std::span<const std::uint8_t> GlyphData(std::uint32_t glyph) const {
    const std::uint64_t from = starts_[glyph];
    std::uint64_t to = starts_[glyph + 1];
    if (from >= glyf_.size()) return {};
    if (to < from || to > glyf_.size()) to = glyf_.size();
    return glyf_.subspan(from, to - from);
  }

  bool Refuse(FontFileOutcome why) {
    outcome_ = why;
    return false;
  }

  // Counts bytes of glyph data looked at against the file's share.
  bool Charge(std::uint64_t bytes) {
    if (bytes > budget_) return Refuse(FontFileOutcome::Damaged);
    budget_ -= bytes;
    return true;
  }

  // nesting: the glyphs above this one in the expansion being weighed.
  bool WeighGlyph(std::uint32_t glyph, std::uint32_t nesting) {
    Weight& weight = weights_[glyph];
    if (weight.state == State::Weighed) return true;
    // A glyph met again while its own components are weighed contains
    // itself: its expansion has no end.
    if (weight.state == State::Weighing || nesting > kMostComponentDepth)
      return Refuse(FontFileOutcome::GlyphsTooComplex);
    const std::span<const std::uint8_t> data = GlyphData(glyph);
    // Shorter than its header: empty, or nothing a font library loads.
    if (data.size() < kGlyphHeaderBytes) {
      weight.state = State::Weighed;
      return true;
    }
    if (!Charge(kGlyphHeaderBytes)) return false;
    const auto contours = static_cast<std::int16_t>(Be16(data.data()));
    if (contours >= 0) {
      // The last contour's end point tells the points.
      const std::size_t lastEnd = kGlyphHeaderBytes + 2 * std::size_t(std::max(contours - 1, 0));
      const std::uint32_t points =
          contours > 0 && lastEnd + 2 <= data.size() ? Be16(data.data() + lastEnd) + 1 : 0;
      weight.parts = points + static_cast<std::uint32_t>(contours);
      weight.state = State::Weighed;
      return weight.parts <= kMostGlyphParts || Refuse(FontFileOutcome::GlyphsTooComplex);
    }
    weight.state = State::Weighing;
    std::uint64_t parts = 0;
    std::uint32_t depth = 1;
    std::uint32_t flags = 0;
    std::size_t at = kGlyphHeaderBytes;
    do {
      if (data.size() - at < 4) break;
      flags = Be16(data.data() + at);
      const std::uint32_t component = Be16(data.data() + at + 2);
      const std::size_t bytes = ComponentBytes(flags);
      if (data.size() - at < bytes) break;
      if (!Charge(bytes)) return false;
      at += bytes;
      ++parts;
      // A component past the face's glyphs is loaded as an empty one.
      if (component < weights_.size()) {
        if (!WeighGlyph(component, nesting + 1)) return false;
        const Weight& inner = weights_[component];
        parts += inner.parts;
        depth = std::max(depth, inner.depth + 1);
      }
      if (parts > kMostGlyphParts || depth > kMostComponentDepth)
        return Refuse(FontFileOutcome::GlyphsTooComplex);
    } while (flags & kMoreComponents);
    weight.parts = static_cast<std::uint32_t>(parts);
    weight.depth = depth;
    weight.state = State::Weighed;
    return true;
  }

  std::span<const std::uint8_t> glyf_;
  // Each glyph's location in glyf_, and one past the last glyph's.
  std::span<const std::uint32_t> starts_;
  std::vector<Weight> weights_;
  std::uint64_t& budget_;
  FontFileOutcome outcome_ = FontFileOutcome::Registered;
};

}  // namespace

GlyphOutlineWeigher::GlyphOutlineWeigher(std::uint64_t fileBytes) : budget_(2 * fileBytes) {}

WeighedOutlines GlyphOutlineWeigher::Weigh(const GlyphTables& tables) {
  for (const Weighed& known : weighed_) {
    if (known.glyf == tables.glyf.data() && known.glyfBytes == tables.glyf.size() &&
        known.loca == tables.loca.data() && known.locaBytes == tables.loca.size() &&
        known.longOffsets == tables.longOffsets && known.glyphs == tables.glyphs)
      return known.outlines;
  }
  WeighedOutlines result;
  // Each distinct glyf table counts as looking at each of its bytes once.
  if (tables.glyf.size() > budget_) return result;
  budget_ -= tables.glyf.size();
  const std::size_t entryBytes = tables.longOffsets ? 4 : 2;
  const std::size_t listed = tables.loca.size() / entryBytes;
  auto starts = std::make_shared<std::vector<std::uint32_t>>(std::size_t{tables.glyphs} + 1, 0);
  for (std::size_t i = 0; i < starts->size(); ++i) {
    if (i < listed) {
      const std::uint8_t* entry = tables.loca.data() + entryBytes * i;
      (*starts)[i] = tables.longOffsets ? Be32(entry) : 2 * Be16(entry);
    } else if (i > 0) {
      (*starts)[i] = (*starts)[i - 1];
    }
  }
  result.outcome = FaceOutlines(tables.glyf, *starts, budget_).WeighAll();
  if (result.outcome == FontFileOutcome::Registered) result.starts = std::move(starts);
  weighed_.push_back(Weighed{tables.glyf.data(), tables.glyf.size(), tables.loca.data(),
                             tables.loca.size(), tables.longOffsets, tables.glyphs, result});
  return result;
}

}  // namespace platform
