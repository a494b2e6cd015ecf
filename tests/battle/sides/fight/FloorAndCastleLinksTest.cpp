// What the battle units ask of the war beyond themselves, as the program
// answers it: a troop whose castle point fell runs to the next point
// standing (or stops when none is left), the dungeon floor's exit and
// entrance, the maze flag and the tiles a broken wall frees; and the floor's
// objects meeting the real units: the exit opens once the monsters are
// beaten and every corpse has reported, the party's troop units clear it,
// and retreating units leave by the entrance.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CombatFixture.h"
#include "battle/field/dungeon/DungeonLinks.h"
#include "battle/field/dungeon/DungeonObjects.h"
#include "battle/field/objects/Castler.h"
#include "battle/sides/fight/BattleFloorUnits.h"
#include "battle/sides/fight/BattleUnitLinks.h"
#include "battle/sides/player/Player.h"
#include "core/Sjis.h"

namespace battletest {
namespace {

class FloorAndCastleLinksTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    player_ = std::make_unique<Player>(manager_);
    // The program's answers to the units, in place of the fixture's.
    unitLinks_ = std::make_unique<BattleUnitLinks>(*player_, flow_, data_);
    SetUnitLinks(unitLinks_.get());
  }
  void TearDown() override {
    SetDungeonFloorUnits(nullptr);
    SetDungeonObjectLinks(nullptr);
    stage_.dungeonGoal = stage_.dungeonStart = nullptr;
    CombatTest::TearDown();
  }

  // The castle of the number on the loaded map.
  Castler* Castle(std::int32_t number) {
    for (const auto& castle : stage_.castles) {
      if (castle->number == number) return castle.get();
    }
    return nullptr;
  }

  // A castle map: the home point (castle -1) at the bottom, castles 0 to 2
  // across the top, the middle one nearest the bottom.
  void CastleMap() {
    LoadMap(40, 40, {}, {{20, 35, 2, "@"}, {5, 10, 2, "@0"}, {20, 14, 2, "@1"}, {35, 10, 2, "@2"}});
    flow_.castleFlags = {true, true, true};
  }

  // A troop of blue of three at the castle's point.
  Troop* Garrison(Castler& castle) {
    Troop* troop = MakeTroop(*blue_, bluePower_, {"fighter", "fighter", "fighter"});
    for (std::size_t i = 0; i < troop->members.size(); ++i) {
      troop->members[i]->PlaceAt(castle.x + static_cast<std::int32_t>(i) * 24, castle.y, 4, 0);
    }
    troop->deployPoint = &castle;
    return troop;
  }

  std::unique_ptr<Player> player_;
  std::unique_ptr<BattleUnitLinks> unitLinks_;
};

TEST_F(FloorAndCastleLinksTest, AFallenCastlesTroopRunsToTheHighestLowerPointStanding) {
  CastleMap();
  ASSERT_EQ(stage_.castles.size(), 4u);
  Castler* top = Castle(2);
  Troop* troop = Garrison(*top);
  // Standing: nothing happens.
  unitLinks_->CheckCastleFallBack(*troop);
  EXPECT_EQ(troop->deployPoint, top);
  EXPECT_EQ(troop->members[0]->castleTarget, nullptr);

  top->fallen = 1;
  unitLinks_->CheckCastleFallBack(*troop);
  EXPECT_EQ(troop->deployPoint, Castle(1));
  for (const Unit* unit : troop->members) EXPECT_EQ(unit->castleTarget, Castle(1));

  // Castle 1 fell too: castle 0 is the highest standing below it (the
  // home point's castle -1 is lower).
  Castle(1)->fallen = 1;
  unitLinks_->CheckCastleFallBack(*troop);
  EXPECT_EQ(troop->deployPoint, Castle(0));
  EXPECT_EQ(troop->members[1]->castleTarget, Castle(0));
}

TEST_F(FloorAndCastleLinksTest, WithNoPointLeftTheRunnersStopAndOutsideSiegesNothingMoves) {
  CastleMap();
  Castler* top = Castle(2);
  Troop* troop = Garrison(*top);
  top->fallen = 1;
  // Outside a castle battle the check does nothing.
  flow_.castleFlags[0] = false;
  unitLinks_->CheckCastleFallBack(*troop);
  EXPECT_EQ(troop->deployPoint, top);
  EXPECT_EQ(troop->members[0]->castleTarget, nullptr);

  flow_.castleFlags[0] = true;
  unitLinks_->CheckCastleFallBack(*troop);
  ASSERT_EQ(troop->members[0]->castleTarget, Castle(1));
  for (std::int32_t number : {-1, 0, 1}) Castle(number)->fallen = 1;
  troop->deployPoint = Castle(1);
  unitLinks_->CheckCastleFallBack(*troop);
  EXPECT_EQ(troop->deployPoint, nullptr);
  for (const Unit* unit : troop->members) {
    EXPECT_EQ(unit->castleTarget, nullptr);
    EXPECT_EQ(unit->move, unit->baseMove);
  }
}

TEST_F(FloorAndCastleLinksTest, ATroopThePlayerLeadsByHandKeepsItsPointButItsUnitsRun) {
  CastleMap();
  Castler* top = Castle(2);
  Troop* troop = Garrison(*top);
  troop->members[0]->isPlayerUnit = true;
  troop->members[0]->isAuto = false;
  top->fallen = 1;
  unitLinks_->CheckCastleFallBack(*troop);
  EXPECT_EQ(troop->deployPoint, top);
  EXPECT_EQ(troop->members[2]->castleTarget, Castle(1));
}

TEST_F(FloorAndCastleLinksTest, TheMazeFlagAndTheTilesABrokenWallFrees) {
  flow_.castleFlags = {true, true, false};
  EXPECT_FALSE(unitLinks_->IsMazeBattle());
  flow_.castleFlags[2] = true;
  EXPECT_TRUE(unitLinks_->IsMazeBattle());

  Unit* wall = Place(*blue_, bluePower_, "fighter", 64, 64);
  for (std::int32_t key :
       {GameEvent::TileKey(32, 32), GameEvent::TileKey(64, 32), GameEvent::TileKey(32, 64),
        GameEvent::TileKey(64, 64), GameEvent::TileKey(96, 96)}) {
    flow_.occupiedTiles.insert(key);
  }
  unitLinks_->FreeTilesAround(*wall);
  EXPECT_EQ(flow_.occupiedTiles, (std::set<std::int32_t>{GameEvent::TileKey(96, 96)}));
}

// The floor's objects and the game around them.
class Floor : public DungeonObjectLinks {
 public:
  bool IsBattleRunning() const override { return true; }
  void SetFloorCleared() override { ++cleared; }
  void Notice(const std::string& text, std::int32_t) override { notices.push_back(text); }
  void ScrollToCentre(IntPoint point) override { centred.push_back(point); }
  std::int32_t cleared = 0;
  std::vector<std::string> notices;
  std::vector<IntPoint> centred;
};

class DungeonFloorLinksTest : public FloorAndCastleLinksTest {
 protected:
  void SetUp() override {
    FloorAndCastleLinksTest::SetUp();
    AddChip("o_stairs", 32, 32);
    flow_.dungeonFloor = true;
    flow_.defendingSide = 2;
    flow_.attackingSide = 1;
    units_ = std::make_unique<BattleFloorUnits>(
        flow_,
        [this](std::int32_t number) -> Person* {
          return number == 1   ? static_cast<Person*>(red_.get())
                 : number == 2 ? static_cast<Person*>(blue_.get())
                               : nullptr;
        },
        [this] { return model_; });
    units_->Install();
    SetDungeonObjectLinks(&floor_);
    exit_ = std::make_unique<DGoal>(&manager_.window, 800, 320, 32, 32, "o_stairs", false);
    entrance_ = std::make_unique<DStart>(&manager_.window, 200, 320, 32, 32, "o_stairs", false);
    stage_.dungeonGoal = exit_.get();
    stage_.dungeonStart = entrance_.get();
  }

  // Eight frames: the objects act once.
  void Act(DGoal& object) {
    for (int i = 0; i < 8; ++i) object.Act();
  }

  Floor floor_;
  std::unique_ptr<BattleFloorUnits> units_;
  std::unique_ptr<DGoal> exit_;
  std::unique_ptr<DStart> entrance_;
};

TEST_F(DungeonFloorLinksTest, TheExitOpensOnceTheMonstersAreBeatenAndEveryCorpseReported) {
  Unit* monster = Place(*blue_, bluePower_, "fighter", 600, 320);
  Act(*exit_);
  EXPECT_FALSE(exit_->open);
  monster->dead = true;
  flow_.corpseCount = 1;
  Act(*exit_);
  EXPECT_FALSE(exit_->open);
  flow_.corpseCount = 0;
  Act(*exit_);
  EXPECT_TRUE(exit_->open);
  EXPECT_EQ(floor_.notices, std::vector<std::string>{Sjis("出口が開きました")});
}

TEST_F(DungeonFloorLinksTest, APartyUnitOfATroopClearsTheOpenExitAMonsterDoesNot) {
  exit_->open = true;
  Place(*blue_, bluePower_, "fighter", 800, 330);
  Act(*exit_);
  EXPECT_EQ(floor_.cleared, 0);
  Unit* hero = Place(*red_, redPower_, "fighter", 805, 330);
  Act(*exit_);
  EXPECT_EQ(floor_.cleared, 1);
  ASSERT_EQ(floor_.centred.size(), 1u);
  EXPECT_EQ(floor_.centred[0].x, (hero->rect.left + hero->rect.right) / 2);
  const auto met = units_->PartyUnitIn(exit_->rect);
  ASSERT_TRUE(met.has_value());
  EXPECT_EQ(met->record, hero->data);
}

TEST_F(DungeonFloorLinksTest, RetreatingUnitsWalkToTheEntranceAndLeaveThere) {
  EXPECT_EQ(unitLinks_->DungeonEntrance(), (std::optional<IntPoint>{IntPoint{200, 320}}));
  EXPECT_EQ(unitLinks_->DungeonExit(), (std::optional<IntPoint>{IntPoint{800, 320}}));
  Unit* runner = Place(*red_, redPower_, "fighter", 500, 320);
  runner->retreating = true;
  runner->Flee(false);
  ASSERT_FALSE(runner->route.empty());
  EXPECT_LT(std::abs(runner->route.back().x - 200), 32);

  Unit* standing = Place(*blue_, bluePower_, "fighter", 205, 320);
  Act(*entrance_);
  EXPECT_FALSE(standing->escaped);
  standing->retreating = true;
  Act(*entrance_);
  EXPECT_TRUE(standing->escaped);

  // Off a dungeon floor there is no way out of either kind.
  flow_.dungeonFloor = false;
  EXPECT_FALSE(unitLinks_->DungeonEntrance().has_value());
  EXPECT_FALSE(unitLinks_->DungeonExit().has_value());
}

}  // namespace
}  // namespace battletest
