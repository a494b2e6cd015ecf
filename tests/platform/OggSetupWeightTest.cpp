#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/OggDecoder.h"
#include "support/AudioProbe.h"
#include "support/HeldAddressSpace.h"
#include "support/TempDir.h"
#include "support/VorbisSetups.h"

namespace {

using platform::OggDecoder;
using testsupport::VorbisBook;
using testsupport::VorbisPartBytes;
using testsupport::VorbisSetupPacket;
using testsupport::VorbisSetupSpec;

VorbisSetupSpec Books(std::vector<VorbisBook> books, int partitions = 1) {
  VorbisSetupSpec spec;
  spec.books = std::move(books);
  spec.partitions = partitions;
  return spec;
}

// Decodes to the end in fills of fillBytes; the bytes of sound and the
// fills it took.
std::uint32_t DecodeAll(OggDecoder& decoder, std::uint32_t fillBytes, int* fills) {
  std::vector<std::uint8_t> buffer(fillBytes);
  std::uint32_t total = 0;
  *fills = 0;
  for (bool ended = false; !ended && *fills < 1000; ++*fills) {
    std::uint32_t written = 0;
    EXPECT_TRUE(decoder.GetSegment(buffer.data(), fillBytes, &written, &ended));
    total += written;
  }
  return total;
}

TEST(OggSetupWeightTest, APartIsWeighedFromItsSetupHeaderBeforeTheLibraryReadsIt) {
  struct Case {
    const char* name;
    VorbisSetupSpec spec;
    bool plays;
  };
  VorbisBook ordered22{1u << 22, 1, true, false, 0};
  VorbisBook ordered400k{400'000, 1, true, false, 0};
  VorbisBook listed{100'000, 1, false, false, 0};
  VorbisBook lattice{16'384, 64, true, false, 2};
  VorbisBook groupOfWords{1u << 18, 5, false, true, 0};
  VorbisBook small{2, 1, true, false, 0};
  VorbisBook realSized{625, 2, false, false, 2};
  const Case cases[] = {
      // The library's table of 2^22 used entries, sorted on the stack.
      {"one ordered book of 2^22 entries", Books({ordered22}), false},
      {"255 ordered books of 400,000 entries", Books(std::vector<VorbisBook>(255, ordered400k)),
       false},
      {"a listed book of 100,000 entries", Books({listed}), false},
      // 1,048,576 values unpacked, 4 bytes each, beside 8 bytes each read.
      {"a lookup table of 16,384 entries of 64 dimensions", Books({lattice}), false},
      // 248,832 words of 5 digits, an allocation each.
      {"a residue of 12 partitions over a group book of 5 dimensions", Books({groupOfWords}, 12),
       false},
      {"a small book", Books({small}), true},
      {"books of a real encoder's size", Books(std::vector<VorbisBook>(40, realSized)), true},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    const auto path = dir.Write("part.ogg", VorbisPartBytes(7, VorbisSetupPacket(c.spec), 20));
    OggDecoder decoder(path.string());
    EXPECT_EQ(decoder.IsReady(), c.plays) << c.name;
    EXPECT_EQ(decoder.LastRefusal(),
              c.plays ? OggDecoder::Refusal::kNone : OggDecoder::Refusal::kTooCostly)
        << c.name;
  }
  // A real encoder's file weighs a fraction of the bounds.
  OggDecoder decoder(testsupport::SoundFixture("tone_300ms.ogg").string());
  ASSERT_TRUE(decoder.IsReady());
  EXPECT_LT(decoder.WorkDone(), OggDecoder::kMostSetupSteps / 20);
}

TEST(OggSetupWeightTest, AChainedPartIsWeighedInWhatTheFirstPartLeaves) {
  // Each part alone holds some 3.5 MB set up; two of them would hold more
  // than a decoder's bound.
  const std::string heavy = VorbisSetupPacket(Books({VorbisBook{16'384, 16, true, false, 2}}));
  const std::string light = VorbisSetupPacket(Books({VorbisBook{}}));
  testsupport::TempDir dir;
  const auto one = dir.Write("one.ogg", VorbisPartBytes(1, heavy, 40));
  const auto heavyTwice =
      dir.Write("heavy.ogg", VorbisPartBytes(1, heavy, 40) + VorbisPartBytes(2, heavy, 40));
  const auto heavyThenLight =
      dir.Write("light.ogg", VorbisPartBytes(1, heavy, 40) + VorbisPartBytes(2, light, 40));
  int fills = 0;
  OggDecoder alone(one.string());
  ASSERT_TRUE(alone.IsReady());
  const std::uint32_t oneBytes = DecodeAll(alone, 1u << 16, &fills);
  ASSERT_GT(oneBytes, 0u);
  OggDecoder twice(heavyTwice.string());
  ASSERT_TRUE(twice.IsReady());
  EXPECT_EQ(DecodeAll(twice, 1u << 16, &fills), oneBytes);
  OggDecoder then(heavyThenLight.string());
  ASSERT_TRUE(then.IsReady());
  EXPECT_GT(DecodeAll(then, 1u << 16, &fills), oneBytes);
}

TEST(OggSetupWeightTest, AFillSetsUpOnePartAtMost) {
  const std::string setup = VorbisSetupPacket(Books({VorbisBook{}}));
  const std::string first = VorbisPartBytes(1, setup, 40);
  std::string bytes = first;
  // Ten parts without sound, then one with it.
  for (std::uint32_t serial = 2; serial < 12; ++serial) bytes += VorbisPartBytes(serial, setup, 0);
  bytes += VorbisPartBytes(12, setup, 40);
  testsupport::TempDir dir;
  int fills = 0;
  OggDecoder alone(dir.Write("first.ogg", first).string());
  const std::uint32_t firstBytes = DecodeAll(alone, 1u << 16, &fills);
  ASSERT_GT(firstBytes, 0u);
  OggDecoder decoder(dir.Write("chain.ogg", bytes).string());
  ASSERT_TRUE(decoder.IsReady());
  // The first fill plays the first part, sets up the second and pauses
  // there; each later fill sets up one more.
  std::vector<std::uint8_t> buffer(1u << 16);
  std::uint32_t written = 0;
  bool ended = true;
  ASSERT_TRUE(decoder.GetSegment(buffer.data(), 1u << 16, &written, &ended));
  EXPECT_FALSE(ended);
  EXPECT_EQ(written, firstBytes);
  EXPECT_EQ(DecodeAll(decoder, 1u << 16, &fills), firstBytes);
  EXPECT_GE(fills, 10);
}

#ifndef ENGINE_SANITIZE
TEST(OggSetupWeightTest, TheCommentsAreCheckedWithoutTheLibraryCopyingThem) {
  // 3.5 million empty comments: the library makes a copy of each, some
  // 170 MB of small allocations, and reads them all before the setup.
  const std::string comments = testsupport::VorbisCommentPacket(3'500'000);
  testsupport::TempDir dir;
  const auto path =
      dir.Write("comments.ogg",
                VorbisPartBytes(1, VorbisSetupPacket(Books({VorbisBook{}})), 20, 2, comments));
  bool ready = false;
  {
    testsupport::HeldAddressSpace held(std::size_t{64} << 20);
    OggDecoder decoder(path.string());
    ready = decoder.IsReady();
  }
  EXPECT_TRUE(ready);
}
#endif

}  // namespace
