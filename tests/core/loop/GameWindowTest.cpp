/*
 * Runs a GameWindow through adding, removing, moving and resetting charas, and reads the result
 * from the state they leave behind. The window belongs to a small concrete manager, whose task
 * list shows what is listed for acting or deferred deletion, while the model's cells and, in the
 * later tests, the view's lists show where an object is filed. The objects live on the test's
 * stack or in the fixture, so the task list has to be emptied before the manager goes away.
 * Serials count the filings, which lets a test tell a refiled object from one that stayed put.
 */
#include "core/loop/GameWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/loop/GameMngBase.h"
#include "core/view/A_Chara.h"
#include "core/view/Chara.h"
#include "core/view/ChildLink.h"
#include "core/view/ChildOwner.h"
#include "core/view/F_Chara.h"
#include "core/view/GameModel.h"
#include "core/view/GameMouse.h"
#include "core/view/GameView.h"
#include "core/view/S_Chara.h"
#include "core/view/FrontView.h"

namespace {

// The two overrides do nothing; they make the base concrete, so a window and task list exist
// without a running game.
class Manager : public GameMngBase {
 public:
  std::int32_t Run() override { return 0; }
  void ClearScene() override {}
};

// Counts the OnRemove calls, so a test can tell one notification from none or two.
class Sprite : public Chara {
 public:
  void OnRemove() override { ++removals; }
  int removals = 0;
};

class Still : public S_Chara {};

class Effect : public F_Chara {};

class Carrier : public ChildOwner {};

// Compares addresses and never dereferences the object, so it says nothing about whether a listed
// pointer is still alive.
bool Contains(const std::vector<Actionable*>& list, const Actionable* object) {
  return std::find(list.begin(), list.end(), object) != list.end();
}

class GameWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    window.model = new GameModel(128);
    window.mouse = new GameMouse(800, 600);
  }
  void TearDown() override {
    ResetChildLinkPool();
    // The sprites of a test lived on its stack: the task list forgets them
    // before the manager would delete what it still lists.
    manager.task.Reset();
  }

  // Whether the object is filed in the cell of its rect centre.
  bool Filed(const Chara& chara) {
    // A null cell counts as not filed. Asking for a count of exactly 1 also rejects an object
    // entered twice in the right cell.
    const auto [x, y] = GameModel::CenterOf(chara.rect);
    const GameModel::Cell* cell = window.model->GetCell(x, y, false);
    return cell != nullptr && std::count(cell->begin(), cell->end(), &chara) == 1;
  }
  // How many cells of the grid and the overflow map hold the object.
  int Filings(const Chara& chara) {
    // Complements Filed: that one checks the right cell, while a total of 1 here proves that no
    // stale entry stayed behind in another cell or in the overflow map.
    int count = 0;
    for (const auto& cell : window.model->grid) {
      count += static_cast<int>(std::count(cell.begin(), cell.end(), &chara));
    }
    for (const auto& [point, cell] : window.model->overflow) {
      count += static_cast<int>(std::count(cell.begin(), cell.end(), &chara));
    }
    return count;
  }

  Manager manager;
  // Refers into the manager, which must therefore stay declared before it.
  GameWindow& window = manager.window;
};

TEST_F(GameWindowTest, AddingFilesTheObjectAndListsItForActingWhenItActs) {
  Sprite acting;
  Still still;
  acting.rect = {10, 10, 42, 42};
  still.rect = {300, 300, 332, 332};
  // The returned number is the object's serial. The still object takes serial 2 as well, so
  // numbering does not depend on being listed for acting.
  EXPECT_EQ(window.AddChara(&acting), 1);
  EXPECT_EQ(window.AddChara(&still), 2);
  EXPECT_EQ(acting.serial, 1);
  EXPECT_TRUE(Filed(acting));
  EXPECT_TRUE(Filed(still));
  EXPECT_TRUE(Contains(manager.task.PendingList(), &acting));
  EXPECT_FALSE(Contains(manager.task.PendingList(), &still));
}

TEST_F(GameWindowTest, RemovingUnlistsUnfilesAndHandsOverForDeletion) {
  struct Case {
    bool deleteIt;
    bool deferred;
  };
  // The two cases differ in the request for deletion: without it the caller keeps the object, with
  // it the object joins the deferred list. OnRemove runs once either way.
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    manager.task.Reset();
    Sprite sprite;
    window.AddChara(&sprite);
    window.RemoveChara(&sprite, c.deleteIt);
    EXPECT_EQ(sprite.removals, 1);
    EXPECT_FALSE(Contains(manager.task.PendingList(), &sprite));
    // Taken off the task list without being queued as removed.
    EXPECT_FALSE(Contains(manager.task.RemovedList(), &sprite));
    EXPECT_EQ(Contains(manager.task.DeferDeleteList(), &sprite), c.deferred);
    EXPECT_EQ(Filings(sprite), 0);
  }
  // The second round leaves its sprite, already out of scope, in the deferred list. The list must
  // forget it before anything deletes a stack object.
  manager.task.Reset();
}

TEST_F(GameWindowTest, RemovingAPooledObjectGivesItBackToItsPool) {
  Effect effect;
  effect.Setup(&window, 0, 0, 16, 16);
  // Without this the later check for 0 would prove nothing, as the flag might never have been set.
  ASSERT_EQ(effect.inUse, 1);
  window.AddChara(&effect);
  window.RemoveChara(&effect, true);
  EXPECT_EQ(effect.inUse, 0);
  // Deletion was requested, yet a pooled object is marked free for reuse instead of being queued
  // for deletion.
  EXPECT_FALSE(Contains(manager.task.DeferDeleteList(), &effect));
  EXPECT_EQ(Filings(effect), 0);
}

TEST_F(GameWindowTest, MovesKeepTheSizeNormaliseTheRectAndRefile) {
  struct Case {
    const char* what;
    void (*move)(GameWindow&, Chara&);
    // The reversed rect's left and top, 540 and 560, stay the corner that moves, and the size is
    // then made positive. A step of (-600, 7) gives left -60 and top 567, hence right -20 and
    // bottom 627. The foot case subtracts the full negative height: 300 + 60 = 360.
    IntRect expected;
  };
  // Every case starts from a reversed rect 40 wide and 60 high at (500, 500).
  const Case cases[] = {
      {"position", [](GameWindow& w, Chara& c) { w.SetCharaPos(&c, 10, 20); }, {10, 20, 50, 80}},
      {"centre",
       [](GameWindow& w, Chara& c) { w.SetCharaCenter(&c, 1000, 1000, true); },
       // The halves of a reversed rect's negative size floor: -20 and -30.
       {1020, 1030, 1060, 1090}},
      {"centre, refiled",
       [](GameWindow& w, Chara& c) { w.SetCharaCenter(&c, 100, 100, false); },
       {120, 130, 160, 190}},
      {"foot", [](GameWindow& w, Chara& c) { w.SetCharaFoot(&c, 200, 300); }, {220, 360, 260, 420}},
      {"by", [](GameWindow& w, Chara& c) { w.MoveCharaBy(&c, -600, 7); }, {-60, 567, -20, 627}},
  };
  for (const Case& c : cases) {
    Sprite sprite;
    sprite.rect = {540, 560, 500, 500};
    window.AddChara(&sprite);
    c.move(window, sprite);
    EXPECT_EQ(sprite.rect, c.expected) << c.what;
    // The step case ends with its centre at x = -40, so filing is checked for a negative
    // coordinate too.
    EXPECT_TRUE(Filed(sprite)) << c.what;
    EXPECT_EQ(Filings(sprite), 1) << c.what;
    // Taken off before it leaves scope, so the next round starts without a pointer to a dead
    // sprite.
    window.RemoveChara(&sprite, false);
  }
  manager.task.Reset();
}

TEST_F(GameWindowTest, CentringKeepsTheSerialWithinACellOnlyWhenKeepingTheFiling) {
  Sprite sprite;
  sprite.rect = {0, 0, 32, 32};
  window.AddChara(&sprite);
  // The centre goes from (16, 16) to (60, 60) inside one cell, so the filing and serial 1 are
  // kept.
  window.SetCharaCenter(&sprite, 60, 60, true);
  EXPECT_EQ(sprite.serial, 1);
  // Here the centre enters another cell, so the object is refiled and renumbered even though
  // keeping was requested.
  window.SetCharaCenter(&sprite, 200, 60, true);
  EXPECT_EQ(sprite.serial, 2);
  // A shift of 10 stays within the cell, but passing false refiles regardless and uses up serial
  // 3.
  window.SetCharaCenter(&sprite, 210, 60, false);
  EXPECT_EQ(sprite.serial, 3);
  EXPECT_EQ(Filings(sprite), 1);
  manager.task.Reset();
}

// Sets up a carrier with two linked children: the weapon close by at (150, 80), the mark far to
// the left at (-200, 110), so a move can put parent and children in different cells.
class CarrierTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    carrier.rect = {100, 100, 164, 164};
    window.AddChara(&carrier);
    Attach(weapon, {0, 0, 16, 16}, 50, -20);
    Attach(mark, {0, 0, 8, 40}, -300, 10);
  }
  void TearDown() override {
    manager.task.Reset();
    // The links are dropped before the base TearDown resets the pool they were acquired from.
    carrier.links.clear();
    GameWindowTest::TearDown();
  }
  // Places the child at its offset before filing it, so link and rect agree from the start. The
  // size is read from right and bottom alone, so its left and top have to be 0.
  void Attach(Sprite& child, IntRect size, std::int32_t dx, std::int32_t dy) {
    child.rect = {carrier.rect.left + dx, carrier.rect.top + dy,
                  carrier.rect.left + dx + size.right, carrier.rect.top + dy + size.bottom};
    carrier.links.push_back(AcquireChildLink(&child, dx, dy));
    window.AddChara(&child);
  }
  void ExpectChildrenFollow(const char* what) {
    // Offset plus size gives the far edges: 50 + 16 = 66 and -20 + 16 = -4 for the weapon, -300 +
    // 8 = -292 and 10 + 40 = 50 for the mark.
    EXPECT_EQ(weapon.rect, (IntRect{carrier.rect.left + 50, carrier.rect.top - 20,
                                    carrier.rect.left + 66, carrier.rect.top - 4}))
        << what;
    EXPECT_EQ(mark.rect, (IntRect{carrier.rect.left - 300, carrier.rect.top + 10,
                                  carrier.rect.left - 292, carrier.rect.top + 50}))
        << what;
    for (Sprite* child : {&weapon, &mark}) {
      EXPECT_TRUE(Filed(*child)) << what;
      EXPECT_EQ(Filings(*child), 1) << what;
    }
  }
  Carrier carrier;
  Sprite weapon, mark;
};

TEST_F(CarrierTest, ChildrenFollowEveryMove) {
  // Each move starts where the previous one ended, so an error in a child's offset would carry on
  // into the later checks.
  window.SetCharaPos(&carrier, 1000, 40);
  ExpectChildrenFollow("position");
  window.SetCharaCenter(&carrier, 5000, 5000, true);
  ExpectChildrenFollow("centre");
  window.SetCharaCenter(&carrier, 300, 6000, false);
  ExpectChildrenFollow("centre, refiled");
  window.SetCharaFoot(&carrier, 20, 20);
  ExpectChildrenFollow("foot");
  window.MoveCharaBy(&carrier, 700, 333);
  ExpectChildrenFollow("by");
}

TEST_F(CarrierTest, ChildrenMovedByStepsAreFoundWhenRemoved) {
  window.MoveCharaBy(&carrier, 3, 4);     // within their cells
  window.MoveCharaBy(&carrier, 129, -1);  // across cell borders
  for (Sprite* child : {&weapon, &mark}) {
    // Removal has to leave no entry in any cell, which a child whose filing lagged behind its
    // moved rect could fail.
    window.RemoveChara(child, false);
    EXPECT_EQ(Filings(*child), 0);
  }
}

TEST_F(CarrierTest, PlacingRefilesChildrenWithNewSerialsAndSteppingKeepsThemInACell) {
  const std::int32_t weaponSerial = weapon.serial;
  window.MoveCharaBy(&carrier, 1, 1);
  EXPECT_EQ(weapon.serial, weaponSerial);
  // The shift is one pixel, no more than the step above, so the new serial comes from placing as
  // such and not from the distance.
  window.SetCharaPos(&carrier, carrier.rect.left + 1, carrier.rect.top);
  EXPECT_GT(weapon.serial, weaponSerial);
}

TEST_F(GameWindowTest, ResetForModeStartsTheSceneOfTheModelAndTheReader) {
  class Fog : public GameModel::BlindFilter {
    bool IsHidden(Chara&) override { return true; }
  } fog;
  Sprite sprite;
  window.AddChara(&sprite);
  // The filter, button, pointer and screen are given values that differ from the expected ones, so
  // the checks below cannot pass on untouched state.
  window.model->filter = &fog;
  window.mouse->leftHeld = 1;
  window.mouse->x = 5;
  window.screen = {640, 480, 0, 0};
  window.ResetForMode(0, nullptr);
  EXPECT_EQ(window.model->owner, &window);
  EXPECT_EQ(window.model->serialCounter, 0);
  EXPECT_EQ(window.model->filter, nullptr);
  // The cells are the previous scene end's business.
  EXPECT_EQ(Filings(sprite), 1);
  EXPECT_EQ(window.mouse->leftHeld, 0);
  // The pointer returns to the middle of the mouse's width: 800 / 2 = 400.
  EXPECT_EQ(window.mouse->x, 400);
  EXPECT_EQ(window.screen, (IntRect{0, 0, 640, 480}));
  manager.task.Reset();
}

class WithView : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    window.view = new GameView();
  }
  void TearDown() override {
    manager.task.Reset();
    GameWindowTest::TearDown();
  }
};

TEST_F(WithView, OwnTextureSpritesAreListedByTheViewAndKeepTheModelsSerial) {
  A_Chara behind, front;
  // The negative depth sends this object to the back list; the other keeps its default depth and
  // lands in the front list.
  behind.depth = -5;
  Sprite atlas;
  window.AddChara(&atlas);
  window.AddChara(&behind);
  EXPECT_EQ(window.AddChara(&front), 3);
  // The view stamped them first; the model's serial is the one they keep.
  EXPECT_EQ(behind.serial, 2);
  EXPECT_EQ(front.serial, 3);
  EXPECT_EQ(window.view->backCharas, (std::vector<Chara*>{&behind}));
  EXPECT_EQ(window.view->frontCharas, (std::vector<Chara*>{&front}));
  EXPECT_TRUE(Filed(front));

  window.RemoveChara(&behind, false);
  // The atlas sprite is in neither list of the view, and removing it must leave the front list as
  // it is.
  window.RemoveChara(&atlas, false);
  EXPECT_TRUE(window.view->backCharas.empty());
  EXPECT_EQ(window.view->frontCharas, (std::vector<Chara*>{&front}));
  window.RemoveChara(&front, false);
  EXPECT_TRUE(window.view->frontCharas.empty());
  EXPECT_EQ(Filings(front), 0);
}

TEST_F(WithView, RemovingAFrontViewTakesOnlyItsFirstEntry) {
  FrontView a, b;
  window.view->frontViews = {&a, &b, &a};
  window.RemoveFrontView(&a);
  EXPECT_EQ(window.view->frontViews, (std::vector<FrontView*>{&b, &a}));
  window.RemoveFrontView(&b);
  // The second removal finds no entry and must change nothing.
  window.RemoveFrontView(&b);
  EXPECT_EQ(window.view->frontViews, (std::vector<FrontView*>{&a}));
  // The view outlives a and b, so its list must not keep pointers to them.
  window.view->frontViews.clear();
}

TEST_F(WithView, ResetForModeStartsTheViewsScene) {
  window.view->shakeCounter = 12;
  window.view->listCounter = 90;
  window.view->scrollX = 300;
  window.ResetForMode(GameView::kNoBackground, nullptr);
  EXPECT_EQ(window.view->owner, &window);
  // The mode passed to the reset ends up as the view's background kind.
  EXPECT_EQ(window.view->backgroundKind, GameView::kNoBackground);
  EXPECT_EQ(window.view->shakeCounter, 0);
  EXPECT_EQ(window.view->listCounter, 0);
  EXPECT_EQ(window.view->scrollX, 0);
}

}  // namespace
