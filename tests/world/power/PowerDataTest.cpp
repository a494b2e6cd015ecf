// Power records: building from definitions, names, rates, stance, flags,
// standing, income, home, diplomacy and the information text.

#include <cstdint>
#include <set>

#include "WorldTestSupport.h"
#include "core/Random.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::Cp;
using worldtest::WorldTest;

// Checks the rules of the power record one by one on a small world made from this script. The
// fixture loads the script and makes spots a to d first, and a power claims its territories when
// GetOrCreatePower builds it, so the order of those calls decides who gets a shared spot. Several
// answers depend on whether the master has a unit record, which exists once a test calls
// CreateUnit; tests make or omit it to pick the branch. A further Load adds definitions to those
// already there. The members map_ and turn_ stand in for the map and the calendar.
constexpr const char* kScript = R"(
scenario s {
  base_level = 2
}
spot a {
  gain = 100
}
spot b {
  gain = 55
}
spot c {
}
spot d {
}
unit lord {
  name = 領主
  yabo = 150
  flag = lordflag
}
unit peer {
  name = 同輩
  diplomacy = off
}
power red {
  name = 赤
  master = lord
  member = a, b
  money = 900
  fix = warlike
  training_average = 60
  training_up = 2
  base_level = 3
  merce = soldier, @@, archer
  staff = human, elf
  home = a, c
}
power blue {
  master = peer
  member = b, c
  yabo = 120
}
power free {
  member = d
}
power ev {
  event = on
  member = x
}
)";

class PowerDataTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Load(kScript);
    // At 100 percent a power's income is the plain sum of its spots' gains, which keeps the
    // expected numbers easy to follow: red's a and b give 100 + 55 = 155.
    data_.gain_per = 100;
    for (const char* id : {"a", "b", "c", "d"}) data_.GetOrCreateSpot(id);
  }
};

TEST_F(PowerDataTest, BuildReadsTheDefinition) {
  PowerData* red = data_.GetOrCreatePower("red");
  EXPECT_EQ(red->id, "red");
  EXPECT_TRUE(red->alive);
  EXPECT_EQ(red->master, "lord");
  EXPECT_EQ(red->money, 900);
  EXPECT_EQ(red->fixType, FixType::Warlike);
  EXPECT_EQ(red->trainingAverage, 60);
  EXPECT_EQ(red->trainingStep, 2);
  EXPECT_EQ(red->baseLevel, 5);
  // The entry "@@" is kept in its place like a class name. Mercenaries are a list in the
  // definition's order, while the staff is a set and comes out sorted.
  EXPECT_EQ(red->mercenaries, (std::vector<std::string>{"soldier", "@@", "archer"}));
  EXPECT_EQ(red->staff, (std::set<std::string>{"elf", "human"}));
  EXPECT_EQ(red->territories, (std::set<std::string>{"a", "b"}));
  // Nothing in the definition sets a join turn, so a newly built power has Unset here.
  EXPECT_EQ(red->joinTurn, Unset);
}

TEST_F(PowerDataTest, ASpotListedTwiceStaysWithTheFirstPower) {
  PowerData* red = data_.GetOrCreatePower("red");
  // Red is built first and already holds b, so blue, which lists b and c, gets c alone. Building
  // them the other way round would change the result.
  PowerData* blue = data_.GetOrCreatePower("blue");
  EXPECT_TRUE(red->territories.count("b"));
  EXPECT_EQ(blue->territories, std::set<std::string>{"c"});
  // The spot's own lookup has to agree with the powers' territory sets.
  EXPECT_EQ(data_.FindSpot("b")->GetPower(), red);
}

TEST_F(PowerDataTest, AnEventPowerCreatesItsSpots) {
  PowerData* ev = data_.GetOrCreatePower("ev");
  // The fixture did not make x; it comes into being because the power is an event power.
  EXPECT_NE(data_.FindSpot("x"), nullptr);
  EXPECT_TRUE(ev->territories.count("x"));
  // An id without a definition still yields a record, with no territories.
  PowerData* other = data_.GetOrCreatePower("nodef");
  EXPECT_TRUE(other->territories.empty());
}

TEST_F(PowerDataTest, FixWords) {
  Load(
      "power f1 {\n fix = on\n}\npower f2 {\n fix = home\n}\npower f3 {\n fix = hold\n}\n"
      "power f4 {\n fix = maybe\n}\n");
  EXPECT_EQ(data_.GetOrCreatePower("f1")->fixType, FixType::On);
  EXPECT_EQ(data_.GetOrCreatePower("f2")->fixType, FixType::Home);
  EXPECT_EQ(data_.GetOrCreatePower("f3")->fixType, FixType::Hold);
  // A word that is not known falls back to None and raises no error.
  EXPECT_EQ(data_.GetOrCreatePower("f4")->fixType, FixType::None);
}

TEST_F(PowerDataTest, NamesFromDefinitionNameKeyAndMaster) {
  Load("workspace {\n title = 青の国\n}\nunit peer {\n power_name = 同輩軍\n}\n");
  data_.CreateUnit("lord", nullptr, false);
  PowerData* red = data_.GetOrCreatePower("red");
  EXPECT_EQ(red->GetName(), Cp("赤"));
  // The name key is looked up among the workspace's texts and goes before the name in the power's
  // definition.
  red->nameKey = "title";
  EXPECT_EQ(red->GetName(), Cp("青の国"));
  // Blue has no name of its own, so its master's power_name is used. The peer has no unit record
  // in this test, so the word comes from the unit's definition.
  PowerData* blue = data_.GetOrCreatePower("blue");
  EXPECT_EQ(blue->GetName(), Cp("同輩軍"));
  EXPECT_EQ(data_.neutralPower->GetName(), Cp("中立勢力"));
}

TEST_F(PowerDataTest, NameFromTheMastersRecordOrNone) {
  PowerData* free = data_.GetOrCreatePower("free");
  free->master = "lord";
  free->nameCache = "before";
  // A master is named but has no record yet, so there is no name to give, and the cached one must
  // stay as it was. Once the unit exists its name is returned and cached.
  EXPECT_EQ(free->GetName(), "");
  EXPECT_EQ(free->nameCache, "before");
  data_.CreateUnit("lord", nullptr, false);
  EXPECT_EQ(free->GetName(), Cp("領主"));
  EXPECT_EQ(free->nameCache, Cp("領主"));
}

TEST_F(PowerDataTest, RelationNames) {
  // The cases sit at or near the edges of the bands. Zero has a word of its own, although -5 and
  // 19 on either side of it share one, and from 100 upward the word stays the same.
  const std::pair<std::int32_t, const char*> cases[] = {{0, "宿敵"},  {-5, "険悪"},  {19, "険悪"},
                                                        {20, "疎遠"}, {59, "普通"},  {79, "良好"},
                                                        {99, "親密"}, {100, "友邦"}, {250, "友邦"}};
  for (auto [value, word] : cases) EXPECT_EQ(GetRelationName(value), Cp(word)) << value;
  // Unset is itself a negative number, so it has to be told apart before the band for negative
  // values, or it would get the same word as -5.
  EXPECT_EQ(GetRelationName(Unset), "");
}

TEST_F(PowerDataTest, RatesFromMasterDefinitionOrDefault) {
  data_.CreateUnit("lord", nullptr, false);
  PowerData* red = data_.GetOrCreatePower("red");
  EXPECT_EQ(red->GetRate("yabo"), 100);  // the master's 150, clamped
  PowerData* blue = data_.GetOrCreatePower("blue");
  EXPECT_EQ(blue->GetRate("yabo"), 120);  // no master record: the definition, unclamped
  PowerData* free = data_.GetOrCreatePower("free");
  // With neither a master nor a yabo in its definition, the power gets the default of 50.
  EXPECT_EQ(free->GetRate("yabo"), 50);
}

TEST_F(PowerDataTest, StanceFromAmbition) {
  Load("power high {\n yabo = 100\n}\npower low {\n yabo = 0\n}\n");
  PowerData* high = data_.GetOrCreatePower("high");
  std::set<std::int32_t> seen;
  // The stance is drawn at random. For an ambition of 100 the draw gives 0 or 1, and forty rolls
  // make it likely that both turn up.
  for (int i = 0; i < 40; ++i) {
    high->RollStance();
    seen.insert(high->stance);
  }
  EXPECT_EQ(seen, (std::set<std::int32_t>{0, 1}));
  PowerData* low = data_.GetOrCreatePower("low");
  low->RollStance();
  // At an ambition of 0 a single roll is enough, as the expected stance is 3.
  EXPECT_EQ(low->stance, 3);
}

TEST_F(PowerDataTest, LowStanceSoftensForAHeroInside) {
  // The power free also lists spot d but is not built in this test, so low can claim it.
  Load("power low {\n yabo = 0\n member = d\n}\nunit wanderer {\n}\n");
  PowerData* low = data_.GetOrCreatePower("low");
  UnitData* hero = data_.CreateUnit("wanderer", nullptr, false);
  // The hero must stand in one of the power's own spots for the stance to soften from 3 to 2.
  data_.FindSpot("d")->members.insert(hero->id);
  data_.SetHero(hero);
  low->RollStance();
  EXPECT_EQ(low->stance, 2);
}

TEST_F(PowerDataTest, FlagChoice) {
  // The lord's record must exist before red is built, because the flag is chosen during building
  // and red's definition has none.
  data_.CreateUnit("lord", nullptr, false);
  EXPECT_EQ(data_.GetOrCreatePower("red")->flag, "lordflag");  // the master's own
  Load("power own {\n flag = mine\n master = lord\n}\n");
  // A flag in the power's own definition goes before the master's, although the lord has one too.
  EXPECT_EQ(data_.GetOrCreatePower("own")->flag, "mine");
  EXPECT_EQ(data_.GetOrCreatePower("free")->flag, "");  // no pool
  EXPECT_EQ(data_.GetOrCreatePower("ev")->ChooseFlag(), "");
}

TEST_F(PowerDataTest, FlagPoolGivesAnUnusedFlagElseTheFirstShuffled) {
  Load("context {\n newpower_flag = f1, f2\n}\n");
  PowerData* p = data_.GetOrCreatePower("free");
  p->flag = "f1";
  // Power free wears f1 itself, so f2 is the unused one. Ten equal answers also show that the call
  // returns a flag without storing it: had it set f2, f1 would be free on the next round.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(p->ChooseFlag(), "f2");
  // Now both flags of the pool are taken. The choice falls back to the head of a shuffled pool, so
  // twenty draws are expected to show both.
  data_.GetOrCreatePower("blue")->flag = "f2";
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) seen.insert(p->ChooseFlag());
  EXPECT_EQ(seen, (std::set<std::string>{"f1", "f2"}));
}

TEST_F(PowerDataTest, AliveRules) {
  PowerData* free = data_.GetOrCreatePower("free");
  EXPECT_TRUE(free->IsAlive());
  free->territories.clear();
  // A power without a master lives by its territories, and dies when the last is gone.
  EXPECT_FALSE(free->IsAlive());
  PowerData* red = data_.GetOrCreatePower("red");  // master named, no record
  EXPECT_FALSE(red->IsAlive());
  EXPECT_TRUE(data_.neutralPower->IsAlive());

  UnitData* hero = data_.CreateUnit("peer", nullptr, false);
  hero->master = true;
  auto* raised = new PowerData;
  raised->InitFromUnit(data_, *hero, *data_.FindSpot("d"));
  // The record made with new is handed to the world here, and the test does not delete it.
  data_.AddPower(raised);
  // A power raised from a unit takes the unit's id with "@np" added.
  EXPECT_EQ(raised->id, "peer@np");
  EXPECT_FALSE(raised->IsAlive());  // the unit stands in no spot of it
  // With its master standing in d, the spot it was raised from, the power counts as alive.
  data_.FindSpot("d")->members.insert(hero->id);
  data_.FindPower("free")->territories.erase("d");
  EXPECT_TRUE(raised->IsAlive());
}

TEST_F(PowerDataTest, TerritoryWalks) {
  data_.CreateUnit("lord", nullptr, false);
  PowerData* red = data_.GetOrCreatePower("red");
  UnitData* leader = data_.CreateUnit("peer", nullptr, false);
  leader->troopLeader = true;
  // The ghost has no unit record. GetUnits passes over it, but CountSpotMembers counts names and
  // so arrives at 3 with the lord and the peer.
  data_.FindSpot("b")->members = {"peer", "ghost"};
  data_.FindSpot("a")->members = {"lord"};
  EXPECT_EQ(red->GetSpots().size(), 2u);
  // Spots are walked in the order of their ids, so the lord in a comes before the peer in b.
  EXPECT_EQ(red->GetUnits(), (std::vector<UnitData*>{data_.FindUnit("lord"), leader}));
  EXPECT_EQ(red->GetTroopLeaders(), std::vector<UnitData*>{leader});
  // The walk has a side effect: it leaves on the leader the spot in which it was found.
  EXPECT_EQ(leader->planningSpot, data_.FindSpot("b"));
  EXPECT_EQ(red->CountTroopLeaders(), 1);
  EXPECT_EQ(red->CountSpotMembers(), 3);
  EXPECT_EQ(red->GetIncome(), 155);
  data_.gain_per = 50;
  EXPECT_EQ(red->GetIncome(), 78);  // 77.5 rounded
  Load("context {\n diplo_cost_per = 20\n}\n");
  EXPECT_EQ(red->GetDiplomacyCost(), 16);  // 78 * 0.2 = 15.6
  // Gains a script set at the 32-bit limits saturate the income.
  data_.gain_per = 200;
  // Two such gains at 200 percent come to about 8.6 billion, four times what the result can hold,
  // so the sum has to be kept in a wider type and clamped at the end.
  data_.FindSpot("a")->gain = INT32_MAX;
  data_.FindSpot("b")->gain = INT32_MAX;
  EXPECT_EQ(red->GetIncome(), INT32_MAX);
  data_.FindSpot("a")->gain = INT32_MIN;
  data_.FindSpot("b")->gain = INT32_MIN;
  EXPECT_EQ(red->GetIncome(), INT32_MIN);
}

TEST_F(PowerDataTest, ADiplomacyCostOfAHalfRoundsUp) {
  PowerData* red = data_.GetOrCreatePower("red");
  // No context sets diplo_cost_per in this test, so the default of 10 percent applies.
  ASSERT_EQ(red->GetIncome(), 155);
  EXPECT_EQ(red->GetDiplomacyCost(), 16);  // 155 × 10 % = 15.5
}

TEST_F(PowerDataTest, HomeSpots) {
  PowerData* red = data_.GetOrCreatePower("red");
  EXPECT_EQ(red->GetHomeSpots(), (std::set<std::string>{"a", "c"}));
  // Home spots set on the record replace those of the definition.
  red->homeSpots = {"d"};
  EXPECT_EQ(red->GetHomeSpots(), std::set<std::string>{"d"});
  // This entry stands for no home at all. Neither it nor the definition's a and c may come back,
  // and with every spot shown there is still no position to give.
  red->homeSpots = {"@@@@@"};
  EXPECT_TRUE(red->GetHomeSpots().empty());
  map_.shown = {"a", "b", "c", "d"};
  EXPECT_EQ(red->GetHomePosition(true), std::make_pair(Unset, Unset));
}

TEST_F(PowerDataTest, HomePosition) {
  PowerData* red = data_.GetOrCreatePower("red");  // holds a and b, home a and c
  map_.shown = {"a", "b"};
  // A position is the middle of the spot's rectangle: (10 + 15) / 2 = 12.5 and (20 + 31) / 2 =
  // 25.5 are rounded down to 12 and 25. Spot b gives 110 and 120.
  map_.rects["a"] = IntRect{10, 20, 15, 31};
  map_.rects["b"] = IntRect{100, 100, 120, 140};
  map_.rects["c"] = IntRect{-9, -9, 0, 0};
  // Spot c is a home too but is not shown at first, so it is passed over until it is added to the
  // shown spots below.
  map_.roads["a"] = {"b"};
  // Every shown home and every road from it is held.
  EXPECT_EQ(red->GetHomePosition(true), std::make_pair(12, 25));
  // With false the search is for a place in other hands. Red holds both a and its neighbour b, so
  // nothing is found.
  EXPECT_EQ(red->GetHomePosition(false), std::make_pair(Unset, Unset));
  // The road from a leads to a spot held by another.
  red->territories.erase("b");
  EXPECT_EQ(red->GetHomePosition(false), std::make_pair(110, 120));
  // The first shown home itself in other hands.
  red->territories.erase("a");
  EXPECT_EQ(red->GetHomePosition(false), std::make_pair(12, 25));
  // Halves are rounded toward minus infinity.
  map_.shown.insert("c");
  // For c the middle is (-9 + 0) / 2 = -4.5. Integer division would cut this to -4, while rounding
  // down gives -5.
  red->territories = {"a", "b", "c"};
  red->homeSpots = {"c"};
  EXPECT_EQ(red->GetHomePosition(true), std::make_pair(-5, -5));
}

TEST_F(PowerDataTest, HomeSpotRecord) {
  PowerData* free = data_.GetOrCreatePower("free");
  // A power without a master has its own territory as home. With a master, the home is the spot
  // where he stands, which is b for red below.
  EXPECT_EQ(free->GetHomeSpot(), data_.FindSpot("d"));
  data_.CreateUnit("lord", nullptr, false);
  PowerData* red = data_.GetOrCreatePower("red");
  EXPECT_EQ(red->GetHomeSpot(), nullptr);  // the master stands nowhere
  data_.FindSpot("b")->members.insert("lord");
  EXPECT_EQ(red->GetHomeSpot(), data_.FindSpot("b"));
}

TEST_F(PowerDataTest, DiplomacySwitches) {
  data_.CreateUnit("peer", nullptr, false);
  Load("power shy {\n diplomacy = off\n supportable = off\n}\n");
  EXPECT_FALSE(data_.GetOrCreatePower("blue")->IsDiplomacyOn());  // its master says off
  EXPECT_TRUE(data_.GetOrCreatePower("blue")->IsSupportable());
  EXPECT_FALSE(data_.GetOrCreatePower("shy")->IsDiplomacyOn());
  // The power shy has no master, so its own definition decides both switches.
  EXPECT_FALSE(data_.GetOrCreatePower("shy")->IsSupportable());
  // Where neither a master nor the definition says anything, diplomacy is on.
  EXPECT_TRUE(data_.GetOrCreatePower("free")->IsDiplomacyOn());
}

TEST_F(PowerDataTest, TurnMarksAndPeace) {
  PowerData* red = data_.GetOrCreatePower("red");
  PowerData* blue = data_.GetOrCreatePower("blue");
  turn_.turn = 7;
  red->SetTurnMark("blue");
  EXPECT_EQ(red->turnMarks.at("blue"), 7);
  red->SetPeaceTurn(*blue);
  // Peace is stored as the last turn it covers, the one after the current: made in turn 7 it holds
  // through turn 8 and is over in turn 9.
  EXPECT_EQ(red->peaceTurns.at("blue"), 8);
  turn_.turn = 8;
  EXPECT_TRUE(red->IsAtPeaceWith("blue"));
  turn_.turn = 9;
  EXPECT_FALSE(red->IsAtPeaceWith("blue"));
  // A power with no entry in the peace turns is simply not at peace.
  EXPECT_FALSE(red->IsAtPeaceWith("free"));
}

TEST_F(PowerDataTest, BetrayalOfABestFriendCostsTrust) {
  UnitData* lord = data_.CreateUnit("lord", nullptr, false);
  PowerData* red = data_.GetOrCreatePower("red");
  PowerData* blue = data_.GetOrCreatePower("blue");
  data_.SetFriendship(red, blue, 80);
  EXPECT_FALSE(red->CheckBetrayal(*blue, false));  // not the player's power
  data_.SetPlayerPower(red);
  // With true the call answers the question without taking trust, which stays at 100. With false
  // it also makes the master pay, here 2 points at a friendship of 80.
  EXPECT_TRUE(red->CheckBetrayal(*blue, true));
  EXPECT_EQ(lord->trust, 100);
  EXPECT_TRUE(red->CheckBetrayal(*blue, false));
  EXPECT_EQ(lord->trust, 98);
  // 80 is the lowest friendship that counts as a betrayal, so 79 costs nothing.
  data_.SetFriendship(red, blue, 79);
  EXPECT_FALSE(red->CheckBetrayal(*blue, false));
  EXPECT_FALSE(red->CheckBetrayal(*data_.neutralPower, false));
  data_.SetFriendship(red, blue, 100);
  // At a friendship of 100 the loss is larger than 2: the remaining 5 points go, and trust ends at
  // 0, not below it.
  lord->trust = 5;
  EXPECT_TRUE(red->CheckBetrayal(*blue, false));
  EXPECT_EQ(lord->trust, 0);
}

TEST_F(PowerDataTest, InfoTextEmpty) {
  // With no ally, joint front or mercenary the headings are left out as well, and the text is
  // empty.
  EXPECT_EQ(data_.GetOrCreatePower("red")->GetInfoText(false), "");
}

TEST_F(PowerDataTest, InfoTextWithAnEndlessAlly) {
  PowerData* red = data_.GetOrCreatePower("red");
  PowerData* free = data_.GetOrCreatePower("free");
  map_.shown = {"a", "d"};
  // A league turn of -1 means without end, and the text then gives no number of turns.
  data_.SetLeague(red, free, -1);
  EXPECT_EQ(red->GetInfoText(true), Cp("---同盟国---\n") + free->GetName() + Cp("  （無期限）\n"));
  // With true the call also marks the map, 7 for the power's own spots and 8 for the ally's. Red
  // holds b as well, but b is not shown and gets no mark.
  EXPECT_EQ(map_.marks, (std::vector<std::pair<std::string, std::int32_t>>{{"a", 7}, {"d", 8}}));
}

TEST_F(PowerDataTest, InfoTextWithAllyFrontAndMercenary) {
  PowerData* red = data_.GetOrCreatePower("red");
  PowerData* free = data_.GetOrCreatePower("free");
  PowerData* blue = data_.GetOrCreatePower("blue");
  map_.shown = {"a", "b", "c", "d"};
  turn_.turn = 2;
  // The league and the joint front are given by the turn they end, so in turn 2 they have 5 - 2 =
  // 3 and 6 - 2 = 4 turns left. The mercenary's 4 is already the number of turns left.
  data_.SetLeague(red, free, 5);
  data_.SetJointFront(free, blue, red, 6);
  UnitData* merc = data_.CreateUnit("peer", nullptr, false);
  merc->roamingSpot = "d";
  merc->arbeit = 3;
  data_.AddMercenaryContract(red, merc->id, 4);
  std::string expected = Cp("---同盟国---\n") + free->GetName() + Cp("  （残り3ターン）\n") + "\n" +
                         Cp("---敵対国（共闘対象の国）---\n") + blue->GetName() +
                         Cp("  （残り4ターン）\n") + "\n" + Cp("---契約中の傭兵隊長---\n") +
                         Cp("同輩") + Cp("  （残り4ターン）");
  EXPECT_EQ(red->GetInfoText(false), expected);
  // With false the text is built without touching the map.
  EXPECT_TRUE(map_.marks.empty());
}

TEST_F(PowerDataTest, EndingJointFrontsByPartner) {
  PowerData* red = data_.GetOrCreatePower("red");
  PowerData* free = data_.GetOrCreatePower("free");
  PowerData* blue = data_.GetOrCreatePower("blue");
  map_.shown = {"a", "c", "d"};
  data_.SetJointFront(free, blue, red, 6);
  red->EndJointFrontsAgainst("red");  // not the partner: stays
  EXPECT_EQ(data_.GetJointFrontPowers(red).size(), 1u);
  // Free is the partner in red's front against blue, and naming the partner is what ends it.
  red->EndJointFrontsAgainst("free");
  EXPECT_TRUE(data_.GetJointFrontPowers(red).empty());
  // An ended front may leave its variable absent or present with an empty text, and both are
  // accepted.
  EXPECT_FALSE(data_.HasVar("@com2_red_blue") && !data_.GetVar("@com2_red_blue").text.empty());
}

}  // namespace
