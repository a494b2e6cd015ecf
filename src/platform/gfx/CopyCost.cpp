#include "platform/gfx/CopyCost.h"

#include <algorithm>

namespace platform {

namespace {

// By placement: opaque texels, translucent ones, tinted ones; after each
// the range measured, in nanoseconds a pixel (loads 8 to 16).
struct PlacementWeights {
  std::int64_t opaque, translucent, tinted;
};
// 0.7-1.7, 1.7-2.6, 4.5-5.9 (opaque texels tinted 4-7.4)
constexpr PlacementWeights kUnscaled{1, 2, 5};
// twice up 3.7-5.1, 4.7-6.9, 5.4-8.4; down from 2048 or 4096 texels a
// side 4.1-9 (the texture read from memory, not from the cache), tinted
// 5.6-11.7
constexpr PlacementWeights kScaled{6, 7, 8};
// 2-4.4, 3-6.3, 5.4-9.4 (down from 4096 tinted 7.9-13.8)
constexpr PlacementWeights kLinear{3, 5, 10};
// 0.8-2.8, 1.6-4.7, 4.6-7.9
constexpr PlacementWeights kMirrored{2, 4, 6};
// 5.6-9.7, 6.7-11.6, 9.7-14.4 (down from 4096 tinted 7-11.6)
constexpr PlacementWeights kMirroredScaled{7, 8, 10};
// 6.9-11.8, 8-14.4, 11.4-16.4
constexpr PlacementWeights kMirroredLinear{8, 10, 11};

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
  // opaque texture 3-5.6 ns, tinted 8.3-12.4, scaled and tinted 10.1-14.9,
  // mirrored and scaled through the linear filter 21.9-33.1.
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
