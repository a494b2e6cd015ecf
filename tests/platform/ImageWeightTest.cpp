// What a picture's decode weighs before it is decoded: a JPEG by its scans
// and the blocks each covers, a PNG by its image data decompressed; what
// the decoder is given of a PNG; and the pictures the decoder is never
// asked for.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/ImageDecoder.h"
#include "platform/gdi/ImageWeight.h"
#include "platform/gdi/JpegScans.h"
#include "platform/gdi/PngChunks.h"
#include "support/JpegFiles.h"
#include "support/PngFiles.h"

namespace {

using platform::DecodeImage;
using platform::DecodeWeight;
using platform::WalkJpegScans;
using testsupport::JpegComponent;
using testsupport::JpegPlan;
using testsupport::JpegScan;
using testsupport::WriteJpeg;

std::vector<std::uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

// A scan of every component of a colour frame, interleaved.
JpegScan AllComponents() {
  JpegScan scan;
  scan.components = {0, 1, 2};
  return scan;
}

JpegScan Band(std::uint8_t component, std::uint8_t ss, std::uint8_t se) {
  JpegScan scan;
  scan.components = {component};
  scan.ss = ss;
  scan.se = se;
  return scan;
}

// The scans and the blocks each covers, as the library decodes them: an
// interleaved scan covers its minimum coded units (padded), a scan of one
// component that component's own blocks.
TEST(JpegScans, AreCountedWithTheBlocksEachCovers) {
  JpegPlan grey = testsupport::EmptyScansJpeg(256, 256, 0);
  JpegPlan greyScans = testsupport::EmptyScansJpeg(256, 256, 99);
  // 100 × 100 at 4:2:0: 7 × 7 units of 16 × 16; the luma's own blocks
  // 13 × 13, each chroma's 7 × 7.
  JpegPlan colour;
  colour.width = 100;
  colour.height = 100;
  colour.components = {JpegComponent{2, 2}, JpegComponent{}, JpegComponent{}};
  colour.scans = {AllComponents(), Band(0, 1, 63), Band(1, 1, 63), Band(2, 1, 63)};
  JpegPlan baseline = colour;
  baseline.progressive = false;
  baseline.scans = {AllComponents()};
  JpegPlan repeated = colour;
  repeated.repeat = 1000;
  struct Case {
    const char* name;
    JpegPlan plan;
    std::int64_t scans, scanBlocks, frameBlocks;
  } cases[] = {
      {"one scan", grey, 1, 1024, 1024},
      {"100 scans", greyScans, 100, 100 * 1024, 1024},
      {"colour", colour, 4, 49 * 6 + 169 + 49 + 49, 49 * 6},
      {"baseline", baseline, 1, 49 * 6, 49 * 6},
      {"colour 1000 times over", repeated, 4000, 1000 * (49 * 6 + 169 + 49 + 49), 49 * 6},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> file = WriteJpeg(c.plan);
    const auto scans = WalkJpegScans(file.data(), file.size());
    ASSERT_TRUE(scans) << c.name;
    EXPECT_EQ(scans->width, c.plan.width) << c.name;
    EXPECT_EQ(scans->components, static_cast<int>(c.plan.components.size())) << c.name;
    EXPECT_EQ(scans->scans, c.scans) << c.name;
    EXPECT_EQ(scans->scanBlocks, c.scanBlocks) << c.name;
    EXPECT_EQ(scans->frameBlocks, c.frameBlocks) << c.name;
    // What the walk found is what the library decodes.
    EXPECT_TRUE(DecodeImage(file.data(), file.size())) << c.name;
  }
}

// At each scan the library derives the Huffman tables of the components
// it covers: a sequential scan both of each, a progressive first DC scan
// the DC table of each, an AC scan its component's AC table, a DC
// refinement none; each table with its symbols (here the writer's 12 DC
// and 18 AC symbols, or 256 in each).
TEST(JpegScans, EachScanCountsTheTablesItDerivesAndTheirSymbols) {
  JpegPlan sequential;
  sequential.progressive = false;
  sequential.components.assign(4, JpegComponent{});
  sequential.scans = {JpegScan{}};
  sequential.scans[0].components = {0, 1, 2, 3};
  JpegPlan progressive;
  progressive.components.assign(3, JpegComponent{});
  progressive.scans = {AllComponents(), Band(0, 1, 63), Band(2, 1, 5), AllComponents()};
  progressive.scans[3].ah = 1;  // a DC refinement
  struct Case {
    const char* name;
    JpegPlan plan;
    std::int64_t dc, ac;  // the DC and AC tables derived
  } cases[] = {
      {"sequential", sequential, 4, 4},
      {"progressive", progressive, 3, 2},
  };
  for (const Case& c : cases) {
    std::int64_t weights[2] = {}, sizes[2] = {}, symbolCounts[2] = {};
    for (const int i : {0, 1}) {
      JpegPlan plan = c.plan;
      plan.tableSymbols = i == 0 ? 0 : 256;
      const std::vector<std::uint8_t> file = WriteJpeg(plan);
      const auto scans = WalkJpegScans(file.data(), file.size());
      ASSERT_TRUE(scans) << c.name << " " << plan.tableSymbols;
      EXPECT_EQ(scans->tables, c.dc + c.ac) << c.name;
      EXPECT_EQ(scans->tableSymbols, i != 0 ? (c.dc + c.ac) * 256 : c.dc * 12 + c.ac * 18)
          << c.name;
      const auto weight = DecodeWeight(file.data(), file.size());
      ASSERT_TRUE(weight) << c.name;
      weights[i] = *weight;
      sizes[i] = static_cast<std::int64_t>(file.size());
      symbolCounts[i] = scans->tableSymbols;
      EXPECT_TRUE(DecodeImage(file.data(), file.size())) << c.name << " " << plan.tableSymbols;
    }
    // The larger tables add their bytes and their symbols' derivation, which
    // weighs more than reading the bytes that hold them.
    const std::int64_t bytes = (sizes[1] - sizes[0]) * platform::kFileByteWeight;
    EXPECT_EQ(weights[1] - weights[0],
              bytes + (symbolCounts[1] - symbolCounts[0]) * platform::kJpegTableSymbolWeight)
        << c.name;
    EXPECT_GT(weights[1] - weights[0], 2 * bytes) << c.name;
  }
}

// A sequential picture codes each component in one scan: one that codes a
// component again (the library would take any number of such scans, each
// deriving its tables anew) is refused; its components in scans of their
// own pass.
TEST(JpegScans, ASequentialPictureCodesEachComponentOnce) {
  JpegPlan apart;
  apart.progressive = false;
  apart.components.assign(3, JpegComponent{});
  apart.scans = {Band(0, 0, 63), Band(1, 0, 63), Band(2, 0, 63)};
  JpegPlan twice = apart;
  twice.scans = {Band(0, 0, 63), Band(1, 0, 63), Band(0, 0, 63), Band(2, 0, 63)};
  JpegPlan again = apart;
  again.scans = {AllComponents(), AllComponents()};
  JpegPlan repeated = apart;
  repeated.scans = {Band(0, 0, 63), Band(1, 0, 63)};
  repeated.repeat = 1000;
  const std::vector<std::uint8_t> good = WriteJpeg(apart);
  ASSERT_TRUE(WalkJpegScans(good.data(), good.size()));
  EXPECT_TRUE(DecodeImage(good.data(), good.size()));
  for (const JpegPlan* plan : {&twice, &again, &repeated}) {
    const std::vector<std::uint8_t> file = WriteJpeg(*plan);
    EXPECT_FALSE(WalkJpegScans(file.data(), file.size())) << plan->scans.size();
    EXPECT_FALSE(DecodeWeight(file.data(), file.size()));
    EXPECT_FALSE(DecodeImage(file.data(), file.size()));
  }
}

// While it decodes a picture of several scans the library keeps the whole
// picture's coefficients, 128 bytes a block of each component, its blocks
// rounded up to its sampling factors; a sequential picture of one scan
// keeps none. What the decoder holds is its surface (3 bytes a pixel, 4
// for CMYK, in rows of whole words) and those.
TEST(JpegScans, APictureOfSeveralScansHoldsItsCoefficients) {
  // 100 × 100 at 4:2:0: the luma's 13 × 13 blocks rounded up to 14 × 14,
  // each chroma's 7 × 7.
  constexpr std::int64_t kCoefficients = (14 * 14 + 2 * 7 * 7) * 128;
  JpegPlan progressive;
  progressive.width = progressive.height = 100;
  progressive.components = {JpegComponent{2, 2}, JpegComponent{}, JpegComponent{}};
  progressive.scans = {AllComponents(), Band(0, 1, 63), Band(1, 1, 63), Band(2, 1, 63)};
  JpegPlan baseline = progressive;
  baseline.progressive = false;
  baseline.scans = {AllComponents()};
  JpegPlan apart = baseline;
  apart.scans = {Band(0, 0, 63), Band(1, 0, 63), Band(2, 0, 63)};
  JpegPlan cmyk = progressive;
  cmyk.components.assign(4, JpegComponent{});
  cmyk.scans = {JpegScan{}};
  cmyk.scans[0].components = {0, 1, 2, 3};
  constexpr std::int64_t kSurface = 300 * 100;  // 100 pixels of 3 bytes: 300, whole words
  struct Case {
    const char* name;
    JpegPlan plan;
    std::int64_t coefficients, held;
  } cases[] = {
      {"progressive", progressive, kCoefficients, kSurface + kCoefficients},
      {"baseline", baseline, 0, kSurface},
      {"a scan a component", apart, kCoefficients, kSurface + kCoefficients},
      {"CMYK", cmyk, 4 * 13 * 13 * 128, 400 * 100 + 4 * 13 * 13 * 128},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> file = WriteJpeg(c.plan);
    const auto scans = WalkJpegScans(file.data(), file.size());
    ASSERT_TRUE(scans) << c.name;
    EXPECT_EQ(scans->coefficientBytes, c.coefficients) << c.name;
    const platform::DecodeCost cost = platform::WeighDecode(file.data(), file.size());
    EXPECT_EQ(cost.heldBytes, c.held) << c.name;
    EXPECT_TRUE(DecodeImage(file.data(), file.size())) << c.name;
  }
}

// A progressive picture weighs its pixels times its scans: each scan more
// over the whole picture adds the same, however few bytes it takes.
TEST(JpegScans, APictureWeighsItsPixelsTimesItsScans) {
  const auto weigh = [](int scans) {
    const std::vector<std::uint8_t> file = WriteJpeg(testsupport::EmptyScansJpeg(512, 512, scans));
    const auto weight = DecodeWeight(file.data(), file.size());
    EXPECT_TRUE(weight) << scans;
    return std::pair{weight.value_or(0), static_cast<std::int64_t>(file.size())};
  };
  const auto [one, oneBytes] = weigh(1);
  const auto [many, manyBytes] = weigh(1001);
  constexpr std::int64_t kBlocks = 64 * 64;
  // Each end-of-band scan derives the AC table (18 symbols) anew.
  const std::int64_t perScan = platform::kJpegScanWeight +
                               kBlocks * platform::kJpegScanBlockWeight +
                               platform::kJpegTableWeight + 18 * platform::kJpegTableSymbolWeight;
  const std::int64_t extraBytes = manyBytes - oneBytes;
  EXPECT_GE(many - one, 1000 * perScan);
  EXPECT_LE(many - one, 1000 * perScan + extraBytes * (platform::kFileByteWeight +
                                                       platform::kJpegDataByteWeight));
  // The thousand scans take a few bytes each but weigh far more than the
  // picture's pixels.
  EXPECT_LT(manyBytes - oneBytes, 1000 * 64);
  EXPECT_GT(many, 100 * one);
}

// Markers within a segment or a scan's data are not scans of their own; a
// restart marker does not end a scan; a file that ends before its end
// marker ends there.
TEST(JpegScans, OnlyMarkersTheLibraryReadsAreCounted) {
  JpegPlan plan = testsupport::EmptyScansJpeg(64, 64, 2);
  plan.restartInterval = 3;
  std::vector<std::uint8_t> file = WriteJpeg(plan);
  const auto plain = WalkJpegScans(file.data(), file.size());
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->scans, 3);
  // A comment that holds the bytes of a scan's marker, after the start.
  std::vector<std::uint8_t> commented = {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x0A, 0xFF,
                                         0xDA, 0x00, 0x08, 0xFF, 0xDA, 0xFF, 0xDA};
  commented.insert(commented.end(), file.begin() + 2, file.end());
  const auto withComment = WalkJpegScans(commented.data(), commented.size());
  ASSERT_TRUE(withComment);
  EXPECT_EQ(withComment->scans, 3);
  EXPECT_EQ(withComment->dataBytes, plain->dataBytes);  // a comment is no scan's data
  // Cut within the third scan's data: the library reads it as far as it
  // goes.
  std::vector<std::uint8_t> cut(file.begin(), file.end() - 12);
  const auto cutShort = WalkJpegScans(cut.data(), cut.size());
  ASSERT_TRUE(cutShort);
  EXPECT_EQ(cutShort->scans, 3);
  EXPECT_LT(cutShort->dataBytes, plain->dataBytes);
  EXPECT_TRUE(DecodeImage(file.data(), file.size()));
}

// The kinds of JPEG the game does not need, and structures the library
// refuses, are never given to the decoder, and weigh nothing.
TEST(JpegScans, KindsTheGameDoesNotNeedAreRefusedWhole) {
  const JpegPlan grey = testsupport::EmptyScansJpeg(32, 32, 1);
  JpegPlan arithmetic = grey;
  arithmetic.frameMarker = 0xCA;  // progressive, arithmetic coding
  JpegPlan lossless = grey;
  lossless.frameMarker = 0xC3;
  JpegPlan hierarchical = grey;
  hierarchical.frameMarker = 0xC5;
  JpegPlan twoComponents = grey;
  twoComponents.components = {JpegComponent{}, JpegComponent{}};
  JpegPlan noSuchComponent = grey;
  noSuchComponent.scans[0].components = {1};  // the frame has only the first
  std::vector<std::uint8_t> precision12 = WriteJpeg(grey);
  for (std::size_t i = 2; i + 4 < precision12.size(); ++i) {
    if (precision12[i] == 0xFF && precision12[i + 1] == 0xC2) {
      precision12[i + 4] = 12;
      break;
    }
  }
  std::vector<std::uint8_t> twoFrames = WriteJpeg(grey);
  {
    const std::vector<std::uint8_t> frame = {0xFF, 0xC2, 0x00, 0x0B, 8,    0x00, 0x20,
                                             0x00, 0x20, 0x01, 0x01, 0x11, 0x00};
    twoFrames.insert(twoFrames.end() - 2, frame.begin(), frame.end());
  }
  std::vector<std::uint8_t> unknownMarker = WriteJpeg(grey);
  {
    const std::vector<std::uint8_t> segment = {0xFF, 0xF0, 0x00, 0x04, 0x00, 0x00};
    unknownMarker.insert(unknownMarker.begin() + 2, segment.begin(), segment.end());
  }
  // The bytes of a frame, then the vector picture the image library would
  // draw if asked to tell the format by itself.
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"257\" height=\"257\">"
      "<rect width=\"257\" height=\"257\" fill=\"red\"/></svg>";
  svg.resize(0x0101 - 2, ' ');
  std::string frame = "\x08\x01\x01\x01\x01\x01\x01\x11\x01";
  frame.resize(0x0101 - 2, '\x01');
  const std::string vector = "\xFF\xD8\xFF\xE1\x01\x01" + svg + "\xFF\xC0\x01\x01" + frame;
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"arithmetic", WriteJpeg(arithmetic)},
      {"lossless", WriteJpeg(lossless)},
      {"hierarchical", WriteJpeg(hierarchical)},
      {"two components", WriteJpeg(twoComponents)},
      {"scan of no component", WriteJpeg(noSuchComponent)},
      {"12-bit", precision12},
      {"two frames", twoFrames},
      {"unknown marker", unknownMarker},
      {"no scan, a vector picture", Bytes(vector)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(platform::ReadImageInfo(c.bytes.data(), c.bytes.size())) << c.name;
    EXPECT_FALSE(WalkJpegScans(c.bytes.data(), c.bytes.size())) << c.name;
    EXPECT_FALSE(DecodeWeight(c.bytes.data(), c.bytes.size())) << c.name;
    EXPECT_FALSE(DecodeImage(c.bytes.data(), c.bytes.size())) << c.name;
  }
}

// A picture as common encoders write it is weighed and decoded, sequential
// or progressive.
TEST(JpegScans, ACommonEncodersProgressivePictureIsDecoded) {
  for (const bool progressive : {false, true}) {
    const std::vector<std::uint8_t> file = testsupport::EncodeJpeg(96, 64, 3, progressive, false);
    const auto scans = WalkJpegScans(file.data(), file.size());
    ASSERT_TRUE(scans) << progressive;
    // The library's own script for colour: ten scans.
    EXPECT_EQ(scans->scans, progressive ? 10 : 1);
    const platform::BitmapPtr bitmap = DecodeImage(file.data(), file.size());
    ASSERT_TRUE(bitmap) << progressive;
    EXPECT_EQ(bitmap->Width(), 96);
    EXPECT_EQ(bitmap->Height(), 64);
  }
}

// The image data decompressed, as the PNG library reads it: every row of
// every pass with its filter byte, at the file's own depth.
TEST(PngChunks, ImageBytesAreWhatTheImageDataHolds) {
  struct Case {
    int width, height, depth, colourType;
    bool interlaced;
  } cases[] = {
      {1, 1, 8, 6, false},    {1, 1, 8, 6, true},   {3, 5, 1, 0, true},     {9, 17, 2, 3, true},
      {33, 7, 4, 0, true},    {31, 9, 16, 6, true}, {64, 64, 16, 2, false}, {5, 3, 8, 4, true},
      {100, 3, 16, 4, false}, {2, 9, 8, 2, true},
  };
  for (const Case& c : cases) {
    testsupport::PngPlan plan;
    plan.width = c.width;
    plan.height = c.height;
    plan.depth = c.depth;
    plan.colourType = c.colourType;
    plan.interlaced = c.interlaced;
    const std::vector<std::uint8_t> file = testsupport::WritePngFile(plan);
    const auto chunks = platform::ReadPngChunks(file.data(), file.size());
    ASSERT_TRUE(chunks) << c.width << "x" << c.height;
    EXPECT_EQ(chunks->interlaced, c.interlaced);
    EXPECT_EQ(chunks->imageBytes,
              static_cast<std::int64_t>(testsupport::InflatedImageData(file).size()))
        << c.width << "x" << c.height << " depth " << c.depth << " type " << c.colourType;
    EXPECT_TRUE(DecodeImage(file.data(), file.size())) << c.width << "x" << c.height;
  }
}

// The library decompresses a stream that goes on past the rows to its end
// (here 64 MiB more for a picture of 16 × 16); within a little spare it is
// decoded, past it refused before the library sees it.
TEST(PngChunks, ImageDataPastTheRowsIsRefused) {
  const std::vector<std::uint8_t> png = testsupport::WritePngFile({});
  const std::vector<std::uint8_t> spare = testsupport::WithDataPastRows(png, 4096);
  const std::vector<std::uint8_t> past =
      testsupport::WithDataPastRows(png, platform::kMostSparePngDataBytes + 1);
  const std::vector<std::uint8_t> far = testsupport::WithDataPastRows(png, std::int64_t{64} << 20);
  EXPECT_LT(far.size(), std::size_t{1} << 20);
  EXPECT_TRUE(DecodeImage(spare.data(), spare.size()));
  for (const auto* file : {&past, &far}) {
    std::string error;
    EXPECT_FALSE(DecodeImage(file->data(), file->size(), &error)) << file->size();
    EXPECT_NE(error.find("past its rows"), std::string::npos) << error;
  }
}

// The texts and profiles before the image data, which the library would
// decompress and keep, are not given to it; the palette and the first
// transparency chunk are.
TEST(PngChunks, TheDecoderIsGivenOnlyTheChunksThePictureNeeds) {
  testsupport::PngPlan plan;
  plan.width = 2;
  plan.height = 1;
  plan.depth = 8;
  plan.colourType = 3;
  std::vector<std::uint8_t> png = testsupport::WritePngFile(plan);
  // Index 0 transparent, then a second transparency chunk (the library
  // ignores it); a compressed text and a profile whose streams are
  // damaged, which the library would decompress and complain of.
  png = testsupport::WithChunkBeforeData(png, "tRNS", std::string(1, '\0'));
  png = testsupport::WithChunkBeforeData(png, "tRNS", std::string(1, '\xFF'));
  png = testsupport::WithChunkBeforeData(png, "zTXt", std::string("Comment\0\0garbage", 17));
  png = testsupport::WithChunkBeforeData(png, "iCCP", std::string("icc\0\0garbage", 12));
  png = testsupport::WithChunkBeforeData(png, "iTXt", std::string("Comment\0\1\0\0\0garbage", 20));
  const auto chunks = platform::ReadPngChunks(png.data(), png.size());
  ASSERT_TRUE(chunks);
  const std::string head(chunks->head.begin(), chunks->head.end());
  for (const char* type : {"zTXt", "iCCP", "iTXt"})
    EXPECT_EQ(head.find(type), std::string::npos) << type;
  EXPECT_NE(head.find("PLTE"), std::string::npos);
  EXPECT_EQ(head.find("tRNS"), head.rfind("tRNS"));
  testing::internal::CaptureStderr();
  const platform::BitmapPtr bitmap = DecodeImage(png.data(), png.size());
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(said, "");
  EXPECT_EQ(bitmap->At(0, 0) >> 24, 0u);     // the first transparency chunk holds
  EXPECT_EQ(bitmap->At(1, 0) >> 24, 0xFFu);  // index 1: not in it
}

}  // namespace
