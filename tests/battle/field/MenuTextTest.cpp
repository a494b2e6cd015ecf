// A title-menu entry: placing it, its fade-in, bounce and pulse, and what
// counts as pointing at it.

#include <gtest/gtest.h>

#include "battle/field/objects/MenuText.h"
#include "core/Unset.h"

namespace {

// An entry with a 100 x 30 picture, without loading one.
void Size(MenuText& entry) {
  // The name has no picture behind it, so the size is set by hand after Setup. ShowAt then has a
  // width and height to move.
  entry.Setup("no_such_entry", nullptr, "help");
  entry.rect = {0, 0, 100, 30};
}

TEST(MenuText, AnEntryWithoutAPictureIsNotShown) {
  MenuText entry;
  entry.Setup("no_such_entry", nullptr, "help");
  EXPECT_FALSE(entry.ShowAt(50, 600));
  EXPECT_EQ(entry.shown, 0);
  EXPECT_FALSE(entry.Hit(0, 0));
}

TEST(MenuText, ShowingFadesInOver30FramesBeforeItCanBePointedAt) {
  MenuText entry;
  Size(entry);
  ASSERT_TRUE(entry.ShowAt(50, 600));
  // ShowAt takes the top before the left and keeps the size: 50 and 600 give 600 + 100 = 700 and
  // 50 + 30 = 80.
  EXPECT_EQ(entry.rect, (IntRect{600, 50, 700, 80}));
  EXPECT_EQ(entry.alpha, 0);
  EXPECT_FALSE(entry.Hit(650, 60));
  entry.Act();
  EXPECT_EQ(entry.alpha, 9);  // 1 / 30 of 255, rounded
  // Starts at 1 because one Act has already run, which makes kFadeFrames in all.
  for (int i = 1; i < MenuText::kFadeFrames; ++i) entry.Act();
  EXPECT_EQ(entry.alpha, 255);
  EXPECT_EQ(entry.fadeCounter, Unset);
  EXPECT_TRUE(entry.Hit(650, 60));
  // The right edge is exclusive: x = 699 is the last column inside.
  EXPECT_FALSE(entry.Hit(700, 60));
}

TEST(MenuText, TheBounceLiftsUpTo5PixelsAndThePulseGrowsUpTo10) {
  MenuText entry;
  Size(entry);
  entry.ShowAt(0, 0);
  entry.fadeCounter = Unset;
  entry.bounceCounter = 0;
  std::vector<std::int32_t> lifts;
  for (int i = 0; i < 10; ++i) {
    // Read before Act, so the first lift belongs to frame 0. The tenth Act then ends the bounce.
    lifts.push_back(entry.Lift());
    entry.Act();
  }
  EXPECT_EQ(lifts, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 4, 3, 2, 1}));
  EXPECT_EQ(entry.bounceCounter, Unset);
  entry.StartPulse();
  for (int i = 0; i < 10; ++i) entry.Act();
  EXPECT_EQ(entry.Growth(), 10);
  for (int i = 0; i < 10; ++i) entry.Act();
  EXPECT_EQ(entry.pulseCounter, Unset);
  EXPECT_EQ(entry.Growth(), 0);
}

}  // namespace
