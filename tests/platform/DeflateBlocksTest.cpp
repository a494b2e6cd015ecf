// A zlib stream's deflate blocks weighed as they begin, by their kind: a
// block of codes of its own (whose code tables zlib builds whatever it
// gives) apart from the others, whatever the pieces the stream comes in;
// the inflating stops before a block past the weight asked for and at a
// request to close. A PNG's decode and a WOFF file's unpacking are weighed
// so.

#include <gtest/gtest.h>

#include <array>

#include "platform/gdi/DeflateBlocks.h"
#include "platform/gdi/ImageDecoder.h"
#include "platform/gdi/ImageWeight.h"
#include "platform/gdi/fontfile/FontFileWeigher.h"
#include "platform/gdi/fontfile/WeighingBudget.h"
#include "platform/sys/CloseRequest.h"
#include "support/DeflateStreams.h"
#include "support/PngFiles.h"
#include "support/TrueTypeFiles.h"

namespace {

using platform::DeflateBlocks;
using platform::InflateStop;
using testsupport::EmptyBlock;

std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 7);
  return data;
}

struct Inflated {
  InflateStop stop = InflateStop::Damaged;
  std::int64_t dynamic = 0, other = 0;
  std::vector<std::uint8_t> out;
};

// The stream given in pieces of the size, its output taken in a small
// buffer, up to a stop that is not for more input or room.
Inflated InflateInPieces(const std::vector<std::uint8_t>& stream, std::size_t piece,
                         std::int64_t most = INT64_MAX) {
  DeflateBlocks blocks(1000, 1);
  Inflated result;
  std::array<std::uint8_t, 100> room;
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    blocks.Give(stream.data() + at, std::min(piece, stream.size() - at));
    for (;;) {
      result.stop = blocks.Inflate(room.data(), room.size(), most);
      result.out.insert(
          result.out.end(), room.begin(),
          room.begin() + static_cast<std::ptrdiff_t>(blocks.BytesOut() - (result.out.size())));
      if (result.stop != InflateStop::OutputFull) break;
    }
    if (result.stop != InflateStop::InputUsed) break;
  }
  result.dynamic = blocks.DynamicBlocks();
  result.other = blocks.OtherBlocks();
  return result;
}

// Each kind of empty block counted as what it is, in a stream given whole,
// a byte at a time, or in pieces that cut blocks' headers anywhere.
TEST(DeflateBlocks, EachBlockIsCountedByItsKind) {
  const std::vector<std::uint8_t> data = Pattern(1000);  // one stored block after them
  const struct {
    EmptyBlock kind;
    std::int64_t blocks;
    bool dynamic;
  } cases[] = {
      {EmptyBlock::Dynamic, 50, true},
      {EmptyBlock::DynamicFull, 9, true},
      {EmptyBlock::Fixed, 333, false},
      {EmptyBlock::Stored, 21, false},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> stream =
        testsupport::ZlibWithEmptyBlocks(data, c.kind, c.blocks);
    for (const std::size_t piece : {stream.size(), std::size_t{1}, std::size_t{7}}) {
      const Inflated inflated = InflateInPieces(stream, piece);
      EXPECT_EQ(inflated.stop, InflateStop::Ended) << c.blocks << " in " << piece;
      EXPECT_EQ(inflated.out, data) << c.blocks << " in " << piece;
      EXPECT_EQ(inflated.dynamic, c.dynamic ? c.blocks : 0) << c.blocks << " in " << piece;
      EXPECT_EQ(inflated.other, c.dynamic ? 1 : c.blocks + 1) << c.blocks << " in " << piece;
    }
  }
}

// The inflating stops before the block that would take the weight past
// the most asked for (that block counted), and before the next block once
// the program has been asked to close.
TEST(DeflateBlocks, StopsBeforeABlockPastTheMostOrAtACloseRequest) {
  const std::vector<std::uint8_t> stream =
      testsupport::ZlibWithEmptyBlocks(Pattern(100), EmptyBlock::Dynamic, 1000);
  const Inflated stopped = InflateInPieces(stream, stream.size(), 10 * 1000 + 500);
  EXPECT_EQ(stopped.stop, InflateStop::TooCostly);
  EXPECT_EQ(stopped.dynamic, 11);
  EXPECT_TRUE(stopped.out.empty());

  platform::NoteCloseRequest();
  const Inflated closing = InflateInPieces(stream, stream.size());
  platform::ResetCloseRequest();
  EXPECT_EQ(closing.stop, InflateStop::CloseAsked);
  EXPECT_EQ(closing.dynamic, 1);
}

// A PNG weighs each dynamic block of its image data at the cost of its
// tables, each other block at a block's; the weighing stops before the
// block past the most it is asked for, and the picture is decoded all the
// same within it.
TEST(DeflateBlocks, APngWeighsItsImageDataByItsBlocks) {
  const std::vector<std::uint8_t> png = testsupport::WritePngFile({});
  const auto plain = platform::DecodeWeight(png.data(), png.size());
  ASSERT_TRUE(plain);
  constexpr std::int64_t kBlocks = 4000;
  struct Case {
    EmptyBlock kind;
    std::int64_t each;
  } cases[] = {
      {EmptyBlock::Dynamic, platform::kDeflateTablesWeight},
      {EmptyBlock::DynamicFull, platform::kDeflateTablesWeight},
      {EmptyBlock::Fixed, platform::kDeflateBlockWeight},
      {EmptyBlock::Stored, platform::kDeflateBlockWeight},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> file =
        testsupport::WithEmptyBlocksBeforeRows(png, c.kind, kBlocks);
    const platform::DecodeCost cost = platform::WeighDecode(file.data(), file.size());
    ASSERT_TRUE(cost.decodable);
    EXPECT_TRUE(cost.complete);
    // The blocks, the file's bytes, and the rows' own stored block.
    const std::int64_t bytes =
        static_cast<std::int64_t>(file.size() - png.size()) * platform::kFileByteWeight;
    EXPECT_GE(cost.weight, *plain + kBlocks * c.each + bytes - 2 * platform::kDeflateTablesWeight);
    EXPECT_LE(cost.weight, *plain + kBlocks * c.each + bytes + 2 * platform::kDeflateTablesWeight);
    EXPECT_TRUE(platform::DecodeWeighedImage(file.data(), file.size()));

    const std::int64_t most = cost.weight / 2;
    const platform::DecodeCost cut = platform::WeighDecode(file.data(), file.size(), most);
    EXPECT_FALSE(cut.complete);
    EXPECT_GT(cut.weight, most);
    EXPECT_LE(cut.weight, most + platform::kDeflateTablesWeight);
    EXPECT_LE(cut.weighed, cut.weight);
  }
}

// A WOFF table whose stream is empty dynamic blocks before its bytes costs
// its blocks: past the budget it is refused, within it registered and
// every block spent.
TEST(DeflateBlocks, AWoffTableCostsItsStreamsBlocks) {
  testsupport::TrueTypeFace face = testsupport::PlainFace("Probe Blocks");
  // A table of a megabyte, so that its packed stream is the shorter.
  constexpr std::size_t kTableBytes = std::size_t{1} << 20;
  face.tables["GSUB"] = std::string(kTableBytes, '\0');
  const std::string font = testsupport::TrueTypeFont(face);
  constexpr std::int64_t kBlocks = 20000;
  const std::vector<std::uint8_t> zeros(kTableBytes, 0);
  const std::vector<std::uint8_t> stream =
      testsupport::ZlibWithEmptyBlocks(zeros, EmptyBlock::Dynamic, kBlocks, true);
  ASSERT_LT(stream.size(), kTableBytes);
  const std::string plain = testsupport::WoffFont(font);
  const std::string blocks =
      testsupport::WoffFont(font, {{"GSUB", std::string(stream.begin(), stream.end())}});
  const auto bytes = [](const std::string& file) {
    return platform::FontBytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  };
  constexpr std::uint64_t kPlenty = std::uint64_t{1} << 40;
  platform::WeighingBudget plainBudget(kPlenty);
  ASSERT_EQ(platform::WeighFontFile(bytes(plain), plainBudget).outcome,
            platform::FontFileOutcome::Registered);
  const std::uint64_t plainSteps = kPlenty - plainBudget.Left();
  // Room for the plain file's steps and the blocks' bytes, not their tables.
  const std::uint64_t blocksBytes = stream.size() * platform::kStepsPerByteRead;
  platform::WeighingBudget tight(plainSteps + 2 * blocksBytes);
  EXPECT_EQ(platform::WeighFontFile(bytes(blocks), tight).outcome,
            platform::FontFileOutcome::ListTooCostly);
  platform::WeighingBudget plenty(kPlenty);
  EXPECT_EQ(platform::WeighFontFile(bytes(blocks), plenty).outcome,
            platform::FontFileOutcome::Registered);
  EXPECT_GE(kPlenty - plenty.Left(), plainSteps + kBlocks * platform::kStepsPerDeflateTables);
}

}  // namespace
