// The window table's set-up: the in-place set-ups with their frame kinds and
// alphas under "wnd_alpha", the fall-back of a missing frame image, the
// button image from "wnd_button", and the construction order.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "battle/sides/player/WindowTable.h"
#include "battle/ui/BattleWnd.h"
#include "battle/ui/screen/AllLifeWnd.h"
#include "battle/ui/screen/BattleStatusWnd.h"
#include "battle/ui/screen/MiniMapWnd.h"
#include "battle/ui/screen/PauseWnd.h"
#include "battle/ui/screen/TimeWnd.h"
#include "battle/ui/windows/CorpsWnd.h"
#include "battle/ui/windows/GroupWnd.h"
#include "battle/ui/windows/TroopWnd.h"
#include "ui/font/UiFonts.h"

namespace {

class WindowTableTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    CreateUiFonts();
  }
  void TearDown() override {
    // The talk windows outlive the test: nothing made with its device stays.
    WindowTable& table = TheWindowTable();
    for (FrameWnd* window : table.Instances()) window->ReleaseImage();
    table.message.nextMark.ReleaseImage();
    PictureWnd::ResetSharedSettings();
    DeleteUiFonts();
    UiTest::TearDown();
  }
};

struct AlphaCase {
  const char* context;
  bool skins;
  std::int32_t commandKind, commandAlpha, panelKind, panelAlpha, detailAlpha;
};

TEST_F(WindowTableTest, InPlaceSetUpsTakeKindsAndAlphas) {
  // The images stay loaded once read: the case without them comes first.
  const AlphaCase cases[] = {
      // Without frame images the command menu falls back to kind 1; the power
      // panel keeps kind 3.
      {"", false, FrameWnd::kShadowed, 216, FrameWnd::kWide, 192, 255},
      // The default ratio keeps the alphas; frame image 0 loaded: kind 2.
      {"", true, FrameWnd::kTiled, 216, FrameWnd::kWide, 192, 255},
      // Half the ratio: 216 → 108, 192 → 96, 255 → 128 (rounded).
      {"wnd_alpha = 50", true, FrameWnd::kTiled, 108, FrameWnd::kWide, 96, 128},
  };
  for (const AlphaCase& c : cases) {
    SCOPED_TRACE(c.context);
    ReadContext(c.context);
    if (c.skins) LoadSkins();
    WindowTable& table = TheWindowTable();
    table.InitAllWindows();
    EXPECT_EQ(table.commandMenu.frameKind, c.commandKind);
    EXPECT_EQ(table.commandMenu.baseAlpha, c.commandAlpha);
    EXPECT_EQ(table.commandMenu.skinName, "menu");
    EXPECT_TRUE(table.commandMenu.draggable);
    EXPECT_FALSE(table.commandMenu.hasCloseBox);
    EXPECT_EQ(table.powerPanel.frameKind, c.panelKind);
    EXPECT_EQ(table.powerPanel.baseAlpha, c.panelAlpha);
    EXPECT_EQ(table.powerPanel.skinName, "commenu");
    EXPECT_EQ(table.secondDetail.baseAlpha, c.detailAlpha);
    EXPECT_EQ(table.secondDetail.skinName, "detail2");
    EXPECT_FALSE(table.secondDetail.draggable);
    for (const PictureWnd& picture : table.pictures) {
      EXPECT_EQ(picture.frameKind, FrameWnd::kContentOnly);
      EXPECT_EQ(picture.baseAlpha, 255);  // kind 4 is never scaled
      EXPECT_EQ(picture.windowRect.right, 1000);
      EXPECT_TRUE(picture.skinName.empty());
    }
    for (FrameWnd* window : table.Instances()) EXPECT_FALSE(window->open);
  }
}

// Set-up only lays the windows out: the pixels of the whole table are made
// when a window is first drawn, not at loading time.
TEST_F(WindowTableTest, SetUpLeavesTheWindowsWithoutPixels) {
  ReadContext("");
  LoadSkins();
  WindowTable& table = TheWindowTable();
  table.InitAllWindows();
  std::int64_t madeBytes = 0, laidOutBytes = 0;
  const auto bytes = [](const DibSurface& s) {
    return std::int64_t{4} * s.bitmap.width * s.bitmap.height;
  };
  for (FrameWnd* window : table.Instances()) {
    laidOutBytes +=
        std::int64_t{4} * window->contentSizeRect.right * window->contentSizeRect.bottom;
    if (window->SurfacesOwed()) continue;
    madeBytes += bytes(window->FrameSurface()) + bytes(window->ContentSurface()) +
                 bytes(window->FaceSurface());
  }
  EXPECT_GT(laidOutBytes, std::int64_t{64} << 20);
  EXPECT_LT(madeBytes, std::int64_t{8} << 20);
  // The tallest list gets its surfaces at its first draw.
  ASSERT_TRUE(table.personsList.SurfacesOwed());
  EXPECT_EQ(table.personsList.ContentSurface().bitmap.height,
            table.personsList.contentSizeRect.bottom);
}

TEST_F(WindowTableTest, ButtonImageOnlyInRange) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"", Unset}, {"wnd_button = 20", Unset}, {"wnd_button = 19", 19}, {"wnd_button = 0", 0}};
  for (const auto& [context, image] : cases) {
    SCOPED_TRACE(context);
    ReadContext(context);
    WindowTable& table = TheWindowTable();
    table.InitAllWindows();
    for (FrameWnd* window : table.Instances()) EXPECT_EQ(window->buttonImage, image);
  }
}

TEST_F(WindowTableTest, TheTalkWindowsAreSetUpInTheirPlaces) {
  ReadContext("");
  LoadSkins();
  // Left over from a picture shown before the set-up.
  PictureWnd::fadeSpeed = 40;
  PictureWnd::keepOnScreen = true;
  PictureWnd::verticalShift = 30;
  WindowTable& table = TheWindowTable();
  table.InitAllWindows();
  EXPECT_EQ(table.message.skinName, "message");
  EXPECT_TRUE(table.dialog.ContentSurface().HasDC());
  EXPECT_TRUE(table.choiceMenu.ContentSurface().HasDC());
  EXPECT_TRUE(table.nameLabel.ContentSurface().HasDC());
  EXPECT_EQ(PictureWnd::fadeSpeed, 100);
  EXPECT_FALSE(PictureWnd::keepOnScreen);
  EXPECT_EQ(PictureWnd::verticalShift, Unset);
  // The menus are the strategy map's own class with their two roles.
  EXPECT_TRUE(table.commandMenu.IsCommandMenu());
  EXPECT_FALSE(table.powerPanel.IsCommandMenu());
}

TEST_F(WindowTableTest, InstancesInConstructionOrder) {
  WindowTable& table = TheWindowTable();
  const std::vector<FrameWnd*> expected = {
      // The battle screen's windows (set-up steps 1 to 7 and 9).
      &TheMiniMapWnd(),     &TheCorpsWnd(),      &TheTroopWnd(),     &TheBattleStatusWnd(),
      &TheAllLifeWnd(),     &ThePauseWnd(),      &TheGroupWnd(),     &TheHelpWnd(),
      &TheTimeWnd(),        &table.commandMenu,  &table.powerPanel,  &table.heroMenu,
      &TheWarWnd(),         &table.unitHiring,   &table.spotHiring,  &table.status,
      &table.tempStatus,    &TheSaveWnd(),       &TheLoadWnd(),      &table.powersList,
      &table.personsList,   &TheToolWnd(),       &TheTurnWnd(),      &table.heroMembers,
      &table.diplomacy,     &table.dungeonList,  &TheChoiceWnd(),    &table.politics,
      &table.politicsGrid,  &table.itemShop,     &TheDialogWnd(),    &TheMessageWnd(),
      &TheNameLabelWnd(),   &TheDetailWnd(),     &TheDetail2Wnd(),   &TheCharaWnds()[0],
      &TheCharaWnds()[1],   &TheCharaWnds()[2],  &TheCharaWnds()[3], &ThePictureWnds()[0],
      &ThePictureWnds()[1], &ThePictureWnds()[2]};
  // The simulation window (step 20) follows the load window.
  std::vector<FrameWnd*> inOrder = expected;
  inOrder.insert(inOrder.begin() + 19, &TheBattleWnd());
  EXPECT_EQ(table.Instances(), inOrder);
}

TEST_F(WindowTableTest, WithoutTheBattleScreensWindowsTheOthersKeepTheirOrder) {
  WindowTable& table = TheWindowTable();
  const std::vector<FrameWnd*> all = table.Instances();
  BattleScreenWindows* const installed = table.battleWindows.Get();
  table.battleWindows.Set(nullptr);
  LoadSkins();
  table.InitAllWindows();
  const std::vector<FrameWnd*> without = table.Instances();
  table.battleWindows.Set(installed);
  // The battle screen's nine (steps 1 to 7, 9 and 20) are left out, the
  // rest stand as before and are set up all the same.
  std::vector<FrameWnd*> expected;
  for (FrameWnd* window : all) {
    bool battle = false;
    for (std::int32_t step : {1, 2, 3, 4, 5, 6, 7, 9, 20})
      battle = battle || installed->Instance(step) == window;
    if (!battle) expected.push_back(window);
  }
  EXPECT_EQ(all.size(), expected.size() + 9);
  EXPECT_EQ(without, expected);
  EXPECT_EQ(table.commandMenu.skinName, "menu");
}

TEST_F(WindowTableTest, TheBattleSelectionWindowsAreSetUp) {
  LoadSkins();
  WindowTable& table = TheWindowTable();
  table.InitAllWindows();
  EXPECT_EQ(TheCorpsWnd().skinName, "corps");
  EXPECT_FALSE(TheCorpsWnd().draggable);
  EXPECT_EQ(TheGroupWnd().skinName, "corps");
  EXPECT_TRUE(TheGroupWnd().draggable);
  EXPECT_EQ(TheTroopWnd().innerRect.right - TheTroopWnd().innerRect.left, TroopWnd::kWidth);
  EXPECT_EQ(TheTroopWnd().ContentVisibleHeight(), TroopWnd::kVisibleHeight);
  EXPECT_EQ(TheTroopWnd().contentRect.top - TheTroopWnd().innerRect.top, TroopWnd::kHeaderHeight);
  // The header's items from the inner area: the close box at its top
  // right, the retreat button left of it, the last kind button at 316.
  const IntRect& inner = TheTroopWnd().innerRect;
  EXPECT_EQ(TheTroopWnd().itemRects[0],
            (IntRect{inner.right - 16, inner.top, inner.right, inner.top + 16}));
  EXPECT_EQ(TheTroopWnd().itemRects[19].right, inner.left + 316);
}

TEST_F(WindowTableTest, TheStatusWindowsAndListsAreSetUp) {
  ReadContext("wnd_alpha = 50");
  LoadSkins();
  WindowTable& table = TheWindowTable();
  table.InitAllWindows();
  EXPECT_EQ(table.status.skinName, "status");
  EXPECT_EQ(table.status.baseAlpha, 116);  // 232 at half the ratio
  EXPECT_EQ(table.tempStatus.skinName, "status");
  EXPECT_EQ(table.status.contentRect.right - table.status.contentRect.left, 380);
  EXPECT_EQ(table.status.ContentVisibleHeight(), 420);
  // The second status window keeps its own class: no input, no buttons.
  EXPECT_FALSE(table.tempStatus.AcceptsInput());
  EXPECT_TRUE(table.tempStatus.IsHoverWindow());
  EXPECT_TRUE(table.status.AcceptsInput());
  EXPECT_EQ(table.powersList.skinName, "powerinfo");
  EXPECT_EQ(table.powersList.baseAlpha, 128);
  EXPECT_EQ(table.personsList.skinName, "personinfo");
  EXPECT_EQ(table.personsList.ContentVisibleHeight(), 400);
}

}  // namespace
