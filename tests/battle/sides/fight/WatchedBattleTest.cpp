// A watched war fought to its end on the fixture's field: the computer
// commanders lead both sides from the task pass, the combat kills and the
// commanders retreat, and the war's referee ends the battle from the sides
// themselves (beaten, modes, clock). Seeded, twice. Troops formed on one
// point before the battle starts stand apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "CombatFixture.h"
#include "battle/sides/commander/FlowCommanderLinks.h"
#include "battle/sides/fight/BattleStageScene.h"
#include "battle/sides/fight/SideFight.h"
#include "battle/sides/fight/SideQueries.h"
#include "core/Random.h"
#include "core/ScriptLimitError.h"
#include "flow/war/WarScreens.h"
#include "script/tree/ScriptElement.h"
#include "world/DefinitionBounds.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace battletest {
namespace {

class WatchedBattleTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    Define(R"(
skill slash {
  func = sword
  str = fix*25
  range = 30
}
skill arrow {
  func = missile
  str = fix*15
  range = 260
  speed = 12
}
class knight : fighter {
  skill = slash
}
class bowman : archer {
  skill = arrow
}
)");
    FixDamageRanges();
    links_ = std::make_unique<FlowCommanderLinks>(flow_, data_);
    links_->SetClock(&flow_.clock);
    SetCommanderLinks(links_.get());
    // The red attackers lead side 4: sides 2 and 4 are the computer's.
    attacker_ = std::make_unique<Side>(&manager_, 4);
    queries_ = std::make_unique<SideQueries>(flow_, nullptr, blue_.get(), attacker_.get());
    fight_ = std::make_unique<SideFight>(flow_, &stage_, *queries_);
    flow_.SetFight(fight_.get());
    // The battle scene's field, which binds the battle model to each map.
    scene_ = std::make_unique<BattleStageScene>(manager_, stage_, flow_, data_);
    scene_->fieldFlow = queries_.get();
    scene_->Install();
    fort_ = data_.GetOrCreateSpot("fort");
    camp_ = data_.GetOrCreateSpot("camp");
    bluePower_->territories.insert("fort");
    redPower_->territories.insert("camp");
  }

  void TearDown() override {
    manager_.task.ClearTasks();
    attacker_->ReleaseUnits();
    scene_.reset();
    flow_.SetFight(nullptr);
    SetCommanderLinks(nullptr);
    CombatTest::TearDown();
  }

  struct Outcome {
    bool attackerWon = false;
    std::int32_t frames = 0;
    std::int32_t attackerDead = 0;
    std::int32_t defenderDead = 0;
    std::int32_t fled = 0;
    std::int32_t merit = 0;
    std::vector<std::int32_t> hp;
    bool operator==(const Outcome&) const = default;
  };

  // Troops of `size` units of the definition in a column at x.
  void Troops(Person& side, PowerData* power, std::int32_t count, std::int32_t size,
              const char* definition, std::int32_t x) {
    for (std::int32_t t = 0; t < count; ++t) {
      Troop* troop = MakeTroop(side, power, std::vector<std::string>(size, definition));
      for (std::size_t i = 0; i < troop->members.size(); ++i) {
        troop->members[i]->PlaceAt(x + static_cast<std::int32_t>(i) * 24, 200 + t * 120, 4, 0);
      }
    }
  }

  // A battle scene opens as the game opens it after an earlier battle has
  // ended: the battle is not running yet, the sides are reset and given
  // their powers, and the field loads a 60 x 30 map of grass or, for an
  // event without a map, shows a plain backdrop of the screen's size.
  void OpenScene(bool backdrop = false) {
    scene_->StartBattle();
    manager_.task.ClearTasks();
    blue_->ReleaseUnits();
    attacker_->ReleaseUnits();
    flow_.battleRunning = false;
    for (Actionable* task : fight_->ResetSides()) manager_.task.AddTask(task);
    fight_->SetSide(1, nullptr, false, 0);
    fight_->SetSide(2, bluePower_, false, 4);
    fight_->SetSide(4, redPower_, true, 2);
    if (backdrop) {
      flow_.fieldRect = scene_->ShowBackdrop("", 0, 0);
      return;
    }
    flow_.dungeon.floorMap = MapBytes(60, 30);
    flow_.dungeon.floorMapSet = true;
    flow_.fieldRect = scene_->LoadMap(nullptr, "", 2);
    flow_.dungeon.floorMapSet = false;
  }

  // Two troops of the attackers, five and three knights, formed on one
  // point, as a war gathers an army on its home point.
  std::vector<Troop*> GatherTwoTroops(std::int32_t x, std::int32_t y) {
    std::vector<Troop*> troops{
        MakeTroop(*attacker_, redPower_, std::vector<std::string>(5, "knight")),
        MakeTroop(*attacker_, redPower_, std::vector<std::string>(3, "knight"))};
    for (Troop* troop : troops) troop->ArrangeFormation(x, y, -std::numbers::pi / 2);
    return troops;
  }

  // No unit stands inside another's collision radius.
  static void ExpectApart(const std::vector<Troop*>& troops) {
    std::vector<Unit*> units;
    for (const Troop* troop : troops)
      units.insert(units.end(), troop->members.begin(), troop->members.end());
    ASSERT_EQ(units.size(), 8u);
    for (std::size_t i = 0; i < units.size(); ++i) {
      EXPECT_FALSE(units[i]->dead);
      for (std::size_t j = i + 1; j < units.size(); ++j) {
        const Unit& a = *units[i];
        const Unit& b = *units[j];
        EXPECT_GE(std::hypot(a.footX - b.footX, a.footY - b.footY), std::max(a.radius, b.radius))
            << "units " << i << " and " << j << " at (" << a.footX << ", " << a.footY << ") and ("
            << b.footX << ", " << b.footY << ")";
      }
    }
  }

  // The war has the default time limit, 500 ticks of 10 frames.
  Outcome Fight(std::uint32_t seed) {
    manager_.task.ClearTasks();
    blue_->ReleaseUnits();
    attacker_->ReleaseUnits();
    bluePower_->territories = {"fort"};
    redPower_->territories = {"camp"};
    LoadMap(60, 30);
    SeedRand(seed);
    // As the battle scene sets a war up: the sides reset and given their
    // powers, the troops placed, then the battle statement starts them.
    for (Actionable* task : fight_->ResetSides()) manager_.task.AddTask(task);
    fight_->SetSide(1, nullptr, false, 0);
    fight_->SetSide(2, bluePower_, false, 4);
    fight_->SetSide(4, redPower_, true, 2);
    Troops(*attacker_, redPower_, 3, 3, "knight", 300);
    Troops(*attacker_, redPower_, 1, 3, "bowman", 150);
    Troops(*blue_, bluePower_, 2, 3, "knight", 1300);
    // The red king leads the war from his camp (not a lone rising).
    UnitData* king = data_.FindUnit("redking");
    camp_->members = {"redking"};
    fort_->members.clear();
    flow_.armies.Clear();
    flow_.armies.AddLeader(camp_, king);
    flow_.battleSpot = fort_;
    flow_.attackerPower = redPower_;
    flow_.defenderPower = bluePower_;
    flow_.defendingSide = 2;
    flow_.attackingSide = 4;
    flow_.StartBattle(ScriptBattle());

    Outcome outcome;
    for (; outcome.frames < 20000 && flow_.battleRunning; ++outcome.frames) {
      flow_.UpdateBattle(false);
      RunFrames(1);
    }
    EXPECT_FALSE(flow_.battleRunning) << "no result in 20000 frames";
    outcome.attackerWon = fort_->GetPower() == redPower_;
    for (Person* side :
         {static_cast<Person*>(blue_.get()), static_cast<Person*>(attacker_.get())}) {
      for (Unit* unit : side->units) {
        (side == blue_.get() ? outcome.defenderDead : outcome.attackerDead) += unit->dead;
        outcome.fled += unit->escaped;
        outcome.merit += fight_->Merit(unit->data->id);
        outcome.hp.push_back(unit->hp);
      }
    }
    return outcome;
  }

  std::unique_ptr<FlowCommanderLinks> links_;
  std::unique_ptr<Side> attacker_;
  std::unique_ptr<SideQueries> queries_;
  std::unique_ptr<SideFight> fight_;
  std::unique_ptr<BattleStageScene> scene_;
  SpotData* fort_ = nullptr;
  SpotData* camp_ = nullptr;
};

TEST_F(WatchedBattleTest, TheCommandersFightItOutAndASeedRepeatsIt) {
  const Outcome first = Fight(5);
  // Twelve attackers against six defenders: the defence is beaten or runs,
  // and the stronger side takes the spot with losses on the field.
  EXPECT_TRUE(first.attackerWon);
  EXPECT_GT(first.defenderDead + first.fled, 0);
  EXPECT_GT(first.merit, 0);
  EXPECT_TRUE(fight_->IsDefeated(2) || fight_->Mode(2) == 4);
  const Outcome second = Fight(5);
  EXPECT_EQ(first, second);
}

TEST_F(WatchedBattleTest, TheCommandersTasksRunInTheTaskPass) {
  LoadMap(60, 30);
  const std::vector<Actionable*> tasks = fight_->ResetSides();
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[0], &blue_->Task());
  EXPECT_EQ(tasks[1], &attacker_->Task());
  // A side without units counts as beaten; one with a living unit does not.
  EXPECT_TRUE(fight_->IsDefeated(2));
  fight_->SetSide(2, bluePower_, false, 4);
  Place(*blue_, bluePower_, "fighter", 300, 300);
  EXPECT_FALSE(fight_->IsDefeated(2));
  EXPECT_TRUE(fight_->IsDefeated(4));
  EXPECT_EQ(fight_->Mode(2), 100);
}

// The map's road search, answered by the test.
class RoadsTo : public WarScreens {
 public:
  SpotData* FindNearestFriendlySpot(SpotData&, PowerData&, bool relaxed) override {
    return relaxed ? nullptr : found;
  }
  SpotData* found = nullptr;
};

TEST_F(WatchedBattleTest, TheCommandersAskTheRunningBattle) {
  // Walls break through the flow: every registered static unit vanishes.
  Unit* wall = Place(*blue_, bluePower_, "fighter", 300, 300);
  flow_.AddStaticUnit(wall);
  links_->BreakStaticUnits();
  EXPECT_TRUE(wall->dead);
  EXPECT_TRUE(flow_.staticUnits.empty());
  // "disperse" of the event battle's definition.
  Define(R"(
event spread {
  disperse = on
}
event keep {
  disperse = off
}
)");
  for (const auto& [event, dispersed] :
       std::vector<std::pair<std::string, bool>>{{"spread", true}, {"keep", false}, {"", false}}) {
    flow_.battleEventName = event;
    EXPECT_EQ(links_->IsDispersed(), dispersed) << event;
  }
  // A retreat needs a friendly territory the roads reach (not the relaxed
  // search that may evict a troop).
  RoadsTo roads;
  flow_.SetWarScreens(&roads);
  EXPECT_FALSE(links_->HasRetreatFrom(fort_, bluePower_));
  roads.found = camp_;
  EXPECT_TRUE(links_->HasRetreatFrom(fort_, bluePower_));
  EXPECT_FALSE(links_->HasRetreatFrom(nullptr, bluePower_));
  flow_.SetWarScreens(nullptr);
}

TEST_F(WatchedBattleTest, TroopsFormedOnOnePointBeforeTheBattleStandApart) {
  for (const bool backdrop : {false, true}) {
    SCOPED_TRACE(backdrop ? "on a backdrop" : "on a map");
    OpenScene(backdrop);
    ExpectApart(GatherTwoTroops(400, 300));
  }
}

}  // namespace
// A script's sprite (showChara) is held to a picture's side, as a
// definition's sizes are: drawing it costs what it covers. A place far off
// the field keeps its corners within 32-bit sums.
TEST_F(WatchedBattleTest, AScriptsSpriteIsHeldToAPicturesSide) {
  OpenScene();
  AddChip("k", 32, 48);
  scene_->ShowChara("k", 200, 300, 1'000'000, 70'000);
  scene_->ShowChara("tall", 900, 300, 10, 2'147'483'647);
  scene_->ShowChara("far", 2'147'483'647, -2'147'483'647, 2'147'483'647, 2'147'483'647);
  EXPECT_TRUE(scene_->HasChara("far"));
  const GameModel::Buckets& buckets =
      manager_.window.model->QueryRect({-8'000, -8'000, 8'000, 8'000}, nullptr);
  std::vector<std::pair<std::int32_t, std::int32_t>> sizes;
  for (const auto& bucket : buckets)
    for (const Chara* chara : bucket)
      if (chara->Height() >= 1000) sizes.emplace_back(chara->Width(), chara->Height());
  std::sort(sizes.begin(), sizes.end());
  const std::vector<std::pair<std::int32_t, std::int32_t>> want = {
      {10, defbounds::kPictureSide}, {defbounds::kPictureSide, defbounds::kPictureSide}};
  EXPECT_EQ(sizes, want);
  // Shown under ever new keys, the sprites stop at their bound with the
  // script's limit error; a key shown already still moves.
  for (std::size_t i = scene_->CharaCount(); i < kMostScriptCharas; ++i)
    scene_->ShowChara("s" + std::to_string(i), 10, 10, 4, 4);
  EXPECT_THROW(scene_->ShowChara("one more", 10, 10, 4, 4), ScriptLimitError);
  EXPECT_FALSE(scene_->HasChara("one more"));
  EXPECT_NO_THROW(scene_->ShowChara("k", 20, 20, 0, 0));
}

}  // namespace battletest
