// The tool window: its battle-watch defaults and toggles, the sliders (the
// music while it is dragged, the effects and the portrait level when the
// knob is let go), the commands that work on the strategy map only, the
// question before the title, where it opens, and the slot windows it
// closes with it.

#include <gtest/gtest.h>

#include "SystemWindowsSupport.h"
#include "core/image/PictureCache.h"
#include "ui/slots/SaveWnd.h"
#include "ui/system/HelpWnd.h"
#include "ui/system/ToolWnd.h"
#include "world/ContextSettings.h"

namespace {

using systemtest::SystemWindowTest;
using uitest::Cp;

class ToolWndTest : public SystemWindowTest {
 protected:
  ToolWnd& Tool() { return TheToolWnd(); }
  // Opened in the middle, at rest after its flight.
  void OpenSettled() {
    Tool().Open(true, IntPoint{10, 10});
    Step(12);
  }
  IntPoint ItemPoint(std::int32_t item) {
    return Middle(Tool(), Tool().items[static_cast<std::size_t>(item)]);
  }
  // Presses the knob, drags it by dx (the held button is offered every
  // frame) and lets it go there.
  void Drag(std::int32_t knob, std::int32_t dx) {
    const IntPoint at = ItemPoint(knob);
    EXPECT_EQ(Tool().OnPress(true, at.x, at.y), MouseResult::Capture);
    if (dx != 0) Tool().OnPress(true, at.x + dx, at.y);
    Tool().OnClick(at.x + dx, at.y);
  }
};

TEST_F(ToolWndTest, TheBattleWatchChoicesStartAndToggle) {
  EXPECT_TRUE(Tool().watchOwnBattles);
  EXPECT_FALSE(Tool().askOtherBattles);
  OpenSettled();
  const IntPoint ask = ItemPoint(ToolWnd::kAskOwn);
  EXPECT_EQ(Tool().OnPress(true, ask.x, ask.y), MouseResult::Swallowed);
  EXPECT_FALSE(Tool().watchOwnBattles);
  EXPECT_EQ(effects_.back(), "change");
  const IntPoint offer = ItemPoint(ToolWnd::kAskOther);
  Tool().OnPress(true, offer.x, offer.y);
  EXPECT_TRUE(Tool().askOtherBattles);
}

// Each pair shows its choice: the chosen item a button face over its whole
// rectangle, the other only its caption in a frame. A click moves the face.
TEST_F(ToolWndTest, TheChosenWatchItemIsAButtonFaceTheOtherFramedText) {
  OpenSettled();
  const auto inside = [&](std::int32_t item) {
    IntRect r = Tool().items[static_cast<std::size_t>(item)];
    r = {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    return std::pair(DrawnPixels(Tool(), r), (r.right - r.left) * (r.bottom - r.top));
  };
  const auto expectFace = [&](std::int32_t chosen, std::int32_t other) {
    SCOPED_TRACE(chosen);
    const auto [face, faceArea] = inside(chosen);
    const auto [text, textArea] = inside(other);
    EXPECT_GT(face, faceArea * 9 / 10);
    EXPECT_GT(text, 0);
    EXPECT_LT(text, textArea / 2);
  };
  expectFace(ToolWnd::kWatchOwn, ToolWnd::kAskOwn);
  expectFace(ToolWnd::kSkipOther, ToolWnd::kAskOther);
  Click(Tool(), ItemPoint(ToolWnd::kAskOwn));
  Click(Tool(), ItemPoint(ToolWnd::kAskOther));
  expectFace(ToolWnd::kAskOwn, ToolWnd::kWatchOwn);
  expectFace(ToolWnd::kAskOther, ToolWnd::kSkipOther);
}

TEST_F(ToolWndTest, TheMusicFollowsTheDragAndTheEffectsTheRelease) {
  OpenSettled();
  EXPECT_DOUBLE_EQ(manager_.bgm.MasterLevel(), 0.5);
  const IntPoint music = ItemPoint(ToolWnd::kMusicKnob);
  Tool().OnPress(true, music.x, music.y);
  Tool().OnPress(true, music.x + 56, music.y);
  // A quarter of the 224-pixel track further.
  EXPECT_DOUBLE_EQ(manager_.bgm.MasterLevel(), 0.75);
  Tool().OnClick(music.x + 56, music.y);
  EXPECT_DOUBLE_EQ(manager_.bgm.MasterLevel(), 0.75);

  const IntPoint sound = ItemPoint(ToolWnd::kSoundKnob);
  Tool().OnPress(true, sound.x, sound.y);
  Tool().OnPress(true, sound.x - 56, sound.y);
  EXPECT_DOUBLE_EQ(manager_.se.MasterLevel(), 0.5);
  Tool().OnClick(sound.x - 56, sound.y);
  EXPECT_DOUBLE_EQ(manager_.se.MasterLevel(), 0.25);
}

TEST_F(ToolWndTest, AKnobLetGoWithoutMovingChangesNothing) {
  OpenSettled();
  Drag(ToolWnd::kSoundKnob, 0);
  EXPECT_DOUBLE_EQ(manager_.se.MasterLevel(), 0.5);
  Drag(ToolWnd::kMusicKnob, 0);
  EXPECT_DOUBLE_EQ(manager_.bgm.MasterLevel(), 0.5);
}

TEST_F(ToolWndTest, ADragStopsAtTheTrackEndsAndOutsideTheWindow) {
  OpenSettled();
  // From the knob's middle (content x 172) to the content's right edge.
  Drag(ToolWnd::kSoundKnob, 298 - 172);
  // The last pixel of the track: (224 - 1) / 224.
  EXPECT_DOUBLE_EQ(manager_.se.MasterLevel(), 223.0 / 224.0);
  Drag(ToolWnd::kSoundKnob, 2 - Tool().items[ToolWnd::kSoundKnob].left - 12);
  EXPECT_DOUBLE_EQ(manager_.se.MasterLevel(), 0.0);
  // Out of the window the knob stays where it was dragged last; letting it
  // go there applies that place.
  const IntPoint at = ItemPoint(ToolWnd::kMusicKnob);
  Tool().OnPress(true, at.x, at.y);
  Tool().OnPress(true, at.x + 28, at.y);
  Tool().OnPress(true, at.x + 1000, at.y);
  Tool().OnClick(at.x + 1000, at.y);
  EXPECT_DOUBLE_EQ(manager_.bgm.MasterLevel(), 0.625);
}

TEST_F(ToolWndTest, ThePortraitSliderOnlyWithFullBodyDetails) {
  // Without full-body details the row is neither drawn nor hit.
  OpenSettled();
  EXPECT_EQ(Tool().items[ToolWnd::kPortraitKnob], IntRect{});
  const IntPoint place = OnScreen(Tool(), 136, 268);
  EXPECT_FALSE(Tool().OnHover(place.x, place.y));
  EXPECT_FALSE(TheHelpWnd().IsOpen());
  Tool().Close(false);

  // With them: the level shows as 10 - cut; the knob at the right end cuts
  // every effect, on release.
  Build("fullbody_detail = on");
  ASSERT_TRUE(FullbodyDetail);
  PortraitEffectCut = 0;
  Tool().items[ToolWnd::kPortraitKnob] = {120, 260, 152, 276};
  Tool().portraitLabel = {4, 260, 120, 276};
  Tool().portraitTrack = {120, 266, 284, 270};
  OpenSettled();
  Render();
  SaveShot("tool_window_portraits");
  EXPECT_GT(DrawnPixels(Tool(), Tool().portraitLabel), 0);
  EXPECT_EQ(Tool().items[ToolWnd::kPortraitKnob].left, 120 - 16);
  const IntPoint knob = ItemPoint(ToolWnd::kPortraitKnob);
  EXPECT_TRUE(Tool().OnHover(knob.x, knob.y));
  EXPECT_TRUE(TheHelpWnd().IsOpen());
  const std::int32_t toEdge = 298 - 120;
  Tool().OnPress(true, knob.x, knob.y);
  Tool().OnPress(true, knob.x + toEdge, knob.y);
  EXPECT_EQ(PortraitEffectCut, 0);
  Tool().OnClick(knob.x + toEdge, knob.y);
  EXPECT_EQ(PortraitEffectCut, 10);
}

TEST_F(ToolWndTest, CommandsWorkOnTheStrategyMapOnly) {
  links_.mode = 0;
  OpenSettled();
  const IntPoint title = ItemPoint(ToolWnd::kTitle);
  EXPECT_EQ(Tool().OnPress(true, title.x, title.y), MouseResult::Handled);
  EXPECT_EQ(Tool().pressedItem, Unset);
  Tool().OnClick(title.x, title.y);
  EXPECT_TRUE(links_.dialogs.empty());
  // The flash mark still shows over them.
  EXPECT_TRUE(Tool().OnHover(title.x, title.y));

  links_.mode = 1;
  EXPECT_EQ(Tool().OnPress(true, title.x, title.y), MouseResult::Capture);
  Tool().OnClick(title.x, title.y);
  ASSERT_EQ(links_.dialogs.size(), 1u);
  EXPECT_EQ(links_.dialogs[0].key, "title");
  EXPECT_EQ(links_.dialogs[0].text, Cp("ゲームを終了してタイトル画面に戻りますか？"));
  EXPECT_EQ(links_.dialogs[0].kind, 2);
  EXPECT_EQ(links_.dialogs[0].value, 50);

  const IntPoint save = ItemPoint(ToolWnd::kSave);
  Click(Tool(), save);
  EXPECT_TRUE(TheSaveWnd().IsOpen());
}

TEST_F(ToolWndTest, ItOpensCentredOrInTheCorner) {
  Tool().Open(false, std::nullopt);
  EXPECT_EQ(Tool().restingRect.right, kW);
  EXPECT_EQ(Tool().restingRect.bottom, kH);
  Tool().Close(false);
  Tool().Open(true, IntPoint{5, 5});
  EXPECT_EQ(Tool().restingRect.left, (kW - Tool().windowRect.right) / 2);
  EXPECT_EQ(Tool().restingRect.top, (kH - Tool().windowRect.bottom) / 2);
}

TEST_F(ToolWndTest, ClosingItTakesTheSlotWindowsWithIt) {
  OpenSettled();
  Click(Tool(), ItemPoint(ToolWnd::kSave));
  Step(12);
  ASSERT_TRUE(TheSaveWnd().IsOpen(true));
  Tool().Close(true);
  EXPECT_TRUE(TheSaveWnd().IsClosing());
  Step(12);
  EXPECT_FALSE(TheSaveWnd().IsOpen());
  EXPECT_FALSE(Tool().IsOpen());
}

}  // namespace
