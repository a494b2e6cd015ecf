// The scenario lists' heights and the prologue windows' text widths.

#include <gtest/gtest.h>

#include "campaign/select/SelectionLayout.h"

namespace {

// Checks the pixel arithmetic of the selection screen's windows with plain numbers, without a
// window or a script. The list heights depend on which list is asked for and on its share; the
// band's width also depends on how tall its text is.
TEST(SelectionLayout, TwoListsShare488PixelsByThePercentage) {
  EXPECT_EQ(ScenarioListVisibleHeight(false, 0.0), 560);
  EXPECT_EQ(ScenarioListVisibleHeight(true, 0.0), 560);
  EXPECT_EQ(ScenarioListVisibleHeight(true, 0.25), 122);
  EXPECT_EQ(ScenarioListVisibleHeight(false, 0.25), 366);
  // Three rows do not fill the list, so the content is the visible height plus 8; twelve rows need
  // more and set the height themselves.
  EXPECT_EQ(ScenarioListContentHeight(3, 560), 568);
  EXPECT_EQ(ScenarioListContentHeight(12, 560), 736);
}

TEST(SelectionLayout, TheBandKeeps15PercentMarginsAndMakesRoomForTheScrollBar) {
  const BandLayout shortText = PrologueBandLayout(800, 800, 208);
  // 15 percent of 800 is 120 on either side, which leaves 800 - 240 = 560 for the text.
  EXPECT_EQ(shortText.margin, 120);
  EXPECT_EQ(shortText.wrapWidth, 560);
  EXPECT_EQ(shortText.contentHeight, 240);
  EXPECT_EQ(shortText.windowWidth, 800);
  const BandLayout longText = PrologueBandLayout(800, 800, 209);
  // 208 pixels of text still fit; one more costs the window 14 pixels of width.
  EXPECT_EQ(longText.windowWidth, 786);
  EXPECT_EQ(PrologueTallWrapWidth(440), 392);
}

}  // namespace
