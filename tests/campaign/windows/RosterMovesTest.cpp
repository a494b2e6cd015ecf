// The roster's drops: the rules in their order with their refusals, what a
// carried-out drop changes (troops merged, a troop inserted before another,
// leader and member exchanged, units moved between territories and marked as
// acted), and the drops of every troop and on a territory icon.

#include <gtest/gtest.h>

#include <algorithm>

#include "RosterFixture.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using rostertest::RosterTest;

constexpr const char* kWorld = R"(
context {
  member = 8
}
class soldier {
}
unit knight {
  class = soldier
  talent = on
}
spot home {
  capacity = 4
}
spot town {
  capacity = 4
}
spot far {
  capacity = 4
}
spot enemy {
  capacity = 4
}
)";

class RosterMovesTest : public RosterTest {
 protected:
  // home and town of the player's joined by a road, far of the player's
  // and not joined, enemy another power's next to home.
  void SetUp() override {
    RosterTest::SetUp();
    Build(kWorld);
    Power("mine", {"home", "town", "far"});
    Power("other", {"enemy"});
    for (const char* id : {"home", "town", "far", "enemy"}) Icon(id);
    Link("home", "town");
    Link("home", "enemy");
    ShowAll();
  }
  // Drops the cell's unit (a troop when it is a leader cell) of the source
  // roster on the target roster's cell.
  void Drop(CharaWnd& source, std::int32_t fromCell, CharaWnd& target, std::int32_t toCell) {
    const std::int32_t member = CharaWnd::Shared().member;
    UnitData* leader = source.cellUnits[static_cast<std::size_t>(fromCell - fromCell % member)];
    UnitData* unit = source.cellUnits[static_cast<std::size_t>(fromCell)];
    ASSERT_TRUE(leader && unit);
    const IntPoint at = CellPoint(target, toCell);
    target.DropOnRoster(source, *leader, *unit,
                        fromCell % member == 0 ? Unset : fromCell % member - 1, at.x, at.y);
  }
  std::string LastError() const {
    for (auto it = Said().rbegin(); it != Said().rend(); ++it) {
      if (it->rfind("error ", 0) == 0) return it->substr(6);
    }
    return {};
  }
  bool Holds(const char* spot, const UnitData* unit) {
    return data_.FindSpot(spot)->members.count(unit->id) > 0;
  }
};

TEST_F(RosterMovesTest, RefusalsComeInTheirOrder) {
  Troop("home", {"soldier"});
  Troop("enemy", {"soldier"});
  Troop("far", {"soldier"});
  for (std::int32_t i = 0; i < 4; ++i) Troop("town", {"soldier"});
  CharaWnd& home = Open(0, "home");
  CharaWnd& enemy = Open(1, "enemy");
  CharaWnd& far = Open(2, "far");
  CharaWnd& town = Open(3, "town");
  // Another power's territory comes first, before any reach.
  Drop(home, 0, enemy, 8);
  EXPECT_EQ(LastError(), "他勢力の領地には移動できません");
  // Not joined over own roads.
  Drop(home, 0, far, 8);
  EXPECT_EQ(LastError(), "連結してない領地へは移動できません");
  // Joined, but the town's four troop slots are taken.
  Drop(home, 0, town, 0);
  EXPECT_EQ(LastError(), "領地の定員を越えてしまいます");
  EXPECT_EQ(data_.FindSpot("home")->CountTroops(), 1);
}

TEST_F(RosterMovesTest, ATroopOfThreeMergesIntoFiveButNotIntoSix) {
  UnitData* three = Troop("home", {"soldier", "soldier", "soldier"}, 0);
  UnitData* five = Troop("home", {"soldier", "soldier", "soldier", "soldier", "soldier"}, 1);
  UnitData* six = Troop("town", std::vector<std::string>(6, "soldier"), 0);
  CharaWnd& home = Open(0, "home");
  CharaWnd& town = Open(1, "town");
  // Into the six: 5 + 2 + 1 members would reach the eight of a troop.
  Drop(home, 0, town, 6);
  EXPECT_EQ(LastError(), "追加先部隊の定員を越えてしまいます");
  EXPECT_TRUE(three->troopLeader);
  EXPECT_EQ(six->members.size(), 5u);
  // Into the five of the same territory: the troop of eight.
  const std::vector<std::string> joining{three->id, three->members[0], three->members[1]};
  Drop(home, 0, home, 8 + 5);
  EXPECT_FALSE(three->troopLeader);
  EXPECT_TRUE(three->members.empty());
  ASSERT_EQ(five->members.size(), 7u);
  EXPECT_TRUE(std::equal(joining.begin(), joining.end(), five->members.end() - 3));
  EXPECT_EQ(data_.FindSpot("home")->CountTroops(), 1);
}

TEST_F(RosterMovesTest, ATroopDroppedOnAnotherLeaderIsInsertedBeforeIt) {
  UnitData* a = Troop("home", {"soldier"}, 0);
  UnitData* b = Troop("home", {"soldier"}, 1);
  UnitData* c = Troop("home", {"soldier"}, 2);
  CharaWnd& home = Open(0, "home");
  Drop(home, 16, home, 0);  // c before a
  EXPECT_EQ(c->troopOrder, 0);
  EXPECT_EQ(a->troopOrder, 1);
  EXPECT_EQ(b->troopOrder, 2);
  EXPECT_EQ(home.cellUnits[0], c);
  // Its own leader cell: nothing changes.
  Drop(home, 0, home, 0);
  EXPECT_EQ(c->troopOrder, 0);
}

TEST_F(RosterMovesTest, AMemberDroppedOnItsLeaderTakesTheLead) {
  UnitData* leader = Troop("home", {"soldier", "soldier", "knight"}, 0);
  Troop("home", {"soldier"}, 1);
  const std::string first = leader->members[0], second = leader->members[1];
  CharaWnd& home = Open(0, "home");
  // A plain soldier may not lead a troop of this power.
  Drop(home, 1, home, 0);
  EXPECT_EQ(LastError(), "このユニットは、この勢力ではリーダーにできません");
  EXPECT_TRUE(leader->troopLeader);
  // The talent may: it leads, the old leader takes its place in the troop.
  Drop(home, 2, home, 0);
  UnitData* now = data_.FindUnit(second);
  EXPECT_TRUE(now->troopLeader);
  EXPECT_FALSE(leader->troopLeader);
  EXPECT_TRUE(leader->members.empty());
  EXPECT_EQ(now->members, (std::vector<std::string>{first, leader->id}));
  EXPECT_EQ(now->troopOrder, 0);
  EXPECT_EQ(home.cellUnits[0], now);
}

TEST_F(RosterMovesTest, MembersOfTwoTerritoriesDoNotExchangeButMayMoveToAnEmptyCell) {
  UnitData* here = Troop("home", {"soldier", "soldier"});
  UnitData* there = Troop("town", {"soldier", "soldier"});
  const std::string moving = here->members[0];
  CharaWnd& home = Open(0, "home");
  CharaWnd& town = Open(1, "town");
  Drop(home, 1, town, 1);
  EXPECT_EQ(LastError(), "異なる領地間での入れ替え処理は出来ません");
  Drop(home, 1, town, 2);
  EXPECT_EQ(there->members.back(), moving);
  EXPECT_TRUE(here->members.empty());
  UnitData* moved = data_.FindUnit(moving);
  EXPECT_TRUE(Holds("town", moved));
  EXPECT_FALSE(Holds("home", moved));
  // A move to another territory counts as the unit's action this turn.
  EXPECT_EQ(moved->actedTurn, data_.CurrentTurn());
}

TEST_F(RosterMovesTest, OutsideItsZoneAnActedTroopMayNotMove) {
  Build(R"(
context {
  zone0 = home, town
  zone1 = enemy, far
}
)");
  data_.LoadZones("zone");
  ASSERT_FALSE(data_.ZonesOff());
  data_.FindPower("other")->territories.erase("enemy");
  mine_->territories.insert("enemy");
  UnitData* troop = Troop("home", {"soldier"});
  troop->actedTurn = data_.CurrentTurn();
  CharaWnd& home = Open(0, "home");
  CharaWnd& enemy = Open(1, "enemy");
  Drop(home, 0, enemy, 0);
  EXPECT_EQ(LastError(), "行動済みユニットのいる部隊はゾーン外へ移動できません");
  EXPECT_TRUE(Holds("home", troop));
}

TEST_F(RosterMovesTest, AllTroopsDroppedOnTwoFreeSlotsMoveTwoAndSaySo) {
  std::vector<UnitData*> moving;
  for (std::int32_t i = 0; i < 3; ++i) moving.push_back(Troop("home", {"soldier"}, i));
  UnitData* stays = Troop("town", {"soldier"}, 0);
  Troop("town", {"soldier"}, 1);
  CharaWnd& home = Open(0, "home");
  CharaWnd& town = Open(1, "town");
  // Dropped on the town's first row: the moved troops come in there.
  const IntPoint at = CellPoint(town, 0);
  town.DropAllOnRoster(home, at.x, at.y);
  EXPECT_EQ(Said().back(), "dialog  1 50 2部隊を移動しました");
  EXPECT_TRUE(Holds("town", moving[0]));
  EXPECT_TRUE(Holds("town", moving[1]));
  EXPECT_TRUE(Holds("home", moving[2]));
  EXPECT_EQ(moving[0]->troopOrder, 0);
  EXPECT_EQ(moving[1]->troopOrder, 1);
  EXPECT_EQ(stays->troopOrder, 2);
}

TEST_F(RosterMovesTest, ATroopDroppedOnATerritoryIconMovesThere) {
  UnitData* troop = Troop("home", {"soldier", "soldier"});
  Troop("town", {"soldier"});
  CharaWnd& home = Open(0, "home");
  home.DropOnSpot(*data_.FindSpot("town"), {troop}, *data_.FindSpot("home"));
  EXPECT_TRUE(Holds("town", troop));
  EXPECT_TRUE(Holds("town", data_.FindUnit(troop->members[0])));
  EXPECT_EQ(troop->troopOrder, 1);
  home.DropOnSpot(*data_.FindSpot("enemy"), {troop}, *data_.FindSpot("town"));
  EXPECT_EQ(LastError(), "他勢力の領地には移動できません");
}

}  // namespace
