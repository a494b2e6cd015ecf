#include "platform/gfx/CopyCost.h"

#include <algorithm>

namespace platform {

namespace {

// By placement: opaque texels, translucent ones, tinted ones; after each
// the range measured, in nanoseconds a pixel.
struct PlacementWeights {
  std::int64_t opaque, translucent, tinted;
};
// 0.7-1.7, 1.7-2.1 (once 3.3), 4.5-5.1 (opaque texels tinted 4-4.6, once 6.2)
constexpr PlacementWeights kUnscaled{1, 2, 4};
// twice up 3.7-4.5, 4.7-6.9, 5.4-8.3; down from 2048 or 4096 texels a
// side 4.1-5.1, tinted 5.6-8.7, and a frame of them at the allowance some
// 6.8 and 8.4 (the texture read from memory, not from the cache)
constexpr PlacementWeights kScaled{5, 6, 7};
// 2-4.4, 3-6.3, 5.4-9.4 (down from 4096 tinted 7.9-9.5, at the
// allowance 9.9)
constexpr PlacementWeights kLinear{3, 4, 7};
// 0.8-2.3, 1.6-4.7, 4.6-7.9
constexpr PlacementWeights kMirrored{2, 3, 5};
// 5.6-9.3, 6.7-11.5, 9.7-10.5 (down from 4096 tinted 7-7.9)
constexpr PlacementWeights kMirroredScaled{6, 8, 8};
// 6.9-11.1, 8-12.2, 11.4-16
constexpr PlacementWeights kMirroredLinear{8, 8, 11};

}  // namespace

std::int64_t CopyPixelWeight(const CopyLook& look, bool scaled) {
  const PlacementWeights& placement = look.mirrored ? (!scaled       ? kMirrored
                                                       : look.linear ? kMirroredLinear
                                                                     : kMirroredScaled)
                                                    : (!scaled       ? kUnscaled
                                                       : look.linear ? kLinear
                                                                     : kScaled);
  const std::int64_t weight = look.tinted        ? placement.tinted
                              : look.translucent ? placement.translucent
                                                 : placement.opaque;
  // The texture, then its white copy added over the same pixels, which the
  // renderer blends as it blends translucent texels at the least: an
  // opaque texture 3-5 ns, tinted 8.3-9.9, scaled and tinted 10.1-11.1,
  // mirrored and scaled through the linear filter 21.9-26.7.
  return look.additive ? 2 * std::max(weight, placement.translucent) : weight;
}

std::int64_t CutsWeight(const std::vector<CopyCut>& cuts, const CopyLook& look) {
  std::int64_t weight = 0;
  for (const CopyCut& cut : cuts) {
    const bool scaled = cut.pixels.w != cut.texels.w || cut.pixels.h != cut.texels.h;
    weight +=
        std::int64_t{cut.pixels.w} * std::int64_t{cut.pixels.h} * CopyPixelWeight(look, scaled);
  }
  return weight;
}

}  // namespace platform
