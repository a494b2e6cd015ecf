// A battle unit built from its record: size and radii from its image, its
// settings, its retreat tendency, its drawing and its registration.

#include <algorithm>
#include <cmath>

#include "BattleFixture.h"
#include "battle/units/UnitSide.h"
#include "core/Random.h"
#include "core/image/ImageAtlas.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"

namespace battletest {
namespace {

class UnitTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    LoadMap(20, 20);
  }

  // A unit of a new class: the class text's keys on top of the fighter's.
  Unit* UnitOf(const std::string& name, const std::string& keys) {
    Define("class " + name + " {\n  super = fighter\n  image = " + name + "\n" + keys + "\n}\n");
    Troop* troop = MakeTroop(*red_, redPower_, {name});
    return troop->members.front();
  }
};

TEST_F(UnitTest, SizeAndRadiiFollowTheImageAndTheKeys) {
  struct Case {
    const char* keys;
    std::int32_t imageWidth, imageHeight;
    std::int32_t width, height, radius, press, hit;
  } cases[] = {
      // 0.75 x the smaller side; half the radius pressed; hit by a square
      // while the radius is under half the longer side.
      {"", 48, 24, 48, 24, 18, 9, 18},
      {"radius = 100", 48, 48, 48, 48, 60, 30, 0},
      {"", 4, 4, 4, 4, 4, 4, 0},
      {"w = 64\n h = 20", 32, 32, 64, 20, 15, 8, 15},
      {"radius_press = 100\n radius = 20", 40, 40, 40, 40, 20, 20, 0},
  };
  int i = 0;
  for (const Case& c : cases) {
    const std::string name = "shape" + std::to_string(i++);
    AddChip(name, c.imageWidth, c.imageHeight);
    const Unit* unit = UnitOf(name, c.keys);
    EXPECT_EQ(unit->Width(), c.width) << name;
    EXPECT_EQ(unit->Height(), c.height) << name;
    EXPECT_EQ(unit->radius, c.radius) << name;
    EXPECT_EQ(unit->pressRadius, c.press) << name;
    EXPECT_EQ(unit->hitRadius, c.hit) << name;
  }
}

TEST_F(UnitTest, SettingsReadFromTheDefinitions) {
  AddChip("k1", 32, 32);
  AddChip("k2", 32, 32);
  AddChip("k3", 32, 32);
  const Unit* immovable = UnitOf("k1", "no_knock = on\n summon_max = -3");
  EXPECT_EQ(immovable->knockResist, 1000000);
  EXPECT_EQ(immovable->summonMax, 0);
  const Unit* plain = UnitOf("k2", "no_knock = 30");
  EXPECT_EQ(plain->knockResist, 30);
  EXPECT_EQ(plain->summonMax, 1);  // the context's unit_summon_min
  EXPECT_EQ(plain->attackRange, 300);
  EXPECT_EQ(plain->handRange, 16);
  const Unit* archer = UnitOf("k3", "skill = shoot, cut\n attack_range = 500");
  EXPECT_EQ(archer->attackStyle, 1);
  EXPECT_TRUE(archer->hasArrow);
  EXPECT_TRUE(archer->hasSword);
  EXPECT_EQ(archer->attackRange, 500);
  EXPECT_EQ(plain->attackStyle, 0);
}

TEST_F(UnitTest, TerrainRatingsComeFromTheMovetype) {
  const Unit* unit = MakeTroop(*red_, redPower_, {"fighter"})->members.front();
  EXPECT_EQ(unit->terrainRatings.at("grass"), 5);
  EXPECT_EQ(unit->terrainRatings.at("mud"), 0);
  EXPECT_EQ(unit->terrainRatings.at("road"), 8);
}

TEST_F(UnitTest, RetreatTendencyOfAnAlliedPowersUnit) {
  // A unit of red fighting on blue's side, with bravery 80.
  Define("unit bold {\n class = fighter\n brave = 80\n}\n");
  UnitData* master = data_.FindUnit("redking");
  ASSERT_NE(master, nullptr);
  struct Case {
    std::int32_t trust;
    double tendency;
  } cases[] = {{100, 0.5}, {50, 0.9}};
  for (const Case& c : cases) {
    master->trust = c.trust;
    const Unit* unit = MakeTroop(*blue_, redPower_, {"bold"})->members.front();
    EXPECT_TRUE(unit->isAllyPower);
    EXPECT_DOUBLE_EQ(unit->retreatTendency, c.tendency) << c.trust;
  }
  // The player's hero never retreats by morale.
  UnitData* hero = Record("fighter", redPower_);
  hero->hero = true;
  auto* troop = new Troop(blue_.get());
  auto* unit = new Unit(&manager_.window, hero, redPower_, blue_.get(), troop);
  troop->AddUnit(unit);
  EXPECT_EQ(unit->retreatTendency, 0);
}

TEST_F(UnitTest, UnitsAndTroopsRegisterWithTheirSideAndTheGameFlow) {
  Troop* first = MakeTroop(*red_, redPower_, {"redking", "fighter", "archer"});
  Troop* second = MakeTroop(*blue_, bluePower_, {"blueking"});
  ASSERT_EQ(red_->troops.size(), 1u);
  EXPECT_EQ(red_->troops[0], first);
  EXPECT_EQ(blue_->troops[0], second);
  ASSERT_EQ(red_->units.size(), 3u);
  EXPECT_EQ(red_->units[0], first->members[0]);
  EXPECT_EQ(red_->units[2], first->members[2]);
  EXPECT_EQ(red_->UnitCount(), 3);
  // The leader's record leads its troop's members.
  EXPECT_EQ(first->members[1]->leaderData, first->members[0]->data);
  EXPECT_EQ(flow_.unitsByName.at(first->members[0]->data->id), first->members[0]);
  // A unit leaving the field is counted off.
  first->members[1]->PlaceAt(100, 100, 4, 0);
  first->members[1]->Vanish();
  EXPECT_EQ(red_->UnitCount(), 2);
  EXPECT_TRUE(first->members[1]->data->fell);
}

TEST_F(UnitTest, ReserveUnitsComeOntoTheField) {
  Unit* unit = MakeTroop(*red_, redPower_, {"fighter"})->members.front();
  unit->PlaceAt(200, 300, 2, 1);
  EXPECT_TRUE(unit->dead);
  EXPECT_EQ(unit->modelPosition, (IntPoint{200, 300}));
  EXPECT_EQ(unit->FootPoint(), (IntPoint{200, 300}));
  const auto& pending = manager_.task.PendingList();
  EXPECT_EQ(std::count(pending.begin(), pending.end(), unit), 0);
  unit->PlaceAt(0, 0, 0, 2);
  EXPECT_FALSE(unit->dead);
  EXPECT_EQ(std::count(pending.begin(), pending.end(), unit), 1);
  EXPECT_TRUE(unit->circleMarkShown);
}

TEST_F(UnitTest, TheRingIsColouredBySideAndByThePlayersOrders) {
  Unit* attacker = Place(*red_, bluePower_, "fighter", 100, 100);
  Unit* defender = Place(*blue_, bluePower_, "fighter", 300, 100);
  EXPECT_EQ(attacker->circleMark.mode, 5);
  EXPECT_EQ(defender->circleMark.mode, 4);
  // The player's units: light green, cyan-ish while fighting on their own.
  data_.playerPower = redPower_;
  Unit* own = Place(*red_, redPower_, "fighter", 100, 300);
  ASSERT_TRUE(own->IsPlayerControlled());
  EXPECT_EQ(own->circleMark.mode, 7);
  own->SetCommandMode(2);
  own->UpdateMarkColor(Unset);
  EXPECT_EQ(own->circleMark.mode, 9);
  own->selected = true;
  own->UpdateMarkColor(Unset);
  EXPECT_EQ(own->circleMark.mode, 2);
  // Ring sizes follow the formation diameter.
  EXPECT_EQ(own->circleMark.Width(), static_cast<std::int32_t>(1.2 * 2 * own->radius + 0.5));
}

TEST_F(UnitTest, TheRadiusKeptFromAlliesShrinksInACrowd) {
  Unit* unit = UnitOf("crowd", "radius = 20\n radius_press = 50");
  struct Case {
    std::int32_t facing;
    bool player, castle, squeezed;
    std::int32_t radius;
  } cases[] = {
      {8, false, false, false, 10},  // no facing: pressed
      {0, false, false, true, 20},   // the computer's units keep their radius
      {0, true, false, false, 20},   // the player's, unless squeezed
      {0, true, false, true, 10},   {0, false, true, true, 10},  // anyone in a castle battle
  };
  for (const Case& c : cases) {
    unit->facing = c.facing;
    unit->isPlayerUnit = c.player;
    flow_.castleFlags[0] = c.castle;
    unit->squeezeFrames = c.squeezed ? 8 : 0;
    EXPECT_EQ(unit->GetAllyRadius(), c.radius) << c.facing << c.player << c.castle << c.squeezed;
  }
  // Against an enemy in contact the full radius.
  unit->contactEnemy = unit;
  EXPECT_EQ(unit->GetAllyRadius(), 20);
}

// The u coordinates of the quad's left and right edges.
std::pair<float, float> DrawnU(Unit& unit) {
  platform::CharaVertex v[6];
  EXPECT_EQ(unit.BuildVertices(v), 6);
  return {v[0].u, v[1].u};
}

TEST_F(UnitTest, ASingleImageKeepsItsSideWhenFacingStraightUpOrDown) {
  Unit* unit = MakeTroop(*red_, redPower_, {"fighter"})->members.front();
  const float left = 0.1f, right = 0.3f;
  auto mirrored = [&] { return DrawnU(*unit).first == right; };
  unit->facing = 0;
  EXPECT_FALSE(mirrored());
  unit->mirrorState = 0;
  unit->facing = 4;
  EXPECT_TRUE(mirrored());
  unit->facing = 6;
  EXPECT_TRUE(mirrored());
  unit->facing = 0;
  EXPECT_TRUE(mirrored());
  unit->facing = 2;
  EXPECT_FALSE(mirrored());
  unit->facing = 4;
  EXPECT_FALSE(mirrored());
  EXPECT_EQ(DrawnU(*unit).first, left);
}

TEST_F(UnitTest, AWalkingSheetDrawsItsDirectionAndStep) {
  Define("class walker {\n super = fighter\n image = walker\n tkool = on\n}\n");
  // Each frame its own texture column.
  const char* letters[] = {"N", "W", "S"};
  const char* steps[] = {"0", "1", "2"};
  float u = 0.0f;
  for (const char* letter : letters) {
    for (const char* step : steps) {
      ChipUV uv{u, 0.0f, u + 0.01f, 0.1f, 0.01f, 0.1f};
      SetChipUV(std::string("walker") + letter + step, uv);
      u += 0.02f;
    }
  }
  AddChip("walkerW0", 32, 32);
  SetChipUV("walkerW0", ChipUV{0.06f, 0.0f, 0.07f, 0.1f, 0.01f, 0.1f});
  Unit* unit = MakeTroop(*red_, redPower_, {"walker"})->members.front();
  ASSERT_TRUE(unit->isTkool);
  // Facing 6: the "W" frame of step 1 (animation frames 8..15), mirrored.
  unit->facing = 6;
  unit->animCounter = 8;
  auto [l6, r6] = DrawnU(*unit);
  EXPECT_FLOAT_EQ(l6, 0.09f);
  EXPECT_FLOAT_EQ(r6, 0.08f);
  // Facing 4: the "S" frame, mirrored too; facing 0 the "N" frame as it is.
  unit->facing = 4;
  unit->animCounter = 0;
  EXPECT_FLOAT_EQ(DrawnU(*unit).first, 0.13f);
  unit->facing = 0;
  EXPECT_FLOAT_EQ(DrawnU(*unit).first, 0.0f);
}

}  // namespace
}  // namespace battletest
