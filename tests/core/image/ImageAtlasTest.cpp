// The image atlas built from a fixture made here: an index file, an atlas
// bitmap and loose chip files in a scenario folder.

#include "core/image/ImageAtlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ImageAssetFixture.h"
#include "core/files/RefusedFiles.h"
#include "core/image/AtlasFilters.h"
#include "core/texture/TextureBudget.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"
#include "platform/gfx/Texture.h"
#include "support/BudgetRoom.h"

namespace {

struct IndexRecord {
  std::string name;
  ChipRect rect;
};

void PutInt(std::vector<std::uint8_t>& out, std::int32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// An index file: two unused words, the colour key 0x00RRGGBB, the records
// and, unless left out, the end marker.
std::vector<std::uint8_t> IndexBytes(std::uint32_t keyRgb, const std::vector<IndexRecord>& records,
                                     bool marker = true) {
  std::vector<std::uint8_t> out;
  PutInt(out, 271);
  PutInt(out, 512);
  PutInt(out, static_cast<std::int32_t>(keyRgb));
  for (const IndexRecord& r : records) {
    out.insert(out.end(), r.name.begin(), r.name.end());
    out.push_back(0);
    for (std::int32_t v : {r.rect.left, r.rect.top, r.rect.right, r.rect.bottom}) PutInt(out, v);
  }
  if (marker) {
    const std::string end = "________";
    out.insert(out.end(), end.begin(), end.end());
    out.push_back(0);
  }
  return out;
}

TEST(ImageIndexTest, RecordsUpToTheMarkerOrTheEnd) {
  const std::vector<IndexRecord> records = {{"a", {0, 0, 8, 8}}, {"bb", {8, 0, 16, -8}}};
  const ImageIndex full = ParseImageIndex(IndexBytes(0x010000, records));
  ASSERT_TRUE(full.colourKey);
  EXPECT_EQ(*full.colourKey, 0x000001u);  // red 1 as a colour value
  ASSERT_EQ(full.records.size(), 2u);
  EXPECT_EQ(full.records[1].first, "bb");
  EXPECT_EQ(full.records[1].second, (ChipRect{8, 0, 16, -8}));

  // Edges at the ends of the 32-bit range are held to what an atlas's
  // chips may span.
  const ImageIndex extreme = ParseImageIndex(
      IndexBytes(0, {{"far", {INT32_MIN, INT32_MAX, -1, 65536}}, {"edge", {0, 0, 40, INT32_MAX}}}));
  ASSERT_EQ(extreme.records.size(), 2u);
  EXPECT_EQ(extreme.records[0].second,
            (ChipRect{-kMostChipCoordinate, kMostChipCoordinate, -1, 65536}));
  EXPECT_EQ(extreme.records[1].second, (ChipRect{0, 0, 40, kMostChipCoordinate}));

  // Nothing after the marker is read.
  std::vector<std::uint8_t> bytes = IndexBytes(0x00FF00FF, records);
  const std::vector<std::uint8_t> more = IndexBytes(0, {{"late", {1, 2, 3, 4}}});
  bytes.insert(bytes.end(), more.begin() + 12, more.end());
  EXPECT_EQ(ParseImageIndex(bytes).records.size(), 2u);
  EXPECT_EQ(*ParseImageIndex(bytes).colourKey, 0x00FF00FFu);

  // Without a marker: every whole record; a record cut in its name or in
  // its rect ends the list.
  std::vector<std::uint8_t> open = IndexBytes(0, records, false);
  EXPECT_EQ(ParseImageIndex(open).records.size(), 2u);
  for (std::size_t cut : {1u, 3u, 10u}) {
    std::vector<std::uint8_t> shorter = open;
    shorter.resize(open.size() - cut);
    EXPECT_EQ(ParseImageIndex(shorter).records.size(), 1u) << cut;
  }
  open.insert(open.end(), {'x', 'y'});
  EXPECT_EQ(ParseImageIndex(open).records.size(), 2u);

  EXPECT_FALSE(ParseImageIndex({1, 2, 3}).colourKey);
}

TEST(ImageIndexTest, NamesLongerThanTheBufferAreCut) {
  const std::string longName(200, 'n');
  const ImageIndex index = ParseImageIndex(IndexBytes(0, {{longName, {1, 2, 3, 4}}, {"next", {}}}));
  ASSERT_EQ(index.records.size(), 2u);
  EXPECT_EQ(index.records[0].first, std::string(kChipNameMax, 'n'));
  EXPECT_EQ(index.records[0].second, (ChipRect{1, 2, 3, 4}));
  EXPECT_EQ(index.records[1].first, "next");
}

TEST(ChipFileNameTest, OnlyOneExtensionAfterTheFirstDotCounts) {
  for (const char* yes : {"a.png", "B.PNG", "c.Bmp", "d.jpg", ".png"})
    EXPECT_TRUE(IsChipFileName(yes)) << yes;
  for (const char* no : {"two.dots.png", "e.jpeg", "f", "g.png.bak", "h.gif"})
    EXPECT_FALSE(IsChipFileName(no)) << no;
}

TEST(AtlasFilterTest, RingIsWhiteAndSoftWithItsPeakAtHalfTheRadius) {
  auto bitmap = platform::Bitmap::Create(16, 16);
  DrawRing(*bitmap, {0, 0, 16, 16});  // hw = hh = 8, R = 4
  const auto alpha = [&](int x, int y) { return bitmap->At(x, y) >> 24; };
  EXPECT_EQ(bitmap->At(12, 8), 0xFFFFFFFFu);                              // on the ring
  EXPECT_EQ(alpha(8, 8), 0u);                                             // centre
  EXPECT_EQ(alpha(10, 8), static_cast<std::uint32_t>(255 * 0.25 + 0.5));  // d = 2: (1 - 0.5)²
  EXPECT_EQ(alpha(14, 8), static_cast<std::uint32_t>(255 * 0.75 + 0.5));  // d = 6: 1 - 0.5²
  EXPECT_EQ(alpha(0, 0), 0u);                                             // d > 8: q = 1
}

TEST(AtlasFilterTest, EdgeBleedSpreadsOnePixelAPassAndFades) {
  auto bitmap = platform::Bitmap::Create(9, 9);
  const std::uint32_t dot = 0xFF8040C0;
  bitmap->At(4, 4) = dot;
  ApplyEdgeBleed(*bitmap, {0, 0, 9, 9});  // 5 passes
  EXPECT_EQ(bitmap->At(4, 4), dot);
  EXPECT_EQ(bitmap->At(5, 4), 0x7F8040C0u);  // 255 / (1 + 1)
  EXPECT_EQ(bitmap->At(3, 3), 0x7F8040C0u);
  EXPECT_EQ(bitmap->At(6, 4), 0x5F8040C0u);  // three neighbours of 127: 381 / 4
  // A pixel at the rect's edge counts the positions outside it.
  auto edge = platform::Bitmap::Create(3, 3);
  edge->At(1, 0) = 0xFF000000 | 0x102030;
  ApplyEdgeBleed(*edge, {0, 0, 3, 3});  // 2 passes
  EXPECT_EQ(edge->At(0, 0) >> 24, 255u / (1 + 5 + 1));
  // Rects that reach outside the bitmap touch only what lies inside it.
  auto small = platform::Bitmap::Create(2, 2);
  small->At(0, 0) = dot;
  ApplyEdgeBleed(*small, {-100, -100, 4000, 4000});
  DrawRing(*small, {1, 1, 5000, 5000});
  EXPECT_EQ(small->At(0, 0), dot);
}

class ImageAtlasTest : public ImageAssetTest {
 protected:
  void SetUp() override {
    ImageAssetTest::SetUp();
    ResetImageAtlas();
  }
  void TearDown() override {
    ResetImageAtlas();
    ReleaseAllTextures();
    ImageAssetTest::TearDown();
  }
  void WriteIndex(const std::string& set, std::uint32_t keyRgb,
                  const std::vector<IndexRecord>& records) {
    const auto bytes = IndexBytes(keyRgb, records);
    temp_.Write("scen/image/imagedata" + set + ".dat", std::string(bytes.begin(), bytes.end()));
  }
  void WriteAtlas(const std::string& set, int w, int h, const std::vector<std::uint32_t>& pixels) {
    testsupport::WriteImage(temp_.Path() / ("scen/image/image" + set + ".dat"),
                            testsupport::ImageKind::Bmp32, w, h, pixels);
  }
  static std::uint32_t AtlasPixel(AtlasSet set, int x, int y) {
    return AtlasTexture(set)->texture->PixelAt(x, y);
  }
};

constexpr std::uint32_t kKeyPixel = 0xFF010000;  // red 1, the index's key
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kDot = 0xFF8040C0;

TEST_F(ImageAtlasTest, UnitSetFromIndexBitmapAndLooseChips) {
  // A 32 × 24 atlas: chip "a" red, chip "b" in the key colour, one dot in
  // "glow" and one in "glowing", the ring's place, and the rest in the key.
  std::vector<std::uint32_t> pixels(32 * 24, kKeyPixel);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pixels[y * 32 + x] = kRed;
  pixels[3 * 32 + 19] = kDot;
  pixels[3 * 32 + 27] = kDot;
  WriteAtlas("", 32, 24, pixels);
  WriteIndex("", 0x010000,
             {{"a", {0, 0, 8, 8}},
              {"b", {8, 0, 16, 8}},
              {"glow", {16, 0, 24, 8}},
              {"glowing", {24, 0, 32, 8}},
              {"t_circle", {0, 8, 16, 24}},
              {"far", {0, 3000, 8, 3008}}});
  // Loose chips, packed by height: y (3 × 3), b (4 × 4), x (10 × 6).
  Png("scen/chip/x.png", 10, 6, testsupport::SolidPixels(10, 6, 0xFF00FF00));
  Png("scen/chip/b.png", 4, 4, testsupport::SolidPixels(4, 4, 0xFF0000FF));
  Png("scen/chip/y.PNG", 3, 3, testsupport::SolidPixels(3, 3, 0x80FFFFFF));
  Png("scen/chip/two.dots.png", 5, 5, testsupport::SolidPixels(5, 5, kRed));
  temp_.Write("scen/chip/notes.txt", "not a chip");
  // The default folder's chips are not the scenario's.
  Png("a_default/chip/d.png", 2, 2, testsupport::SolidPixels(2, 2, kRed));

  LoadImageData("", {"glow", "fa"});

  EXPECT_EQ(GetChipRect("y"), (ChipRect{0, 24, 3, 27}));
  EXPECT_EQ(GetChipRect("b"), (ChipRect{3, 24, 7, 28}));  // the loose chip replaced the index's
  EXPECT_EQ(GetChipRect("x"), (ChipRect{7, 24, 17, 30}));
  EXPECT_EQ(GetChipRect("two"), ChipRect{});
  EXPECT_EQ(GetChipRect("d"), ChipRect{});
  EXPECT_EQ(GetChipRect("far"), (ChipRect{0, 3000, 8, 3008}));

  const TextureObject* texture = AtlasTexture(AtlasSet::Unit);
  ASSERT_NE(texture, nullptr);
  ASSERT_TRUE(texture->texture);
  EXPECT_EQ(texture->width, 32);
  EXPECT_EQ(texture->height, 32);  // 24 + 6 rows

  const ChipUV a = GetChipUV("a");
  EXPECT_EQ(a.left, 0.5f / 32);
  EXPECT_EQ(a.top, 0.5f / 32);
  EXPECT_EQ(a.right, 7.5f / 32);
  EXPECT_EQ(a.bottom, 7.5f / 32);
  EXPECT_EQ(a.uExtent, 7.0f / 32);
  EXPECT_EQ(GetChipUV("b").left, 3.5f / 32);
  EXPECT_GT(GetChipUV("far").top, 1.0f);  // points outside the picture
  EXPECT_TRUE(IsChipEmpty(GetChipUV("missing")));
  EXPECT_TRUE(IsChipEmpty(GetChipUV("")));

  // Pixels: the key colour is gone, alpha is kept, loose chips lie below.
  EXPECT_EQ(AtlasPixel(AtlasSet::Unit, 2, 2), kRed);
  EXPECT_EQ(AtlasPixel(AtlasSet::Unit, 10, 2), 0u);
  EXPECT_EQ(AtlasPixel(AtlasSet::Unit, 4, 25), 0xFF0000FFu);
  EXPECT_EQ(AtlasPixel(AtlasSet::Unit, 16, 29), 0xFF00FF00u);
  EXPECT_EQ(AtlasPixel(AtlasSet::Unit, 1, 25) >> 24, 0x80u);
  EXPECT_EQ(AtlasPixel(AtlasSet::Unit, 20, 29), 0u);
  // The ring in "t_circle": white at radius 4 from its centre (8, 16).
  EXPECT_EQ(AtlasPixel(AtlasSet::Unit, 12, 16), 0xFFFFFFFFu);
  EXPECT_EQ(AtlasPixel(AtlasSet::Unit, 8, 16), 0x00FFFFFFu);
  // Bloom: "glow" bleeds; "glowing" is three characters longer than the
  // entry and keeps its single dot.
  EXPECT_EQ(AtlasPixel(AtlasSet::Unit, 20, 3), 0x7F8040C0u);
  EXPECT_EQ(AtlasPixel(AtlasSet::Unit, 28, 3), 0u);

  // The unit atlas bitmap stays for the chip bitmaps.
  ASSERT_NE(UnitAtlasBitmap(), nullptr);
  EXPECT_EQ(UnitAtlasBitmap()->Height(), 30);
  EXPECT_EQ(UnitAtlasBitmap()->At(2, 2), kRed);
}

TEST_F(ImageAtlasTest, AChipKeepsItsFirstSetsRecords) {
  WriteAtlas("", 16, 8, testsupport::SolidPixels(16, 8, kRed));
  WriteIndex("", 0x010000, {{"shared", {0, 0, 8, 8}}});
  WriteAtlas("2", 64, 64, testsupport::SolidPixels(64, 64, kRed));
  WriteIndex("2", 0x00FF00, {{"shared", {32, 32, 64, 64}}, {"spell", {0, 0, 4, 4}}});
  LoadImageData("", {});
  LoadImageData("2", {});
  EXPECT_EQ(GetChipRect("shared"), (ChipRect{0, 0, 8, 8}));
  EXPECT_EQ(GetChipUV("shared").left, 0.5f / 16);
  EXPECT_EQ(GetChipUV("spell").right, 3.5f / 64);
  EXPECT_EQ(AtlasColourKey(AtlasSet::Skill), 0x0000FF00u);
  EXPECT_EQ(AtlasColourKey(AtlasSet::Unit), 0x00000001u);
  ASSERT_NE(AtlasTexture(AtlasSet::Skill), nullptr);
  EXPECT_EQ(AtlasTexture(AtlasSet::Skill)->width, 64);
  EXPECT_EQ(UnitAtlasBitmap()->Width(), 16);  // the skill set's bitmap is not kept
}

TEST_F(ImageAtlasTest, SameNamedLooseFilesGiveOneChipAndTheLaterPackedWins) {
  WriteIndex("2", 0x010000, {});
  Png("scen/chip2/fire.png", 2, 5, testsupport::SolidPixels(2, 5, kRed));
  testsupport::WriteImage(temp_.Path() / "scen/chip2/fire.bmp", testsupport::ImageKind::Bmp32, 3, 2,
                          testsupport::SolidPixels(3, 2, kDot));
  LoadImageData("2", {});
  // No atlas bitmap: 1024 wide. By height: the bmp (3 × 2) first, the png
  // (2 × 5) after it in the same row.
  EXPECT_EQ(GetChipRect("fire"), (ChipRect{3, 0, 5, 5}));
  ASSERT_NE(AtlasTexture(AtlasSet::Skill), nullptr);
  EXPECT_EQ(AtlasTexture(AtlasSet::Skill)->width, 1024);
  EXPECT_EQ(AtlasPixel(AtlasSet::Skill, 0, 0), kDot);
  EXPECT_EQ(GetChipUV("fire").left, 3.5f / 1024);
}

TEST_F(ImageAtlasTest, ASetWithNothingGetsNoTextureCoordinates) {
  LoadImageData("2", {"x"});
  WriteIndex("", 0x010000, {{"ghost", {0, 0, 4, 4}}});
  LoadImageData("", {});
  EXPECT_EQ(GetChipRect("ghost"), (ChipRect{0, 0, 4, 4}));
  EXPECT_TRUE(ChipUVs().empty());
  EXPECT_TRUE(IsChipEmpty(GetChipUV("ghost")));
}

TEST_F(ImageAtlasTest, AnAtlasTooHighIsCutWithAMessage) {
  WriteAtlas("", 8, 1800, testsupport::SolidPixels(8, 1800, kRed));
  WriteIndex("", 0x010000, {{"top", {0, 0, 8, 8}}});
  Png("scen/chip/tall.png", 4, 300, testsupport::SolidPixels(4, 300, 0xFF00FF00));
  testing::internal::CaptureStderr();
  LoadImageData("", {});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("のキャラチップ量が規定サイズを越えました"), std::string::npos) << said;
  EXPECT_NE(said.find("ユニット"), std::string::npos);
  EXPECT_EQ(GetChipRect("tall"), (ChipRect{0, 1800, 4, 2100}));
  ASSERT_NE(AtlasTexture(AtlasSet::Unit), nullptr);
  EXPECT_EQ(AtlasTexture(AtlasSet::Unit)->height, 2048);
  EXPECT_EQ(UnitAtlasBitmap()->Height(), 2048);
  EXPECT_EQ(AtlasPixel(AtlasSet::Unit, 1, 2047), 0xFF00FF00u);
  EXPECT_GT(GetChipUV("tall").bottom, 1.0f);
}

// The cut's message names no file; debug mode names, in one more box, the
// chip files the cut reaches (wholly or in part), and none that it leaves
// whole.
TEST_F(ImageAtlasTest, AnAtlasCutInDebugModeNamesTheChipFilesItCuts) {
  WriteAtlas("", 8, 1800, testsupport::SolidPixels(8, 1800, kRed));
  WriteIndex("", 0x010000, {{"top", {0, 0, 8, 8}}});
  Png("scen/chip/small.png", 4, 40, testsupport::SolidPixels(4, 40, kRed));
  Png("scen/chip/tall.png", 8, 300, testsupport::SolidPixels(8, 300, kRed));
  Png("scen/chip/below.png", 8, 400, testsupport::SolidPixels(8, 400, kRed));
  DebugMode = true;
  ResetRefusedFiles();
  testing::internal::CaptureStderr();
  LoadImageData("", {});
  const std::string said = testing::internal::GetCapturedStderr();
  DebugMode = false;
  // 8 wide: one chip a row, by height: small at 1800, tall at 1840, below at
  // 2140, wholly past the atlas's 2048 rows.
  EXPECT_EQ(GetChipRect("tall"), (ChipRect{0, 1840, 8, 2140}));
  EXPECT_EQ(GetChipRect("below"), (ChipRect{0, 2140, 8, 2540}));
  EXPECT_NE(said.find("のキャラチップ量が規定サイズを越えました"), std::string::npos) << said;
  const std::size_t named = said.find(
      "ファイルを読み込めません: キャラチップ量が規定サイズを越えました（高さ2048画素まで）");
  ASSERT_NE(named, std::string::npos) << said;
  const std::string list = said.substr(named);
  EXPECT_NE(list.find("scen/chip/tall.png"), std::string::npos) << said;
  EXPECT_NE(list.find("scen/chip/below.png"), std::string::npos) << said;
  EXPECT_EQ(list.find("small.png"), std::string::npos) << said;
  EXPECT_EQ(list.find("image.dat"), std::string::npos) << said;
  // One box for them all.
  EXPECT_EQ(list.find("ファイルを読み込めません", 1), std::string::npos) << said;
}

TEST_F(ImageAtlasTest, ALooseChipThatLeadsOutOfTheFoldersIsNone) {
  WriteAtlas("", 8, 8, testsupport::SolidPixels(8, 8, kRed));
  WriteIndex("", 0x010000, {{"top", {0, 0, 8, 8}}});
  Png("outside/far.png", 4, 4, testsupport::SolidPixels(4, 4, kRed));
  Png("a_default/shared.png", 3, 3, testsupport::SolidPixels(3, 3, kRed));
  temp_.MakeDir("scen/chip");
  std::filesystem::create_symlink("../../outside/far.png", temp_.Path() / "scen/chip/far.png");
  std::filesystem::create_symlink("../../a_default/shared.png",
                                  temp_.Path() / "scen/chip/shared.png");
  LoadImageData("", {});
  EXPECT_EQ(GetChipRect("far"), ChipRect{});
  EXPECT_EQ(GetChipRect("shared"), (ChipRect{0, 8, 3, 11}));
}

// An index file past its bound is refused from its size as a missing one
// is (one at the bound is read), and so is an atlas bitmap of more pixels
// than a picture may have: its set is built without it.
TEST_F(ImageAtlasTest, AnIndexOrAtlasPastItsBoundIsMissing) {
  for (const std::uintmax_t size :
       {std::uintmax_t{kMostImageIndexBytes}, kMostImageIndexBytes + 1}) {
    ResetAtlasChips();
    WriteIndex("", 0x010000, {{"kept", {0, 0, 4, 4}}});
    std::filesystem::resize_file(temp_.Path() / "scen/image/imagedata.dat", size);
    LoadImageData("", {});
    EXPECT_EQ(GetChipRect("kept"),
              size <= kMostImageIndexBytes ? (ChipRect{0, 0, 4, 4}) : ChipRect{})
        << size;
  }
  // An 8-bit run-length BMP of 8192 × 4096 whose runs end at once: a few
  // bytes that decode to 32 million pixels.
  std::vector<std::uint8_t> bmp = {'B', 'M'};
  const std::int32_t pixelsAt = 14 + 40 + 256 * 4;
  for (std::int32_t v : {pixelsAt + 2, 0, pixelsAt, 40, 8192, 4096}) PutInt(bmp, v);
  bmp.insert(bmp.end(), {1, 0, 8, 0});                             // one plane, 8 bits
  for (std::int32_t v : {1, 2, 2835, 2835, 0, 0}) PutInt(bmp, v);  // run-length 8
  bmp.resize(pixelsAt);
  bmp.insert(bmp.end(), {0, 1});  // the end of the bitmap
  temp_.Write("scen/image/image2.dat", std::string(bmp.begin(), bmp.end()));
  Png("scen/chip2/fire.png", 2, 5, testsupport::SolidPixels(2, 5, kDot));
  LoadImageData("2", {});
  ASSERT_NE(AtlasTexture(AtlasSet::Skill), nullptr);
  EXPECT_EQ(GetChipRect("fire"), (ChipRect{0, 0, 2, 5}));  // the loose chips alone
}

// Each atlas texture counts its copies against the texture budget; the one
// the additive pass draws (the skill set's, else the unit set's) counts its
// white copy too.
TEST_F(ImageAtlasTest, TheAtlasTexturesCountTheirCopiesAndTheAdditivePassesWhiteCopy) {
  const std::uint64_t before = TextureBytesHeld();
  WriteAtlas("", 32, 24, testsupport::SolidPixels(32, 24, kRed));
  WriteIndex("", 0x010000, {{"a", {0, 0, 8, 8}}});
  LoadImageData("", {});
  // Without a skill set the unit set's texture is drawn additively.
  EXPECT_EQ(TextureBytesHeld(), before + 3 * PictureBytes(32, 32));
  WriteAtlas("2", 64, 40, testsupport::SolidPixels(64, 40, kRed));
  WriteIndex("2", 0x010000, {{"spell", {0, 0, 4, 4}}});
  LoadImageData("2", {});
  EXPECT_EQ(TextureBytesHeld(), before + 2 * PictureBytes(32, 32) + 3 * PictureBytes(64, 64));
  ResetImageAtlas();
  EXPECT_EQ(TextureBytesHeld(), before);
}

// An atlas wider than what uploads reach (kStagingSide) shows no chip right
// of that in the world: its texture and the unit set's bitmap (the
// windows' chips) hold only what shows, its chips keep their texels, and
// debug mode names the file.
TEST_F(ImageAtlasTest, AnAtlasWiderThanWhatShowsHoldsOnlyWhatShows) {
  constexpr int kWide = 8192;
  std::vector<std::uint32_t> pixels(kWide * 8, kKeyPixel);
  for (int y = 0; y < 8; ++y) {
    pixels[y * kWide + 3] = kRed;
    pixels[y * kWide + 5000] = kDot;
  }
  const std::uint64_t before = TextureBytesHeld();
  for (const std::string set : {"", "2"}) {
    WriteAtlas(set, kWide, 8, pixels);
    WriteIndex(set, 0x010000, {{"near" + set, {0, 0, 8, 8}}, {"far" + set, {4996, 0, 5004, 8}}});
  }
  DebugMode = true;
  ResetRefusedFiles();
  testing::internal::CaptureStderr();
  LoadImageData("", {});
  LoadImageData("2", {});
  const std::string said = testing::internal::GetCapturedStderr();
  DebugMode = false;
  for (const AtlasSet set : {AtlasSet::Unit, AtlasSet::Skill}) {
    ASSERT_NE(AtlasTexture(set), nullptr);
    EXPECT_EQ(AtlasTexture(set)->width, kStagingSide);
    EXPECT_EQ(AtlasPixel(set, 3, 4), kRed);
  }
  EXPECT_EQ(TextureBytesHeld(), before + TextureCopiesBytes(kStagingSide, 8, false) +
                                    TextureCopiesBytes(kStagingSide, 8, true));
  // The near chip's texels are those of its rect; the far one's lie past
  // the texture.
  EXPECT_FLOAT_EQ(GetChipUV("near").left * kStagingSide, 0.5f);
  EXPECT_FLOAT_EQ(GetChipUV("near2").right * kStagingSide, 7.5f);
  EXPECT_GT(GetChipUV("far").left, 1.0f);
  EXPECT_EQ(UnitAtlasBitmap()->Width(), kStagingSide);
  EXPECT_EQ(UnitAtlasBitmap()->At(3, 2), kRed);
  for (const std::string name : {"image/image.dat", "image/image2.dat"}) {
    EXPECT_NE(said.find(name), std::string::npos) << said;
  }
  EXPECT_NE(said.find("キャラチップ量が規定サイズを越えました（幅2048画素まで）"),
            std::string::npos)
      << said;
}

// Of an atlas wider than what shows its bitmap is made only as wide, so
// that it is built where the picture budget holds its decoded file and
// what shows of it, not twice its whole width.
TEST_F(ImageAtlasTest, AnAtlasWiderThanWhatShowsIsBuiltWithinWhatShows) {
  // A PNG: its file is small beside its picture.
  constexpr int kWide = 8192;
  testsupport::WriteImage(temp_.Path() / "scen/image/image2.dat", testsupport::ImageKind::Png,
                          kWide, 64, testsupport::SolidPixels(kWide, 64, kRed));
  WriteIndex("2", 0x010000, {{"spell", {0, 0, 4, 4}}});
  const std::uint64_t file = std::filesystem::file_size(temp_.Path() / "scen/image/image2.dat");
  const std::uint64_t room = file + PictureBytes(kWide, 64) + PictureBytes(kStagingSide, 64);
  ASSERT_LT(room + (64 << 10), 2 * PictureBytes(kWide, 64));
  const PixelHold rest = testsupport::LeaveRoom(PixelBudget::Pictures, room + (64 << 10));
  LoadImageData("2", {});
  ASSERT_NE(AtlasTexture(AtlasSet::Skill), nullptr);
  EXPECT_EQ(AtlasPixel(AtlasSet::Skill, 0, 0), kRed);
  EXPECT_FALSE(IsChipEmpty(GetChipUV("spell")));
}

// An atlas whose texture finds no room is drawn as a missing one: no
// texture and no texture coordinates; debug mode names its file.
TEST_F(ImageAtlasTest, AnAtlasWithoutRoomForItsTextureIsMissingAndNamed) {
  WriteAtlas("2", 64, 40, testsupport::SolidPixels(64, 40, kRed));
  WriteIndex("2", 0x010000, {{"spell", {0, 0, 4, 4}}});
  const PixelHold rest =
      testsupport::LeaveRoom(PixelBudget::Textures, TextureCopiesBytes(64, 64, true) - 1);
  const std::uint64_t held = TextureBytesHeld();
  DebugMode = true;
  ResetRefusedFiles();
  testing::internal::CaptureStderr();
  LoadImageData("2", {});
  const std::string said = testing::internal::GetCapturedStderr();
  DebugMode = false;
  EXPECT_EQ(AtlasTexture(AtlasSet::Skill), nullptr);
  EXPECT_TRUE(IsChipEmpty(GetChipUV("spell")));
  EXPECT_EQ(GetChipRect("spell"), (ChipRect{0, 0, 4, 4}));  // the rects stay the index's
  EXPECT_EQ(TextureBytesHeld(), held);
  EXPECT_NE(said.find("image/image2.dat"), std::string::npos) << said;
  EXPECT_NE(said.find("テクスチャの合計が大きすぎます"), std::string::npos) << said;
}

}  // namespace
