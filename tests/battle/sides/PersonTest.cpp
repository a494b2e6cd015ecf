// A battle side's controller on the battle-unit tests' fixture battle: when
// it is beaten, which of its units is nearest, its attribute tally, its
// strength and the release of its units.

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/units/StaticUnit.h"
#include "core/Random.h"
#include "core/view/F_Chara.h"
#include "world/ContextSettings.h"

namespace battletest {
namespace {

class PersonTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    LoadMap(30, 30);
  }

  StaticUnit* Wall(Person& side, std::int32_t x, std::int32_t y) {
    MapObjectRecord record;
    record.definition.name = "wall";
    record.definition.width = record.definition.height = 32;
    record.definition.radius = 16;
    record.hp = 100;
    record.side = &side;
    auto* wall = new StaticUnit(&manager_.window, x, y, record);
    model_->AddObject(wall);
    return wall;
  }
};

TEST_F(PersonTest, ASideWithOnlyImmobileOrStillUnitsIsBeaten) {
  EXPECT_TRUE(blue_->IsDefeated());  // nobody at all
  Wall(*blue_, 300, 300);
  EXPECT_TRUE(blue_->IsDefeated());
  Unit* statue = Place(*blue_, bluePower_, "fighter", 400, 300);
  statue->move = 0;
  statue->speed = 0;
  statue->actionMeter = UnitActionBdr - 1;
  EXPECT_TRUE(blue_->IsDefeated());
  // An action meter that is full still counts.
  statue->actionMeter = UnitActionBdr;
  EXPECT_FALSE(blue_->IsDefeated());
  statue->actionMeter = 0;
  Unit* soldier = Place(*blue_, bluePower_, "fighter", 500, 300);
  EXPECT_FALSE(blue_->IsDefeated());
  soldier->Vanish();
  EXPECT_TRUE(blue_->IsDefeated());
}

TEST_F(PersonTest, TheNearestUnitSearch) {
  Unit* seeker = Place(*red_, redPower_, "fighter", 100, 100);
  Unit* hidden = Place(*blue_, bluePower_, "fighter", 150, 100);
  Unit* seen = Place(*blue_, bluePower_, "fighter", 400, 100);
  hidden->stealth = 100;
  for (int i = 0; i < 20; ++i) {
    const NearestUnit found = blue_->FindNearestUnit(*seeker);
    EXPECT_EQ(found.nearest, seen);
    EXPECT_EQ(found.preferred, seen);
    EXPECT_DOUBLE_EQ(found.distance, 300.0);
  }
  // Units without stealth draw no random numbers.
  hidden->stealth = 0;
  SeedRand(5);
  const std::int32_t expected = Rand();
  SeedRand(5);
  EXPECT_EQ(blue_->FindNearestUnit(*seeker).nearest, hidden);
  EXPECT_EQ(Rand(), expected);
  // An immobile object nearer than a unit beyond its own escape range is
  // the nearest; the unit stays the one to chase.
  hidden->Vanish();
  seen->escapeRange = 100;
  StaticUnit* wall = Wall(*blue_, 200, 100);
  const NearestUnit found = blue_->FindNearestUnit(*seeker);
  EXPECT_EQ(found.nearest, wall);
  EXPECT_EQ(found.preferred, seen);
  EXPECT_DOUBLE_EQ(found.distance, 100.0);
  // Nothing left: nobody, at the largest distance.
  seen->Vanish();
  wall->Vanish();
  const NearestUnit none = blue_->FindNearestUnit(*seeker);
  EXPECT_EQ(none.nearest, nullptr);
  EXPECT_EQ(none.preferred, nullptr);
  EXPECT_DOUBLE_EQ(none.distance, 2147483647.0);
}

TEST_F(PersonTest, TheAttributeTallyMarksWhatEveryUnitResists) {
  struct Case {
    std::vector<std::int32_t> levels;
    std::int32_t tally;
  } cases[] = {{{10, 10, 10}, Person::kFullyResisted}, {{10, 10, 9}, 14}, {{0}, -20}};
  for (const Case& c : cases) {
    blue_->ReleaseUnits();
    for (std::int32_t level : c.levels) {
      Unit* unit = Place(*blue_, bluePower_, "fighter", 300, 300);
      unit->data->resistances["fire"] = level;
    }
    blue_->TallyMemberAttributes();
    EXPECT_EQ(blue_->attributeTally.at("fire"), c.tally);
  }
}

TEST_F(PersonTest, StrengthCountsTheLivingAndThoseInTroops) {
  Unit* a = Place(*red_, redPower_, "fighter", 100, 100);
  Unit* b = Place(*red_, redPower_, "fighter", 200, 100);
  auto* loner =
      new Unit(&manager_.window, Record("fighter", redPower_), redPower_, red_.get(), nullptr);
  loner->PlaceAt(300, 100, 4, 0);
  a->data->valueCache = 10;
  b->data->valueCache = 20;
  loner->data->valueCache = 40;
  Person::Strength& strength = red_->SumMemberStrength();
  EXPECT_EQ(strength.all, 70);
  EXPECT_EQ(strength.inTroops, 30);
  b->Vanish();
  EXPECT_EQ(red_->SumUnitValue(), 50);
  // Healers see the units of troops only.
  EXPECT_EQ(red_->ListUnitsByDistance(*a).size(), 1u);
}

// A pooled missile that an enemy skill could cancel.
class OffsetMissile : public F_Chara, public FieldMissile {
 public:
  FieldUnit* Owner() const override { return nullptr; }
  IntRect Box() const override { return rect; }
  double Angle() const override { return 0; }
  bool IsFriendly() const override { return false; }
  bool HitsEveryone() const override { return false; }
  bool MayHitShooter() const override { return false; }
  bool ShooterOnly() const override { return false; }
  std::int32_t SkillSpeed() const override { return 0; }
  const std::string& SkillMoveType() const override { return text; }
  const std::string& SkillCenter() const override { return text; }
  bool TurnsWithFlight() const override { return false; }
  std::int32_t SkillAngleAdjust() const override { return 0; }
  const std::set<std::string>& SkillOffsets() const override { return offsets; }
  const std::string& SkillAttr() const override { return text; }
  std::string text;
  std::set<std::string> offsets;
};

TEST_F(PersonTest, ReleasingUnitsFreesMissilesAndForgetsTheVoices) {
  OffsetMissile missile;
  missile.inUse = 1;
  Unit* unit = Place(*red_, redPower_, "fighter", 100, 100);
  red_->AddOffsetMissile(&missile);
  red_->voiceUnits.push_back(unit);
  // A scene entry keeps the voices; the release forgets them.
  red_->Reset();
  EXPECT_EQ(red_->voiceUnits.size(), 1u);
  red_->AddOffsetMissile(&missile);
  red_->ReleaseUnits();
  EXPECT_EQ(missile.inUse, 0);
  EXPECT_TRUE(red_->offsetMissiles.empty());
  EXPECT_TRUE(red_->voiceUnits.empty());
  // The units of the Reset are the release's no more: the side owns only
  // what registered since.
  red_->SetSide(redPower_, true, blue_.get());
  EXPECT_EQ(red_->GetMode(), 100);
  Troop* troop = unit->troop;
  delete unit;
  delete troop;
}

}  // namespace
}  // namespace battletest
