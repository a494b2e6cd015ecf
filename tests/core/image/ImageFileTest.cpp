// Image files into DibSurfaces: plain and "mycg" files, the alpha rule, and
// refusal of damaged files.

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "core/files/RefusedFiles.h"
#include "core/image/DibSurface.h"
#include "core/image/ImageFile.h"
#include "core/image/PictureBudget.h"
#include "core/loop/Options.h"
#include "platform/gdi/ImageWeight.h"
#include "support/BytesRead.h"
#include "support/Fixtures.h"
#include "support/ImageFiles.h"
#include "support/MeteredWork.h"
#include "support/TempDir.h"

namespace {

using testsupport::ImageKind;

std::vector<std::uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

// The "mycg" form of an image's bytes: the marker, the image without its
// first 100 bytes, then those 100 bytes.
std::string ToMycg(const std::string& image) {
  return "mycg" + image.substr(100) + image.substr(0, 100);
}

TEST(ImageFile, MycgFileOf1000BytesYieldsTheImageOf996Bytes) {
  std::vector<std::uint8_t> file(1000);
  std::iota(file.begin(), file.end(), 0);  // byte i is i mod 256
  file[0] = 'm', file[1] = 'y', file[2] = 'c', file[3] = 'g';
  const auto image = ImageBytesFromFile(file);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->size(), 996u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ((*image)[i], file[900 + i]) << i;
  for (int i = 100; i < 996; ++i) EXPECT_EQ((*image)[i], file[i - 96]) << i;
}

TEST(ImageFile, MycgLayoutBoundaries) {
  struct Case {
    std::size_t size;
    bool accepted;
    std::size_t imageSize;
  } cases[] = {{4, false, 0}, {50, false, 0}, {103, false, 0}, {104, true, 100}, {105, true, 101}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> file(c.size, 7);
    std::copy_n("mycg", 4, file.begin());
    const auto image = ImageBytesFromFile(file);
    EXPECT_EQ(image.has_value(), c.accepted) << c.size;
    if (image) {
      EXPECT_EQ(image->size(), c.imageSize);
    }
  }
}

TEST(ImageFile, PlainFilesPassUnchanged) {
  for (const std::string& s :
       {std::string(), std::string("myc"), std::string("MYCG and more"), std::string(200, 'x')}) {
    const auto image = ImageBytesFromFile(Bytes(s));
    ASSERT_TRUE(image);
    EXPECT_EQ(*image, Bytes(s));
  }
  EXPECT_TRUE(IsMycgFile(reinterpret_cast<const std::uint8_t*>("mycg"), 4));
  EXPECT_FALSE(IsMycgFile(reinterpret_cast<const std::uint8_t*>("myc"), 3));
}

class ImageFileLoad : public ::testing::Test {
 protected:
  // A 16 × 8 image of varied pixels: opaque colours, partly transparent
  // ones, and fully transparent coloured ones (which must be stored as 0).
  static std::vector<std::uint32_t> MakePixels() {
    std::vector<std::uint32_t> p(16 * 8);
    for (std::uint32_t i = 0; i < p.size(); ++i) {
      const std::uint32_t alpha = (i % 5 == 0) ? 0 : (i % 3 == 0) ? 0x80 : 0xFF;
      p[i] = (alpha << 24) | ((i * 37) & 0xFF) << 16 | ((i * 11) & 0xFF) << 8 | (255 - i);
    }
    return p;
  }
  const std::vector<std::uint32_t> pixels_ = MakePixels();
  std::string WritePng(const std::string& name) {
    const auto file = dir_.Path() / name;
    testsupport::WriteImage(file, ImageKind::Png, 16, 8, pixels_);
    return file.string();
  }
  void ExpectLoaded(const DibSurface& s) {
    ASSERT_NE(s.bitmap.bits, nullptr);
    EXPECT_EQ(s.bitmap.width, 16);
    EXPECT_EQ(s.bitmap.height, 8);
    EXPECT_EQ(s.bitmap.widthBytes, 64);
    EXPECT_EQ(s.bitmap.bitsPixel, 32);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      const std::uint32_t expected = (pixels_[i] >> 24) == 0 ? 0u : pixels_[i];
      EXPECT_EQ(s.bitmap.bits[i], expected) << i;
    }
  }
  testsupport::TempDir dir_;
};

TEST_F(ImageFileLoad, PngLoadsWithTransparentPixelsCleared) {
  DibSurface surface;
  ASSERT_TRUE(LoadImageFile(WritePng("a.png"), surface));
  ExpectLoaded(surface);
  EXPECT_TRUE(surface.HasDC());
}

TEST_F(ImageFileLoad, MycgFileLoadsTheSameImage) {
  const std::string png = testsupport::ReadBytes(WritePng("plain.png"));
  ASSERT_GT(png.size(), 100u);
  const auto mycg = dir_.Write("hidden.png", ToMycg(png));
  DibSurface surface;
  ASSERT_TRUE(LoadImageFile(mycg.string(), surface));
  ExpectLoaded(surface);
}

TEST_F(ImageFileLoad, OtherFormatsLoadOpaque) {
  for (ImageKind kind : {ImageKind::Bmp24, ImageKind::Jpeg}) {
    const auto file = dir_.Path() / "other";
    testsupport::WriteImage(file, kind, 8, 8, testsupport::SolidPixels(8, 8, 0xFF808080));
    DibSurface surface;
    ASSERT_TRUE(LoadImageFile(file.string(), surface)) << static_cast<int>(kind);
    EXPECT_EQ(surface.bitmap.width, 8);
    EXPECT_EQ(surface.bitmap.bits[9] >> 24, 0xFFu);
  }
}

TEST_F(ImageFileLoad, FailuresLeaveNoSurfaceBehind) {
  const std::string png = testsupport::ReadBytes(WritePng("ok.png"));
  const std::pair<std::string, std::string> files[] = {
      {"empty.png", ""},
      {"text.png", "this is not an image"},
      {"cut.png", png.substr(0, png.size() / 2)},
      {"shortmycg.png", "mycg" + std::string(99, '\0')},  // 103 bytes: damaged
      {"cutmycg.png", ToMycg(png).substr(0, 150)},
  };
  for (const auto& [name, bytes] : files) {
    const auto path = dir_.Write(name, bytes);
    DibSurface surface;
    CreateDibDC(surface, 5, 5);  // whatever it held before
    EXPECT_FALSE(LoadImageFile(path.string(), surface)) << name;
    EXPECT_EQ(surface.bitmap.bits, nullptr) << name;
    EXPECT_EQ(surface.bitmap.width, 0) << name;
  }
  DibSurface missing;
  EXPECT_FALSE(LoadImageFile((dir_.Path() / "none.png").string(), missing));
  EXPECT_FALSE(missing.HasDC());
}

// A file that claims a large picture over bytes that do not decode (a flag
// a window asks for at every redraw) is read once; once it changes it is
// tried again.
TEST_F(ImageFileLoad, AFileThatFailedToDecodeIsNotReadAgainUntilItChanges) {
  const auto path = dir_.Write(
      "flag.png", testsupport::PngHeaderClaiming(4096, 4096) + std::string(1 << 20, 'x'));
  DibSurface surface;
  EXPECT_FALSE(LoadImageFile(path.string(), surface));
  const std::uint64_t before = testsupport::BytesReadByProcess();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(LoadImageFile(path.string(), surface));
  EXPECT_LT(testsupport::BytesReadByProcess() - before, std::uint64_t{64} << 10);
  WritePng("flag.png");
  ASSERT_TRUE(LoadImageFile(path.string(), surface));
  ExpectLoaded(surface);
}

}  // namespace

// A running script pays for a picture by its decode's weight, taken before
// the decode, and by its file's bytes: noise weighs more than a picture of
// the same size that compresses to nothing, for its bytes.
TEST_F(ImageFileLoad, AScriptPaysForADecodeByItsWeightAndItsBytes) {
  struct Case {
    int width, height;
    bool noise;
  } cases[] = {{16, 8, false}, {640, 480, false}, {640, 480, true}, {1024, 1024, false}};
  for (const Case& c : cases) {
    std::vector<std::uint32_t> pixels = testsupport::SolidPixels(c.width, c.height, 0xFF336699);
    std::uint32_t seed = 12345;
    if (c.noise)
      for (std::uint32_t& p : pixels) p = 0xFF000000u | ((seed = seed * 1103515245u + 12345u) >> 8);
    const auto file = dir_.Path() / "sized.png";
    testsupport::WriteImage(file, ImageKind::Png, c.width, c.height, pixels);
    const std::string bytes = testsupport::ReadBytes(file);
    const auto weight =
        platform::DecodeWeight(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(weight);
    EXPECT_GE(*weight, std::int64_t{c.width} * c.height * platform::kPixelWeight);
    DibSurface surface;
    const std::int64_t charged =
        testsupport::ChargedUnits([&] { ASSERT_TRUE(LoadImageFile(file.string(), surface)); });
    const auto fileBytes = static_cast<std::int64_t>(bytes.size());
    EXPECT_EQ(charged, (*weight + kDecodeWeightPerUnit - 1) / kDecodeWeightPerUnit + 1 +
                           fileBytes / WorkMeter::kBytesPerUnit)
        << c.width << "x" << c.height;
    // Outside a script nothing is charged and nothing is left open.
    EXPECT_FALSE(WorkMeter::IsOpen());
  }
}

// A picture past its bound is refused from its header before it is decoded,
// a file past its bound from its size before it is read; debug mode names
// either. What passes the bounds is weighed before the decoder is asked
// (here a header with no picture data: named as damaged).
TEST_F(ImageFileLoad, FilesAndPicturesPastTheirBoundsAreRefusedAndNamed) {
  const std::string png = testsupport::ReadBytes(WritePng("ok.png"));
  const auto sparse = dir_.Write("sparse.png", png);
  std::filesystem::resize_file(sparse, kMostPictureFileBytes + 1);
  const auto atBound = dir_.Write("at.png", png);
  std::filesystem::resize_file(atBound, kMostPictureFileBytes);
  struct Case {
    std::string name;
    std::string bytes;  // none: the file written above
    const char* named;  // the reason debug mode gives, or none
  } cases[] = {
      {"square.png", testsupport::PngHeaderClaiming(8192, 8192),
       "画像が大きすぎます（4096×4096画素まで）"},
      {"long.png", testsupport::PngHeaderClaiming(32767, 513), "画像が大きすぎます"},
      {"mycg.png", ToMycg(testsupport::PngHeaderClaiming(4097, 4096) + std::string(100, '\0')),
       "画像が大きすぎます"},
      {"sparse.png", "", "大きすぎます（80MBまで）"},
      {"claims.png", testsupport::PngHeaderClaiming(65535, 65535),
       nullptr},  // no picture can have that size
      {"bound.png", testsupport::PngHeaderClaiming(4096, 4096), "読めない画像です"},
      {"wide.png", testsupport::PngHeaderClaiming(8192, 2048), "読めない画像です"},
      {"at.png", "", nullptr},  // a picture of 16 × 8 and zeros up to the bound
  };
  DebugMode = true;
  for (const Case& c : cases) {
    ResetRefusedFiles();
    const std::string path =
        c.bytes.empty() ? (dir_.Path() / c.name).string() : dir_.Write(c.name, c.bytes).string();
    const std::uint64_t held = PictureBytesHeld();
    DibSurface surface;
    testing::internal::CaptureStderr();
    const bool loaded = LoadImageFile(path, surface);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded, c.name == "at.png") << c.name;
    EXPECT_EQ(PictureBytesHeld(), held + (loaded ? PictureBytes(16, 8) : 0)) << c.name;
    if (c.named) {
      EXPECT_NE(said.find(c.named), std::string::npos) << c.name << ": " << said;
      EXPECT_NE(said.find(c.name), std::string::npos) << said;
    } else {
      EXPECT_EQ(said.find("ファイルを読み込めません"), std::string::npos) << c.name << ": " << said;
    }
  }
  DebugMode = false;
}

// The pictures the engine keeps for its own drawing cost a script nothing.
TEST_F(ImageFileLoad, AnUnchargedReadCostsAScriptNothing) {
  const std::string path = WritePng("kept.png");
  DibSurface surface;
  EXPECT_EQ(testsupport::ChargedUnits(
                [&] { ASSERT_TRUE(LoadImageFile(path, surface, {}, ImageCharge::None)); }),
            0);
  ExpectLoaded(surface);
}
