// The window skins and fixed images loaded at start-up.

#include "core/ImageAssetFixture.h"
#include "core/image/DibSurface.h"
#include "core/image/FaceBitmaps.h"

namespace {

constexpr std::uint32_t kSkin = 0xFF406080;

// A skin of the given size, opaque except for the listed transparent pixels.
std::vector<std::uint32_t> Skin(int w, int h, std::initializer_list<std::pair<int, int>> holes) {
  std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h, kSkin);
  // Rows lie one after another, so (x, y) is at y * w + x. A hole has alpha 0 and a colour unlike
  // kSkin, so it can pass neither for skin nor for an opaque pixel.
  for (auto [x, y] : holes) p[static_cast<std::size_t>(y) * w + x] = 0x00FF00FF;
  return p;
}

std::uint32_t PixelOf(const WindowFrameImage& image, int x, int y) {
  return image.surface.SelectedBitmap()->At(x, y);
}

TEST_F(ImageAssetTest, SkinKindsComeFromTheirSizeAndMarkerSpot) {
  // The spot at (160, 32) decides the kind; the hole at (0, 0) only serves the pixel check below.
  Png("scen/image/wnd0.png", 192, 128, Skin(192, 128, {{160, 32}, {0, 0}}));
  Png("scen/image/wnd1.png", 128, 128, Skin(128, 128, {{96, 32}}));
  Png("scen/image/wnd2.png", 192, 128, Skin(192, 128, {}));          // no marker spot
  Png("scen/image/wnd3.png", 192, 128, Skin(192, 128, {{96, 32}}));  // spot of the other layout
  Png("scen/image/wnd4.png", 64, 64, Skin(64, 64, {{5, 5}}));
  // The scenario has no skin of this number, so it comes from a_default. Number 5 is written in
  // neither folder and must stay unloaded.
  Png("a_default/image/wnd6.png", 192, 128, Skin(192, 128, {{160, 32}}));
  std::vector<std::uint32_t> opaqueMarker = Skin(128, 128, {});
  // Row 32, column 96 of a 128 wide image is index 4192, the spot that wnd1 leaves transparent.
  // Here the colour alone, without transparency, has to select kind 2.
  opaqueMarker[32 * 128 + 96] = 0xFF000001;  // the marker colour, opaque
  Png("scen/image/wnd7.png", 128, 128, opaqueMarker);

  LoadSystemImages();
  auto& frames = WindowFrameImages();
  struct Case {
    int index;
    bool loaded;
    int kind;
  } cases[] = {{0, true, 1}, {1, true, 2},  {2, true, 0}, {3, true, 0},
               {4, true, 0}, {5, false, 0}, {6, true, 1}, {7, true, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(frames[c.index].Loaded(), c.loaded) << c.index;
    EXPECT_EQ(frames[c.index].kind, c.kind) << c.index;
  }
  // Kind 1 marks (144, 16)-(176, 48), kind 2 (80, 16)-(112, 48); transparent
  // pixels become the marker; the rest is the skin.
  EXPECT_EQ(PixelOf(frames[0], 144, 16), kMarkerPixel);
  // The square is 32 pixels a side around the spot (160, 32), and its far edges are exclusive: 175
  // and 47 are the last marked column and row, while 143 and 176 lie just outside.
  EXPECT_EQ(PixelOf(frames[0], 175, 47), kMarkerPixel);
  EXPECT_EQ(PixelOf(frames[0], 143, 16), kSkin);
  EXPECT_EQ(PixelOf(frames[0], 176, 47), kSkin);
  EXPECT_EQ(PixelOf(frames[0], 0, 0), kMarkerPixel);
  EXPECT_EQ(PixelOf(frames[1], 80, 16), kMarkerPixel);
  EXPECT_EQ(PixelOf(frames[1], 111, 47), kMarkerPixel);
  EXPECT_EQ(PixelOf(frames[1], 112, 16), kSkin);
  // This point is inside the square of kind 1, but an image of kind 0 gets no square.
  EXPECT_EQ(PixelOf(frames[2], 150, 20), kSkin);
  EXPECT_EQ(PixelOf(frames[4], 5, 5), kMarkerPixel);
  EXPECT_EQ(PixelOf(frames[7], 80, 16), kMarkerPixel);
}

TEST_F(ImageAssetTest, FixedImagesPreferTheSystemFolder) {
  SolidPng("a_system/nextmsg.png", 3, 3, 0xFF111111);
  SolidPng("scen/image/nextmsg.png", 5, 5, 0xFF222222);
  SolidPng("scen/image/alltp.png", 6, 6, 0xFF333333);
  SolidPng("a_default/image/alltp_b.png", 7, 7, 0xFF444444);
  LoadSystemImages();
  // Each file has its own size, so the width tells which folder won: 3 is a_system over the
  // scenario's 5, 6 the scenario, 7 a_default.
  EXPECT_EQ(NextPageImage().bitmap.width, 3);
  EXPECT_EQ(TroopButtonImageSurface(TroopButtonImage::All).bitmap.width, 6);
  EXPECT_EQ(TroopButtonImageSurface(TroopButtonImage::Back).bitmap.width, 7);
  EXPECT_EQ(TroopButtonImageSurface(TroopButtonImage::Front).bitmap.bits, nullptr);
  EXPECT_EQ(TroopButtonImageSurface(TroopButtonImage::Group).bitmap.bits, nullptr);

  std::filesystem::remove(temp_.Path() / "a_system/nextmsg.png");
  // A second load has to replace what the first one left, so the width goes from 3 to 5.
  LoadSystemImages();
  EXPECT_EQ(NextPageImage().bitmap.width, 5);
}

TEST_F(ImageAssetTest, LoadingSetsBothAtlasKeysAndFreeingEmptiesEverything) {
  // Other keys are set first, so the values checked after the load must come from it.
  SetAtlasColourKey(AtlasSet::Unit, 0x123456);
  SetAtlasColourKey(AtlasSet::Skill, 0x654321);
  SolidPng("scen/image/wnd0.png", 10, 10, kSkin);
  SolidPng("scen/face/hero.png", 4, 4, kSkin);
  LoadSystemImages();
  EXPECT_EQ(AtlasColourKey(AtlasSet::Unit), platform::MakeColour(1, 0, 0));
  EXPECT_EQ(AtlasColourKey(AtlasSet::Skill), platform::MakeColour(1, 0, 0));
  SetUnitAtlasBitmap(platform::Bitmap::Create(4, 4));
  const platform::BitmapPtr face = GetFaceBitmap("hero");
  // A null face here would let the last inequality pass as soon as the later call found the image.
  ASSERT_NE(face, nullptr);

  FreeSystemImages();
  EXPECT_FALSE(WindowFrameImages()[0].Loaded());
  EXPECT_EQ(UnitAtlasBitmap(), nullptr);
  EXPECT_NE(GetFaceBitmap("hero"), face);  // the face cache started again
}

}  // namespace
