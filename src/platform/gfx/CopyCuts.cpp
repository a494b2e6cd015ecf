#include "platform/gfx/CopyCuts.h"

#include <algorithm>

namespace platform {

namespace {

// The texel the renderer shows at each pixel of a copy of `count` texels
// over `size` pixels, not mirrored. SDL's nearest-texel scaling steps
// through the texels in 16.16 fixed point from the middle of the first
// pixel; it scales no copy of more than 65,535 texels or pixels a side,
// and such a copy is placed in proportion.
class TexelMap {
 public:
  TexelMap(std::int32_t count, std::int32_t size)
      : count_(count), size_(size), fixed_(count <= 0xFFFF && size <= 0xFFFF) {
    if (fixed_) step_ = (std::uint64_t{static_cast<std::uint32_t>(count)} << 16) / size;
  }

  std::int32_t TexelAt(std::int32_t pixel) const {
    const std::int64_t texel =
        fixed_ ? static_cast<std::int64_t>(
                     (step_ / 2 + static_cast<std::uint64_t>(pixel) * step_) >> 16)
               : (2 * std::int64_t{pixel} + 1) * count_ / (2 * std::int64_t{size_});
    return static_cast<std::int32_t>(std::min<std::int64_t>(texel, count_ - 1));
  }

  // The first pixel that shows `texel` or a later one; size when none does.
  std::int32_t FirstPixel(std::int32_t texel) const {
    std::int32_t low = 0, high = size_;
    while (low < high) {
      const std::int32_t middle = low + (high - low) / 2;
      if (TexelAt(middle) >= texel) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return low;
  }

 private:
  std::int32_t count_;
  std::int32_t size_;
  bool fixed_;
  std::uint64_t step_ = 0;
};

}  // namespace

std::vector<CopySpan> SpansInView(const CopySpan& whole, std::int32_t room, bool reversed) {
  if (whole.count <= 0 || whole.size <= 0 || room <= 0) return {};
  const std::int64_t at = whole.at, end = at + whole.size;
  if (at >= 0 && end <= room) return {whole};
  const std::int64_t low = std::max<std::int64_t>(0, at), high = std::min<std::int64_t>(room, end);
  if (low >= high) return {};
  // The part in view in the copy's own pixels, counted the way the texels
  // run (from the right when mirrored).
  std::int32_t first = static_cast<std::int32_t>(low - at);
  std::int32_t last = static_cast<std::int32_t>(high - at);
  if (reversed) {
    const std::int32_t mirroredFirst = whole.size - last;
    last = whole.size - first;
    first = mirroredFirst;
  }
  const TexelMap map(whole.count, whole.size);
  std::vector<CopySpan> spans;
  const auto add = [&](std::int32_t texel, std::int32_t count, std::int32_t from, std::int32_t to) {
    if (count > 0 && to > from) spans.push_back({texel, count, from, to - from});
  };
  const std::int32_t firstTexel = map.TexelAt(first);
  const std::int32_t lastTexel = map.TexelAt(last - 1);
  std::int32_t next = firstTexel;
  if (map.FirstPixel(firstTexel) < first) {
    add(firstTexel, 1, first, std::min(map.FirstPixel(firstTexel + 1), last));
    next = firstTexel + 1;
  }
  if (next <= lastTexel) {
    const std::int32_t lastWhole =
        map.FirstPixel(lastTexel + 1) <= last ? lastTexel : lastTexel - 1;
    if (next <= lastWhole) {
      add(next, lastWhole - next + 1, map.FirstPixel(next), map.FirstPixel(lastWhole + 1));
    }
    if (lastWhole < lastTexel) add(lastTexel, 1, std::max(map.FirstPixel(lastTexel), first), last);
  }
  for (CopySpan& span : spans) {
    span.from += whole.from;
    const std::int32_t start = reversed ? whole.size - (span.at + span.size) : span.at;
    span.at = static_cast<std::int32_t>(at + start);
  }
  return spans;
}

std::vector<CopyCut> CutsInView(const CopyRect& texels, const CopyRect& pixels,
                                std::int32_t viewWidth, std::int32_t viewHeight, bool mirrorX,
                                bool mirrorY) {
  const bool shows = pixels.w > 0 && pixels.h > 0 && pixels.x < viewWidth &&
                     pixels.y < viewHeight && std::int64_t{pixels.x} + pixels.w > 0 &&
                     std::int64_t{pixels.y} + pixels.h > 0;
  if (!shows) return {};
  if (std::int64_t{pixels.w} * pixels.h <= std::int64_t{viewWidth} * viewHeight / 4)
    return {{texels, pixels}};
  const std::vector<CopySpan> across =
      SpansInView({texels.x, texels.w, pixels.x, pixels.w}, viewWidth, mirrorX);
  const std::vector<CopySpan> down =
      SpansInView({texels.y, texels.h, pixels.y, pixels.h}, viewHeight, mirrorY);
  std::vector<CopyCut> cuts;
  cuts.reserve(across.size() * down.size());
  for (const CopySpan& x : across)
    for (const CopySpan& y : down)
      cuts.push_back({{x.from, y.from, x.count, y.count}, {x.at, y.at, x.size, y.size}});
  return cuts;
}

}  // namespace platform
