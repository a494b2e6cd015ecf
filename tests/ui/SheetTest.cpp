// Full-screen sheets: fade lengths and curves, the lock, chains of title
// cards and fades, the scene switch at the end of a chain, waiting for
// dialogs and for the message flag, the dungeon backdrop's corners and the
// front-view fades.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/loop/FrameHost.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "platform/sys/Clock.h"
#include "ui/sheet/FadeSheet.h"
#include "ui/sheet/FrontViewAttach.h"
#include "ui/sheet/MessageSheet.h"
#include "ui/sheet/SheetSkins.h"

namespace {

using uitest::UiTest;

// The tests make sheets with new and never delete them; a finished sheet turns up in the task's
// removed or deferred-delete list, and these helpers look there and at the queued lock releases.
class SheetTest : public UiTest {
 protected:
  // A release is queued first, so the lock named "sheet" counts as held only while no release for
  // it is waiting.
  bool Locked() const {
    return manager_.task.IsLocked("sheet") && manager_.task.QueuedReleases().count("sheet") == 0;
  }
  bool Released() const { return manager_.task.QueuedReleases().count("sheet") == 1; }
  // Exactly one entry is required, so a sheet removed twice fails as well as one never removed.
  bool Removed(const Actionable* sheet) const {
    const auto& list = manager_.task.RemovedList();
    return std::count(list.begin(), list.end(), sheet) == 1;
  }
};

TEST_F(SheetTest, FadeToBlackTakesAtLeastTenFramesAndSwitchesTheScene) {
  auto* fade = new FadeOutSheet(6, manager_);
  EXPECT_EQ(fade->skin->alpha, 0);
  EXPECT_EQ(fade->skin->layer, FadeSheet::kLayer);
  fade->Start(4);
  EXPECT_EQ(fade->duration, 10);
  EXPECT_TRUE(Locked());
  EXPECT_EQ(manager_.locked, 1);
  EXPECT_TRUE(InView(fade->skin.get()));
  // Here and below, the first step after Start only puts the sheet on the task list; the counter
  // moves from the second step on.
  Step(1);  // taken on
  std::vector<std::int32_t> alphas;
  for (int i = 0; i < 9; ++i) {
    Step(1);
    alphas.push_back(fade->skin->alpha);
  }
  // Each value is 255 × frame / 10 with halves rounded up: frame 1 gives 25.5, so 26, and frame 3
  // gives 76.5, so 77.
  EXPECT_EQ(alphas, (std::vector<std::int32_t>{26, 51, 77, 102, 128, 153, 179, 204, 230}));
  EXPECT_EQ(manager_.runState, 0);
  EXPECT_TRUE(Locked());
  Step(1);
  EXPECT_EQ(fade->skin->alpha, 255);
  EXPECT_EQ(flow_.sceneCode, 6);
  EXPECT_EQ(manager_.runState, 1);
  EXPECT_TRUE(Released());
  // The screen stays black until the scene ends.
  EXPECT_TRUE(InView(fade->skin.get()));
  EXPECT_TRUE(OnTaskList(fade));
  // The sheet is still on the task list after its last frame, but its counter must not run past
  // the duration.
  Step(3);
  EXPECT_EQ(fade->counter, 10);
}

TEST_F(SheetTest, FadeFromBlackEndsTheChainAndLeavesTheScreen) {
  auto* fade = new FadeInSheet(manager_);
  EXPECT_EQ(fade->skin->alpha, 255);
  fade->Start(20);
  Step(11);
  // 255 × 10 / 20 is 127.5, rounded up to 128 before it is subtracted, which leaves 127.
  EXPECT_EQ(fade->skin->alpha, 255 - 128);  // 10 of 20
  Step(10);
  EXPECT_EQ(fade->skin->alpha, 0);
  EXPECT_FALSE(InView(fade->skin.get()));
  EXPECT_TRUE(Removed(fade));
  EXPECT_TRUE(Released());
  EXPECT_EQ(manager_.runState, 0);
  EXPECT_EQ(flow_.sceneCode, -1);
}

TEST_F(SheetTest, FadeToBlackWaitsWhileADialogIsPendingButFadeFromBlackDoesNot) {
  flow_.dialogPending = true;
  auto* out = new FadeOutSheet(kNoScene, manager_);
  auto* in = new FadeInSheet(manager_);
  out->Start(10);
  in->Start(10);
  // One step to be taken on and five frames: the fade from black counts all five, the other none.
  Step(6);
  EXPECT_EQ(out->counter, 0);
  EXPECT_EQ(in->counter, 5);
  flow_.dialogPending = false;
  // The waiting sheet is already on the task list, so all ten steps count and it ends exactly at
  // 10.
  Step(10);
  EXPECT_EQ(out->counter, 10);
  EXPECT_TRUE(Removed(out));
  EXPECT_FALSE(InView(out->skin.get()));  // no scene: the chain is taken down
}

// Unlike a real scene number, the stay value leaves runState at 0 and takes the sheet off the task
// list, while its black skin remains in the view.
TEST_F(SheetTest, StayValueKeepsTheBlackScreenAndStopsTheSheet) {
  auto* fade = new FadeOutSheet(kStayScene, manager_);
  fade->Start(10);
  Step(11);
  EXPECT_EQ(fade->skin->alpha, 255);
  EXPECT_TRUE(InView(fade->skin.get()));
  EXPECT_FALSE(OnTaskList(fade));
  EXPECT_TRUE(Released());
  EXPECT_EQ(manager_.runState, 0);
  // Deleted with the scene.
  const auto& deferred = manager_.task.DeferDeleteList();
  EXPECT_EQ(std::count(deferred.begin(), deferred.end(), fade), 1);
  // Nothing in the chain takes this skin out of the view, so the test does it.
  manager_.window.view->RemoveFrontView(fade->skin.get());
}

// A title card followed by a fade to black: the band stays at full alpha
// while the fade runs, and both leave when it ends.
TEST_F(SheetTest, TitleCardThenFadeIsOneChain) {
  auto* fade = new FadeOutSheet(kNoScene, manager_);
  auto* card = new MessageSheet(fade, uitest::Cp("第一章　辺境の砦"), manager_, 300, 5, 32);
  EXPECT_EQ(fade->previous, card);
  // The 300 passed in is the middle of the band, which reaches 40 pixels above and below it.
  EXPECT_EQ(card->skin->rect, (IntRect{0, 260, kW, 340}));
  EXPECT_EQ(card->skin->alpha, 0);
  ASSERT_NE(card->skin->image, nullptr);
  // The 0 does not replace the 5 frames given to the constructor, as the alpha of 102 (255 × 2 /
  // 5) shows.
  card->Start(0);
  Step(1);
  Step(2);
  EXPECT_EQ(card->skin->alpha, 102);  // 2 of 5
  Step(3);
  EXPECT_EQ(card->skin->alpha, 255);
  EXPECT_TRUE(InView(fade->skin.get()));
  // The card's last frame started the fade, which has the ten-frame minimum: these five steps are
  // one to be taken on and four frames, and the six below finish it.
  Step(5);
  EXPECT_EQ(card->skin->alpha, 255);
  EXPECT_TRUE(InView(card->skin.get()));
  EXPECT_TRUE(Locked());
  Step(6);
  EXPECT_FALSE(InView(card->skin.get()));
  EXPECT_FALSE(InView(fade->skin.get()));
  EXPECT_TRUE(Removed(card));
  EXPECT_TRUE(Removed(fade));
  EXPECT_TRUE(Released());
}

TEST_F(SheetTest, TitleCardWaitsForAPendingDialog) {
  auto* card = new MessageSheet(nullptr, "A", manager_, 300, 4, 20);
  card->sceneValue = 1;
  card->Start(0);
  // Raised only after Start, so the card has to look at the flag in its frames, not just when it
  // starts.
  flow_.dialogPending = true;
  Step(5);
  EXPECT_EQ(card->counter, 0);
  flow_.dialogPending = false;
  Step(4);
  EXPECT_EQ(card->skin->alpha, 255);
  EXPECT_EQ(flow_.sceneCode, 1);
  EXPECT_EQ(manager_.runState, 1);
  // With no sheet after it, the card switches the scene itself, and it is removed at once, where a
  // fade to black with a scene stays on the task list.
  EXPECT_TRUE(Removed(card));
}

// The counter covers both halves, 4 frames in and 4 out. It holds at 3, one short of full, until
// the message flag drops; then 4 gives alpha 255, 6 gives 127 and 8 ends the chain.
TEST_F(SheetTest, FadingTitleCardHoldsUntilTheMessageIsRead) {
  auto* card = new FadeMessageSheet(nullptr, uitest::Cp("終幕"), manager_, 200, 4, 40);
  card->Start(0);
  EXPECT_TRUE(flow_.messageWaiting);
  Step(1);
  Step(3);
  EXPECT_EQ(card->counter, 3);
  Step(10);
  EXPECT_EQ(card->counter, 3);  // waiting at full fade-in
  flow_.messageWaiting = false;
  Step(1);
  EXPECT_EQ(card->counter, 4);
  EXPECT_EQ(card->skin->alpha, 255);
  Step(2);
  EXPECT_EQ(card->skin->alpha, 255 - 128);  // 2 of 4 out
  EXPECT_TRUE(Locked());
  Step(2);
  EXPECT_EQ(card->skin->alpha, 0);
  EXPECT_TRUE(Released());
  EXPECT_TRUE(Removed(card));
}

// Frame counts of 0 or less from scripts are taken as 1.
TEST_F(SheetTest, NonPositiveFrameCountsAreOneFrame) {
  for (std::int32_t frames : {0, -5}) {
    auto* card = new MessageSheet(nullptr, "x", manager_, 300, frames, 20);
    EXPECT_EQ(card->duration, 1);
    card->Start(frames);
    // One step to be taken on and the single frame.
    Step(2);
    EXPECT_EQ(card->skin->alpha, 255);
    EXPECT_TRUE(Removed(card));
    DeleteRemoved();
  }
  auto* fade = new FadeInSheet(manager_);
  // Fades have their own minimum of ten frames, so a negative count gives 10 here, not 1.
  fade->Start(-3);
  EXPECT_EQ(fade->duration, 10);
}

// The whole frame loop: the last sheet of a chain ends the scene's loop.
TEST_F(SheetTest, TheFrameLoopReturnsWhenTheChainSwitchesTheScene) {
  class Host : public FrameHost {
   public:
    Message PumpMessage() override { return Message::None; }
    void RestoreLostDevice() override {}
    bool IsDeviceLost() override { return false; }
    void ClearToBlack() override {}
    void Present() override {}
    void RequestClose() override {}
    void FrameDone() override {
      // A chain that never switches the scene gets a different runState after 100 frames, and the
      // frame limit below then fails.
      if (++frames > 100) owner->runState = 2;
    }
    GameMngBase* owner = nullptr;
    int frames = 0;
  } host;
  host.owner = &manager_;
  WindowActive = true;
  platform::ManualClock clock(1000);
  // The clock is a local of this test, so the global pointer to it is cleared again before the
  // test ends.
  platform::SetClock(&clock);
  manager_.task.SetHost(&host);
  auto* fade = new FadeOutSheet(4, manager_);
  fade->Start(12);
  manager_.task.Run();
  platform::SetClock(nullptr);
  EXPECT_EQ(flow_.sceneCode, 4);
  // Twelve frames of fade, with a little room for steps such as the one that takes the sheet on.
  EXPECT_LE(host.frames, 15);
  EXPECT_GE(host.frames, 12);
  EXPECT_EQ(manager_.locked, 1);
}

TEST_F(SheetTest, DungeonBackdropCorners) {
  const std::uint32_t c1 = 0x102030, c2 = 0x405060;
  // Colour 1 goes with the first alpha, 255, and colour 2 with the second, 128, which is the 0x80
  // in the top byte of a corner. Corners 0 and 2 are the left side.
  DungeonSheetSkin plain(c1, 255, 128, &manager_.window, 2, c2, 100);
  EXPECT_EQ(plain.layer, -1000);
  EXPECT_EQ(plain.GetImage(), nullptr);
  // Type 2: a left-to-right gradient from colour 2 to colour 1.
  EXPECT_EQ(plain.corners,
            (std::array<std::uint32_t, 4>{0x80405060, 0xFF102030, 0x80405060, 0xFF102030}));
  // The middle: (value 1 + value 2) × 50 / percent, at most 255.
  DungeonSheetSkin diagonal(c1, 255, 128, &manager_.window, 1, c2, 100);
  const std::uint32_t middle = 0xC0283848;  // alpha 191.5, then 40, 56, 72
  EXPECT_EQ(diagonal.corners,
            (std::array<std::uint32_t, 4>{0x80405060, middle, middle, 0xFF102030}));
  // At 10 percent even the smallest sum, 0x10 + 0x40 = 80, gives 80 × 50 / 10 = 400, so every
  // channel is cut to 255. Type 7 has the middle colour at corner 0.
  DungeonSheetSkin bright(c1, 255, 128, &manager_.window, 7, c2, 10);
  EXPECT_EQ(bright.corners[0], 0xFFFFFFFFu);
}

// Counts deletions in an int outside the view, which can still be read once the view is gone.
class CountedView : public FrontView {
 public:
  explicit CountedView(int* deaths) : deaths_(deaths) {}
  ~CountedView() override { ++*deaths_; }

 private:
  int* deaths_;
};

TEST_F(SheetTest, FrontViewFadesInToItsAlphaAndOutToDeletion) {
  int deaths = 0;
  auto* view = new CountedView(&deaths);
  view->alpha = 200;
  auto* in = new FrontViewAttach;
  // Init takes the view's alpha of 200 as the target and sets the view to 0; two of four frames
  // then give 100.
  in->Init(&manager_.window, view, 4);
  EXPECT_EQ(view->alpha, 0);
  EXPECT_TRUE(InView(view));
  Step(3);
  EXPECT_EQ(view->alpha, 100);
  Step(2);
  EXPECT_EQ(view->alpha, 200);
  EXPECT_FALSE(OnTaskList(in));
  auto* out = new FrontViewAttach;
  // A negative count fades out over that many frames, from the current alpha, and then removes and
  // deletes the view.
  out->Init(&manager_.window, view, -2);
  Step(2);
  EXPECT_EQ(view->alpha, 100);
  Step(1);
  EXPECT_FALSE(InView(view));
  EXPECT_EQ(deaths, 1);
  // No frames at all is one frame.
  auto* other = new CountedView(&deaths);
  auto* quick = new FrontViewAttach;
  // Zero counts as a fade in, so the view survives it and the test has to remove and delete it.
  quick->Init(&manager_.window, other, 0);
  EXPECT_EQ(quick->duration, 1);
  Step(2);
  EXPECT_EQ(other->alpha, 255);
  manager_.window.view->RemoveFrontView(other);
  delete other;
}

}  // namespace
