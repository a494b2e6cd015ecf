#include "platform/gdi/fontfile/GlyphOutlineWeigher.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <span>
#include <utility>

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
// A simple glyph's point flags.
constexpr std::uint8_t kXShort = 0x02;
constexpr std::uint8_t kYShort = 0x04;
constexpr std::uint8_t kRepeat = 0x08;
constexpr std::uint8_t kXSameOrPositive = 0x10;
constexpr std::uint8_t kYSameOrPositive = 0x20;
// A transform's 2.14 fixed one.
constexpr std::uint64_t kTransformOne = 0x4000;
// Lengths past any bound are kept at this, so that sums never overflow.
constexpr std::uint64_t kLengthCeiling = std::uint64_t{1} << 40;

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

// How much a component's transform may lengthen an outline, in 2.14: the
// largest sum of two of its entries' magnitudes along a row or a column
// (|x| + |y| grows by no more under the matrix); one when it has none.
std::uint64_t TransformNorm(std::uint32_t flags, const std::uint8_t* transform) {
  const int entries = (flags & kHasScale)      ? 1
                      : (flags & kHasXYScale)  ? 2
                      : (flags & kHasTwoByTwo) ? 4
                                               : 0;
  if (entries == 0) return kTransformOne;
  std::array<std::uint64_t, 4> m{};
  for (int i = 0; i < entries; ++i)
    m[i] = static_cast<std::uint64_t>(
        std::abs(std::int32_t{static_cast<std::int16_t>(Be16(transform + 2 * i))}));
  if (entries == 1) return m[0];
  if (entries == 2) return std::max(m[0], m[1]);
  return std::max({m[0] + m[1], m[2] + m[3], m[0] + m[2], m[1] + m[3]});
}

// The length of a simple glyph's outline in font units: |dx| + |dy| over
// each contour's segments, its closing one included. points: from the last
// contour's end; read: the bytes of its flags and coordinates looked at.
// A glyph whose data ends early is measured as far as it goes (the font
// library does not draw it).
std::uint64_t SimpleGlyphLength(std::span<const std::uint8_t> data, std::uint32_t contours,
                                std::uint32_t points, std::vector<std::uint8_t>& flags,
                                std::uint64_t& read) {
  std::size_t at = kGlyphHeaderBytes + 2 * std::size_t{contours};
  if (data.size() < at + 2) return 0;
  at += 2 + Be16(data.data() + at);
  // The flags, their repeats expanded, and where the coordinates start.
  flags.clear();
  std::size_t xBytes = 0;
  const std::size_t flagsAt = at;
  while (flags.size() < points && at < data.size()) {
    const std::uint8_t flag = data[at++];
    std::size_t count = 1;
    if ((flag & kRepeat) && at < data.size()) count += data[at++];
    count = std::min<std::size_t>(count, points - flags.size());
    flags.insert(flags.end(), count, flag);
    xBytes += count * ((flag & kXShort) ? 1 : (flag & kXSameOrPositive) ? 0 : 2);
  }
  std::size_t xAt = at, yAt = at + xBytes;
  read = at - flagsAt;
  std::int64_t x = 0, y = 0, firstX = 0, firstY = 0;
  std::uint64_t length = 0;
  std::size_t contour = 0;
  std::uint32_t contourEnd = Be16(data.data() + kGlyphHeaderBytes);
  bool first = true;
  const auto delta = [&](std::size_t& from, std::uint8_t flag, std::uint8_t isShort,
                         std::uint8_t sameOrPositive, std::int64_t& value) {
    if (flag & isShort) {
      if (from >= data.size()) return false;
      const std::int64_t d = data[from++];
      value += (flag & sameOrPositive) ? d : -d;
    } else if (!(flag & sameOrPositive)) {
      if (from + 2 > data.size()) return false;
      value += static_cast<std::int16_t>(Be16(data.data() + from));
      from += 2;
    }
    return true;
  };
  for (std::uint32_t i = 0; i < flags.size(); ++i) {
    const std::int64_t lastX = x, lastY = y;
    if (!delta(xAt, flags[i], kXShort, kXSameOrPositive, x) ||
        !delta(yAt, flags[i], kYShort, kYSameOrPositive, y))
      break;
    if (first) {
      firstX = x;
      firstY = y;
      first = false;
    } else {
      length += static_cast<std::uint64_t>(std::abs(x - lastX) + std::abs(y - lastY));
    }
    if (i >= contourEnd || i + 1 == flags.size()) {
      length += static_cast<std::uint64_t>(std::abs(x - firstX) + std::abs(y - firstY));
      first = true;
      if (++contour < contours && kGlyphHeaderBytes + 2 * contour + 2 <= data.size())
        contourEnd = Be16(data.data() + kGlyphHeaderBytes + 2 * contour);
    }
  }
  read += (xAt - at) + (yAt - (at + xBytes));
  return std::min(length, kLengthCeiling);
}

// One face's glyphs, each weighed once: a composite's weight is that of its
// components, already weighed, plus one part for each.
class FaceOutlines {
 public:
  FaceOutlines(std::span<const std::uint8_t> glyf, std::span<const std::uint32_t> starts,
               std::uint32_t unitsPerEm, std::uint64_t& budget,
               std::map<std::pair<const std::uint8_t*, std::size_t>, std::uint64_t>& lengths)
      : glyf_(glyf),
        unitsPerEm_(unitsPerEm),
        starts_(starts),
        weights_(starts_.empty() ? 0 : starts_.size() - 1),
        budget_(budget),
        lengths_(lengths) {}

  // A glyph past the parts, the nesting or itself refuses the face before
  // one past the drawing bound does.
  FontFileOutcome WeighAll() {
    for (std::uint32_t glyph = 0; glyph < weights_.size(); ++glyph)
      if (!WeighGlyph(glyph, 0)) return outcome_;
    return tooLong_ ? FontFileOutcome::OutlinesTooLong : FontFileOutcome::Registered;
  }

 private:
  enum class State : std::uint8_t { Unweighed, Weighing, Weighed };
  struct Weight {
    std::uint32_t parts = 0;   // points, contours and components, expanded
    std::uint64_t length = 0;  // the outline's, in font units, expanded
    std::uint32_t depth = 0;   // 0 for a simple glyph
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
      if (weight.parts > kMostGlyphParts) return Refuse(FontFileOutcome::GlyphsTooComplex);
      // Glyph data met before (faces sharing their glyf table, glyphs
      // sharing their data) is read once; data overlapping otherwise is
      // charged again.
      const auto [known, fresh] = lengths_.try_emplace({data.data(), data.size()}, 0);
      if (fresh) {
        std::uint64_t read = 0;
        known->second =
            SimpleGlyphLength(data, static_cast<std::uint32_t>(contours), points, flags_, read);
        if (!Charge(read)) return false;
      }
      weight.length = known->second;
      return WithinDrawingBound(weight);
    }
    weight.state = State::Weighing;
    std::uint64_t parts = 0;
    std::uint64_t length = 0;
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
      const std::uint64_t norm =
          TransformNorm(flags, data.data() + at + 4 + ((flags & kArgsAreWords) ? 4 : 2));
      at += bytes;
      ++parts;
      // A component past the face's glyphs is loaded as an empty one.
      if (component < weights_.size()) {
        if (!WeighGlyph(component, nesting + 1)) return false;
        const Weight& inner = weights_[component];
        parts += inner.parts;
        length = std::min(length + (inner.length * norm + kTransformOne - 1) / kTransformOne,
                          kLengthCeiling);
        depth = std::max(depth, inner.depth + 1);
      }
      if (parts > kMostGlyphParts || depth > kMostComponentDepth)
        return Refuse(FontFileOutcome::GlyphsTooComplex);
    } while (flags & kMoreComponents);
    weight.parts = static_cast<std::uint32_t>(parts);
    weight.length = length;
    weight.depth = depth;
    weight.state = State::Weighed;
    return WithinDrawingBound(weight);
  }

  // Notes a glyph past the drawing bound; the weighing goes on.
  bool WithinDrawingBound(const Weight& weight) {
    if (!OutlineWithinDrawingBound(weight.length, weight.parts, unitsPerEm_)) tooLong_ = true;
    return true;
  }

  std::span<const std::uint8_t> glyf_;
  std::uint32_t unitsPerEm_;
  // Each glyph's location in glyf_, and one past the last glyph's.
  std::span<const std::uint32_t> starts_;
  std::vector<Weight> weights_;
  std::uint64_t& budget_;
  std::map<std::pair<const std::uint8_t*, std::size_t>, std::uint64_t>& lengths_;
  std::vector<std::uint8_t> flags_;  // a simple glyph's, reused
  bool tooLong_ = false;             // a glyph past the drawing bound was met
  FontFileOutcome outcome_ = FontFileOutcome::Registered;
};

}  // namespace

GlyphOutlineWeigher::GlyphOutlineWeigher(std::uint64_t fileBytes) : budget_(2 * fileBytes) {}

WeighedOutlines GlyphOutlineWeigher::Weigh(const GlyphTables& tables) {
  for (const Weighed& known : weighed_) {
    if (known.glyf == tables.glyf.data() && known.glyfBytes == tables.glyf.size() &&
        known.loca == tables.loca.data() && known.locaBytes == tables.loca.size() &&
        known.longOffsets == tables.longOffsets && known.glyphs == tables.glyphs &&
        known.unitsPerEm == tables.unitsPerEm)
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
  result.outcome =
      FaceOutlines(tables.glyf, *starts, tables.unitsPerEm, budget_, lengths_).WeighAll();
  if (result.outcome == FontFileOutcome::Registered) result.starts = std::move(starts);
  weighed_.push_back(Weighed{tables.glyf.data(), tables.glyf.size(), tables.loca.data(),
                             tables.loca.size(), tables.longOffsets, tables.glyphs,
                             tables.unitsPerEm, result});
  return result;
}

}  // namespace platform
