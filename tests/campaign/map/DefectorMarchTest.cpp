// A unit breaking away marches under the leader flag to the territory it
// rises in; the war there is declared when the flag arrives, not before.

#include "MapFixture.h"
#include "campaign/map/DefectorMarch.h"
#include "campaign/map/HeroFlagObj.h"
#include "campaign/map/MapContext.h"
#include "flow/WarDeclaration.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using maptest::MapTest;

constexpr const char* kScript = R"(
scenario s {
}
class soldier {
}
spot a {
  x = 100
  y = 100
}
spot b {
  x = 210
  y = 100
}
spot c {
  x = 210
  y = 203
}
spot lone {
  x = 500
  y = 500
}
)";

// Every war, as "target: leader leader".
class Wars : public WarDeclaration {
 public:
  void SetupBattle(SpotData& target, const std::vector<SortieArmy>& armies) override {
    std::string war = target.id + ":";
    for (const SortieArmy& army : armies) {
      for (const UnitData* leader : army.leaders) war += " " + leader->id;
    }
    declared.push_back(war);
  }
  std::vector<std::string> declared;
};

class DefectorMarchTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    Load(kScript);
    for (const char* id : {"a", "b", "c", "lone"}) Icon(id);
    ShowAll();
    Link("a", "b");
    Link("b", "c");
    MapContext& context = TheMapContext();
    context.table = &table_;
    context.data = &data_;
    // As the human side's wiring installs it.
    context.setupBattle = [this](std::int32_t) { march.Arrive(); };
    SetWarDeclaration(&wars);
    flag.Reset(nullptr);
    unit = data_.CreateUnit("soldier", nullptr, false);
    data_.GetOrCreateSpot("a")->AddTroop(*unit);
  }
  void TearDown() override {
    SetWarDeclaration(nullptr);
    ResetMapContext();
    MapTest::TearDown();
  }
  std::vector<SortieArmy> ArmyAt(const char* target) { return {{data_.FindSpot(target), {unit}}}; }

  Wars wars;
  HeroFlagObj flag;
  UnitData* unit = nullptr;
  DefectorMarch march;
};

TEST_F(DefectorMarchTest, TheWarStartsWhenTheFlagArrives) {
  // The flag stood for somebody else; it now walks for the unit.
  UnitData* hero = data_.CreateUnit("soldier", nullptr, false);
  data_.GetOrCreateSpot("b")->AddTroop(*hero);
  flag.Attach(hero, 0, false);
  ASSERT_TRUE(march.Start(flag, *unit, *data_.FindSpot("c"), ArmyAt("c")));
  EXPECT_EQ(flag.unit, unit);
  EXPECT_TRUE(flag.IsMoving());
  // The unit leaves its territory while the flag walks (it roams at the
  // target): the flag keeps to its route.
  data_.FindSpot("a")->RemoveTroop(*unit, false);
  data_.MakeRoamer(*unit, *data_.FindSpot("c"));
  int frames = 0;
  while (flag.IsMoving() && frames < 1000) {
    EXPECT_TRUE(wars.declared.empty());
    flag.Act();
    ++frames;
  }
  EXPECT_GT(frames, 20);
  EXPECT_EQ(wars.declared, std::vector<std::string>{"c: " + unit->id});
  EXPECT_FALSE(flag.shown);
  // A stray second arrival declares nothing more.
  march.Arrive();
  EXPECT_EQ(wars.declared.size(), 1u);
}

// Without a road to the target, or from a hidden territory, the flag does
// not walk and the war is left to the caller.
TEST_F(DefectorMarchTest, NoWalkWithoutARouteOrAShownTerritory) {
  EXPECT_FALSE(march.Start(flag, *unit, *data_.FindSpot("lone"), ArmyAt("lone")));
  EXPECT_FALSE(flag.shown);
  At("a")->Hide();
  EXPECT_FALSE(march.Start(flag, *unit, *data_.FindSpot("b"), ArmyAt("b")));
  EXPECT_FALSE(flag.shown);
  march.Arrive();
  EXPECT_TRUE(wars.declared.empty());
}

}  // namespace
