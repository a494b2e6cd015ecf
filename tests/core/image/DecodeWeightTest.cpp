// A picture file's decode weighed before it is decoded: past the bound it
// is refused (named in debug mode, not read again until it changes), and a
// running script pays for a decode by its weight, so that a progressive
// JPEG costs its pixels times its scans.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/RefusedFiles.h"
#include "core/image/DibSurface.h"
#include "core/image/FailedPictures.h"
#include "core/image/ImageFile.h"
#include "core/loop/Options.h"
#include "platform/gdi/ImageWeight.h"
#include "platform/sys/CloseRequest.h"
#include "support/BytesRead.h"
#include "support/Fixtures.h"
#include "support/JpegFiles.h"
#include "support/MeteredWork.h"
#include "support/PngFiles.h"
#include "support/TempDir.h"

namespace {

class DecodeWeightTest : public ::testing::Test {
 protected:
  void SetUp() override { ForgetUndecodable(); }
  void TearDown() override {
    DebugMode = false;
    ForgetUndecodable();
  }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return dir_.Write(name, std::string(bytes.begin(), bytes.end())).string();
  }
  static std::int64_t Weight(const std::vector<std::uint8_t>& bytes) {
    return platform::DecodeWeight(bytes.data(), bytes.size()).value_or(-1);
  }
  testsupport::TempDir dir_;
};

// The same picture with more scans costs a script more, by each scan's
// blocks, however few bytes the scans take.
TEST_F(DecodeWeightTest, AScriptPaysForAJpegByItsScans) {
  struct Case {
    int scans;
  } cases[] = {{1}, {50}, {500}};
  std::int64_t fewest = 0;
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes =
        testsupport::WriteJpeg(testsupport::EmptyScansJpeg(256, 256, c.scans));
    const std::string path = Write("scans.jpg", bytes);
    DibSurface surface;
    const std::int64_t charged =
        testsupport::ChargedUnits([&] { EXPECT_TRUE(LoadImageFile(path, surface)) << c.scans; });
    EXPECT_EQ(charged, (Weight(bytes) + kDecodeWeightPerUnit - 1) / kDecodeWeightPerUnit + 1 +
                           static_cast<std::int64_t>(bytes.size()) / WorkMeter::kBytesPerUnit);
    if (fewest == 0) fewest = charged;
    // Each scan more covers the picture's 1,024 blocks once more.
    EXPECT_GE(charged - fewest,
              (c.scans - 1) * 1024 * platform::kJpegScanBlockWeight / kDecodeWeightPerUnit)
        << c.scans;
  }
}

// A progressive picture of 4096 × 4096 whose hundred scans are end-of-band
// runs (a few bytes each) is refused before it is decoded, named
// in debug mode, and not read again; with ten scans it weighs little, but
// its coefficients (32 MiB) and the decoder's surface (48 MiB) are more
// than the decoder may hold: it is refused for that. A picture of 4096 ×
// 3200 of ten scans holds 64 MB and is decoded. A kind the engine does not
// decode is refused and named too.
TEST_F(DecodeWeightTest, ADecodePastTheBoundIsRefusedNamedAndNotReadAgain) {
  const std::vector<std::uint8_t> heavy =
      testsupport::WriteJpeg(testsupport::EmptyScansJpeg(4096, 4096, 100));
  const std::vector<std::uint8_t> light =
      testsupport::WriteJpeg(testsupport::EmptyScansJpeg(4096, 4096, 10));
  const std::vector<std::uint8_t> fits =
      testsupport::WriteJpeg(testsupport::EmptyScansJpeg(4096, 3200, 10));
  EXPECT_GT(Weight(heavy), kMostDecodeWeight);
  EXPECT_LT(heavy.size() - light.size(), std::size_t{90} * 64);  // a few bytes a scan
  EXPECT_LT(Weight(light), kMostDecodeWeight);
  testsupport::JpegPlan arithmetic = testsupport::EmptyScansJpeg(64, 64, 1);
  arithmetic.frameMarker = 0xC9;
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* named;  // the reason debug mode gives, or none: decoded
  } cases[] = {
      {"heavy.jpg", heavy, "画像の展開に手間がかかりすぎます"},
      {"arithmetic.jpg", testsupport::WriteJpeg(arithmetic), "読めない画像です"},
      {"light.jpg", light, "画像の展開に要るメモリが大きすぎます（64MBまで）"},
      {"fits.jpg", fits, nullptr},
  };
  DebugMode = true;
  for (const auto& c : cases) {
    ResetRefusedFiles();
    const std::string path = Write(c.name, c.bytes);
    DibSurface surface;
    testing::internal::CaptureStderr();
    const bool loaded = LoadImageFile(path, surface);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded, c.named == nullptr) << c.name;
    if (!c.named) {
      EXPECT_EQ(surface.bitmap.width, 4096);
      EXPECT_EQ(said.find("ファイルを読み込めません"), std::string::npos) << said;
      continue;
    }
    EXPECT_NE(said.find(c.named), std::string::npos) << c.name << ": " << said;
    EXPECT_NE(said.find(c.name), std::string::npos) << said;
    const std::uint64_t before = testsupport::BytesReadByProcess();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(LoadImageFile(path, surface)) << c.name;
    EXPECT_LT(testsupport::BytesReadByProcess() - before, std::uint64_t{64} << 10) << c.name;
  }
}

// The bound admits every picture that the bounds of pixels and bytes admit
// but for its scans: the costliest PNG (16-bit RGBA, interlaced, 4096 ×
// 4096 in 80 MiB), a BMP of as many bytes, and a progressive colour JPEG of
// noise as the JPEG library writes it, at the most pixels.
TEST_F(DecodeWeightTest, TheBoundAdmitsEveryPictureWithinThePixelsAndBytes) {
  auto png = testsupport::PngChunk("IHDR", std::string("\0\0\x10\0\0\0\x10\0\x10\x06\0\0\x01", 13));
  png.insert(png.begin(), {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
  const std::size_t data = kMostPictureFileBytes - png.size() - 2 * 12;
  const auto idat = testsupport::PngChunk("IDAT", std::string(data, '\0'));
  const auto iend = testsupport::PngChunk("IEND", "");
  png.insert(png.end(), idat.begin(), idat.end());
  png.insert(png.end(), iend.begin(), iend.end());
  ASSERT_EQ(png.size(), kMostPictureFileBytes);
  EXPECT_GT(Weight(png), kMostDecodeWeight / 2);
  EXPECT_LE(Weight(png), kMostDecodeWeight);

  std::vector<std::uint8_t> bmp(kMostPictureFileBytes, 0);
  const std::uint8_t header[] = {'B', 'M', 0, 0, 0,    0, 0, 0, 0,    0, 54, 0, 0, 0,  40,
                                 0,   0,   0, 0, 0x10, 0, 0, 0, 0x10, 0, 0,  1, 0, 32, 0};
  std::copy(std::begin(header), std::end(header), bmp.begin());
  EXPECT_GT(Weight(bmp), 0);
  EXPECT_LE(Weight(bmp), kMostDecodeWeight);

  // A quarter of the pixels, weighed four times over: the weight follows
  // the pixels and the bytes.
  const std::vector<std::uint8_t> jpeg = testsupport::EncodeJpeg(2048, 2048, 3, true, true);
  EXPECT_GT(Weight(jpeg), 0);
  EXPECT_LE(4 * Weight(jpeg), kMostDecodeWeight);
}

// Once the program is asked to close no picture is read, and a decode
// given up for it says nothing of the file: it is not remembered as one
// that does not decode, whether the request came before its reading or
// between its weighing and its decode, and it loads once the request is
// forgotten.
TEST_F(DecodeWeightTest, ADecodeGivenUpAtCloseLeavesTheFileToBeReadAgain) {
  testsupport::PngPlan noise;
  noise.width = noise.height = 256;
  noise.noise = true;
  const std::vector<std::uint8_t> png = testsupport::WritePngFile(noise);
  ASSERT_GT(png.size(), std::size_t{100'000});
  const std::string path = Write("noise.png", png);
  DibSurface surface;
  platform::NoteCloseRequest();
  const std::uint64_t before = testsupport::BytesReadByProcess();
  EXPECT_FALSE(LoadImageFile(path, surface, {}, ImageCharge::None));
  EXPECT_LT(testsupport::BytesReadByProcess() - before, std::uint64_t{4096});
  platform::ResetCloseRequest();
  EXPECT_FALSE(IsKnownUndecodable(path));

  std::optional<PictureFile> file = ReadPictureFile(path, {}, ImageCharge::None);
  ASSERT_TRUE(file);
  platform::NoteCloseRequest();
  EXPECT_FALSE(DecodePictureFile(std::move(*file)));
  platform::ResetCloseRequest();
  EXPECT_FALSE(IsKnownUndecodable(path));
  EXPECT_TRUE(LoadImageFile(path, surface, {}, ImageCharge::None));
}

}  // namespace
