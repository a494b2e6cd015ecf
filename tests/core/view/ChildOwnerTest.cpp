// Carriers attaching and detaching child sprites through their window.

#include "core/view/ChildOwner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/view/A_Chara.h"
#include "core/view/ChildLink.h"
#include "core/view/GameModel.h"
#include "core/view/GameView.h"
#include "core/view/S_Chara.h"

namespace {

// Made before any carrier (and so before the list of living carriers), as
// the game's manager is; what it holds is destroyed while the program
// exits.
std::unique_ptr<ChildOwner> heldByAStatic;

class Manager : public GameMngBase {
 public:
  std::int32_t Run() override { return 0; }
  void ClearScene() override {}
};

class Child : public Chara {};
class StillChild : public S_Chara {};
class BoardChild : public A_Chara {};

class ChildOwnerTest : public testing::Test {
 protected:
  void SetUp() override {
    FreeChildLinkPool();
    manager_.window.model = new GameModel(128);
    manager_.window.view = new GameView();
    manager_.window.owner = &manager_;
    carrier_.Setup(&manager_.window, 100, 200, 40, 40);
    manager_.window.AddChara(&carrier_);
  }
  void TearDown() override {
    manager_.task.ResetAll();
    manager_.window.DestroyParts();
    FreeChildLinkPool();
  }

  bool Filed(const Chara& chara) {
    const auto [x, y] = GameModel::CenterOf(chara.rect);
    const GameModel::Cell* cell = manager_.window.model->GetCell(x, y, false);
    return cell != nullptr && std::count(cell->begin(), cell->end(), &chara) == 1;
  }
  bool Acting(const Chara& chara) {
    const auto& pending = manager_.task.PendingList();
    return std::count(pending.begin(), pending.end(), &chara) == 1;
  }

  Manager manager_;
  ChildOwner carrier_;
};

TEST_F(ChildOwnerTest, AttachingPlacesLinksAndRegistersTheChild) {
  Child weapon;
  weapon.rect = {0, 0, 16, 8};
  const std::int32_t serial = carrier_.AttachChild(&weapon, 30, -5);
  ASSERT_EQ(carrier_.links.size(), 1u);
  const ChildLink* link = carrier_.links[0];
  EXPECT_EQ(link->child, &weapon);
  EXPECT_EQ(link->dx, 30);
  EXPECT_EQ(link->dy, -5);
  EXPECT_EQ(link->inUse, 1);
  EXPECT_EQ(weapon.rect, (IntRect{130, 195, 146, 203}));
  EXPECT_EQ(serial, weapon.serial);
  EXPECT_EQ(serial, 2);  // the carrier was filed first
  EXPECT_TRUE(Filed(weapon));
  EXPECT_TRUE(Acting(weapon));

  // A child that never acts is only filed; one with its own texture is
  // listed by the view as well.
  StillChild mark;
  BoardChild label;
  carrier_.AttachChild(&mark, 0, 40);
  carrier_.AttachChild(&label, 0, -20);
  EXPECT_FALSE(Acting(mark));
  EXPECT_TRUE(Filed(mark));
  EXPECT_EQ(manager_.window.view->frontCharas, std::vector<Chara*>{&label});
  EXPECT_EQ(carrier_.links.size(), 3u);
}

TEST_F(ChildOwnerTest, DetachingUnlinksAndUnregistersWithoutDeleting) {
  Child a, b, c;
  carrier_.AttachChild(&a, 0, 0);
  carrier_.AttachChild(&b, 10, 0);
  carrier_.AttachChild(&c, 20, 0);
  ChildLink* linkOfA = carrier_.links[0];
  carrier_.DetachChild(&a);
  // The last link takes the freed place.
  ASSERT_EQ(carrier_.links.size(), 2u);
  EXPECT_EQ(carrier_.links[0]->child, &c);
  EXPECT_EQ(carrier_.links[1]->child, &b);
  EXPECT_EQ(linkOfA->inUse, 0);
  EXPECT_FALSE(Filed(a));
  EXPECT_FALSE(Acting(a));
  EXPECT_TRUE(manager_.task.DeferDeleteList().empty());
  EXPECT_EQ(AcquireChildLink(&a, 0, 0), linkOfA);  // free for the next child
}

TEST_F(ChildOwnerTest, DetachingAChildThatIsNotAttachedChangesNothing) {
  Child attached, stranger;
  carrier_.AttachChild(&attached, 4, 4);
  manager_.window.AddChara(&stranger);
  carrier_.DetachChild(&stranger);
  EXPECT_EQ(carrier_.links.size(), 1u);
  EXPECT_TRUE(Filed(stranger));
  EXPECT_TRUE(Acting(stranger));
  EXPECT_EQ(carrier_.links[0]->inUse, 1);
}

// A carrier destroyed during the program's exit, after the statics made
// later than its holder, still leaves the list of living carriers safely
// (under the address sanitizer a use of the destroyed list ends the
// child process with an error instead).
TEST(ChildOwnerExitTest, ACarrierHeldByAStaticLeavesTheListAtExit) {
  EXPECT_EXIT(
      {
        heldByAStatic = std::make_unique<ChildOwner>();
        ASSERT_FALSE(LivingChildOwners().empty());
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
