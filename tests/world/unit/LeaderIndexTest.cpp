// The troop leaders of a group of units found at once answer what
// UnitData::FindLeader answers for each: itself for a leader or a roamer,
// the first leader in id order that lists the unit, none for a unit nobody
// leads; and so after a unit turns roamer and leads its members.

#include <algorithm>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "world/unit/LeaderIndex.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::WorldTest;

class LeaderIndexTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Load(R"(
scenario s {
}
class soldier {
}
)");
  }

  UnitData& Make(const std::string& id) {
    UnitData* unit = data_.CreateUnit("soldier", nullptr, false);
    // Ids in a chosen order: the records are keyed by them.
    auto node = data_.units.extract(unit->id);
    node.key() = id;
    unit->id = id;
    data_.units.insert(std::move(node));
    return *unit;
  }

  std::vector<UnitData*> All() {
    std::vector<UnitData*> all;
    for (const auto& [id, unit] : data_.units) all.push_back(unit.get());
    return all;
  }

  // Every unit's leader by the index and by FindLeader.
  void ExpectSameLeaders(const LeaderIndex& index) {
    for (UnitData* unit : All()) {
      SCOPED_TRACE(unit->id);
      EXPECT_EQ(index.Of(*unit), unit->FindLeader());
    }
  }
};

TEST_F(LeaderIndexTest, EveryUnitGetsTheLeaderFindLeaderFinds) {
  UnitData& b = Make("b_leader");
  UnitData& d = Make("d_leader");
  UnitData& r = Make("r_roamer");
  UnitData& n = Make("n_notleader");
  for (const char* id : {"m1", "m2", "m3", "m4", "m5", "alone"}) Make(id);
  b.troopLeader = d.troopLeader = true;
  r.roamingSpot = "somewhere";
  // m2 is listed by two leaders: the first in id order keeps it. A unit
  // that leads nothing lists m4 and leads nobody; m5 is in a roamer's troop.
  b.members = {"m1", "m2"};
  d.members = {"m2", "m3"};
  n.members = {"m4"};
  r.members = {"m5"};
  const LeaderIndex index(data_, All());
  ExpectSameLeaders(index);
  EXPECT_EQ(index.Of(*data_.FindUnit("m2")), &b);
  EXPECT_EQ(index.Of(*data_.FindUnit("m4")), nullptr);
  EXPECT_EQ(index.Of(*data_.FindUnit("m5")), &r);
  EXPECT_EQ(index.Of(b), &b);
}

TEST_F(LeaderIndexTest, AUnitThatTurnsRoamerLeadsItsMembersAsFindLeaderSays) {
  UnitData& c = Make("c_leader");
  UnitData& a = Make("a_talent");
  UnitData& z = Make("z_talent");
  for (const char* id : {"m1", "m2"}) Make(id);
  c.troopLeader = true;
  c.members = {"a_talent", "z_talent", "m1", "m2"};
  a.members = {"m1"};
  z.members = {"m2"};
  LeaderIndex index(data_, All());
  ExpectSameLeaders(index);
  // The talents leave their leader and roam: "a" comes before "c" and takes
  // m1; "z" comes after and leaves m2 to "c".
  for (UnitData* talent : {&a, &z}) {
    c.members.erase(std::find(c.members.begin(), c.members.end(), talent->id));
    talent->roamingSpot = "road";
    index.Lead(*talent);
  }
  ExpectSameLeaders(index);
  EXPECT_EQ(index.Of(*data_.FindUnit("m1")), &a);
  EXPECT_EQ(index.Of(*data_.FindUnit("m2")), &c);
}

TEST_F(LeaderIndexTest, AUnitNotAskedAboutIsLookedUpAfresh) {
  UnitData& l = Make("l_leader");
  UnitData& m = Make("m1");
  l.troopLeader = true;
  l.members = {"m1"};
  const LeaderIndex index(data_, {});
  EXPECT_EQ(index.Of(m), &l);
}

}  // namespace
