// Each decoder the engine keeps at its costliest, per unit of the weight
// it is charged before the decode (platform/gdi/ImageWeight.h): what each
// format's decoder does most of for the least weight. Each reports the
// picture's weight ("weight"), its file's bytes ("bytes") and the time per
// unit of weight ("ns_per_weight") of its weighing and its decode together,
// as the engine does them, which the weights keep at about 1 ns or less,
// so that the bound on a decode's weight (kMostDecodeWeight, 2^31) is a
// bound of some two seconds for every format. Run with
//   --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true
// and read the "_max" lines of ns_per_weight.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/ImageDecoder.h"
#include "platform/gdi/ImageWeight.h"
#include "support/JpegFiles.h"
#include "support/PngFiles.h"

namespace {

using testsupport::EmptyBlock;
using testsupport::JpegComponent;
using testsupport::JpegFill;
using testsupport::JpegPlan;
using testsupport::JpegScan;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A BMP of the size, bits and compression over the pixel data given.
std::vector<std::uint8_t> Bmp(int side, int bits, int compression,
                              const std::vector<std::uint8_t>& data) {
  const std::uint32_t colours = bits <= 8 ? 1u << bits : 0;
  std::vector<std::uint8_t> out = {'B', 'M'};
  const std::uint32_t offset = 14 + 40 + 4 * colours;
  Put32(out, offset + static_cast<std::uint32_t>(data.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(side));
  Put32(out, static_cast<std::uint32_t>(side));
  out.push_back(1), out.push_back(0), out.push_back(static_cast<std::uint8_t>(bits)),
      out.push_back(0);
  Put32(out, static_cast<std::uint32_t>(compression));
  Put32(out, static_cast<std::uint32_t>(data.size()));
  Put32(out, 2835), Put32(out, 2835), Put32(out, colours), Put32(out, 0);
  for (std::uint32_t i = 0; i < colours; ++i) Put32(out, i * 0x010101u);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<std::uint8_t> Noise(std::size_t bytes) {
  std::vector<std::uint8_t> out(bytes);
  std::mt19937 random(5);
  for (std::uint8_t& b : out) b = static_cast<std::uint8_t>(random());
  return out;
}

constexpr int kSide = 4096;

std::vector<std::uint8_t> JpegOf(JpegPlan plan) {
  return testsupport::WriteJpeg(plan);
}

JpegPlan Grey(int side, bool progressive = true) {
  JpegPlan plan;
  plan.width = side;
  plan.height = side;
  plan.progressive = progressive;
  return plan;
}

JpegScan Ac(std::uint8_t ss, std::uint8_t se, std::uint8_t ah, std::uint8_t al, JpegFill fill) {
  JpegScan scan;
  scan.ss = ss;
  scan.se = se;
  scan.ah = ah;
  scan.al = al;
  scan.fill = fill;
  return scan;
}

// The worst cases, by name: made once, the first time one is measured.
const std::vector<std::uint8_t>& Case(int which) {
  static std::map<int, std::vector<std::uint8_t>> made;
  auto it = made.find(which);
  if (it != made.end()) return it->second;
  std::vector<std::uint8_t> bytes;
  switch (which) {
    case 0: {  // PNG: 8-bit RGBA noise, every row Paeth-filtered
      testsupport::PngPlan plan;
      plan.width = plan.height = kSide;
      plan.noise = true;
      plan.paeth = true;
      bytes = testsupport::WritePngFile(plan);
      break;
    }
    case 1: {  // PNG: 16-bit RGBA noise, interlaced, as much as 80 MiB hold
      testsupport::PngPlan plan;
      plan.width = plan.height = 3072;
      plan.depth = 16;
      plan.interlaced = true;
      plan.noise = true;
      plan.paeth = true;
      bytes = testsupport::WritePngFile(plan);
      break;
    }
    case 2: {  // PNG: 1-bit palette, interlaced: a pixel a bit
      testsupport::PngPlan plan;
      plan.width = plan.height = kSide;
      plan.depth = 1;
      plan.colourType = 3;
      plan.interlaced = true;
      plan.noise = true;
      bytes = testsupport::WritePngFile(plan);
      break;
    }
    case 3: {  // PNG: flat 8-bit RGBA, compressed to little
      testsupport::PngPlan plan;
      plan.width = plan.height = kSide;
      bytes = testsupport::WritePngFile(plan);
      break;
    }
    case 4:    // PNG: its rows after empty dynamic deflate blocks of the fewest codes
    case 5:    // ... of every code a block may have
    case 6:    // ... of the fixed codes
    case 7: {  // ... stored
      const EmptyBlock kinds[] = {EmptyBlock::Dynamic, EmptyBlock::DynamicFull, EmptyBlock::Fixed,
                                  EmptyBlock::Stored};
      const std::int64_t blocks[] = {500000, 100000, 4000000, 2000000};
      bytes = testsupport::WithEmptyBlocksBeforeRows(testsupport::WritePngFile({}),
                                                     kinds[which - 4], blocks[which - 4]);
      break;
    }
    case 10:  // BMP: 32 bits, the most bytes uncompressed
      bytes = Bmp(kSide, 32, 0, Noise(std::size_t{kSide} * kSide * 4));
      break;
    case 11:  // BMP: 1 bit a pixel
      bytes = Bmp(kSide, 1, 0, Noise(std::size_t{kSide} * kSide / 8));
      break;
    case 12: {  // BMP: 4-bit runs of one pixel each
      std::vector<std::uint8_t> rle;
      for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) rle.push_back(1), rle.push_back(0x37);
        rle.push_back(0), rle.push_back(0);
      }
      rle.push_back(0), rle.push_back(1);
      bytes = Bmp(kSide, 4, 2, rle);
      break;
    }
    case 13: {  // BMP: 8-bit, nothing but ends of lines, 60 MB of them
      std::vector<std::uint8_t> rle(std::size_t{60} << 20, 0);
      rle.push_back(0), rle.push_back(1);
      bytes = Bmp(kSide, 8, 1, rle);
      break;
    }
    case 20: {  // JPEG: first DC scans over a grey 4096²
      JpegPlan plan = Grey(kSide);
      plan.scans = {JpegScan{}};
      plan.repeat = 20;
      bytes = JpegOf(plan);
      break;
    }
    case 21: {  // JPEG: scans of end-of-band runs only (the hostile file's)
      bytes = JpegOf(testsupport::EmptyScansJpeg(kSide, kSide, 60));
      break;
    }
    case 22: {  // JPEG: refinement scans over coefficients all set: a bit each
      JpegPlan plan = Grey(kSide);
      plan.scans = {JpegScan{}, Ac(1, 63, 0, 1, JpegFill::Full)};
      plan.scans.insert(plan.scans.end(), 12, Ac(1, 63, 1, 0, JpegFill::Empty));
      bytes = JpegOf(plan);
      break;
    }
    case 23: {  // JPEG: refinement scans over coefficients none set
      JpegPlan plan = Grey(kSide);
      plan.scans = {JpegScan{}};
      plan.scans.insert(plan.scans.end(), 40, Ac(1, 63, 1, 0, JpegFill::Empty));
      bytes = JpegOf(plan);
      break;
    }
    case 24: {  // JPEG: first AC scans with every coefficient coded
      JpegPlan plan = Grey(kSide);
      plan.scans = {JpegScan{}};
      plan.scans.insert(plan.scans.end(), 5, Ac(1, 63, 0, 0, JpegFill::Full));
      bytes = JpegOf(plan);
      break;
    }
    case 25: {  // JPEG: a million scans of an 8 × 8 colour picture, four components
      JpegPlan plan = Grey(8);
      plan.components.assign(4, JpegComponent{});
      JpegScan all;
      all.components = {0, 1, 2, 3};
      plan.scans = {all};
      plan.repeat = 1000000;
      bytes = JpegOf(plan);
      break;
    }
    case 26:  // JPEG: sequential noise as the JPEG library writes it
      bytes = testsupport::EncodeJpeg(kSide, kSide, 3, false, true);
      break;
    case 27:  // JPEG: progressive noise as the JPEG library writes it
      bytes = testsupport::EncodeJpeg(kSide, kSide, 3, true, true);
      break;
    case 28: {  // JPEG: sequential, four components, every coefficient coded
      JpegPlan plan = Grey(2048, false);
      plan.components.assign(4, JpegComponent{});
      JpegScan all;
      all.components = {0, 1, 2, 3};
      all.fill = JpegFill::Full;
      plan.scans = {all};
      bytes = JpegOf(plan);
      break;
    }
    case 29:    // JPEG: an 8 × 8 CMYK picture's first DC scans over four
    case 30: {  // components, or AC scans of one, all of tables of 256 symbols
      JpegPlan plan = Grey(8);
      plan.components.assign(4, JpegComponent{});
      plan.tableSymbols = 256;
      JpegScan all;
      all.components = {0, 1, 2, 3};
      plan.scans = {all};
      if (which == 30) {
        for (std::uint8_t c = 0; c < 4; ++c) {
          JpegScan ac = Ac(1, 63, 0, 0, JpegFill::Empty);
          ac.components = {c};
          plan.scans.push_back(ac);
        }
      }
      plan.repeat = which == 29 ? 400000 : 200000;
      bytes = JpegOf(plan);
      break;
    }
  }
  return made.emplace(which, std::move(bytes)).first->second;
}

void BM_DecodeWorst(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = Case(static_cast<int>(state.range(0)));
  const std::int64_t weight = platform::DecodeWeight(bytes.data(), bytes.size()).value_or(0);
  if (weight == 0) {
    state.SkipWithError("not weighed");
    return;
  }
  for (auto _ : state) {
    const auto cost = platform::WeighDecode(bytes.data(), bytes.size());
    platform::BitmapPtr bitmap = platform::DecodeWeighedImage(bytes.data(), bytes.size());
    if (!cost.decodable || !bitmap) {
      state.SkipWithError("not decoded");
      return;
    }
    benchmark::DoNotOptimize(bitmap->Pixels());
  }
  state.counters["weight"] = static_cast<double>(weight);
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["ns_per_weight"] = benchmark::Counter(
      static_cast<double>(weight) * static_cast<double>(state.iterations()) * 1e-9,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeWorst)
    ->ArgName("case")
    ->DenseRange(0, 7)
    ->DenseRange(10, 13)
    ->DenseRange(20, 30)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
