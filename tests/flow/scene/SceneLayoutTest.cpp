// The title menu's placement, the selection picture's cover fit and the
// random picture choice.

#include <gtest/gtest.h>

#include "core/Random.h"
#include "flow/scene/SceneLayout.h"

namespace {

constexpr EntrySize kEntry{120, 30};

TEST(TitleMenuLayout, EntriesStandRightAlignedFromTheDefaultsAndMissingOnesTakeNoPlace) {
  const std::array<EntrySize, 6> sizes = {kEntry, EntrySize{},      kEntry,
                                          kEntry, EntrySize{0, 30}, kEntry};
  const auto places = PlaceTitleEntries({}, 1024, 768, 800, sizes);
  EXPECT_EQ(places[0], (EntryPlace{600, 50}));
  EXPECT_FALSE(places[1].has_value());
  EXPECT_EQ(places[2], (EntryPlace{600, 100}));
  EXPECT_EQ(places[3], (EntryPlace{600, 150}));
  EXPECT_FALSE(places[4].has_value());
  EXPECT_EQ(places[5], (EntryPlace{600, 200}));
}

TEST(TitleMenuLayout, NegativeRightCentresTheEntriesAndNegativeTopIsAPercentage) {
  std::array<EntrySize, 6> sizes;
  sizes.fill(EntrySize{100, 20});
  sizes[1] = EntrySize{51, 20};
  // -50: half of the backdrop width capped at the screen width.
  const auto places = PlaceTitleEntries({-50, -10, 40}, 1200, 900, 800, sizes);
  EXPECT_EQ(places[0], (EntryPlace{350, 90}));
  EXPECT_EQ(places[1], (EntryPlace{375, 130}));
  const auto narrow = PlaceTitleEntries({-50, 0, 40}, 500, 600, 800, sizes);
  EXPECT_EQ(narrow[0], (EntryPlace{200, 0}));
}

TEST(SelectBackdrop, APictureCoversTheAreaKeepingItsAspectRatio) {
  const struct {
    std::int32_t w, h, bw, bh, aw, ah;
    IntRect drawn;
  } cases[] = {
      // Wide picture on a screen-sized plane: the height fills, the width overhangs.
      {1600, 800, 1600, 800, 800, 600, {0, 0, 1600, 800}},
      {1000, 500, 1000, 600, 1000, 600, {-100, 0, 1100, 600}},
      // Tall picture: the width fills, the height overhangs.
      {400, 800, 800, 800, 800, 600, {0, -400, 800, 1200}},
      // A wide picture that would not cover the area's width is scaled up.
      {800, 400, 2000, 600, 2000, 600, {0, -200, 2000, 800}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CoverPicture(c.w, c.h, c.bw, c.bh, c.aw, c.ah), c.drawn)
        << c.w << "x" << c.h << " on " << c.bw << "x" << c.bh;
  }
  EXPECT_EQ(CoverPicture(0, 10, 800, 600, 800, 600), IntRect{});
}

TEST(RandomPicture, OneDrawIsDiscardedBeforeTheIndex) {
  SeedRand(7);
  Rand();
  const std::int32_t expected = static_cast<std::int32_t>(Rand() / 32768.0 * 5);
  SeedRand(7);
  EXPECT_EQ(PickRandomPicture(5), expected);
  EXPECT_EQ(PickRandomPicture(0), 0);
}

}  // namespace
