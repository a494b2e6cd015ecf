// Relations between powers and mercenary contracts, kept in script
// variables under names built from the power ids.

#include <climits>
#include <string>

#include "WorldTestSupport.h"
#include "core/Unset.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace {

class PowerRelationsTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    a_ = AddPower("A");
    b_ = AddPower("B");
  }

  // A power alive with one territory, whose icon is shown.
  PowerData* AddPower(const std::string& id) {
    auto* power = new PowerData;
    power->id = id;
    power->gameData = &data_;
    power->alive = true;
    power->territories.insert(Land(id));
    map_.shown.insert(Land(id));
    data_.powers.emplace(id, MakeRecordPtr(power));
    return power;
  }
  static std::string Land(const std::string& powerId) { return powerId + "_land"; }

  // A unit that roams as a free agent for hire.
  UnitData* AddUnit(const std::string& id) {
    auto* unit = new UnitData;
    unit->id = id;
    unit->gameData = &data_;
    unit->roamingSpot = "field";
    unit->arbeit = 3;
    data_.units.emplace(id, MakeRecordPtr(unit));
    return unit;
  }

  // The first value of a variable as «text:number», or «none».
  std::string Var(const std::string& name) {
    if (!data_.HasVar(name)) return "none";
    const VarValue& value = data_.GetVar(name);
    return value.text + ":" + std::to_string(value.number);
  }

  PowerData* a_ = nullptr;
  PowerData* b_ = nullptr;
};

TEST_F(PowerRelationsTest, FriendshipIsStoredUnderTheSortedPairAndClamped) {
  struct Case {
    std::int32_t given;
    std::int32_t stored;
  };
  for (Case c : {Case{150, 100}, Case{-3, 0}, Case{Unset, Unset}, Case{40, 40}, Case{100, 100}}) {
    data_.SetFriendship(b_, a_, c.given);
    EXPECT_EQ(data_.GetVar("@frd_AB").number, c.stored) << c.given;
    EXPECT_EQ(data_.GetFriendship(a_, b_), c.stored) << c.given;
    EXPECT_EQ(data_.GetVarList("@frd_AB").size(), 1u) << c.given;
  }
  EXPECT_FALSE(data_.HasVar("@frd_BA"));
  EXPECT_TRUE(data_.HasFriendship("B", "A"));
}

TEST_F(PowerRelationsTest, FriendshipOfAMissingPowerIsUnset) {
  EXPECT_EQ(data_.GetFriendship(a_, nullptr), Unset);
  data_.SetFriendship(nullptr, b_, 10);
  EXPECT_EQ(data_.Variables().Entries().size(), 0u);
  // A pair never set reads 0 and the reading creates the variable.
  EXPECT_FALSE(data_.HasFriendship("A", "B"));
  EXPECT_EQ(data_.GetFriendship(a_, b_), 0);
  EXPECT_TRUE(data_.HasFriendship("A", "B"));
}

TEST_F(PowerRelationsTest, AllianceTurnsLeft) {
  struct Case {
    std::int32_t end;
    std::int32_t turn;
    std::int32_t left;
  };
  for (Case c : {Case{-1, 5, INT_MAX}, Case{10, 12, 0}, Case{10, 4, 6}, Case{10, 10, 0},
                 Case{INT_MIN, 3, 0}, Case{INT_MAX, -5, INT_MAX}}) {
    data_.SetLeague(b_, a_, c.end);
    turn_.turn = c.turn;
    EXPECT_EQ(Var("@leg_AB"), ":" + std::to_string(c.end));
    EXPECT_EQ(data_.GetLeagueTurnsLeft(a_, b_), c.left) << c.end << " at " << c.turn;
  }
  EXPECT_EQ(data_.GetLeagueTurnsLeft(a_, nullptr), 0);
}

TEST_F(PowerRelationsTest, NoAllianceOrTruceWithItself) {
  data_.SetLeague(a_, a_, 10);
  data_.SetTruce(a_, a_, 10);
  EXPECT_EQ(data_.Variables().Entries().size(), 0u);
}

TEST_F(PowerRelationsTest, TruceIsOneDirectional) {
  data_.SetTruce(a_, b_, 20);
  EXPECT_EQ(Var("@trc_AB"), ":20");
  EXPECT_EQ(data_.GetTruceTurnsLeft(a_, b_), 20);
  EXPECT_EQ(data_.GetTruceTurnsLeft(b_, a_), 0);
  data_.SetTruce(b_, a_, -1);
  EXPECT_EQ(data_.GetTruceTurnsLeft(b_, a_), INT_MAX);
  turn_.turn = 15;
  EXPECT_EQ(data_.GetTruceTurnsLeft(a_, b_), 5);
}

TEST_F(PowerRelationsTest, PairNumbers) {
  data_.SetPairVar("B", "A", "war", 1);
  EXPECT_EQ(Var("@war_AB"), ":1");
  EXPECT_EQ(data_.GetPairVar("A", "B", "war"), 1);
  EXPECT_EQ(data_.GetPairVar("A", "C", "war"), 0);
}

TEST_F(PowerRelationsTest, JointFrontIsRecordedPerPower) {
  PowerData* t = AddPower("T");
  PowerData* z = AddPower("Z");
  data_.SetJointFront(a_, t, b_, 10);
  data_.SetJointFront(b_, t, a_, 10);
  EXPECT_EQ(Var("@com_B"), "T:10");
  EXPECT_EQ(Var("@com2_B_T"), "A:0");
  EXPECT_EQ(Var("@com_A"), "T:10");
  EXPECT_EQ(Var("@com2_A_T"), "B:0");

  // A second front against the same target only moves its end; the partner
  // stays.
  data_.SetJointFront(z, t, b_, 20);
  EXPECT_EQ(data_.GetVarList("@com_B").size(), 1u);
  EXPECT_EQ(Var("@com_B"), "T:20");
  EXPECT_EQ(Var("@com2_B_T"), "A:0");
}

TEST_F(PowerRelationsTest, JointFrontsEndWithTheirTurnOrTheirPowers) {
  PowerData* t = AddPower("T");
  PowerData* u = AddPower("U");
  PowerData* w = AddPower("W");
  data_.SetJointFront(a_, t, b_, 10);
  data_.SetJointFront(b_, t, a_, 10);
  data_.SetJointFront(a_, u, b_, 3);
  data_.SetJointFront(a_, w, b_, -1);
  turn_.turn = 5;

  const auto& fronts = data_.GetJointFrontPowers(b_);
  ASSERT_EQ(fronts.size(), 1u);
  EXPECT_EQ(fronts[0], t);
  // The ended front and the front without end are gone with both variables.
  EXPECT_EQ(data_.GetVarList("@com_B").size(), 1u);
  EXPECT_FALSE(data_.HasVar("@com2_B_U"));
  EXPECT_FALSE(data_.HasVar("@com2_B_W"));

  // The partner loses its last shown territory: B's front is dropped at B's
  // next query; A's own record is left to A's queries.
  map_.shown.erase(Land("A"));
  EXPECT_TRUE(data_.GetJointFrontPowers(b_).empty());
  EXPECT_FALSE(data_.HasVar("@com_B"));
  EXPECT_FALSE(data_.HasVar("@com2_B_T"));
  EXPECT_EQ(Var("@com_A"), "T:10");
  EXPECT_EQ(Var("@com2_A_T"), "B:0");

  // A target that no longer exists ends the front too.
  data_.SetJointFront(b_, u, a_, 10);
  map_.shown.insert(Land("A"));
  data_.powers.erase("U");
  const auto& left = data_.GetJointFrontPowers(a_);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0], t);
  EXPECT_FALSE(data_.HasVar("@com2_A_U"));
  EXPECT_TRUE(data_.GetJointFrontPowers(nullptr).empty());
}

TEST_F(PowerRelationsTest, MercenaryContracts) {
  UnitData* u1 = AddUnit("u1");
  UnitData* u2 = AddUnit("u2");
  turn_.turn = 2;
  data_.AddMercenaryContract(a_, "u1", 5);
  data_.AddMercenaryContract(a_, "u2", 3);
  data_.AddMercenaryContract(a_, "ghost", 3);
  EXPECT_EQ(u1->employer, "A");
  EXPECT_EQ(u1->enableTurn, 0);
  EXPECT_EQ(data_.GetVarList("@beit_A").size(), 2u);
  EXPECT_EQ(Var("@beit_A"), "u1:7");

  turn_.turn = 4;
  EXPECT_EQ(data_.GetContractTurnsLeft(u1), 3);
  EXPECT_EQ(data_.GetContractTurnsLeft(u2), 1);
  EXPECT_EQ(data_.GetMercenaries(a_), (std::vector<UnitData*>{u1, u2}));

  // u2's contract runs out; u1 stops acting on its own.
  turn_.turn = 5;
  EXPECT_EQ(data_.GetMercenaries(a_), (std::vector<UnitData*>{u1}));
  EXPECT_EQ(u2->employer, "");
  EXPECT_EQ(data_.GetContractTurnsLeft(u2), 0);
  u1->roamingSpot.clear();
  EXPECT_TRUE(data_.GetMercenaries(a_).empty());
  EXPECT_EQ(u1->employer, "");
  EXPECT_FALSE(data_.HasVar("@beit_A"));
}

TEST_F(PowerRelationsTest, ContractOfAVanishedUnitIsErased) {
  AddUnit("u1");
  UnitData* u2 = AddUnit("u2");
  data_.AddMercenaryContract(b_, "u1", 10);
  data_.AddMercenaryContract(b_, "u2", 10);
  data_.units.erase("u1");
  EXPECT_EQ(data_.GetMercenaries(b_), (std::vector<UnitData*>{u2}));
  EXPECT_EQ(Var("@beit_B"), "u2:10");
}

TEST_F(PowerRelationsTest, CancellingContracts) {
  UnitData* u1 = AddUnit("u1");
  UnitData* u2 = AddUnit("u2");
  data_.AddMercenaryContract(a_, "u1", 10);
  data_.AddMercenaryContract(a_, "u2", 10);
  data_.AddMercenaryContract(b_, "u1", 10);
  data_.CancelMercenaryContracts(a_);
  EXPECT_EQ(u2->employer, "");
  EXPECT_FALSE(data_.HasVar("@beit_A"));
  // B's contract of u1 stays, though u1 lost its employer with A's.
  EXPECT_EQ(Var("@beit_B"), "u1:10");
  EXPECT_EQ(u1->employer, "");
  EXPECT_EQ(data_.GetContractTurnsLeft(u1), 0);
}

}  // namespace
