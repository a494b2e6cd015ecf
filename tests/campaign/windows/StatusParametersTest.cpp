// The parameter block of the unit status sheet: effective values under the
// status skills of the leader, the unit and the members, plain soldiers
// weakened, resistance levels, skill icons and resistance lines.

#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "campaign/windows/StatusParameters.h"
#include "platform/sys/TextCodec.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::WorldTest;

// Positions in the base and effective arrays of StatusParameters. The expectations below hold only
// while hp is entry 0, attack entry 2 and defense entry 3 there.
constexpr std::size_t kAttack = 2, kDefense = 3, kHp = 0;

// Fixture with a troop of two, one leader and one member, standing in the spot "home". The three
// pointers stay null until Build has run, so a test calls Build before it touches them.
class StatusParametersTest : public WorldTest {
 protected:
  // Loads the common definitions with extra appended as plain script text, so extra has to consist
  // of complete blocks. The units are created only after the load, because CreateUnit names
  // definitions from that script.
  void Build(const std::string& extra) {
    Load(R"(
scenario s {
}
class soldier {
}
unit boss {
  name = 隊長
  class = soldier
}
unit grunt {
  name = 兵士
  class = soldier
}
skill up10 {
  func = status
  type = 1
  add2 = attack
  yorozu = attack*10
}
skill troop_up {
  func = status
  type = 0
  add2 = defense
  yorozu = defense*-20
}
skill flat {
  func = status
  type = 1
  direct = on
  add2 = hp
  time = 7
}
skill training_skill {
  func = status
  type = 1
  attr = training
  add2 = attack
  time = 50
}
)" + extra);
    power_ = data_.GetOrCreatePower("p");
    SpotData* spot = data_.GetOrCreateSpot("home");
    power_->territories = {"home"};
    leader_ = data_.CreateUnit("boss", power_, false);
    member_ = data_.CreateUnit("grunt", power_, false);
    leader_->troopLeader = true;
    // The troop is linked by unit id, not by pointer. This list is what makes the grunt a member
    // whose sheet takes the leader's skills.
    leader_->members = {member_->id};
    spot->AddTroop(*leader_);
    // Leader and member get equal figures, so a difference between their sheets comes from skills
    // alone. Attack is 95 because ten percent of it is 9.5, which makes the rounding visible.
    for (UnitData* unit : {leader_, member_}) {
      unit->attack = 95;
      unit->defense = 50;
      unit->hp = 100;
    }
  }
  PowerData* power_ = nullptr;
  UnitData* leader_ = nullptr;
  UnitData* member_ = nullptr;
};

TEST_F(StatusParametersTest, StatusSkillsOfLeaderUnitAndTraining) {
  Build("");
  // An attack of exactly 95 + 10 = 105 also shows that training_skill adds nothing here, although
  // it names attack and carries time = 50.
  member_->skills = {"up10", "flat", "training_skill"};
  leader_->skills = {"troop_up", "up10"};
  const StatusParameters p = ComputeStatusParameters(data_, *member_);
  // 95 × 10 / 100 + 0.5 = 10.0 → 10; the leader's type-1 skill stays its own.
  EXPECT_EQ(p.effective[kAttack], 105);
  // The skills change only the effective value; the base keeps what the unit itself holds.
  EXPECT_EQ(p.base[kAttack], 95);
  // The leader's type-0 skill: 50 × −20 / 100 + 0.5 = −9.5 → −9.
  EXPECT_EQ(p.effective[kDefense], 41);
  // With direct = on the skill's time is added as a plain amount, 100 + 7, and not as a
  // percentage.
  EXPECT_EQ(p.effective[kHp], 107);  // direct
  // The leader's own sheet: its type-0 skill does not act on itself.
  const StatusParameters own = ComputeStatusParameters(data_, *leader_);
  EXPECT_EQ(own.effective[kDefense], 50);
  EXPECT_EQ(own.effective[kAttack], 105);
}

// The lone unit is in no leader's member list. Its own up10 would raise attack from 30 to 33 (30 ×
// 10 / 100 + 0.5, cut to 3), so the expected 30 shows that even its own skills are passed over.
// Resistances come through as stored.
TEST_F(StatusParametersTest, AUnitWithoutLeaderKeepsItsValues) {
  Build("");
  UnitData* lone = data_.CreateUnit("grunt", power_, false);
  lone->attack = 30;
  lone->skills = {"up10"};
  lone->resistances = {{"fire", 3}};
  const StatusParameters p = ComputeStatusParameters(data_, *lone);
  EXPECT_EQ(p.effective[kAttack], 30);
  EXPECT_EQ(p.resistances.at("fire"), 3);
}

TEST_F(StatusParametersTest, PlainSoldiersWeakenInTheMode) {
  Build("context {\n notalent_down = 50\n}\n");
  // An odd value, so that the half gives 20.5 and the added 0.5 decides the result.
  member_->attack = 41;
  data_.SetVar("@mode_sdown", 1, true);
  StatusParameters p = ComputeStatusParameters(data_, *member_);
  EXPECT_EQ(p.effective[kAttack], 21);  // 41 × 0.5 + 0.5 = 21
  EXPECT_EQ(p.effective[kHp], 100);     // HP is untouched
  // A talent leader spares its soldiers.
  leader_->talent = true;
  p = ComputeStatusParameters(data_, *member_);
  EXPECT_EQ(p.effective[kAttack], 41);
}

// Each row changes one resistance with one skill and checks the resulting level, covering both
// ends of the scale, a missing entry and the direct form.
TEST_F(StatusParametersTest, ResistanceLevelsAfterChanges) {
  struct Case {
    const char* skill;
    std::int32_t before;  // -1: no entry
    std::int32_t after;
  };
  // A plain skill adds its number: 5 + 3 = 8. Sums are then limited: 5 − 100 = −95 gives 1, 5 −
  // 105 = −100 gives 0, 5 + 50 = 55 gives 9 and 1 + 100 = 101 gives 10. A level already at 10
  // stays there when raised by 2. A missing entry counts as 5, so +3 gives 8. With direct = on the
  // number replaces the level.
  const Case cases[] = {
      {"yorozu = fire*3", 5, 8},
      {"yorozu = fire*100", 1, 10},
      {"yorozu = fire*-105", 5, 0},
      {"yorozu = fire*-100", 5, 1},
      {"yorozu = fire*50", 5, 9},
      {"yorozu = fire*-7", 5, 1},
      {"yorozu = fire*2", 10, 10},
      {"yorozu = fire*-2", 10, 8},
      {"yorozu = fire*0\n direct = on", -1, 1},
      {"yorozu = fire*3", -1, 8},
      {"yorozu = fire*7\n direct = on", 2, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill);
    // Every row defines its own skill "res", so the world is taken down and set up again before
    // the next load. Build then renews member_, which would otherwise still point into the old
    // world.
    TearDown();
    SetUp();
    Build(std::string("skill res {\n func = status\n type = 1\n add2 = fire\n ") + c.skill +
          "\n}\n");
    member_->skills = {"res"};
    // A negative before leaves the map without "fire". The at() below then also proves that the
    // computation creates the entry, since it throws for a missing key.
    if (c.before >= 0) member_->resistances = {{"fire", c.before}};
    EXPECT_EQ(ComputeStatusParameters(data_, *member_).resistances.at("fire"), c.after);
  }
  EXPECT_EQ(ClampResistance(-100), 0);
  EXPECT_EQ(ClampResistance(0), 1);
  EXPECT_EQ(ClampResistance(99), 9);
  EXPECT_EQ(ClampResistance(100), 10);
}

// Both members carry the same type-3 skill, yet the leader gains its 2 once: 1 + 2 = 3, not 5.
TEST_F(StatusParametersTest, MembersSkillsReachTheLeaderOnce) {
  Build("skill aura {\n func = status\n type = 3\n add2 = summon_max\n time = 2\n}\n");
  UnitData* second = data_.CreateUnit("grunt", power_, false);
  leader_->members.push_back(second->id);
  member_->skills = {"aura"};
  second->skills = {"aura"};
  const StatusParameters p = ComputeStatusParameters(data_, *leader_);
  EXPECT_EQ(p.summonBase, 1);  // unit_summon_min when summon_max is 0
  EXPECT_EQ(p.summonEffective, 3);
  // A member's own sheet does not take type-3 skills.
  EXPECT_EQ(ComputeStatusParameters(data_, *member_).summonEffective, 1);
}

// Seven icons fill a row: they start at x 190 with a step of 26, so the seventh spans 346 to 370
// and the eighth wraps. The row step is the icon height plus 2, which is 26 for tall icons and 22
// for low ones.
TEST_F(StatusParametersTest, IconRowsAndSizes) {
  const std::vector<IntRect> few = StatusIconRects(8);
  EXPECT_EQ(few[0], (IntRect{190, 100, 214, 124}));
  EXPECT_EQ(few[6], (IntRect{346, 100, 370, 124}));  // right edge exactly 370
  EXPECT_EQ(few[7], (IntRect{190, 126, 214, 150}));
  // More than 28 icons are 20 px high; the 101st gets none.
  const std::vector<IntRect> many = StatusIconRects(101);
  EXPECT_EQ(many.size(), 100u);
  EXPECT_EQ(many[7], (IntRect{190, 122, 214, 142}));
  // The change of height falls between 28 and 29 icons, so four full rows still have the tall
  // form.
  EXPECT_EQ(StatusIconRects(28)[27].bottom - StatusIconRects(28)[27].top, 24);
  EXPECT_EQ(StatusIconRects(29)[0].bottom, 120);
}

TEST_F(StatusParametersTest, LeaderSkillsJoinTheIcons) {
  Build(R"(
skill a {
  sortkey = 1
}
skill b {
  sortkey = 2
}
skill c {
  sortkey = 3
}
unit boss2 {
  class = soldier
  leader_skill = b*3, c*-1, a*9
}
)");
  UnitData* boss = data_.CreateUnit("boss2", power_, false);
  boss->troopLeader = true;
  boss->skills = {"a", "b", "c"};
  member_->level = 3;
  // The grunt leaves its first leader's list before it joins the new one, so that a single leader
  // claims it.
  leader_->members.clear();
  // The member is at level 3, which is enough for b*3: the bound itself counts. The entry c*-1
  // also joins at this level.
  boss->members = {member_->id};
  const std::vector<std::string> icons = StatusSkillIcons(data_, *member_);
  // "a" needs level 9; "b" and "c" join, then the list takes its normal form.
  EXPECT_EQ(icons, (std::vector<std::string>{"b", "c"}));
}

TEST_F(StatusParametersTest, ResistanceLinesAndColumns) {
  Build("attribute {\n fire = 炎*2\n ice = 冷気*1\n}\n");
  std::map<std::string, std::int32_t> levels = {{"fire", 8}, {"ice", 2}, {"holy", 5}};
  std::vector<ResistanceLine> lines = LayOutResistances(data_, levels);
  ASSERT_EQ(lines.size(), 2u);  // level 5 is not shown
  // "ice" comes first although both the attribute block and the map's key order put "fire" before
  // it, so the layout does its own ordering.
  EXPECT_EQ(lines[0].attribute, "ice");
  EXPECT_EQ(lines[0].rect, (IntRect{190, 210, 280, 226}));
  EXPECT_EQ(lines[1].rect, (IntRect{190, 226, 280, 242}));
  EXPECT_EQ(platform::Cp932ToUtf8(ResistanceSuffix(lines[0].level)), "に弱い");
  // Fifteen shown levels: 13-px lines, a second column at x 285.
  levels.clear();
  for (int i = 0; i < 16; ++i) levels["a" + std::to_string(10 + i)] = 7;
  lines = LayOutResistances(data_, levels);
  EXPECT_EQ(lines[0].rect.bottom - lines[0].rect.top, 13);
  EXPECT_EQ(lines[15].rect.left, 190);  // 16 × 13 = 208 fits
  // "a99" sorts behind "a10" to "a25" and becomes the seventeenth line. As 17 × 13 = 221 no longer
  // fits, it opens the second column, 95 px to the right and back at the top.
  levels["a99"] = 7;
  lines = LayOutResistances(data_, levels);
  EXPECT_EQ(lines[16].rect, (IntRect{285, 210, 375, 223}));
}

}  // namespace
