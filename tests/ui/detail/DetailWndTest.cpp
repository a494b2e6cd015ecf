// The detail windows: sized to the description within their limits, placed
// opposite the mouse, nothing for a territory without a description, the
// headings of a power, the full-body view only when both settings say "on"
// exactly, and its size by the screen.

#include <gtest/gtest.h>

#include <string>

#include "../system/SystemWindowsSupport.h"
#include "core/image/PictureCache.h"
#include "core/loop/Options.h"
#include "script/GameData.h"
#include "ui/detail/Detail2Wnd.h"
#include "ui/detail/DetailWnd.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using systemtest::SystemWindowTest;

class DetailWndTest : public SystemWindowTest {
 protected:
  static std::int32_t ContentHeight(const FrameWnd& w) {
    return w.contentRect.bottom - w.contentRect.top;
  }
  static std::int32_t ContentWidth(const FrameWnd& w) {
    return w.contentRect.right - w.contentRect.left;
  }
  // A description of so many lines.
  static std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line$";
    return text + ";";
  }
  DetailWnd& Detail() { return TheDetailWnd(); }
};

TEST_F(DetailWndTest, AUnitsHelpKeepsWithinItsHeights) {
  struct Case {
    int lines;
    std::int32_t height;
  };
  // Lines of 28 pixels from y 36: one line needs 68 (at least 128), twelve
  // 376, twenty more than 480.
  for (const Case c : {Case{1, 128}, Case{12, 12 * 28 + 4 + 36}, Case{20, 480}}) {
    Build("", "detail {\n  lisette = " + Lines(c.lines) + "\n}\n");
    Detail().OpenUnitHelp(*data_->FindUnit("lisette"));
    EXPECT_EQ(ContentWidth(Detail()), 430) << c.lines;
    EXPECT_EQ(ContentHeight(Detail()), c.height) << c.lines;
    EXPECT_EQ(Detail().layer, 20);
    Detail().Close(false);
  }
}

TEST_F(DetailWndTest, TheUnitsHelpOpensBelowTheStatusWindows) {
  Build("", "detail {\n  lisette = " + Lines(1) + "\n}\n");
  Detail().OpenUnitHelp(*data_->FindUnit("lisette"));
  // None open: the top-right corner.
  EXPECT_EQ(Detail().restingRect.right, kW);
  EXPECT_EQ(Detail().restingRect.top, 0);
  links_.anchor = IntRect{700, 50, 790, 200};
  Detail().OpenUnitHelp(*data_->FindUnit("lisette"));
  // Below that window, kept on the screen.
  EXPECT_EQ(Detail().restingRect.right, kW);
  EXPECT_EQ(Detail().restingRect.top, 200);
  links_.anchor = IntRect{-40, 50, 100, 120};
  Detail().OpenUnitHelp(*data_->FindUnit("lisette"));
  EXPECT_EQ(Detail().restingRect.left, 0);
}

TEST_F(DetailWndTest, ATerritoryWithoutDescriptionOpensNothing) {
  Build("", "detail {\n  castle = " + Lines(2) + "\n}\n");
  Detail().OpenSpotDetail(*data_->FindSpot("village"), 100, 100);
  EXPECT_FALSE(Detail().IsOpen());
  // A territory with one, the mouse on the left: on the right, at the
  // bottom.
  Detail().OpenSpotDetail(*data_->FindSpot("castle"), 100, 100);
  EXPECT_TRUE(Detail().IsOpen());
  EXPECT_EQ(ContentWidth(Detail()), 450);
  EXPECT_EQ(ContentHeight(Detail()), 2 * 32 + 4 + 70);
  EXPECT_EQ(Detail().restingRect.right, kW);
  EXPECT_EQ(Detail().restingRect.bottom, kH);
  EXPECT_GT(DrawnPixels(Detail(), {10, 0, 450, 50}), 0);
  // Pointing at one without a description closes the open one.
  Detail().OpenSpotDetail(*data_->FindSpot("village"), 500, 100);
  EXPECT_FALSE(Detail().IsOpen());
}

TEST_F(DetailWndTest, APowerOpensOppositeTheMouse) {
  PowerData& gald = *data_->FindPower("gald");
  Detail().OpenPowerDetail(gald, 600, 500);
  EXPECT_EQ(Detail().restingRect.left, 0);
  EXPECT_EQ(Detail().restingRect.top, 0);
  Detail().OpenPowerDetail(gald, 100, 100);
  EXPECT_EQ(Detail().restingRect.right, kW);
  EXPECT_EQ(Detail().restingRect.bottom, kH);
  EXPECT_EQ(ContentWidth(Detail()), 600);
  EXPECT_EQ(ContentHeight(Detail()), 200);
}

TEST_F(DetailWndTest, APowersHeadingsTakeTheirLines) {
  const IntRect first{0, 24, 472, 44}, second{0, 44, 472, 64};
  struct Case {
    const char* definition;
    bool firstLine;
  };
  // "head" alone goes to the second line; with "head2" both are used,
  // except for an event power, whose "head2" is never shown.
  for (const Case c : {Case{"head = H\n", false}, Case{"head = H\n  head2 = I\n", true},
                       Case{"head = H\n  head2 = I\n  event = on\n", false}}) {
    Build("", std::string("power p {\n  ") + c.definition + "}\n");
    PowerData power;
    power.id = "p";
    power.gameData = data_.get();
    Detail().OpenPowerDetail(power, 100, 100);
    EXPECT_EQ(DrawnPixels(Detail(), first) > 0, c.firstLine) << c.definition;
    EXPECT_GT(DrawnPixels(Detail(), second), 0) << c.definition;
    Detail().Close(false);
  }
}

TEST_F(DetailWndTest, TheFullBodyViewNeedsBothSettingsExactlyOn) {
  struct Case {
    const char* context;
    const char* value;
    bool fullBody;
  };
  for (const Case c :
       {Case{"fullbody_detail = on", "on", true}, Case{"fullbody_detail = on", "off", false},
        Case{"fullbody_detail = off", "on", false}}) {
    Build(c.context,
          std::string("unit u {\n  class = soldier\n  picture_detail = ") + c.value + "\n}\n");
    UnitData unit;
    unit.id = unit.definition = "u";
    unit.unitClass = "soldier";
    unit.gameData = data_.get();
    Detail().OpenUnitPicture(unit, 100, 100);
    EXPECT_EQ(TheDetail2Wnd().IsOpen(), c.fullBody) << c.context << " " << c.value;
    EXPECT_EQ(Detail().IsOpen(), !c.fullBody) << c.context << " " << c.value;
    Step(12);
    const auto frame = Render();
    SaveShot(std::string("detail_") + (c.fullBody ? "full" : "face") + "_" + c.value);
    // The window stands in the middle of the screen (full body) or at the
    // bottom right (the mouse at the top left).
    const IntPoint inside = c.fullBody ? IntPoint{400, 300} : IntPoint{700, 560};
    EXPECT_NE(frame[static_cast<std::size_t>(inside.y) * kW + inside.x] & 0xFFFFFF, 0u);
    Detail().Close(false);
    TheDetail2Wnd().Close(false);
  }
}

TEST_F(DetailWndTest, TheFullBodyViewTakesTheScreenLessItsMargins) {
  Detail2Wnd& large = TheDetail2Wnd();
  EXPECT_EQ(ContentWidth(large), 672);
  EXPECT_EQ(ContentHeight(large), 472);
  ScreenWidth = 1600;
  ScreenHeight = 1200;
  large.Attach(&manager_.window, &player_);
  EXPECT_EQ(ContentWidth(large), 900);
  EXPECT_EQ(ContentHeight(large), 700);
}

}  // namespace
