// Textures from surface rects: sizes and extents, the alpha rules, texture
// grids, the reuse list and the window uploads with their skin masks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/Unset.h"
#include "core/image/DibSurface.h"
#include "core/texture/MaskedUpload.h"
#include "core/texture/TextureGrid.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"
#include "platform/gfx/Texture.h"
#include "support/MeteredWork.h"

namespace {

constexpr std::uint32_t kUnsetMode = static_cast<std::uint32_t>(Unset);

// A surface whose pixels are given row by row.
void MakeSurface(DibSurface& surface, std::int32_t w, std::int32_t h,
                 const std::vector<std::uint32_t>& pixels) {
  CreateDibDC(surface, w, h);
  std::copy(pixels.begin(), pixels.end(), surface.bitmap.bits);
}

// A surface whose every pixel tells its place: 0xFF000000 | y << 12 | x.
void MakeCoordinateSurface(DibSurface& surface, std::int32_t w, std::int32_t h) {
  CreateDibDC(surface, w, h);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      surface.bitmap.bits[y * w + x] = 0xFF000000u | (static_cast<std::uint32_t>(y) << 12) | x;
}

std::uint32_t Texel(const TextureObject* object, std::int32_t x, std::int32_t y) {
  return object->texture->PixelAt(x, y);
}

class TextureUploadTest : public testing::Test {
 protected:
  // The records made by a test are deleted after the table has let go of
  // them.
  void TearDown() override {
    ReleaseAllTextures();
    for (TextureObject* object : made_) delete object;
  }
  TextureObject* Keep(TextureObject* object) {
    made_.insert(object);
    return object;
  }
  std::set<TextureObject*> made_;
};

TEST_F(TextureUploadTest, PowerOfTwoSizesAndExtents) {
  struct Case {
    std::int32_t w, h, pw, ph;
    float u, v;
  };
  const Case cases[] = {{300, 200, 512, 256, 0.5859375f, 0.78125f},
                        {1, 1, 1, 1, 1.0f, 1.0f},
                        {513, 64, 1024, 64, 513.0f / 1024, 1.0f},
                        {2048, 3, 2048, 4, 1.0f, 0.75f}};
  for (const Case& c : cases) {
    TextureObject* object = Keep(CreateTextureObject(c.w, c.h));
    ASSERT_TRUE(object->texture) << c.w << "x" << c.h;
    EXPECT_EQ(object->width, c.pw);
    EXPECT_EQ(object->height, c.ph);
    EXPECT_EQ(object->texture->Width(), c.pw);
    EXPECT_EQ(object->uExtent, c.u);
    EXPECT_EQ(object->vExtent, c.v);
  }
  EXPECT_EQ(TextureTableEntries().size(), std::size(cases));

  // A size no texture can have: a record without a texture, not listed.
  TextureObject* empty = Keep(CreateTextureObject(0, 16));
  EXPECT_FALSE(empty->texture);
  EXPECT_EQ(empty->uExtent, 0.0f);
  EXPECT_EQ(TextureTableEntries().size(), std::size(cases));
}

TEST_F(TextureUploadTest, AlphaRules) {
  const std::uint32_t magenta = 0x00FF00FF;
  const std::vector<std::uint32_t> pixels = {0x10FF00FF, 0x20FF00FE, 0xFF123456, 0x00000000};
  struct Case {
    std::uint32_t mode;
    std::int32_t alpha;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {kUnsetMode, 128, {0x80FF00FF, 0x80FF00FE, 0x80123456, 0x80000000}},
      {kAlphaModeAdd, 255, pixels},
      {kAlphaModeAdd, 10, {0x1BFF00FF, 0x2BFF00FE, 0x0A123456, 0x0B000000}},
      // Colour key magenta as 0x00BBGGRR: only the exact colour goes.
      {magenta, 255, {0x00000000, 0xFFFF00FE, 0xFF123456, 0xFF000000}},
      {0x00563412, 200, {0xC8FF00FF, 0xC8FF00FE, 0x00000000, 0xC8000000}},
      // A key with a top byte matches nothing.
      {0x01FF00FF, 255, {0xFFFF00FF, 0xFFFF00FE, 0xFF123456, 0xFF000000}},
  };
  DibSurface surface;
  MakeSurface(surface, 4, 1, pixels);
  for (const Case& c : cases) {
    TextureObject* object = Keep(CreateTextureObject(4, 1));
    UploadDibToTexture(surface, object, {0, 0, 4, 1}, c.mode, c.alpha);
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(Texel(object, x, 0), c.expected[x]) << std::hex << "mode " << c.mode << " x " << x;
  }
}

TEST_F(TextureUploadTest, AnUploadFillsTheTopLeftFromTheRectAndKeepsTheRest) {
  DibSurface surface;
  MakeCoordinateSurface(surface, 40, 30);
  // A reversed rect is read from its left and top with its size.
  TextureObject* object = Keep(CreateTextureFromDib({5, 7, 15, 12}, surface, kAlphaModeAdd));
  ASSERT_EQ(object->width, 16);
  EXPECT_EQ(Texel(object, 0, 0), 0xFF000000u | (7 << 12) | 5);
  EXPECT_EQ(Texel(object, 9, 4), 0xFF000000u | (11 << 12) | 14);
  EXPECT_EQ(Texel(object, 10, 0), 0u);  // beyond the rect: untouched

  UploadDibRaw({20, 20, 18, 18}, surface, object);  // 2 × 2 from (20, 20)
  EXPECT_EQ(Texel(object, 1, 1), 0xFF000000u | (21 << 12) | 21);
  EXPECT_EQ(Texel(object, 2, 2), 0xFF000000u | (9 << 12) | 7);

  // What lies outside the source comes out transparent black.
  UploadDibRaw({38, 0, 42, 1}, surface, object);
  EXPECT_EQ(Texel(object, 1, 0), 0xFF000000u | 39);
  EXPECT_EQ(Texel(object, 2, 0), 0u);
}

TEST_F(TextureUploadTest, LargeImagesBecomeGridsOfTiles) {
  DibSurface surface;
  MakeCoordinateSurface(surface, 1100, 600);
  const std::size_t listedBefore = TextureTableEntries().size();
  TextureGrid grid;
  UploadDibToTextureGrid(grid, surface);
  EXPECT_EQ(grid.columns, 3);
  EXPECT_EQ(grid.rows, 2);
  EXPECT_EQ(grid.imageWidth, 1100);
  EXPECT_EQ(grid.TileRect(0, 2), (IntRect{1024, 0, 1100, 512}));
  EXPECT_EQ(grid.TileRect(1, 0), (IntRect{0, 512, 512, 600}));
  const TextureObject* corner = grid.Tile(1, 2);
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->width, 128);   // 76 pixels
  EXPECT_EQ(corner->height, 128);  // 88 pixels
  EXPECT_EQ(corner->uExtent, 76.0f / 128);
  // Tiles are opaque copies of their part of the image.
  EXPECT_EQ(Texel(corner, 75, 87), 0xFF000000u | (599 << 12) | 1099);
  EXPECT_EQ(Texel(grid.Tile(0, 1), 3, 4), 0xFF000000u | (4 << 12) | 515);
  EXPECT_EQ(TextureTableEntries().size(), listedBefore + 6);

  ReleaseTextureGrid(grid);
  EXPECT_TRUE(grid.IsEmpty());
  EXPECT_EQ(grid.Tile(1, 2), nullptr);
  EXPECT_EQ(TextureTableEntries().size(), listedBefore);
}

TEST_F(TextureUploadTest, GridsStopAtSixteenTilesASide) {
  DibSurface surface;
  CreateDibDC(surface, 8200, 40);
  TextureGrid grid;
  UploadDibToTextureGrid(grid, surface);
  EXPECT_EQ(grid.columns, 16);
  EXPECT_EQ(grid.rows, 1);
  EXPECT_EQ(grid.TileRect(0, 15), (IntRect{7680, 0, 8192, 40}));
  ReleaseTextureGrid(grid);
}

TEST_F(TextureUploadTest, ReusedTexturesAreTakenBySizeAndTheListStaysNearFive) {
  DibSurface surface;
  MakeCoordinateSurface(surface, 400, 300);
  TextureObject* first = Keep(CreateTextureFromDibReused({0, 0, 300, 200}, surface));
  ASSERT_TRUE(first->texture);
  EXPECT_TRUE(first->reusable);
  ReleaseTexture(first);  // waits in the reuse list
  ASSERT_EQ(TextureReuseList().size(), 1u);

  // Another size makes a new texture; the same power-of-two size takes the
  // waiting one with the new extents and contents.
  TextureObject* other = Keep(CreateTextureFromDibReused({0, 0, 100, 100}, surface));
  EXPECT_NE(other, first);
  TextureObject* again = Keep(CreateTextureFromDibReused({10, 20, 410, 170}, surface));
  EXPECT_EQ(again, first);
  EXPECT_TRUE(TextureReuseList().empty());
  EXPECT_EQ(again->uExtent, 400.0f / 512);
  EXPECT_EQ(again->vExtent, 150.0f / 256);
  EXPECT_EQ(Texel(again, 0, 0), 0xFF000000u | (20 << 12) | 10);

  // With more than five waiting, a new texture is made to be freed.
  std::vector<TextureObject*> waiting;
  for (int i = 0; i < 6; ++i)
    waiting.push_back(Keep(CreateTextureFromDibReused({0, 0, 8, 8}, surface)));
  for (TextureObject* object : waiting) ReleaseTexture(object);
  EXPECT_EQ(TextureReuseList().size(), 6u);
  TextureObject* extra = Keep(CreateTextureFromDibReused({0, 0, 64, 64}, surface));
  EXPECT_FALSE(extra->reusable);
  // Taking one of six leaves five: it is no longer kept.
  TextureObject* taken = Keep(CreateTextureFromDibReused({0, 0, 8, 8}, surface));
  EXPECT_FALSE(taken->reusable);
  EXPECT_EQ(TextureReuseList().size(), 5u);
}

// The window uploads. The frame surface is 4 × 2: its marker pixels show
// the skin, which is 3 × 2 here, so that the right column lies beyond it.
class MaskedUploadTest : public TextureUploadTest {
 protected:
  void SetUp() override {
    MakeSurface(skin_, 3, 2,
                {0x00102030, 0x00405060, kMarkerRgb, 0x00708090, 0x00A0B0C0, 0x00D0E0F0});
  }
  DibSurface skin_;
};

TEST_F(MaskedUploadTest, MarkerPixelsShowTheSkin) {
  DibSurface frame;
  MakeSurface(frame, 4, 2,
              {kMarkerRgb, 0x00111111, kMarkerRgb, kMarkerRgb,  //
               0x00222222, kMarkerRgb, 0x00333333, 0x00444444});
  TextureObject* object = Keep(CreateTextureObject(4, 2));
  UploadMaskedDibToTexture({0, 0, 4, 2}, frame, skin_.bitmap, object, 200);
  const std::uint32_t expected[2][4] = {
      {0xC8102030, 0xFF111111, 0x00000000 /* the skin's own marker */, 0x00000000 /* beyond */},
      {0xFF222222, 0xC8A0B0C0, 0xFF333333, 0x60444444 /* beyond the skin */}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Texel(object, x, y), expected[y][x]) << x << "," << y;

  // Without a skin every marker pixel is transparent.
  UploadMaskedDibToTexture({0, 0, 4, 2}, frame, BitmapDescription{}, object, 200);
  EXPECT_EQ(Texel(object, 0, 0), 0u);
  EXPECT_EQ(Texel(object, 1, 0), 0x60111111u);
}

TEST_F(TextureUploadTest, ShadingDarkensACopyOfTheSkinFromAQuarterOfTheWidth) {
  // A 64 × 8 frame of marker pixels over a grey skin; the inner rect is the
  // whole frame, so only the shading shows.
  const std::int32_t w = 64;
  DibSurface frame, skin;
  MakeSurface(frame, w, 8, std::vector<std::uint32_t>(w * 8, kMarkerRgb));
  MakeSurface(skin, w, 8, std::vector<std::uint32_t>(w * 8, 0x00C8C8C8));
  TextureObject* object = Keep(CreateTextureObject(w, 8));
  for (int upload = 0; upload < 2; ++upload) {
    UploadMaskedDibToTextureShaded(skin.bitmap, {0, 0, w, 8}, frame, object, {0, 0, w, 8}, 255,
                                   true);
    // F = 48, G = 16: untouched to x = 16, then 200 × (1 - (x - 16) / 48)
    // down to 100 at x = 40 and 100 from there on.
    struct Column {
      int x;
      std::uint32_t grey;
    };
    for (const Column c : {Column{0, 200}, {16, 200}, {28, 150}, {40, 100}, {63, 100}}) {
      const std::uint32_t g = c.grey;
      EXPECT_EQ(Texel(object, c.x, 4), 0xFF000000u | g << 16 | g << 8 | g)
          << "upload " << upload << " x " << c.x;
    }
  }
  // The shared skin is untouched.
  EXPECT_TRUE(std::all_of(skin.bitmap.bits, skin.bitmap.bits + w * 8,
                          [](std::uint32_t p) { return p == 0x00C8C8C8; }));
}

TEST_F(TextureUploadTest, ShadedUploadFadesTheSkinAroundTheInnerRect) {
  // 40 × 40 frame of markers, inner rect (10, 10)-(30, 30): inset 10, shrunk
  // by 3 to (13, 13)-(27, 27), fall-off radius 13.
  DibSurface frame, skin;
  MakeSurface(frame, 40, 40, std::vector<std::uint32_t>(1600, kMarkerRgb));
  MakeSurface(skin, 40, 40, std::vector<std::uint32_t>(1600, 0x00808080));
  TextureObject* object = Keep(CreateTextureObject(40, 40));
  UploadMaskedDibToTextureShaded(skin.bitmap, {10, 10, 30, 30}, frame, object, {0, 0, 40, 40}, 200,
                                 false);
  auto alphaAt = [&](int x, int y) { return Texel(object, x, y) >> 24; };
  EXPECT_EQ(alphaAt(20, 20), 200u);  // inside
  EXPECT_EQ(alphaAt(27, 20), 200u);  // on the exclusive right edge: d = 0
  EXPECT_EQ(alphaAt(20, 7), static_cast<std::uint32_t>((1 - (6.0 / 13) * (6.0 / 13)) * 200 + 0.5));
  EXPECT_EQ(alphaAt(0, 20), 0u);          // 13 away: faded out
  const double d = std::hypot(5.0, 5.0);  // corner region, from (13, 13)
  EXPECT_EQ(alphaAt(8, 8), static_cast<std::uint32_t>((1 - (d / 13) * (d / 13)) * 200 + 0.5));
  EXPECT_EQ(Texel(object, 20, 20) & 0xFFFFFF, 0x808080u);
}

TEST_F(MaskedUploadTest, TheRevealFadesFromItsOffsetIntoTheSkin) {
  // One row of 3 frame pixels of 0x646464 over the skin's first row; the
  // reveal rect covers the row from x = 0 with offset 1.
  DibSurface frame;
  MakeSurface(frame, 4, 1, {0x00646464, 0x00646464, 0x00646464, 0x00646464});
  TextureObject* object = Keep(CreateTextureObject(4, 1));
  const IntRect reveal{0, 0, 4, 1};
  const std::int32_t offset = 1;
  UploadDibToTextureFaded(&reveal, 150, frame, skin_.bitmap, 1, &offset, object, {0, 0, 4, 1});
  EXPECT_EQ(Texel(object, 0, 0), 0xFF646464u);  // left of the offset
  // x = 1: f = 255, the frame itself; x = 2: the skin there is the marker,
  // so the frame keeps its colour with alpha f = 255 - trunc(0.85).
  EXPECT_EQ(Texel(object, 1, 0), 0x96646464u);
  EXPECT_EQ(Texel(object, 2, 0), 0xFF646464u);
  EXPECT_EQ(Texel(object, 3, 0), 0x60646464u);  // beyond the skin

  // A far offset leaves the row opaque; without rects everything is.
  const std::int32_t far = 10;
  UploadDibToTextureFaded(&reveal, 150, frame, skin_.bitmap, 1, &far, object, {0, 0, 4, 1});
  EXPECT_EQ(Texel(object, 2, 0), 0xFF646464u);
  UploadDibToTextureFaded(nullptr, 150, frame, skin_.bitmap, 0, nullptr, object, {0, 0, 4, 1});
  EXPECT_EQ(Texel(object, 1, 0), 0xFF646464u);
}

TEST_F(MaskedUploadTest, ARevealFarPastItsOffsetShowsTheSkinAsMarkersDo) {
  // A 310-pixel row: f reaches 0 at 300 pixels past the offset.
  DibSurface frame, skin;
  MakeSurface(frame, 310, 1, std::vector<std::uint32_t>(310, 0x00646464));
  std::vector<std::uint32_t> skinPixels(310, 0x00204060);
  MakeSurface(skin, 310, 1, skinPixels);
  TextureObject* object = Keep(CreateTextureObject(310, 1));
  const IntRect reveal{0, 0, 310, 1};
  const std::int32_t offset = 0;
  UploadDibToTextureFaded(&reveal, 150, frame, skin.bitmap, 1, &offset, object, {0, 0, 310, 1});
  // x = 100: f = 170, k = 2/3: each channel (1 - k) × skin + k × frame.
  const auto mix = [](double m, double p) {
    return static_cast<std::uint32_t>((1 - 170.0 / 255) * m + 170.0 / 255 * p);
  };
  EXPECT_EQ(Texel(object, 100, 0),
            0x96000000u | mix(0x20, 0x64) << 16 | mix(0x40, 0x64) << 8 | mix(0x60, 0x64));
  EXPECT_EQ(Texel(object, 305, 0), 0x96204060u);
}

}  // namespace

namespace {

// A running script pays for a texture by its power-of-two pixels (made and
// cleared) and for an upload by the pixels of the area staged; a rect past
// the staging surface is paid for only as far as it is staged.
TEST(TextureCharges, TexturesAndUploadsArePaidForByTheirPixels) {
  struct Case {
    std::int32_t width, height;
    std::int64_t texturePixels, stagedPixels;
  } cases[] = {
      {1, 1, 1, 1},
      {640, 480, 1024 * 512, 640 * 480},
      {1025, 513, 2048 * 1024, 1025 * 513},
      {4096, 300, 4096 * 512, 2048 * 300},
  };
  for (const Case& c : cases) {
    DibSurface surface;
    CreateDibDC(surface, c.width, c.height);
    TextureObject* texture = nullptr;
    const std::int64_t made =
        testsupport::ChargedUnits([&] { texture = CreateTextureObject(c.width, c.height); });
    const std::int64_t uploaded = testsupport::ChargedUnits([&] {
      UploadDibRaw({0, 0, c.width, c.height}, surface, texture);
    });
    EXPECT_EQ(made, 1 + c.texturePixels / kTexturePixelsPerUnit) << c.width << "x" << c.height;
    EXPECT_EQ(uploaded, 1 + c.stagedPixels / kTexturePixelsPerUnit) << c.width << "x" << c.height;
    ReleaseTextureObject(texture);
    surface.Release();
  }
}

}  // namespace
