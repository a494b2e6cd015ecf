// Power ranks, rank standing, mercenary lists, staff rules and their help
// text, training values and upkeep sums.

#include "RulesTestSupport.h"
#include "core/Unset.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::Cp;
using worldtest::RulesTest;

// Checks how a power ranks its leaders, whom it may hire or accept as staff, and what it works out
// for training and upkeep. The script supplies the races, classes and units these rules read, and
// the fixture stations the master and the leaders in one territory. Tests then change fields
// directly and ask again. Ranks are stored on the units, so UpdateRanks has to run after such a
// change before a rank is read.
constexpr const char* kScript = R"(
scenario s {
  training_up = 0
}
race human {
  name = 人間
}
race elf {
  name = エルフ
}
class soldier {
  name = 兵士
  race = human
  fkey = soldier
}
class guard {
  name = 衛兵
  race = human
  fkey = soldier
}
class archer {
  name = 弓兵
  race = elf
}
class unique {
  unique = on
}
class oddball {
  fkey = unique
}
unit lord {
  class = soldier
  race = human
  merce = hire1, hire2
}
unit picky {
  class = soldier
  race = human
  staff = elf, archer
}
unit knight {
  class = soldier
  race = human
  talent = on
  loyal = lord
  cost = 5
}
unit rebate {
  class = guard
  race = human
  cost = -2
}
power red {
  master = lord
}
power tight {
  master = lord
  executive_bdr = 20
  senior_bdr = 30
}
)";

class PowerPersonnelTest : public RulesTest {
 protected:
  // The script is loaded first because the unit and the power are defined in it. lord_ gets no
  // master flag here; tests that need it set it themselves.
  void SetUp() override {
    RulesTest::SetUp();
    Load(kScript);
    lord_ = data_.CreateUnit("lord", nullptr, false);
    red_ = data_.GetOrCreatePower("red");
    Station(red_, lord_, "home");
  }

  UnitData* Leader(PowerData* power, const char* name = "soldier") {
    UnitData* unit = data_.CreateUnit(name, nullptr, false);
    unit->troopLeader = true;
    Station(power, unit, "home");
    return unit;
  }

  // The power holds the spot and the spot holds the unit's id. The unit itself is not told of the
  // power, so erasing its id from the spot is enough to take a leader out of the count.
  void Station(PowerData* power, UnitData* unit, const char* spot) {
    power->territories.insert(spot);
    data_.GetOrCreateSpot(spot)->members.insert(unit->id);
  }

  UnitData* lord_ = nullptr;
  PowerData* red_ = nullptr;
};

TEST_F(PowerPersonnelTest, RanksByBorders) {
  std::vector<UnitData*> leaders;
  for (int i = 0; i < 10; ++i) {
    leaders.push_back(Leader(red_));
    leaders.back()->merits = 100 - i;  // rank order = creation order
  }
  red_->UpdateRanks();
  EXPECT_EQ(lord_->rank, 4);
  std::vector<std::int32_t> ranks;
  for (UnitData* u : leaders) ranks.push_back(u->rank);
  EXPECT_EQ(ranks, (std::vector<std::int32_t>{2, 1, 1, 0, 0, 0, 0, 0, 0, 0}));

  // Only the number of leaders changes, not their order: ten gave one executive and two seniors,
  // nine give none and two, so the top leader falls from 2 to 1 with the same merits.
  data_.GetOrCreateSpot("home")->members.erase(leaders.back()->id);
  red_->UpdateRanks();
  EXPECT_EQ(leaders[0]->rank, 1);  // 9 leaders: no executive
  EXPECT_EQ(leaders[1]->rank, 1);
  EXPECT_EQ(leaders[2]->rank, 0);

  const PowerData::RankStanding& standing = red_->GetRankStanding(*leaders[1]);
  EXPECT_EQ(standing.place, 2);
  EXPECT_EQ(standing.executives, 0);
  EXPECT_EQ(standing.seniors, 2);
  EXPECT_EQ(standing.leaders, 9);
  EXPECT_EQ(red_->GetRankStanding(*lord_).place, 9);  // not a non-master leader
}

TEST_F(PowerPersonnelTest, LoyalTalentsTakeRankThreeAndPositions) {
  PowerData* tight = data_.GetOrCreatePower("tight");
  std::vector<UnitData*> leaders;
  for (int i = 0; i < 10; ++i) {
    leaders.push_back(Leader(tight, i < 2 ? "knight" : "soldier"));
    leaders.back()->merits = 100 - i;
  }
  Station(tight, lord_, "home");
  // Borders of 20 and 30 percent of ten leaders give 2 and 3 places, and the second count includes
  // the first: places 1 and 2 are executive, place 3 is the only senior one and place 4 gets rank
  // 0.
  tight->UpdateRanks();
  // J = 2 and K = 3: the two loyal talents fill the executive places.
  EXPECT_EQ(leaders[0]->rank, 3);
  EXPECT_EQ(leaders[1]->rank, 3);
  EXPECT_EQ(leaders[2]->rank, 1);
  EXPECT_EQ(leaders[3]->rank, 0);

  leaders[0]->hero = true;
  tight->joinTurn = 4;
  tight->UpdateRanks();
  EXPECT_EQ(leaders[0]->rank, 2);  // the hero while the join turn is set
  tight->joinTurn = Unset;
  tight->UpdateRanks();
  EXPECT_EQ(leaders[0]->rank, 3);
}

TEST_F(PowerPersonnelTest, MercenaryLists) {
  // The @@ entry stands for the master's own offer: the merce list of its definition and its
  // family class. An empty list gives the same offer, while a list without the marker replaces it.
  red_->mercenaries = {"a", "@@"};
  EXPECT_EQ(red_->GetMerceList(), (std::vector<std::string>{"a", "hire1", "hire2", "soldier"}));
  red_->mercenaries = {"a"};
  EXPECT_EQ(red_->GetMerceList(), std::vector<std::string>{"a"});
  red_->mercenaries = {};
  EXPECT_EQ(red_->GetMerceList(), (std::vector<std::string>{"hire1", "hire2", "soldier"}));
  lord_->race = "elf";  // the family class requires humans
  EXPECT_EQ(red_->GetMerceList(), (std::vector<std::string>{"hire1", "hire2"}));
  lord_->unitClass = "oddball";  // a unique family is never offered
  lord_->race = "human";
  EXPECT_EQ(red_->GetMerceList(), (std::vector<std::string>{"hire1", "hire2"}));
}

TEST_F(PowerPersonnelTest, StaffCandidates) {
  // Class and race are overwritten after creation, so that pairs no definition has, such as an elf
  // soldier, can be tried.
  auto unit = [this](const char* unitClass, const char* race) {
    UnitData* u = data_.CreateUnit("soldier", nullptr, false);
    u->unitClass = unitClass;
    u->race = race;
    return u;
  };
  red_->staff = {"elf", "archer"};
  EXPECT_TRUE(red_->IsStaffCandidate(*unit("archer", "elf")));
  EXPECT_FALSE(red_->IsStaffCandidate(*unit("soldier", "elf")));
  EXPECT_FALSE(red_->IsStaffCandidate(*unit("archer", "human")));
  red_->staff = {"elf", "soldier"};
  EXPECT_TRUE(red_->IsStaffCandidate(*unit("guard", "elf")));  // class family
  // Empty: the master's race and family.
  red_->staff = {};
  EXPECT_TRUE(red_->IsStaffCandidate(*unit("guard", "human")));
  EXPECT_FALSE(red_->IsStaffCandidate(*unit("guard", "elf")));
  EXPECT_FALSE(red_->IsStaffCandidate(*unit("archer", "human")));
  EXPECT_TRUE(red_->IsStaffCandidate(*data_.CreateUnit("knight", nullptr, false)));  // a talent
  // The marker adds the master's race and family to the entries.
  red_->staff = {"archer", "@@"};
  EXPECT_TRUE(red_->IsStaffCandidate(*unit("archer", "human")));
}

TEST_F(PowerPersonnelTest, MasterStaffAndHelpText) {
  // The power has no staff entries of its own, so those of the master's definition apply. Back on
  // lord, which has none either, the rule falls to the master's race and class family.
  lord_->definition = "picky";
  EXPECT_TRUE(red_->IsStaffCandidate(*data_.CreateUnit("archer", nullptr, false)));
  EXPECT_EQ(red_->GetStaffHelpText(),
            Cp("「この勢力でリーダーに出来るユニット」\n人材であるか、以下の種族とクラスの両方に"
               "一致してれば可能です\n種族の一覧\nエルフ  \nクラスの一覧\n弓兵系  "));
  lord_->definition = "lord";
  EXPECT_EQ(red_->GetStaffHelpText(),
            Cp("「この勢力でリーダーに出来るユニット」\n人材であるか、以下の種族とクラスの両方に"
               "一致してれば可能です\n種族の一覧\n人間  \nクラスの一覧\n兵士系  "));
}

TEST_F(PowerPersonnelTest, TrainingValues) {
  EXPECT_EQ(red_->GetTrainingAverage(), 1);  // no talents: level 1 at 100%
  UnitData* a = data_.CreateUnit("knight", nullptr, false);
  Station(red_, a, "home");
  lord_->master = true;
  lord_->level = 10;
  a->level = 5;
  // The master and the talent average (10 + 5) / 2 = 7.5; half of that plus 0.5 is 4.25, and the
  // fraction is dropped.
  red_->trainingAverage = 50;
  EXPECT_EQ(red_->GetTrainingAverage(), 4);  // 0.5 × 7.5 + 0.5
  // A step of 0 gives 1 here, with the scenario's training_up at 0 too; a negative step gives 0,
  // and a positive one is used as it stands.
  red_->trainingStep = 0;
  EXPECT_EQ(red_->GetTrainingUp(), 1);
  red_->trainingStep = -3;
  EXPECT_EQ(red_->GetTrainingUp(), 0);
  red_->trainingStep = 4;
  EXPECT_EQ(red_->GetTrainingUp(), 4);
}

TEST_F(PowerPersonnelTest, UpkeepSums) {
  lord_->master = true;
  lord_->costCache = 100;
  Station(red_, data_.CreateUnit("knight", nullptr, false), "home");
  Station(red_, data_.CreateUnit("rebate", nullptr, false), "home");
  Station(red_, data_.CreateUnit("soldier", nullptr, false), "home");
  // Positive and negative costs are summed apart, the second as a positive amount: 5 from knight
  // and 2 from rebate's -2. The master's 100 is in neither sum.
  EXPECT_EQ(red_->SumUnitCosts(), (std::pair<std::int32_t, std::int32_t>{5, 2}));
}

}  // namespace
