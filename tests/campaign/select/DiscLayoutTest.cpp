// Where the scenario discs stand for one to many scenarios, and the plane
// they make.

#include <gtest/gtest.h>

#include "campaign/select/DiscLayout.h"

namespace {

// Checks LayoutDiscs through exact centres and the plane that encloses them. The calls pass the
// sizes of the first and second group, a flag that is true in the cases with a second group, and
// the screen's width and height. The cases follow the number of discs from one wide row through
// wrapped rows to the zig-zag, then the split into two groups and the empty layout. The layout is
// a plain value, so no case depends on another.
TEST(DiscLayout, OneDiscStandsAtTheFirstSlotsCentre) {
  const DiscLayout layout = LayoutDiscs(1, 0, false, 800, 600);
  EXPECT_EQ(layout.centres, (std::vector<DiscCentre>{{150, 175}}));
  EXPECT_EQ(layout.area, (IntRect{0, 0, 800, 600}));
}

TEST(DiscLayout, ThreeDiscsStandInOneRow300Apart) {
  const DiscLayout layout = LayoutDiscs(3, 0, false, 800, 600);
  // The last centre at 750 puts the right edge at 750 + 150 = 900.
  EXPECT_EQ(layout.centres, (std::vector<DiscCentre>{{150, 175}, {450, 175}, {750, 175}}));
  // The union is 900 wide: wider than the screen.
  EXPECT_EQ(layout.area, (IntRect{0, 0, 900, 600}));
}

TEST(DiscLayout, FourToEightStand250ApartAndWrapAtTheScreensRightEdgeLess16) {
  const DiscLayout four = LayoutDiscs(4, 0, false, 800, 600);
  // The limit is 800 - 16 = 784. The second disc ends at 400 + 150 = 550, so a third still joins
  // the row; that one ends at 800, past the limit, and the fourth starts a new row.
  EXPECT_EQ(four.centres,
            (std::vector<DiscCentre>{{150, 175}, {400, 175}, {650, 175}, {150, 425}}));
  // A 1000-pixel screen leaves room for a fourth slot (right edge 1050 passes 984).
  const DiscLayout eight = LayoutDiscs(8, 0, false, 1000, 600);
  EXPECT_EQ(eight.centres[3], (DiscCentre{900, 175}));
  EXPECT_EQ(eight.centres[4], (DiscCentre{150, 425}));
  EXPECT_EQ(eight.centres[7], (DiscCentre{900, 425}));
  // The plane ends 150 right of the last column, 900 + 150 = 1050, and 425 below the lower row,
  // 425 + 425 = 850.
  EXPECT_EQ(eight.area, (IntRect{0, 0, 1050, 850}));
}

TEST(DiscLayout, NineOrMoreFormOneZigZagRow150Apart) {
  const DiscLayout layout = LayoutDiscs(9, 0, false, 800, 600);
  ASSERT_EQ(layout.centres.size(), 9u);
  EXPECT_EQ(layout.centres[0], (DiscCentre{150, 175}));
  // Odd positions stand 180 lower than even ones, and the row does not wrap, although 1350 lies
  // far beyond the 800-pixel screen.
  EXPECT_EQ(layout.centres[1], (DiscCentre{300, 355}));
  EXPECT_EQ(layout.centres[2], (DiscCentre{450, 175}));
  EXPECT_EQ(layout.centres[8], (DiscCentre{1350, 175}));
  EXPECT_EQ(layout.area, (IntRect{0, 0, 1500, 780}));
}

TEST(DiscLayout, TheSecondGroupStartsBelowTheFirstOrAtTheTopWhenTheFirstIsEmpty) {
  const DiscLayout split = LayoutDiscs(2, 1, true, 800, 600);
  // The second group begins again at x = 150, 250 below the first group's row.
  EXPECT_EQ(split.centres, (std::vector<DiscCentre>{{150, 175}, {450, 175}, {150, 425}}));
  const DiscLayout onlySecond = LayoutDiscs(0, 1, true, 800, 600);
  EXPECT_EQ(onlySecond.centres, (std::vector<DiscCentre>{{150, 125}}));
  EXPECT_EQ(onlySecond.area, (IntRect{0, 0, 800, 600}));
}

TEST(DiscLayout, NoDiscLeavesTheScreenAsThePlane) {
  // The plane is never smaller than the screen in these cases, even with nothing to enclose.
  EXPECT_EQ(LayoutDiscs(0, 0, false, 640, 480).area, (IntRect{0, 0, 640, 480}));
}

}  // namespace
