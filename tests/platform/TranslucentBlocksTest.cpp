#include "platform/gfx/TranslucentBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/Texture.h"

namespace platform {
namespace {

constexpr std::int32_t kSide = TranslucentBlocks::kSide;

// Which rects of a texture of 100 × 70 texels tell translucent texels, with
// one such texel at (70, 40) (the third block across, the second down)
// among opaque and transparent ones.
TEST(TranslucentBlocksTest, ARectToldByTheBlocksItMeets) {
  const TexturePtr texture = Texture::Create(100, 70);
  std::vector<std::uint32_t> texels(100 * 70, 0xFF102030u);
  for (std::int32_t x = 0; x < 50; ++x) texels[x] = 0;
  texels[40 * 100 + 70] = 0x7F102030u;
  texture->Upload(texels.data(), 100, 70, 100);
  struct Case {
    std::int32_t x, y, w, h;
    bool translucent;
  };
  const Case cases[] = {
      {0, 0, 64, 32, false},           // the blocks above and left of it
      {70, 40, 1, 1, true},            // the texel alone
      {2 * kSide, kSide, 1, 1, true},  // another texel of its block
      {0, 0, 100, 70, true},           // the whole texture
      {0, 2 * kSide, 100, 6, false},   // the last row of blocks
      {3 * kSide, 0, 4, 70, false},    // the last column
      {-500, -500, 571, 541, true},    // reaching out of the texture
      {65, 33, 0, 10, false},          // no texel
      {200, 0, 10, 10, false},         // past the texture
  };
  for (const Case& c : cases)
    EXPECT_EQ(texture->TranslucentIn(c.x, c.y, c.w, c.h), c.translucent)
        << c.x << "," << c.y << " " << c.w << "×" << c.h;
}

// An upload over what was translucent tells again: a smaller one leaves the
// rest as it was, a whole one replaces it.
TEST(TranslucentBlocksTest, AnUploadTellsAgainWhatItCovers) {
  const TexturePtr texture = Texture::Create(128, 64);
  std::vector<std::uint32_t> halfTone(128 * 64, 0x80FFFFFFu);
  texture->Upload(halfTone.data(), 128, 64, 128);
  ASSERT_TRUE(texture->TranslucentIn(0, 0, 1, 1));
  const std::vector<std::uint32_t> opaque(128 * 64, 0xFFFFFFFFu);
  // Rows 0..39 of columns 0..49: the blocks it covers whole are told
  // opaque; those it covers in part still hold translucent texels.
  texture->Upload(opaque.data(), 50, 40, 128);
  EXPECT_FALSE(texture->TranslucentIn(0, 0, kSide, kSide));
  EXPECT_TRUE(texture->TranslucentIn(kSide, 0, 1, 1));
  EXPECT_TRUE(texture->TranslucentIn(0, kSide, 1, 1));
  EXPECT_TRUE(texture->TranslucentIn(100, 50, 1, 1));
  texture->Upload(opaque.data(), 128, 64, 128);
  EXPECT_FALSE(texture->TranslucentIn(0, 0, 128, 64));
  // Nothing uploaded is transparent black: nothing translucent.
  EXPECT_FALSE(Texture::Create(256, 256)->TranslucentIn(0, 0, 256, 256));
}

}  // namespace
}  // namespace platform
