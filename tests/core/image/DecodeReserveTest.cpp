// The engine's own decodes together: each draws on a reserve of weight
// that the game loop's frames fill, a decode it cannot pay is left for a
// later frame (missing for now, never remembered as failed, not read again
// until the reserve holds what it needs), and a loading draws on a reserve
// of its own. A script pays through its own work, for what a weighing did
// whatever comes of it.

#include <gtest/gtest.h>

#include "core/WorkMeter.h"
#include "core/files/RefusedFiles.h"
#include "core/image/DecodeReserve.h"
#include "core/image/DibSurface.h"
#include "core/image/FailedPictures.h"
#include "core/image/ImageFile.h"
#include "core/loop/Options.h"
#include "platform/gdi/ImageWeight.h"
#include "support/BytesRead.h"
#include "support/MeteredWork.h"
#include "support/PngFiles.h"
#include "support/TempDir.h"

namespace {

class DecodeReserveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ForgetUndecodable();
    decodes::StartPacing();
  }
  void TearDown() override {
    decodes::StopPacing();
    DebugMode = false;
    ResetRefusedFiles();
    ForgetUndecodable();
  }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return dir_.Write(name, std::string(bytes.begin(), bytes.end())).string();
  }
  static std::int64_t Weight(const std::vector<std::uint8_t>& bytes) {
    return platform::DecodeWeight(bytes.data(), bytes.size()).value_or(-1);
  }
  // The reserve left with `weight`.
  static void Leave(std::int64_t weight) { decodes::Take(decodes::Available() - weight); }
  static bool Load(const std::string& path) {
    DibSurface surface;
    return LoadImageFile(path, surface, {}, ImageCharge::None);
  }
  // Frames passed until the reserve holds at least `weight`.
  static void FillTo(std::int64_t weight) {
    while (decodes::Available() < weight) WorkMeter::PassFrames(1);
  }
  testsupport::TempDir dir_;
};

// A picture of 256 × 256 of noise (1 MB of weight or so), its file larger
// than a first read of the head.
std::vector<std::uint8_t> NoisePng() {
  testsupport::PngPlan plan;
  plan.width = plan.height = 256;
  plan.noise = true;
  return testsupport::WritePngFile(plan);
}

// A decode the reserve cannot pay is left: missing now, not remembered as
// a failed file, its file not read again while the reserve holds less than
// it needs (debug mode names it once); frames later it is decoded.
TEST_F(DecodeReserveTest, ADecodeTheReserveCannotPayIsLeftForALaterFrame) {
  const std::vector<std::uint8_t> png = NoisePng();
  ASSERT_GT(png.size(), kPictureHeadBytes);
  const std::string path = Write("noise.png", png);
  const std::int64_t weight = Weight(png);
  Leave(weight / 2);
  DebugMode = true;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Load(path));
  const std::uint64_t readBefore = testsupport::BytesReadByProcess();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Load(path));
  const std::uint64_t read = testsupport::BytesReadByProcess() - readBefore;
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(IsKnownUndecodable(path));
  EXPECT_LE(read, 5 * kPictureHeadBytes + 4096);  // the heads, to learn the pictures' sizes
  EXPECT_NE(said.find("後で読み直します"), std::string::npos) << said;
  EXPECT_EQ(said.find("後で読み直します"), said.rfind("後で読み直します")) << said;

  FillTo(KnownDecodeNeed(path));
  const std::int64_t before = decodes::Available();
  EXPECT_TRUE(Load(path));
  EXPECT_EQ(decodes::Available(), before - weight);
}

// A weighing stops where the reserve ends (a PNG's image data inflated no
// further than it pays for), and the file waits for the weight it was found
// to need; once the reserve holds a decode at the bound it is weighed whole,
// and a file past the bound is refused for good.
TEST_F(DecodeReserveTest, AWeighingStopsWhereTheReserveEnds) {
  // Some 2.5 × 10^9 of empty dynamic blocks: past the bound.
  const std::int64_t blocks = kMostDecodeWeight / platform::kDeflateTablesWeight * 6 / 5;
  const std::vector<std::uint8_t> png = testsupport::WithEmptyBlocksBeforeRows(
      testsupport::WritePngFile({}), testsupport::EmptyBlock::Dynamic, blocks);
  const std::string path = Write("blocks.png", png);
  constexpr std::int64_t kLeft = std::int64_t{100} << 20;
  Leave(kLeft);
  EXPECT_FALSE(Load(path));
  EXPECT_FALSE(IsKnownUndecodable(path));
  EXPECT_LE(decodes::Available(), platform::kDeflateTablesWeight);
  EXPECT_GT(KnownDecodeNeed(path), kLeft);
  // Not tried again while the reserve holds less than that.
  FillTo(kLeft);
  EXPECT_FALSE(Load(path));
  EXPECT_GE(decodes::Available(), kLeft);

  FillTo(decodes::kMostWeightSaved);
  EXPECT_FALSE(Load(path));
  EXPECT_TRUE(IsKnownUndecodable(path));
}

// A loading draws on a reserve of its own, made afresh for it: what it
// loads does not depend on what the frames' reserve holds, nor takes from
// it.
TEST_F(DecodeReserveTest, ALoadingDrawsOnAReserveOfItsOwn) {
  const std::vector<std::uint8_t> png = NoisePng();
  const std::string first = Write("first.png", png);
  const std::string second = Write("second.png", png);
  Leave(0);
  {
    decodes::Loading loading;
    EXPECT_EQ(decodes::Available(), decodes::kLoadingWeight);
    EXPECT_TRUE(Load(first));
    EXPECT_EQ(decodes::Available(), decodes::kLoadingWeight - Weight(png));
  }
  EXPECT_EQ(decodes::Available(), 0);
  EXPECT_FALSE(Load(second));
  {
    decodes::Loading loading;
    EXPECT_TRUE(Load(second));
  }
}

// A script pays for a weighing as far as its work goes, whatever the
// picture turns out to be: a stream of empty blocks worth a hundred
// million of weight stops a script of a million units of work, and is
// paid in full by one of ten million.
TEST_F(DecodeReserveTest, AScriptPaysForTheWeighingItAsks) {
  const std::vector<std::uint8_t> png = testsupport::WithEmptyBlocksBeforeRows(
      testsupport::WritePngFile({}), testsupport::EmptyBlock::Dynamic, 8000);
  const std::string path = Write("blocks.png", png);
  const std::int64_t weight = Weight(png);
  ASSERT_GT(weight, std::int64_t{90'000'000});
  DibSurface surface;
  EXPECT_FALSE(testsupport::FinishesWithin(weight / kDecodeWeightPerUnit / 10,
                                           [&] { LoadImageFile(path, surface); }));
  EXPECT_FALSE(IsKnownUndecodable(path));
  EXPECT_TRUE(testsupport::FinishesWithin(weight / kDecodeWeightPerUnit * 2,
                                          [&] { EXPECT_TRUE(LoadImageFile(path, surface)); }));
  // The frames' reserve paid nothing for it.
  EXPECT_EQ(decodes::Available(), decodes::kMostWeightSaved);
}

}  // namespace
