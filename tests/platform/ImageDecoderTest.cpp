// Image information and decoding of PNG, JPEG and BMP bytes, and refusal of
// damaged ones.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/ImageDecoder.h"
#include "platform/sys/CloseRequest.h"
#include "support/Fixtures.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

namespace {

using platform::DecodeImage;
using platform::ImageFormat;
using platform::ReadImageInfo;
using testsupport::ImageKind;

std::vector<std::uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

// A 3 × 2 image with distinct, partly transparent pixels.
const std::vector<std::uint32_t> kPixels = {0xFFFF0000, 0x8000FF00, 0x000000FF,
                                            0xFF102030, 0x40FFFFFF, 0xFF000000};

std::vector<std::uint8_t> MakeFile(ImageKind kind, int w, int h,
                                   const std::vector<std::uint32_t>& px) {
  testsupport::TempDir dir;
  const auto file = dir.Path() / "image";
  testsupport::WriteImage(file, kind, w, h, px);
  return Bytes(testsupport::ReadBytes(file));
}

TEST(ImageDecoder, ReadsFormatAndSizeFromTheHeader) {
  struct Case {
    ImageKind kind;
    ImageFormat format;
  } cases[] = {{ImageKind::Png, ImageFormat::Png},
               {ImageKind::PngOpaque, ImageFormat::Png},
               {ImageKind::Jpeg, ImageFormat::Jpeg},
               {ImageKind::Bmp24, ImageFormat::Bmp},
               {ImageKind::Bmp32, ImageFormat::Bmp}};
  for (const Case& c : cases) {
    const auto bytes = MakeFile(c.kind, 3, 2, kPixels);
    const auto info = ReadImageInfo(bytes.data(), bytes.size());
    ASSERT_TRUE(info) << static_cast<int>(c.kind);
    EXPECT_EQ(info->format, c.format);
    EXPECT_EQ(info->width, 3);
    EXPECT_EQ(info->height, 2);
  }
}

TEST(ImageDecoder, PngKeepsColourAndAlphaOfEveryPixel) {
  const auto bytes = MakeFile(ImageKind::Png, 3, 2, kPixels);
  const platform::BitmapPtr b = DecodeImage(bytes.data(), bytes.size());
  ASSERT_TRUE(b);
  ASSERT_EQ(b->Width(), 3);
  ASSERT_EQ(b->Height(), 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b->Pixels()[i], kPixels[i]) << i;
}

TEST(ImageDecoder, ImagesWithoutAlphaAreOpaque) {
  for (ImageKind kind : {ImageKind::PngOpaque, ImageKind::Bmp24}) {
    const auto bytes = MakeFile(kind, 3, 2, kPixels);
    const platform::BitmapPtr b = DecodeImage(bytes.data(), bytes.size());
    ASSERT_TRUE(b) << static_cast<int>(kind);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(b->Pixels()[i], 0xFF000000u | (kPixels[i] & 0xFFFFFF)) << i;
  }
}

TEST(ImageDecoder, JpegIsOpaqueAndCloseToTheOriginal) {
  const auto pixels = testsupport::SolidPixels(16, 16, 0xFF3070B0);
  const auto bytes = MakeFile(ImageKind::Jpeg, 16, 16, pixels);
  const platform::BitmapPtr b = DecodeImage(bytes.data(), bytes.size());
  ASSERT_TRUE(b);
  const std::uint32_t p = b->At(8, 8);
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x30, 6);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x70, 6);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xB0, 6);
}

TEST(ImageDecoder, BmpWithAlphaChannelKeepsIt) {
  const auto bytes = MakeFile(ImageKind::Bmp32, 3, 2, kPixels);
  const platform::BitmapPtr b = DecodeImage(bytes.data(), bytes.size());
  ASSERT_TRUE(b);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b->Pixels()[i], kPixels[i]) << i;
}

TEST(ImageDecoder, TransparentPaletteEntryGivesAlphaZero) {
  testsupport::TempDir dir;
  const auto file = dir.Path() / "pal.png";
  testsupport::WritePalettePng(file, 2, 1, {0, 1}, {0xFF00FF, 0x00FF00}, 0);
  const auto bytes = Bytes(testsupport::ReadBytes(file));
  const platform::BitmapPtr b = DecodeImage(bytes.data(), bytes.size());
  ASSERT_TRUE(b);
  EXPECT_EQ(b->At(0, 0) >> 24, 0u);
  EXPECT_EQ(b->At(1, 0), 0xFF00FF00u);
}

TEST(ImageDecoder, DamagedOrForeignBytesAreRefused) {
  const auto png = MakeFile(ImageKind::Png, 3, 2, kPixels);
  std::vector<std::uint8_t> pngHugeSize = png;
  pngHugeSize[16] = 0x7F;  // width far beyond any bitmap
  std::vector<std::uint8_t> pngBadCrc = png;
  pngBadCrc[29] ^= 0xFF;  // IHDR checksum
  const auto bmp = MakeFile(ImageKind::Bmp24, 3, 2, kPixels);
  std::vector<std::uint8_t> bmpNegativeWidth = bmp;
  std::memset(bmpNegativeWidth.data() + 18, 0xFF, 4);
  std::vector<std::uint8_t> bmpCut(bmp.begin(), bmp.begin() + 40);
  const std::vector<std::uint8_t> cases[] = {
      {},
      Bytes("BM"),
      Bytes("GIF89a\x01\x00\x01\x00"),
      std::vector<std::uint8_t>(png.begin(), png.begin() + 8),   // signature only
      std::vector<std::uint8_t>(png.begin(), png.begin() + 40),  // header, no data
      pngHugeSize,
      pngBadCrc,
      bmpNegativeWidth,
      bmpCut,
      {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02},  // JPEG scan before any frame header
      {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x40},  // JPEG segment longer than the file
  };
  int i = 0;
  for (const auto& bytes : cases) {
    std::string error;
    EXPECT_FALSE(DecodeImage(bytes.data(), bytes.size(), &error)) << "case " << i;
    EXPECT_FALSE(error.empty()) << "case " << i;
    ++i;
  }
}

TEST(ImageDecoder, PngChunksMustEndWithinTheFile) {
  // Found by the image fuzzer: a transparency chunk whose checksum is the
  // file's last bytes but one, after which the image library read the same
  // chunk again for ever.
  const std::vector<std::uint8_t> found = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49,
      0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00, 0x00, 0x18, 0x08, 0x02,
      0x00, 0x00, 0x00, 0x6F, 0x15, 0xAA, 0xAF, 0x00, 0x00, 0x00, 0x1E, 0x74, 0x52,
      0x4E, 0x53, 0x78, 0xDA, 0x63, 0x60, 0x18, 0x05, 0xA3, 0x60, 0x14, 0x8C, 0x02,
      0x3A, 0x82, 0x0F, 0x0D, 0x0D, 0xB8, 0xD0, 0xA8, 0x41, 0xA3, 0x06, 0x51, 0xC3,
      0x20, 0x00, 0xCC, 0x1D, 0x9C, 0xF1, 0xCA, 0x27, 0xB4, 0xDB, 0x00, 0x00, 0x45};
  const auto png = MakeFile(ImageKind::Png, 3, 2, kPixels);
  // The closing IEND chunk (12 bytes) left out, and cut in its middle.
  const std::vector<std::uint8_t> noEnd(png.begin(), png.end() - 12);
  const std::vector<std::uint8_t> endCut(png.begin(), png.end() - 5);
  // The first chunk after the header claims more than the file holds.
  std::vector<std::uint8_t> tooLong = png;
  tooLong[33] = 0x7F;
  // Bytes after IEND are left alone.
  std::vector<std::uint8_t> trailing = png;
  trailing.insert(trailing.end(), {0x00, 0x00, 0x10, 0x00, 'J', 'U', 'N', 'K'});
  const std::vector<std::uint8_t>* refused[] = {&found, &noEnd, &endCut, &tooLong};
  for (const std::vector<std::uint8_t>* bytes : refused) {
    std::string error;
    EXPECT_FALSE(DecodeImage(bytes->data(), bytes->size(), &error)) << bytes->size();
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  }
  const platform::BitmapPtr b = DecodeImage(trailing.data(), trailing.size());
  ASSERT_TRUE(b);
  EXPECT_EQ(b->At(0, 0), kPixels[0]);
}

TEST(ImageDecoder, EveryTruncationOfAFileIsRefusedOrGivesTheDeclaredSize) {
  // No prefix of a valid file may crash the decoder or read past its end; a
  // decoder may still make a picture of what it got, of the declared size.
  for (ImageKind kind : {ImageKind::Png, ImageKind::Jpeg, ImageKind::Bmp24}) {
    const auto bytes = MakeFile(kind, 3, 2, kPixels);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      const std::vector<std::uint8_t> cut(bytes.begin(),
                                          bytes.begin() + static_cast<std::ptrdiff_t>(n));
      const platform::BitmapPtr b = DecodeImage(cut.data(), cut.size());
      if (b) {
        EXPECT_EQ(b->Width(), 3);
        EXPECT_EQ(b->Height(), 2);
      }
    }
  }
}

// Once the program has been asked to close, a PNG or JPEG decode gives up
// at its decoder's next read and gives nothing, weighed or not; the same
// bytes decode once the request is forgotten.
TEST(ImageDecoder, ADecodeGivesUpOnceTheProgramIsAskedToClose) {
  for (const ImageKind kind : {ImageKind::Png, ImageKind::Jpeg}) {
    const auto bytes = MakeFile(kind, 3, 2, kPixels);
    platform::NoteCloseRequest();
    EXPECT_FALSE(DecodeImage(bytes.data(), bytes.size())) << static_cast<int>(kind);
    EXPECT_FALSE(platform::DecodeWeighedImage(bytes.data(), bytes.size()))
        << static_cast<int>(kind);
    platform::ResetCloseRequest();
    EXPECT_TRUE(DecodeImage(bytes.data(), bytes.size())) << static_cast<int>(kind);
  }
}

}  // namespace
