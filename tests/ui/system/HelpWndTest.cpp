// The help window: sized to its text at the top-left corner, closed by an
// empty text, its layer by the screen, a territory's summary with its rows
// of troops, and the near transparency while the mouse is over it.

#include <gtest/gtest.h>

#include "SystemWindowsSupport.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/font/UiFonts.h"
#include "ui/system/HelpWnd.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using systemtest::SystemWindowTest;
using uitest::Cp;

class HelpWndTest : public SystemWindowTest {
 protected:
  // Taken from contentRect, so the border and title around the content do not count.
  static std::int32_t ContentWidth(const FrameWnd& w) {
    return w.contentRect.right - w.contentRect.left;
  }
  static std::int32_t ContentHeight(const FrameWnd& w) {
    return w.contentRect.bottom - w.contentRect.top;
  }
  // Measured on the help window's own content surface. The font is selected first because the
  // width depends on it, and it stays selected afterwards.
  std::int32_t TextWidth(const std::string& text) {
    platform::DrawContext& dc = *TheHelpWnd().ContentSurface().dc;
    dc.SelectFont(GetUiFont(UiFont::Normal14));
    return dc.MeasureText(text).width;
  }
};

TEST_F(HelpWndTest, ALineOfTextSizesTheWindowAndAnEmptyTextClosesIt) {
  HelpWnd& help = TheHelpWnd();
  const std::string text = Cp("領地を左クリックすると選択します。");
  help.ShowText(text);
  ASSERT_TRUE(help.IsOpen());
  EXPECT_EQ(ContentWidth(help), TextWidth(text) + 20);
  // One line of 18 with 4 and 16 added; the same sum gives 56 for the two lines of the wrapping
  // test.
  EXPECT_EQ(ContentHeight(help), 38);
  EXPECT_EQ(help.rect.left, 0);
  EXPECT_EQ(help.rect.top, 0);
  EXPECT_EQ(help.rect.right, help.windowRect.right);
  EXPECT_GT(DrawnPixels(help, {8, 8, 8 + TextWidth(text), 26}), 0);
  help.ShowText("");
  EXPECT_FALSE(help.IsOpen());
}

// Set up and attached, the help window holds no pixels until its first
// text, which is then drawn on a clear ground.
TEST_F(HelpWndTest, AttachingLeavesTheSurfacesOwedUntilTheFirstText) {
  HelpWnd& help = TheHelpWnd();
  // Repeats the two steps the fixture has already taken, with the owner and player the window
  // already holds.
  help.Setup();
  help.Attach(help.owner, help.player);
  EXPECT_TRUE(help.SurfacesOwed());
  const std::string text = Cp("領地を左クリックすると選択します。");
  help.ShowText(text);
  EXPECT_FALSE(help.SurfacesOwed());
  EXPECT_GT(DrawnPixels(help, {8, 8, 8 + TextWidth(text), 26}), 0);
  EXPECT_EQ(help.ContentSurface().dc->GetBackgroundMode(), platform::BackgroundMode::Transparent);
}

TEST_F(HelpWndTest, LongTextsWrapAndTallOnesAreCut) {
  HelpWnd& help = TheHelpWnd();
  std::string wide;
  // Sixty full-width characters without a line break, too wide for one line and expected to fill
  // two.
  for (int i = 0; i < 60; ++i) wide += Cp("あ");
  help.ShowText(wide);
  EXPECT_LE(ContentWidth(help), HelpWnd::kTextWidth + 20);
  EXPECT_EQ(ContentHeight(help), 2 * 18 + 4 + 16);
  std::string tall;
  // Thirty lines would need at least 30 * 18 + 4 + 16 = 560, so the height stops at its limit of
  // 480.
  for (int i = 0; i < 30; ++i) tall += "line\n";
  help.ShowText(tall);
  EXPECT_EQ(ContentHeight(help), 480);
}

TEST_F(HelpWndTest, TextsStandOnTheirScreensLayer) {
  HelpWnd& help = TheHelpWnd();
  links_.mode = 2;
  help.ShowText("battle");
  EXPECT_EQ(help.layer, 20);
  links_.mode = 1;
  help.ShowText("map");
  EXPECT_EQ(help.layer, -1);
  // The mode is still 1, where a plain text stands on -1: a territory's summary goes to layer 20
  // even there.
  help.ShowSpotInfo(*data_->FindSpot("village"));
  EXPECT_EQ(help.layer, 20);
}

TEST_F(HelpWndTest, GarrisonRowsShareTheirHeight) {
  // The heights fit 180 shared out in whole pixels and capped at 24: 7 leaders would get 25 and
  // are held to 24, 8 get 22, 30 get 6. No leaders at all still gives a full row's height.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 24}, {1, 24},  {7, 24},
                                                         {8, 22}, {10, 18}, {30, 6}};
  for (const auto& [leaders, height] : cases) {
    EXPECT_EQ(HelpWnd::SpotRowHeight(leaders), height) << leaders;
  }
}

TEST_F(HelpWndTest, ATerritorySummaryHasARowPerTroop) {
  HelpWnd& help = TheHelpWnd();
  // The village has no members, so the two lines alone make up the height of 48.
  help.ShowSpotInfo(*data_->FindSpot("village"));
  EXPECT_EQ(ContentWidth(help), 300);
  EXPECT_EQ(ContentHeight(help), 48);
  EXPECT_GT(DrawnPixels(help, HelpWnd::kSpotLine2), 0);
  // Two troops at the castle: rows of 24 below the two lines.
  help.ShowSpotInfo(*data_->FindSpot("castle"));
  // The rows count leaders: lisette and alnos make two, and lisette's three soldiers add none,
  // which gives 96.
  EXPECT_EQ(ContentHeight(help), 48 + 2 * 24);
  EXPECT_TRUE(help.IsOpen());
}

TEST_F(HelpWndTest, TheRelationShowsOnlyForAPlayerSide) {
  HelpWnd& help = TheHelpWnd();
  SpotData& fort = *data_->FindSpot("fort");
  // After the owner's name, right of where the roamers' count would end.
  const auto relationPixels = [&] {
    platform::DrawContext& dc = *help.ContentSurface().dc;
    dc.SelectFont(GetUiFont(UiFont::Normal14));
    // Starts past the margin of 8, the owner's name and a gap of 16, so the name itself is not
    // counted as a relation.
    const std::int32_t left = 8 + dc.MeasureText(Cp("ガルド")).width + 16;
    return DrawnPixels(help, {left, 8, 300, 24});
  };
  help.ShowSpotInfo(fort);
  EXPECT_EQ(relationPixels(), 0);
  data_->playerPower = data_->FindPower("altea");
  // Shown again because the pixels counted are those of the last drawing, made before there was a
  // player's power.
  help.ShowSpotInfo(fort);
  EXPECT_GT(relationPixels(), 0);
}

TEST_F(HelpWndTest, ASkillsHelpIsItsBuiltTextOnTheTopLayer) {
  // The standard world defines no skill, so it is built again with one added; the unit is looked
  // up only afterwards, in the new game.
  Build("", "skill cure {\n  name = 回復\n  help = 傷を癒す\n  func = heal\n}\n");
  HelpWnd& help = TheHelpWnd();
  help.ShowSkillHelp("cure", data_->FindUnit("lisette"));
  EXPECT_TRUE(help.IsOpen());
  EXPECT_EQ(help.layer, 20);
  EXPECT_GT(DrawnPixels(help, {8, 8, 100, 26}), 0);
}

TEST_F(HelpWndTest, ItTurnsAlmostTransparentUnderTheMouse) {
  HelpWnd& help = TheHelpWnd();
  help.ShowText("text");
  // Read after the text is shown, so the test holds for whatever level the setup chose. The point
  // (5, 5) is inside because the window sits in the screen's corner.
  const std::int32_t setUp = help.faceAlpha;
  EXPECT_FALSE(help.OnHover(5, 5));
  EXPECT_EQ(help.faceAlpha, HelpWnd::kHoverAlpha);
  EXPECT_FALSE(help.OnLeave());
  EXPECT_EQ(help.faceAlpha, setUp);
}

}  // namespace
