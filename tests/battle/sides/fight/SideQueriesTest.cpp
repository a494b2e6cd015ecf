// What the event runtime and the battle field read of the battle sides.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "BattleFixture.h"
#include "battle/combat/CombatPools.h"
#include "battle/combat/Missile.h"
#include "battle/combat/SimpleMissile.h"
#include "battle/sides/fight/SideQueries.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "core/WorkMeter.h"
#include "world/skill/SkillData.h"

namespace battletest {
namespace {

class SideQueriesTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    LoadMap(30, 30);
  }
};

TEST_F(SideQueriesTest, UnitsAndSidesAsTheScriptConditionsSeeThem) {
  SideQueries queries(flow_, red_.get(), blue_.get(), nullptr);
  Troop* troop = MakeTroop(*blue_, bluePower_, {"blueking", "fighter"});
  troop->ArrangeFormation(400, 300, 0);
  Unit* king = troop->members[0];
  const auto found = queries.FindUnitByDefinition("blueking");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->name, king->data->id);
  EXPECT_EQ(found->side, 2);
  EXPECT_EQ(found->x, king->footX);
  EXPECT_EQ(found->maxHp, king->maxHp);
  EXPECT_TRUE(found->active);
  EXPECT_EQ(queries.LivingUnits(2).size(), 2u);
  EXPECT_EQ(queries.SideUnitCount(2), 2);
  EXPECT_FALSE(queries.IsSideDefeated(2));
  EXPECT_TRUE(queries.IsSideDefeated(1));  // nobody on red's side
  EXPECT_TRUE(queries.IsSideDefeated(4));  // no such side in this battle
  EXPECT_FALSE(queries.IsAnyUnitBusy(2));
  king->MoveTo(600, 300, false, false);
  EXPECT_TRUE(queries.IsAnyUnitBusy(2));
  king->Vanish();
  EXPECT_EQ(queries.LivingUnits(2).size(), 1u);
  EXPECT_TRUE(queries.FindUnitByDefinition("blueking")->dead);
  EXPECT_EQ(queries.FindUnitsByDefinition("blueking", true).size(), 0u);
  // The battle field's view of the battle.
  EXPECT_TRUE(queries.IsBattleRunning());
  EXPECT_EQ(queries.EnemySide(), blue_.get());
  EXPECT_EQ(queries.PlayerSide(), red_.get());
}

// What the script commands reach of the battle units by record name: the
// view's target (focus, scroll), skills given and taken in battle
// (addSkill, removeSkill), the units in a rectangle (storeRectUnit) and
// the skills in flight (countSkill).
TEST_F(SideQueriesTest, UnitsByRecordNameRectanglesSkillsAndMissiles) {
  SideQueries queries(flow_, red_.get(), blue_.get(), nullptr);
  Unit* near = Place(*blue_, bluePower_, "fighter", 200, 200);
  Unit* far = Place(*blue_, bluePower_, "fighter", 700, 500);
  Place(*red_, redPower_, "fighter", 220, 220);
  RunFrames(1);  // files the units in the model's buckets

  const auto found = queries.FindUnit(far->data->id);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->sprite, far) << "the view can centre on it and follow it";
  EXPECT_EQ(queries.FindUnitByDefinition("fighter")->sprite != nullptr, true);
  EXPECT_FALSE(queries.FindUnit("nobody").has_value());

  struct Case {
    IntRect rect;
    std::int32_t side;
    std::vector<std::string> names;
  };
  for (const Case& c : {Case{{100, 100, 300, 300}, 2, {near->data->id}},
                        Case{{0, 0, 960, 720}, 2, {near->data->id, far->data->id}},
                        Case{{100, 100, 300, 300}, 4, {}}}) {
    std::vector<std::string> names = queries.UnitsInRect(c.rect, c.side);
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = c.names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << c.rect.left << "," << c.rect.top << " side " << c.side;
  }

  SkillData* shoot = data_.GetSkill("shoot");
  queries.AddUnitSkill(near->data->id, "shoot", true);
  ASSERT_FALSE(near->skills.empty());
  EXPECT_EQ(near->skills.front(), shoot);
  queries.RemoveUnitSkill(near->data->id, "shoot");
  EXPECT_EQ(std::count(near->skills.begin(), near->skills.end(), shoot), 0);
  queries.AddUnitSkill("nobody", "shoot", false);  // nothing to give it to

  EXPECT_EQ(queries.SkillsInFlight("shoot"), 0);
  Missile* arrow = CombatPool<Missile>().Acquire(&manager_.window, {0, 0, 8, 8});
  ASSERT_NE(arrow, nullptr);
  arrow->skill = shoot;
  EXPECT_EQ(queries.SkillsInFlight("shoot"), 1);
  EXPECT_EQ(queries.SkillsInFlight("cut"), 0);
  arrow->inUse = 0;
  EXPECT_EQ(queries.SkillsInFlight("shoot"), 0);

  // The flat view's stage is the view itself.
  std::int32_t x = 123, y = 45;
  queries.ToStage(x, y);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 45);
}

[[noreturn]] void Overrun(void*) {
  throw std::logic_error("a query went past a plentiful budget");
}

// Each unit or missile a query looks at is charged to a running script, so
// that the charge grows with the battle; outside a run the same query
// answers the same and costs nothing.
TEST_F(SideQueriesTest, EachUnitOrMissileLookedAtIsCharged) {
  SideQueries queries(flow_, red_.get(), blue_.get(), nullptr);
  struct Query {
    const char* what;
    std::function<std::string()> ask;
  };
  const Query asked[] = {
      {"every fighter living",
       [&] { return std::to_string(queries.FindUnitsByDefinition("fighter", true).size()); }},
      {"the first fighter living", [&] { return queries.FindUnitByDefinition("fighter")->name; }},
      {"the side's living units", [&] { return std::to_string(queries.LivingUnits(2).size()); }},
      {"whether the side is beaten", [&] { return std::to_string(queries.IsSideDefeated(2)); }},
      {"whether a unit of the side moves",
       [&] { return std::to_string(queries.IsAnyUnitBusy(2)); }},
      {"the units in the field",
       [&] {
         return std::to_string(queries.UnitsInRect({0, 0, 960, 720}, 2).size());
       }},
  };
  constexpr std::int64_t kPlenty = std::int64_t{1} << 60;
  const auto charged = [](const std::function<std::string()>& ask, std::string& answer) {
    WorkMeter::Open(kPlenty, &Overrun, nullptr);
    answer = ask();
    const std::int64_t used = kPlenty - WorkMeter::Left();
    WorkMeter::Close();
    return used;
  };
  // Fighters in a row, all fallen but the last, so that each query of the
  // definition looks at every one; archers beside them stand on the field.
  std::vector<Unit*> fighters;
  const auto addFighters = [&](int count) {
    if (!fighters.empty()) fighters.back()->Vanish();
    for (int i = 0; i < count; ++i) {
      const auto x = static_cast<std::int32_t>(40 + 12 * fighters.size());
      fighters.push_back(Place(*blue_, bluePower_, "fighter", x, 300));
      if (i + 1 < count) fighters.back()->Vanish();
      Place(*blue_, bluePower_, "archer", x, 400);
    }
    RunFrames(1);
  };
  addFighters(5);
  std::vector<std::int64_t> few;
  for (const Query& query : asked) {
    std::string answer;
    few.push_back(charged(query.ask, answer));
    EXPECT_EQ(answer, query.ask()) << query.what;
  }
  addFighters(40);
  for (std::size_t i = 0; i < std::size(asked); ++i) {
    std::string answer;
    const std::int64_t many = charged(asked[i].ask, answer);
    EXPECT_EQ(answer, asked[i].ask()) << asked[i].what;
    EXPECT_GE(many - few[i], 40) << asked[i].what << ": " << few[i] << " then " << many;
  }
  // Every missile of both pools is looked at.
  std::string answer;
  EXPECT_GE(
      charged([&] { return std::to_string(queries.SkillsInFlight("shoot")); }, answer),
      static_cast<std::int64_t>(CombatPool<Missile>().Size() + CombatPool<SimpleMissile>().Size()));
}

}  // namespace
}  // namespace battletest
