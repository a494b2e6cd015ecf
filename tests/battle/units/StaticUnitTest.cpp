// Walls, gates and breakable objects as immobile units, and the map
// loader making them for the defending side.

#include <algorithm>

#include "BattleFixture.h"
#include "battle/field/objects/FloatingTexts.h"
#include "battle/units/StaticUnit.h"
#include "battle/units/StaticUnitHooks.h"
#include "core/image/ImageAtlas.h"
#include "core/view/ChildLink.h"

namespace battletest {
namespace {

// Puts immobile units on the defending side, blue_, hits them directly through TakeDamage and
// checks what remains: hp, life bar, layer, size and place in the model. SetUp's definitions
// decide how each object breaks, and Make joins a unit to both the window and the model. Skills
// launched by a hit or a break are read back as strings from combat_.launches. The last case
// bypasses Make and lets the map loader build the units from bytes.
class StaticUnitTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // Each object isolates one way of breaking: the wall has a breakfire skill, the gate a second
    // image with its own height, and the crate neither, so nothing of its own mixes with the
    // effects under test.
    Define(R"(
object wall {
  type = break
  image = wall
  breakfire = blast
}
object gate {
  type = gate
  image = gate
  image2 = gate_broken
  image2_h = 20
  ground = on
}
object crate {
  type = break
  image = crate
}
skill blast {
  func = missile
}
skill volley {
  func = missile
  rush = 3
}
)");
    // The broken gate's chip is 48 high like the whole one, so a height of 20 after the break can
    // only come from image2_h.
    for (const char* name : {"wall", "gate", "gate_broken", "crate"}) AddChip(name, 64, 48);
    LoadMap(20, 20);
  }

  // The name doubles as the image name, so this suits only objects whose image is called the same.
  // The side's list is not touched here; record.side is what ties the unit to blue_.
  StaticUnit* Make(const std::string& name, std::int32_t type, std::int32_t hp) {
    MapObjectRecord record;
    record.definition.name = name;
    record.definition.image = name;
    record.definition.type = type;
    record.definition.width = 64;
    record.definition.height = 48;
    record.definition.radius = 24;
    record.hp = hp;
    record.power = bluePower_;
    record.side = blue_.get();
    auto* unit = new StaticUnit(&manager_.window, 320, 320, record);
    manager_.window.AddChara(unit);
    model_->AddObject(unit);
    return unit;
  }

  // Compares addresses, because the life bar is a member of the unit and only that very object
  // counts.
  static bool Attached(const Unit& unit, const Chara& child) {
    return std::any_of(unit.links.begin(), unit.links.end(),
                       [&](const ChildLink* link) { return link->child == &child; });
  }
};

TEST_F(StaticUnitTest, AWallStandsTheFirstHitAndBreaksAtTheSecond) {
  StaticUnit* wall = Make("wall", ObjectType::Break, 100);
  EXPECT_TRUE(wall->isStatic);
  EXPECT_FALSE(wall->isGate);
  ASSERT_EQ(blue_->staticUnits.size(), 1u);
  EXPECT_TRUE(blue_->units.empty());
  EXPECT_EQ(wall->resistances.at("wall"), 0);
  EXPECT_EQ(wall->maxHp, 100);
  // 100 - 60 leaves 40 hp, and 8 segments fit a full bar of 20: 40 * 20 / 100. The result is false
  // while the object still stands.
  EXPECT_FALSE(wall->TakeDamage(60, nullptr, nullptr, nullptr));
  EXPECT_EQ(wall->hp, 40);
  EXPECT_TRUE(Attached(*wall, wall->lifeBar));
  EXPECT_EQ(wall->lifeBar.segments, 8);
  EXPECT_TRUE(combat_.launches.empty());
  EXPECT_TRUE(wall->TakeDamage(60, nullptr, nullptr, nullptr));
  EXPECT_TRUE(wall->IsBroken());
  EXPECT_EQ(combat_.launches, std::vector<std::string>{"launch blast"});
  // Without a broken image nothing is left of it.
  EXPECT_FALSE(Attached(*wall, wall->lifeBar));
  EXPECT_EQ(model_->BucketAt(320, 320).size(), 0u);
  // A broken object takes no more damage and says so.
  EXPECT_TRUE(wall->TakeDamage(10, nullptr, nullptr, nullptr));
  // Still the one launch from the break: hitting the remains does not fire blast again.
  EXPECT_EQ(combat_.launches.size(), 1u);
}

TEST_F(StaticUnitTest, WithoutBreakFireTheDefaultEffectAndSoundPlay) {
  SetChipUV("o_charge", ChipUV{0.5f, 0.5f, 0.6f, 0.6f, 0.1f, 0.1f});
  StaticUnit* crate = Make("crate", ObjectType::Break, 10);
  const std::size_t flashes = FlashObjPoolSize();
  // Damage equal to the hp is enough: 10 - 10 = 0 breaks it.
  EXPECT_TRUE(crate->TakeDamage(10, nullptr, nullptr, nullptr));
  EXPECT_TRUE(combat_.launches.empty());
  EXPECT_EQ(manager_.sounds, std::vector<std::string>{"break"});
  // Growth is not demanded, since a pool that already holds objects may reuse one. From 0 it must
  // reach 1; from 3 it must only stay at 3 or more.
  EXPECT_GE(FlashObjPoolSize(), std::max<std::size_t>(flashes, 1));
}

TEST_F(StaticUnitTest, ABrokenGateWithAGroundImageStaysBelowTheUnits) {
  StaticUnit* gate = Make("gate", ObjectType::Break2, 50);
  EXPECT_TRUE(gate->isGate);
  // Taken before the hit, because breaking changes the rectangle they are compared with.
  const std::int32_t bottom = gate->rect.bottom;
  const std::int32_t centre = gate->rect.left + gate->Width() / 2;
  EXPECT_EQ(gate->GetLayer(), 0);
  EXPECT_TRUE(gate->TakeDamage(80, nullptr, nullptr, nullptr));
  EXPECT_EQ(gate->GetLayer(), -1);
  // image2_w 0 keeps the width; image2_h gives the height on the same
  // bottom line.
  EXPECT_EQ(gate->Width(), 64);
  EXPECT_EQ(gate->Height(), 20);
  EXPECT_EQ(gate->rect.bottom, bottom);
  EXPECT_EQ(gate->rect.left + gate->Width() / 2, centre);
  EXPECT_EQ(gate->GetChip().chip, &gate->brokenChip);
}

TEST_F(StaticUnitTest, AfterHitAndAfterDeathSkillsOfTheHittingSkill) {
  Define("skill ram {\n func = sword\n afterhit = blast\n afterdeath = volley*2\n}\n");
  SkillData* ram = data_.GetSkill("ram");
  StaticUnit* crate = Make("crate", ObjectType::Break, 30);
  // 30 - 10 leaves 20, so the crate lives and afterhit launches blast. The next hit of 40 breaks
  // it and launches volley alone; the *2 adds no second entry to the log.
  EXPECT_FALSE(crate->TakeDamage(10, nullptr, ram, nullptr));
  EXPECT_TRUE(crate->TakeDamage(40, nullptr, ram, nullptr));
  EXPECT_EQ(combat_.launches, (std::vector<std::string>{"launch blast", "launch volley"}));
}

TEST_F(StaticUnitTest, TheMapLoaderMakesTheDefendersWallsAndGates) {
  InstallStaticUnitHooks(stage_, flow_);
  stage_.objectChips["wall"] = ReadObjectChipDef(data_, "wall");
  stage_.objectChips["gate"] = ReadObjectChipDef(data_, "gate");
  std::vector<std::uint8_t> bytes{3, 1};
  // The empty name writes no object part, so three rounds give only two units.
  for (const char* object : {"wall", "gate", ""}) {
    bytes.push_back(0);
    bytes.push_back('g');
    if (*object != '\0') {
      bytes.push_back(0xFE);
      bytes.push_back(1);
      // The end pointer stops before the terminating zero, so "wall" adds exactly four bytes.
      bytes.insert(bytes.end(), object, object + std::string(object).size());
    }
    bytes.push_back(0xFF);
  }
  MapLoadRequest request;
  // The request keeps a pointer to the bytes, so they must outlive both loads below.
  request.memory = &bytes;
  request.castleValue = 300;
  request.side = blue_.get();
  request.power = bluePower_;
  stage_.LoadMap(request);
  ASSERT_EQ(blue_->staticUnits.size(), 2u);
  // The wall's definition names no hp; the 300 is the request's castleValue.
  EXPECT_EQ(blue_->staticUnits[0]->hp, 300);
  EXPECT_TRUE(blue_->staticUnits[1]->isGate);
  // Gates stop units and join the battle's lists.
  EXPECT_EQ(flow_.staticUnits.size(), 1u);
  EXPECT_EQ(flow_.fieldObjects.size(), 1u);
  // Without a side to hold them no objects are made.
  request.side = nullptr;
  stage_.LoadMap(request);
  EXPECT_EQ(blue_->staticUnits.size(), 2u);
}

}  // namespace
}  // namespace battletest
