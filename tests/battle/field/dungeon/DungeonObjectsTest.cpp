// The dungeon floor's objects: the exit that opens once the monsters are
// beaten, the entrance that lets retreating units go, and the treasure
// boxes with their records, numbers and contents.

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "../FieldTestSupport.h"
#include "WorldTestSupport.h"
#include "battle/field/dungeon/DungeonFloor.h"
#include "battle/field/dungeon/DungeonLinks.h"
#include "battle/field/dungeon/DungeonObjectStore.h"
#include "battle/field/dungeon/DungeonObjects.h"
#include "battle/field/objects/Block.h"
#include "battle/field/stage/NewGameStage.h"
#include "platform/sys/TextCodec.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::WorldTest;

// Stands in for the units of the floor: it knows at most one party unit at one point, and it only
// records the areas that retreating units would leave from.
class Units : public DungeonFloorUnits {
 public:
  bool MonstersBeaten() const override { return beaten; }
  // The area includes its left and top edges and excludes its right and bottom ones. For {184,
  // 168, 216, 216} the point (184, 168) is a hit, while x = 216 or y = 216 is a miss.
  std::optional<PartyUnitAt> PartyUnitIn(const IntRect& rect) const override {
    if (partyUnit == nullptr || rect.right <= at.x || at.x < rect.left || rect.bottom <= at.y ||
        at.y < rect.top) {
      return std::nullopt;
    }
    return PartyUnitAt{partyUnit, at};
  }
  void WithdrawRetreatingIn(const IntRect& rect) override { withdrawn.push_back(rect); }

  bool beaten = false;
  UnitData* partyUnit = nullptr;
  IntPoint at;
  std::vector<IntRect> withdrawn;
};

// Notices, speech and sounds share the one list `said`, so a test can check their order as well as
// their text. Texts arrive in code page 932 and are turned into UTF-8 to match the literals here;
// the "se " prefix lets a test filter the sounds out again.
class Links : public DungeonObjectLinks {
 public:
  bool IsBattleRunning() const override { return running; }
  void SetFloorCleared() override { ++cleared; }
  void Notice(const std::string& text, std::int32_t value) override {
    said.push_back("notice " + std::to_string(value) + " " + platform::Cp932ToUtf8(text));
  }
  void Talk(const UnitData& speaker, const std::string& text) override {
    said.push_back(speaker.id + ": " + platform::Cp932ToUtf8(text));
  }
  void ScrollToCentre(IntPoint point) override { scrolls.push_back(point); }
  void PlaySe(const std::string& name) override { said.push_back("se " + name); }

  bool running = true;
  std::int32_t cleared = 0;
  std::vector<std::string> said;
  std::vector<IntPoint> scrolls;
};

class DungeonObjectsTest : public WorldTest {
 protected:
  // The links are registered as plain pointers to members of this fixture, so TearDown has to take
  // them back before the fixture dies.
  void SetUp() override {
    WorldTest::SetUp();
    SetDungeonFloorUnits(&units_);
    SetDungeonObjectLinks(&links_);
    fieldtest::SetChip("exit");
    fieldtest::SetChip("chest");
    fieldtest::SetChip("chest_open");
  }
  void TearDown() override {
    TheDungeonObjects().Clear();
    SetDungeonFloorUnits(nullptr);
    SetDungeonObjectLinks(nullptr);
    // The current floor is shared by the whole program. Without this reset, a floor index or a
    // contents list set by one test would carry over into the next.
    CurrentDungeonFloor() = DungeonFloor{};
    WorldTest::TearDown();
  }
  // `extra` lands inside the dungeon block, so it must hold dungeon settings such as "gold = on".
  // `member = 2` counts the leader: the hero and one member already make a full troop. The slime
  // has `add_vassal` and the ogre does not, which decides whether a found unit joins the troop or
  // is sent to a territory.
  void LoadWorld(const std::string& extra = "") {
    Load(R"(
scenario s {
}
context {
  member = 2
}
dungeon cave {
  name = 洞窟
  item = 300, herb
)" + extra +
         R"(
}
skill herb {
  name = 薬草
}
skill fire {
  name = 火球
}
class soldier {
}
unit hero {
  name = 勇者
  class = soldier
  talent = on
}
unit slime {
  name = スライム
  class = soldier
  add_vassal = on
}
unit ogre {
  name = オーガ
  class = soldier
}
object chest {
  type = box
  image = chest
  image2 = chest_open
}
object golden {
  type = box
  image = chest
  skill = fire
}
power realm {
  name = 王国
}
spot castle {
  name = 城
}
)");
    // Reads floor 0 of the cave, whose `item` line supplies the contents of box 0 ("300") and box
    // 1 ("herb").
    ReadDungeonFloor(data_, 0, CurrentDungeonFloor(), "cave");
    hero_ = data_.CreateUnit("hero", nullptr, false);
    hero_->troopLeader = true;
  }
  // The hero leads a troop in the realm's castle.
  void Enlist() {
    PowerData* realm = data_.GetOrCreatePower("realm");
    // The castle has to be the realm's own territory: it ties the hero to the realm, and it is
    // where units that do not join the troop are sent.
    realm->territories = {"castle"};
    data_.GetOrCreateSpot("castle")->AddTroop(*hero_);
  }
  std::unique_ptr<DItem> Box(const std::string& object, std::int32_t number) {
    // The record is read from the current floor at this moment, so a test must set the floor index
    // and the box contents before it calls this.
    const BoxRecord record = GetBoxRecord(data_, CurrentDungeonFloor(), object, number);
    return std::make_unique<DItem>(nullptr, 100, 100, 32, 32, "chest", false, object,
                                   record.contents, number);
  }
  // Runs the object's frames until it acts once.
  static void ActOnce(DGoal& object) {
    // The objects act on every eighth frame. Eight calls therefore contain exactly one action and
    // leave the rhythm where it was, so calls of this helper can follow one another.
    for (int i = 0; i < 8; ++i) object.Act();
  }
  void Touch(DGoal& object) {
    // The hero is put one pixel inside the top left corner, so an object at {184, 168, 216, 216}
    // is touched at (185, 169). He stays there until a test moves him.
    units_.partyUnit = hero_;
    units_.at = {object.rect.left + 1, object.rect.top + 1};
    ActOnce(object);
  }
  std::int32_t Counter(const std::string& name) {
    // A variable that was never set reads as 0, the same as a box that has not been counted.
    return data_.HasVar(name) ? data_.GetVar(name).number : 0;
  }

  Units units_;
  Links links_;
  UnitData* hero_ = nullptr;
};

TEST_F(DungeonObjectsTest, BoxRecordsAndTheirCounters) {
  LoadWorld();
  // The counter's name is built from the dungeon, the floor index and the box number: cave, 2 and
  // 0 give "@box_cave2_0". The same box number on another floor thus has a counter of its own.
  CurrentDungeonFloor().floorIndex = 2;
  const BoxRecord first = GetBoxRecord(data_, CurrentDungeonFloor(), "chest", 0);
  EXPECT_EQ(first.contents, "300");
  EXPECT_EQ(first.flagVariable, "@box_cave2_0");
  EXPECT_EQ(first.objectName, "");
  EXPECT_EQ(GetBoxRecord(data_, CurrentDungeonFloor(), "chest", 1).contents, "herb");
  // Number 5 lies past the two entries of the list and yields empty contents, not an error.
  EXPECT_EQ(GetBoxRecord(data_, CurrentDungeonFloor(), "chest", 5).contents, "");
  // An object with contents of its own ignores the number: neither the contents nor the counter's
  // name uses the 5, and the object's name takes its place.
  const BoxRecord fixed = GetBoxRecord(data_, CurrentDungeonFloor(), "golden", 5);
  EXPECT_EQ(fixed.contents, "fire");
  EXPECT_EQ(fixed.flagVariable, "@box_cave2_golden");
  EXPECT_EQ(fixed.objectName, "golden");
}

TEST_F(DungeonObjectsTest, TheStoreNumbersOrdinaryBoxesAndShowsCountedOnesOpen) {
  LoadWorld();
  // Must be set before the map loads, because the counters are looked at while the boxes are being
  // placed.
  data_.SetVar("@box_cave0_1", 1, true);
  NewGameStage stage;
  for (const char* name : {"chest", "golden"}) {
    ObjectChipDef chip = ObjectChipDef::Invisible(ObjectType::Box);
    chip.name = chip.image = name;
    chip.width = chip.height = 32;
    stage.objectChips[name] = chip;
  }
  ObjectChipDef decoration = ObjectChipDef::Invisible(ObjectType::None);
  decoration.name = decoration.image = "exit";
  stage.objectChips["exit"] = decoration;
  // The store has to be installed before LoadMap for the boxes of the map to end up in it.
  TheDungeonObjects().Install(stage);
  // The literal is split because a hex escape takes in every hex digit that follows: "\x01chest"
  // would begin with the single character 0x1C and lose its "c".
  const std::string chest = std::string("\x01") + "chest\xFF";
  const auto bytes = fieldtest::MapBytes(5, 1,
                                         {chest, std::string("\x01") + "golden\xFF", chest, chest,
                                          "\x01"
                                          "exit\xFF"});
  MapLoadRequest request;
  request.memory = &bytes;
  stage.LoadMap(request);
  ASSERT_EQ(stage.treasureBoxes.size(), 4u);
  // Traced through the row: the first chest gets 0, golden is given 1 without using it up, the
  // next chest is number 1, whose counter is set, so it stands open and carries -1, and the last
  // chest gets 2.
  std::vector<std::int32_t> numbers;
  for (Chara* box : stage.treasureBoxes) numbers.push_back(dynamic_cast<DItem&>(*box).number);
  // The box with contents of its own takes the running number without
  // counting; the second ordinary box was opened on an earlier visit.
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{0, 1, -1, 2}));
  EXPECT_TRUE(dynamic_cast<DItem&>(*stage.treasureBoxes[2]).open);
  EXPECT_EQ(TheDungeonObjects().Count(), 4u);
  // The fifth object is the plain decoration: it is on the map, but it is neither a treasure box
  // nor held by the store.
  ASSERT_EQ(stage.mapObjects.size(), 5u);
  Chara* still = stage.mapObjects[4];
  // The floor's own objects go; the map's others stay with the scene.
  TheDungeonObjects().RemoveFloorObjects(stage);
  EXPECT_EQ(TheDungeonObjects().Count(), 0u);
  EXPECT_TRUE(stage.treasureBoxes.empty());
  EXPECT_EQ(stage.mapObjects, std::vector<Chara*>{still});
  ResetBlockPool();
}

TEST_F(DungeonObjectsTest, TheExitOpensOnceTheMonstersAreBeatenAndEndsTheFloor) {
  LoadWorld();
  DGoal exit(nullptr, 200, 200, 32, 48, "exit", false);
  // The point is the middle of the width, and the bottom lies 16 below it: 200 - 16 = 184 and 200
  // + 16 = 216. The height is measured upwards from there, 216 - 48 = 168.
  EXPECT_EQ(exit.rect, (IntRect{184, 168, 216, 216}));
  platform::CharaVertex vertices[6];
  EXPECT_EQ(exit.BuildVertices(vertices), 0);  // hidden while closed

  ActOnce(exit);
  EXPECT_FALSE(exit.open);
  units_.beaten = true;
  links_.running = false;
  ActOnce(exit);
  EXPECT_FALSE(exit.open);  // nothing happens while no battle runs
  links_.running = true;
  // The calls so far came in groups of eight, so seven more stop just short of the next action.
  for (int i = 0; i < 7; ++i) exit.Act();
  EXPECT_FALSE(exit.open);  // every 8 frames only
  exit.Act();
  EXPECT_TRUE(exit.open);
  // The comparison is exact, so it also shows that the exit announces itself once and plays no
  // sound here.
  EXPECT_EQ(links_.said, (std::vector<std::string>{"notice 50 出口が開きました"}));
  EXPECT_GT(exit.BuildVertices(vertices), 0);
  // Opening alone does not end the floor; a party unit has to stand in the exit.
  EXPECT_EQ(links_.cleared, 0);

  Touch(exit);
  EXPECT_EQ(links_.cleared, 1);
  ASSERT_EQ(links_.scrolls.size(), 1u);
  // The view scrolls to the unit's own point, one pixel inside the corner, not to the middle of
  // the exit.
  EXPECT_EQ(links_.scrolls[0], (IntPoint{185, 169}));
}

TEST_F(DungeonObjectsTest, TheEntranceLetsRetreatingUnitsGo) {
  LoadWorld();
  DStart entrance(nullptr, 64, 64, 32, 32, "exit", true);
  EXPECT_TRUE(entrance.open);
  ActOnce(entrance);
  // Eight frames bring one withdrawal, not eight, and no party unit needs to stand in the
  // entrance.
  ASSERT_EQ(units_.withdrawn.size(), 1u);
  EXPECT_EQ(units_.withdrawn[0], entrance.rect);
}

TEST_F(DungeonObjectsTest, BoxesGiveWhatTheyHold) {
  LoadWorld("  gold = on\n");
  Enlist();
  PowerData* realm = data_.FindPower("realm");
  // Remembered to show that the hero's own purse stays as it was when the power takes the money.
  const std::int32_t heroMoney = hero_->money;

  // Money: a dungeon with "gold" on fills the power's funds.
  auto money = Box("chest", 0);
  EXPECT_EQ(platform::Cp932ToUtf8(money->GetDescription()), "宝箱の中身（お金）$300");
  Touch(*money);
  EXPECT_TRUE(money->open);
  // An opened box no longer describes any contents.
  EXPECT_EQ(money->GetDescription(), "");
  EXPECT_EQ(realm->money, 300);
  EXPECT_EQ(hero_->money, heroMoney);
  EXPECT_EQ(Counter("@box_cave0_0"), 1);

  // A skill learnt from a box with contents of its own.
  auto fixed = Box("golden", 1);
  EXPECT_EQ(platform::Cp932ToUtf8(fixed->GetDescription()), "宝箱の中身（スキル）$火球");
  Touch(*fixed);
  EXPECT_NE(std::find(hero_->skills.begin(), hero_->skills.end(), "fire"), hero_->skills.end());
  // The box was built with number 1 but is counted under its name, so the counter of ordinary box
  // 1 remains free.
  EXPECT_EQ(Counter("@box_cave0_golden"), 1);

  // An item for the stock.
  CurrentDungeonFloor().boxContents = {"@herb", "slime", "ogre", "abc"};
  // Box 0 of this floor is already counted, yet the new object starts closed and gives its
  // contents. A box built directly does not look at its counter; that happens when a map is loaded
  // through the store.
  auto item = Box("chest", 0);
  Touch(*item);
  EXPECT_EQ(data_.GetVar("@stockitem").text, "herb");

  // A unit that joins the troop, then one too many for the troop.
  auto joiner = Box("chest", 1);
  EXPECT_EQ(platform::Cp932ToUtf8(joiner->GetDescription()), "宝箱の中身（ユニット）$スライム");
  Touch(*joiner);
  ASSERT_EQ(hero_->members.size(), 1u);
  // The new member belongs to the castle as well as to the troop.
  EXPECT_TRUE(data_.GetOrCreateSpot("castle")->members.count(hero_->members[0]));
  // Moving to floor 1 gives the boxes fresh counters, while the contents list stays, so box 1
  // holds a slime again.
  CurrentDungeonFloor().floorIndex = 1;
  auto full = Box("chest", 1);
  Touch(*full);
  EXPECT_TRUE(full->open);
  EXPECT_EQ(hero_->members.size(), 1u);
  EXPECT_EQ(Counter("@box_cave1_1"), 0);  // not counted: closed again next time

  // A unit that does not join goes to the power's territory.
  auto placed = Box("chest", 2);
  Touch(*placed);
  // Contents that are no number count the box and give nothing.
  auto nothing = Box("chest", 3);
  Touch(*nothing);
  EXPECT_EQ(Counter("@box_cave1_3"), 1);

  std::vector<std::string> talks;
  // Sounds are dropped because only the spoken lines and their order matter here.
  for (const std::string& line : links_.said)
    if (line.rfind("se ", 0) != 0) talks.push_back(line);
  const std::string slime = hero_->members[0];
  // Seven boxes were touched but only six lines are spoken: the box with "abc" opens without a
  // word.
  EXPECT_EQ(talks, (std::vector<std::string>{
                       "hero: 王国の軍資金が300増えました",
                       "hero: 勇者が火球を手に入れました",
                       "hero: 薬草を手に入れました$アイテムウィンドウにストックされます",
                       "hero: スライムを手に入れました",
                       "hero: メンバーが満員なので取得できません",
                       "hero: オーガを手に入れました$城に配置されます",
                   }));
}

TEST_F(DungeonObjectsTest, AHeroWithoutAPowerKeepsTheMoneyAndGetsNoUnits) {
  LoadWorld("  gold = on\n");
  const std::int32_t heroMoney = hero_->money;
  // No Enlist here: the hero belongs to no power, so even with "gold" on the 300 goes into his own
  // purse.
  CurrentDungeonFloor().boxContents = {"300", "ogre"};
  auto money = Box("chest", 0);
  Touch(*money);
  EXPECT_EQ(hero_->money, heroMoney + 300);
  auto unit = Box("chest", 1);
  Touch(*unit);
  EXPECT_TRUE(hero_->members.empty());
  ASSERT_GE(links_.said.size(), 2u);
  // Only the first and the last entry are compared, since sounds may stand between them in the
  // same list.
  EXPECT_EQ(links_.said[0], "hero: 勇者が資金300を手に入れました");
  EXPECT_EQ(links_.said.back(), "hero: 放浪時はユニットを取得できません");
}

// Money from a box saturates at the top and the bottom of the 32-bit range,
// in a unit's purse and in the power's funds alike, and so does an amount
// written beyond that range.
TEST_F(DungeonObjectsTest, BoxMoneySaturatesInThePurse) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t before;
    std::string contents;
    std::int32_t after;
  };
  // The amount is clamped first and the sum afterwards. 2000000000 twice makes 4000000000, which
  // ends at the maximum instead of wrapping to -294967296. The last two cases tell the two steps
  // apart: "3000000000" becomes the maximum before -10 is added, giving kMax - 10, whereas
  // clamping only the sum would give kMax.
  const std::vector<Case> cases = {
      {kMax - 100, "300", kMax},
      {2'000'000'000, "2000000000", kMax},
      {kMin + 100, "-300", kMin},
      // An amount written beyond the range reads as the range's end.
      {5, "99999999999", kMax},
      {5, "-99999999999", kMin + 5},
      {-10, "3000000000", kMax - 10},
  };
  LoadWorld("  gold = on\n");
  PowerData* realm = data_.GetOrCreatePower("realm");
  // The hero's round must come first, because Enlist is not undone and he would no longer be
  // without a power.
  for (const bool forTheRealm : {false, true}) {
    // Without a power the hero keeps the money; in the realm's castle the
    // realm's funds take it.
    if (forTheRealm) Enlist();
    // A reference, so that the same lines set and check whichever of the two amounts is meant.
    std::int32_t& purse = forTheRealm ? realm->money : hero_->money;
    // Each round uses a floor of its own, so that its boxes have counters of their own.
    CurrentDungeonFloor().floorIndex = forTheRealm ? 1 : 0;
    CurrentDungeonFloor().boxContents.clear();
    for (const Case& c : cases) CurrentDungeonFloor().boxContents.push_back(c.contents);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(c.contents + (forTheRealm ? " for the realm" : " for the hero"));
      // Set anew for each box, so that no case builds on the result of the one before.
      purse = c.before;
      auto box = Box("chest", static_cast<std::int32_t>(i));
      Touch(*box);
      EXPECT_TRUE(box->open);
      EXPECT_EQ(purse, c.after);
    }
  }
}

}  // namespace
