// Recruiting and contracts of a computer power: what winning a roamer
// costs, vassals and mercenaries won by its named characters, the player's
// roaming hero asked instead, and new staff leaders placed where there is
// room.

#include "core/Random.h"
#include "core/Unset.h"
#include "core/WorldLimits.h"
#include "flow/com/ComFixture.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/rules/RuleLinks.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using comtest::ComTest;

// violet's master and the wanderer are 20 apart in alignment: the
// wanderer's loyalty toward violet is 60.
constexpr std::string_view kRecruits = R"(
unit violetlord {
  class = soldier
  talent = on
  align = 50
  yabo = 100
}
unit wanderer {
  class = soldier
  align = 70
  price = 200
  yabo = 0
}
unit stranger {
  class = soldier
  align = 100
  price = 200
}
unit umberlord {
  class = soldier
  talent = on
  align = 50
}
power umber {
  master = umberlord
  member = u
  diplomacy = off
}
unit captain {
  class = soldier
  talent = on
  price = 100
}
spot v {
  member = violetlord
}
spot u {
  member = umberlord
}
power violet {
  master = violetlord
  member = v
  money = 1000
}
)";

// Where a roamer sent away may go: the territories near it over the roads.
class RoamingRoads : public RuleLinks {
 public:
  RoamingRoads(const comtest::ComRoads& roads, const GameData& data) : roads_(roads), data_(data) {}
  std::int32_t TurnPhase() const override { return 2; }
  PowerData* DominantPower() const override { return nullptr; }
  std::vector<std::string> SpotsWithinHops(const std::string& spotId,
                                           std::int32_t hops) const override {
    std::vector<std::string> ids;
    const SpotData* start = data_.FindSpot(spotId);
    if (start == nullptr) return ids;
    for (SpotData* spot : roads_.SpotsWithinHops(*start, nullptr, 2, hops)) ids.push_back(spot->id);
    return ids;
  }
  std::vector<std::string> EmploymentReach(const std::string&) const override { return {}; }
  std::string ItemCategoryName(std::int32_t) const override { return {}; }

 private:
  const comtest::ComRoads& roads_;
  const GameData& data_;
};

class RecruitingTest : public ComTest {
 protected:
  void TearDown() override {
    SetRuleLinks(nullptr);
    ComTest::TearDown();
  }
  void SetUp() override {
    ComTest::SetUp();
    SetRuleLinks(&roaming);
    BuildWorld({}, kRecruits);
    data.max_unit = 100;
    home = Realm("violet", "v");
    violet = Power("violet");
    lord = violet->GetMaster();
    // violet acts on turn 3.
    ctrl.turn = 3;
    ctrl.turnOrder = {violet};
    ctrl.phase = 2;
    decisions.Bind(ctrl);
  }
  // The power's one territory with room for four troops, its master there.
  SpotData* Realm(const char* power, const char* spot) {
    SpotData* land = data.GetOrCreateSpot(spot);
    data.GetOrCreatePower(power);
    land->capacity = 4;
    return land;
  }
  // A roamer of the definition at the spot.
  UnitData* Roamer(const std::string& definition, SpotData& spot, bool freeAgent) {
    UnitData* unit = data.CreateUnit(definition, nullptr, false);
    data.MakeRoamer(*unit, spot);
    if (freeAgent) unit->arbeit = 3;
    return unit;
  }
  // Runs the roamers' employment with violet's leaders; returns the room
  // left of the given room.
  std::int32_t Employ(std::int32_t free = 10) {
    std::vector<UnitData*> leaders = violet->GetTroopLeaders();
    employed = decisions.EmployRoamers(free, leaders);
    leaders_ = leaders;
    return free;
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const TurnDialog& dialog : comScreens.dialogs) keys.push_back(dialog.replyKey);
    return keys;
  }

  RoamingRoads roaming{com, data};
  PowerData* violet = nullptr;
  SpotData* home = nullptr;
  UnitData* lord = nullptr;
  bool employed = false;
  std::vector<UnitData*> leaders_;
};

// price 200 at loyalty 60: 200 + 200 x 40 % = 280 as a vassal, 33 % of
// that (92) as a mercenary; the surcharge follows employ_price_coe.
TEST_F(RecruitingTest, TheEmploymentCostWeighsDisloyaltyAndContracts) {
  UnitData* vassal = Roamer("wanderer", *home, false);
  UnitData* mercenary = Roamer("wanderer", *home, true);
  ASSERT_EQ(violet->GetLoyaltyOf(*vassal), 60);
  EXPECT_EQ(decisions.EmploymentCost(*vassal, *violet, 200), 280);
  EXPECT_EQ(decisions.EmploymentCost(*mercenary, *violet, 200), 92);
  EXPECT_EQ(decisions.EmploymentCost(*vassal, *violet, 0), 0);
  // A price near the top of the range saturates instead of wrapping.
  EXPECT_EQ(decisions.EmploymentCost(*vassal, *violet, INT32_MAX), INT32_MAX);
}

TEST_F(RecruitingTest, AVassalJoinsTheSpotAndLeadsATroop) {
  UnitData* wanderer = Roamer("wanderer", *home, false);
  wanderer->money = 5;
  EXPECT_EQ(Employ(), 9);
  EXPECT_FALSE(employed);
  EXPECT_TRUE(wanderer->roamingSpot.empty());
  EXPECT_EQ(wanderer->GetPower(), violet);
  EXPECT_TRUE(home->members.count(wanderer->id));
  EXPECT_TRUE(wanderer->troopLeader);
  EXPECT_EQ(wanderer->loyalty, 60);
  EXPECT_EQ(wanderer->money, 5 + 280);
  EXPECT_EQ(wanderer->actedTurn, 3);
  EXPECT_EQ(violet->money, 1000 - 280);
  EXPECT_EQ(leaders_.back(), wanderer);
  ASSERT_EQ(comScreens.dialogs.size(), 1u);
  EXPECT_EQ(comScreens.dialogs[0].value, 10);
}

TEST_F(RecruitingTest, AMercenaryIsContractedWithoutTakingRoom) {
  UnitData* wanderer = Roamer("wanderer", *home, true);
  Power("red")->territories.clear();
  EXPECT_EQ(Employ(), 10);
  const std::vector<UnitData*>& hired = data.GetMercenaries(violet);
  EXPECT_EQ(hired, std::vector<UnitData*>{wanderer});
  EXPECT_EQ(wanderer->rank, 0);
  EXPECT_EQ(violet->money, 1000 - 92);
  EXPECT_FALSE(home->members.count(wanderer->id));
}

// A contracted free agent stays a roamer, yet it is nobody's candidate
// while its contract runs: with two recruiters in reach the power pays for
// and records one contract and tells of it once, a later turn of the
// contract adds none, and once the contract is over it may be hired anew.
TEST_F(RecruitingTest, AContractIsMadeOnceAndOnlyAgainWhenItIsOver) {
  UnitData* wanderer = Roamer("wanderer", *home, true);
  Power("red")->territories.clear();
  AddTroop("captain", "v");
  ASSERT_EQ(violet->GetTroopLeaders().size(), 2u);
  const auto contracts = [this] { return data.GetVarList("@beit_violet").size(); };

  Employ();
  EXPECT_EQ(contracts(), 1u);
  EXPECT_EQ(wanderer->employer, "violet");
  EXPECT_EQ(violet->money, 1000 - 92);
  EXPECT_EQ(comScreens.dialogs.size(), 1u);

  ctrl.turn = 5;
  Employ();
  EXPECT_EQ(contracts(), 1u);
  EXPECT_EQ(violet->money, 1000 - 92);
  EXPECT_EQ(comScreens.dialogs.size(), 1u);

  // Made on turn 3 for three turns: over on turn 6.
  ctrl.turn = 6;
  EXPECT_TRUE(data.GetMercenaries(violet).empty());
  EXPECT_TRUE(wanderer->employer.empty());
  Employ();
  EXPECT_EQ(data.GetMercenaries(violet), std::vector<UnitData*>{wanderer});
  EXPECT_EQ(violet->money, 1000 - 2 * 92);
}

// Nobody is employed without the money, into a full territory, or when
// the loyalty is at or below compati_bad (the stranger's is 0).
TEST_F(RecruitingTest, NobodyIsEmployedWithoutMoneyRoomOrLoyalty) {
  struct Case {
    const char* what;
    const char* definition;
    std::int32_t money;
    std::int32_t capacity;
  };
  for (const Case& c : {Case{"poor", "wanderer", 279, 4}, Case{"full", "wanderer", 1000, 1},
                        Case{"disloyal", "stranger", 1000, 4}}) {
    UnitData* wanderer = Roamer(c.definition, *home, false);
    violet->money = c.money;
    home->capacity = c.capacity;
    EXPECT_EQ(Employ(), 10) << c.what;
    EXPECT_EQ(wanderer->roamingSpot, "v") << c.what;
    EXPECT_EQ(violet->money, c.money) << c.what;
    data.RemoveRoamer(wanderer);
  }
}

// A free agent goes elsewhere when the power cannot use diplomacy.
TEST_F(RecruitingTest, AFreeAgentIsSentAwayByAPowerWithoutDiplomacy) {
  SpotData* land = Realm("umber", "u");
  PowerData* umber = Power("umber");
  SpotData* next = AddSpot("w", nullptr);
  Join("u", "w");
  ctrl.turnOrder = {umber};
  ASSERT_FALSE(umber->IsDiplomacyOn());
  UnitData* wanderer = Roamer("wanderer", *land, true);
  std::int32_t free = 10;
  std::vector<UnitData*> leaders = umber->GetTroopLeaders();
  EXPECT_FALSE(decisions.EmployRoamers(free, leaders));
  EXPECT_EQ(wanderer->roamingSpot, next->id);
  EXPECT_TRUE(data.GetMercenaries(umber).empty());
}

// The player's roaming hero is asked once a turn; taking the offer puts it
// in the spot with loyalty 100 and the cost in its purse.
TEST_F(RecruitingTest, TheHeroIsAskedOnceATurnAndAcceptingEmploysIt) {
  UnitData* hero = Roamer("wanderer", *home, false);
  hero->hero = true;
  data.hero = hero;
  EXPECT_EQ(Employ(), 10);
  EXPECT_TRUE(employed);
  EXPECT_EQ(Keys(), std::vector<std::string>{"employ_hero"});
  EXPECT_EQ(ctrl.offerUnit, hero);
  EXPECT_EQ(ctrl.offerSpot, home);
  Employ();
  EXPECT_FALSE(employed);
  EXPECT_EQ(Keys().size(), 1u);

  const std::int32_t cost = decisions.EmploymentCost(*hero, *violet, 200);
  decisions.AcceptEmployOffer(ctrl);
  EXPECT_TRUE(home->members.count(hero->id));
  EXPECT_TRUE(hero->troopLeader);
  EXPECT_EQ(hero->loyalty, 100);
  EXPECT_EQ(hero->money, cost);
  EXPECT_EQ(violet->money, 1000 - cost);
}

// New staff leaders come into the leader's territory while it has room,
// then into a reachable own territory with room.
TEST_F(RecruitingTest, StaffLeadersFillTheRoomAndMoveOnWhenFull) {
  SpotData* next = AddSpot("w", "violet");
  next->capacity = 1;
  Join("v", "w");
  home->capacity = 2;
  // Room for one unit: the staff leader comes without soldiers; a name
  // that is neither a talent nor of the master's kind is never staff.
  std::int32_t free = 1;
  decisions.HireStaffUnits(free, {"soldier", "captain"}, violet->GetTroopLeaders());
  EXPECT_EQ(home->CountTroops(), 2);
  EXPECT_EQ(next->CountTroops(), 0);
  EXPECT_EQ(free, 0);
  EXPECT_EQ(violet->money, 1000 - 100);

  free = 1;
  decisions.HireStaffUnits(free, {"captain"}, violet->GetTroopLeaders());
  EXPECT_EQ(home->CountTroops(), 2);
  EXPECT_EQ(next->CountTroops(), 1);
  EXPECT_EQ(free, 0);
  // Both territories full: nothing more, the money stays.
  free = 1;
  decisions.HireStaffUnits(free, {"captain"}, violet->GetTroopLeaders());
  EXPECT_EQ(free, 1);
  EXPECT_EQ(violet->money, 1000 - 200);
}

TEST_F(RecruitingTest, APhaseTriesNoMoreNamesThanItsBound) {
  // Names nobody may take into a troop, then one the master may: past the
  // phase's tries the last is never reached (each try builds a unit).
  Load("class outsider {\n  race = outsider\n}\n");
  std::vector<std::string> hiring(kMostHiringTries, "outsider");
  hiring.push_back("soldier");
  std::int32_t free = 10;
  decisions.HirePowerMercenaries(free, {lord}, hiring);
  EXPECT_TRUE(lord->members.empty());
  EXPECT_EQ(free, 10);
  // A phase that starts afresh with one name fewer reaches it at its last
  // try.
  ComPowers fresh;
  fresh.Bind(ctrl);
  hiring.erase(hiring.begin());
  fresh.HirePowerMercenaries(free, {lord}, hiring);
  EXPECT_FALSE(lord->members.empty());
  EXPECT_LT(free, 10);
}

}  // namespace
