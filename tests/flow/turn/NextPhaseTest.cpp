// The phase change: the end of a power's phase (merit, upkeep, trust,
// training, desertions) and the new turn (income, alliances running out,
// friendship decay, the ending and game-over tests, the automatic save).

#include <climits>

#include "core/Sjis.h"
#include "flow/turn/TurnFixture.h"
#include "support/MeteredWork.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using turntest::Cp;
using turntest::TurnTest;

class NextPhaseTest : public TurnTest {
 protected:
  // The world with red, blue and green in this order.
  void BuildInOrder(std::string_view scenarioKeys = {}, std::string_view extra = {}) {
    Build(scenarioKeys, extra);
    ctrl.StartNewGame();
    ctrl.turnOrder = {Power("red"), Power("blue"), Power("green")};
  }
  // Ends red's phase.
  const TurnEndReport* EndRedPhase() {
    ctrl.phase = 2;
    return ctrl.NextPhase();
  }
  // A new unit of the definition in the leader's troop.
  UnitData* Recruit(const char* definition, const char* leader) {
    UnitData* head = Unit(leader);
    UnitData* unit = data.CreateUnit(definition, head->GetPower(), false);
    head->members.push_back(unit->id);
    head->GetSpotData()->members.insert(unit->id);
    return unit;
  }
  // Runs the new turn.
  void NewTurn() {
    ctrl.phase = 2 + static_cast<std::int32_t>(ctrl.turnOrder.size());
    ctrl.NextPhase();
  }
  std::vector<std::string> DialogTexts() const {
    std::vector<std::string> texts;
    for (const TurnDialog& dialog : screens.dialogs) texts.push_back(dialog.text);
    return texts;
  }
};

TEST_F(NextPhaseTest, EveryUnitButTheMasterAndThePlayersHeroGainsMerit) {
  BuildInOrder({}, "context {\n  merits_bonus = 100\n}\n");
  UnitData* hero = Recruit("soldier", "knight");
  data.SetPlayerPower(Power("red"));
  data.SetHero(hero);
  hero->merits = 5;
  UnitData* knight = Unit("knight");
  knight->actedTurn = 0;  // acted or not, merit comes
  for (int phase = 0; phase < 2; ++phase) EndRedPhase();
  EXPECT_EQ(knight->merits, 200);
  EXPECT_EQ(Unit("redlord")->merits, 0);
  EXPECT_EQ(hero->merits, 5);
  EXPECT_EQ(Unit("bluelord")->merits, 0);
}

TEST_F(NextPhaseTest, UpkeepAndIncomeFromUnitsAreReported) {
  BuildInOrder({}, "class paid {\n  cost = -30\n  exp = 100\n  exp_mul = 100\n}\n");
  Recruit("paid", "knight");
  Power("red")->money = 5;
  const TurnEndReport* report = EndRedPhase();
  // The knight and the soldier pay 10 each, the paid unit brings 30.
  EXPECT_EQ(report->upkeep, 20);
  EXPECT_EQ(report->income, 30);
  EXPECT_EQ(Power("red")->money, 15);
  // A phase of a power that does not run reports nothing.
  ctrl.phase = 1;
  report = ctrl.NextPhase();
  EXPECT_EQ(report->upkeep, 0);
  EXPECT_EQ(report->income, 0);
}

TEST_F(NextPhaseTest, TrustGrowsToAtMost100) {
  BuildInOrder({}, "context {\n  trust_up = 7\n}\n");
  UnitData* master = Unit("redlord");
  master->trust = 90;
  EndRedPhase();
  EXPECT_EQ(master->trust, 97);
  EndRedPhase();
  EXPECT_EQ(master->trust, 100);
}

// Level 10 is the training target (the mean of the master and the talent).
TEST_F(NextPhaseTest, TrainingRaisesTheUntrainedBelowTheTarget) {
  BuildInOrder({}, R"(
class dummy {
  no_training = on
  exp = 100
  exp_mul = 100
}
skill drill {
  func = status
  attr = training
  time = 2
}
)");
  Unit("redlord")->level = 10;
  Unit("knight")->level = 10;
  UnitData* recruit = Recruit("soldier", "redlord");
  UnitData* veteran = Recruit("soldier", "redlord");
  veteran->level = 10;
  UnitData* busy = Recruit("soldier", "redlord");
  busy->actedTurn = ctrl.turn;
  UnitData* dummy = Recruit("dummy", "redlord");
  UnitData* drilled = Recruit("soldier", "knight");
  Unit("knight")->skills = {"drill"};
  const std::int32_t knightLevel = Unit("knight")->level;

  const TurnEndReport* report = EndRedPhase();
  EXPECT_EQ(recruit->level, 2);
  EXPECT_EQ(veteran->level, 10);
  EXPECT_EQ(busy->level, 1);
  EXPECT_EQ(dummy->level, 1);
  EXPECT_EQ(drilled->level, 4);                   // one level and the leader's two
  EXPECT_EQ(Unit("knight")->level, knightLevel);  // talents are not trained
  // The troop leader "soldier" of spot a trains itself too.
  EXPECT_EQ(report->trained, 3);
}

TEST_F(NextPhaseTest, ANegativeTrainingStepTrainsNobody) {
  BuildInOrder("  training_up = -1");
  Unit("redlord")->level = 10;
  UnitData* recruit = Recruit("soldier", "redlord");
  EXPECT_EQ(EndRedPhase()->trained, 0);
  EXPECT_EQ(recruit->level, 1);
}

// A training step and a leader's bonus are any 32-bit numbers (a script's
// setTrainingUp, a skill's time): the recruit reaches its level limit in one
// phase whatever they are, its level-ups stop there, and their sum never
// wraps round to a negative that trains nobody.
TEST_F(NextPhaseTest, TrainingStopsAtTheLevelLimitWhateverTheStep) {
  struct Case {
    std::int32_t step;
    std::int32_t bonus;
    std::int32_t level;
  };
  const Case cases[] = {
      {3, 0, 4},
      {10'000'000, 0, 30},
      {INT32_MAX, 0, 30},
      {INT32_MAX, INT32_MAX, 30},
      {INT32_MAX, -INT32_MAX, 1},
      {2, -5, 1},
      {1, INT32_MIN, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.step << " + " << c.bonus);
    TearDown();
    SetUp();
    BuildInOrder({},
                 "context {\n  unit_level_max = 30\n}\nskill drill {\n  func = status\n"
                 "  attr = training\n  time = " +
                     std::to_string(c.bonus) + "\n}\n");
    Unit("redlord")->level = 40;
    Unit("knight")->level = 40;
    if (c.bonus != 0) Unit("redlord")->skills = {"drill"};
    Power("red")->trainingStep = c.step;
    UnitData* recruit = Recruit("soldier", "redlord");
    const TurnEndReport* report = nullptr;
    // Thirty levels of a unit take some thousands of units of work.
    ASSERT_TRUE(testsupport::FinishesWithin(1'000'000, [&] { report = EndRedPhase(); }));
    EXPECT_EQ(recruit->level, c.level);
    EXPECT_EQ(report->trained, 2);  // the recruit and the troop leader of spot a
  }
}

// Figures and settings at the 32-bit limits saturate where the phase's end
// adds them up.
TEST_F(NextPhaseTest, ThePhasesSumsSaturate) {
  BuildInOrder({}, R"(
context {
  merits_bonus = 2147483647
  trust_up = 2147483647
}
class dear {
  cost = 2147483647
}
class gift {
  cost = -2147483647
}
)");
  Recruit("dear", "knight");
  Recruit("dear", "knight");
  Recruit("gift", "knight");
  Recruit("gift", "knight");
  UnitData* knight = Unit("knight");
  knight->merits = 5;
  Unit("redlord")->trust = 50;
  Power("red")->money = 0;
  const TurnEndReport* report = EndRedPhase();
  EXPECT_EQ(knight->merits, INT32_MAX);
  EXPECT_EQ(Unit("redlord")->trust, 100);
  EXPECT_EQ(report->upkeep, INT32_MAX);
  EXPECT_EQ(report->income, INT32_MAX);
  // The two dear units' cost is paid out of the two gifts; the knight and
  // the soldier of spot a pay 10 each.
  EXPECT_EQ(Power("red")->money, -20);
}

// The desertion border: loyal_escape_bdr + 100 - the master's trust, only
// for the player's power while "@mode_escape" is 1.
TEST_F(NextPhaseTest, TalentsBelowTheBorderDesert) {
  struct Case {
    std::int32_t trust;
    std::int32_t loyalty;
    std::int32_t rank;
    bool player;
    bool escapeMode;
    bool deserts;
  };
  const Case cases[] = {
      {100, 0, 0, true, true, true},    {100, 1, 0, true, true, false},
      {100, -5, 2, true, true, true},   {100, -5, 3, true, true, false},
      {60, 40, 0, true, true, true},    {60, 41, 0, true, true, false},
      {60, -50, 0, false, true, false}, {100, -50, 0, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.trust << " " << c.loyalty << " " << c.rank);
    TearDown();
    SetUp();
    screens.dialogs.clear();
    BuildInOrder();
    data.SetPlayerPower(c.player ? Power("red") : Power("blue"));
    if (c.escapeMode) data.SetVar("@mode_escape", 1, true);
    Unit("redlord")->trust = c.trust;
    UnitData* knight = Unit("knight");
    knight->loyalty = c.loyalty;
    knight->rank = c.rank;
    EndRedPhase();
    EXPECT_EQ(!knight->roamingSpot.empty(), c.deserts);
    EXPECT_EQ(Spot("b")->members.count("knight") == 0, c.deserts);
    if (c.deserts) {
      ASSERT_EQ(screens.dialogs.size(), 1u);
      EXPECT_EQ(screens.dialogs[0].text, knight->GetName() + Sjis("が出奔しました"));
      EXPECT_EQ(screens.dialogs[0].value, 40);
      EXPECT_EQ(screens.dialogs[0].face, "knight");
      EXPECT_EQ(knight->leftTurn, ctrl.turn);
    }
  }
}

TEST_F(NextPhaseTest, ADeserterInATroopLeavesItsLeader) {
  BuildInOrder();
  data.SetPlayerPower(Power("red"));
  data.SetVar("@mode_escape", 1, true);
  UnitData* aide = Recruit("knight", "redlord");
  aide->talent = true;
  aide->loyalty = -1;
  Unit("knight")->loyalty = 100;
  EndRedPhase();
  EXPECT_FALSE(aide->roamingSpot.empty());
  EXPECT_EQ(std::count(Unit("redlord")->members.begin(), Unit("redlord")->members.end(), aide->id),
            0);
  EXPECT_EQ(Spot("a")->members.count(aide->id), 0u);
}

TEST_F(NextPhaseTest, IncomeIsCappedAtAMillion) {
  BuildInOrder();
  struct Case {
    std::int32_t money;
    std::int32_t expected;
  };
  // Red's territories bring 150 a turn.
  for (const Case c : {Case{100, 250}, Case{999900, 1000000}, Case{1000000, 1000000},
                       Case{2000000, 1000000}, Case{-500, -350}}) {
    Power("red")->money = c.money;
    NewTurn();
    EXPECT_EQ(Power("red")->money, c.expected) << c.money;
  }
}

TEST_F(NextPhaseTest, ADeadPowerLeavesTheTurnOrderAtTheNewTurn) {
  BuildInOrder();
  Power("blue")->alive = false;
  ctrl.phase = 3;
  ctrl.NextPhase();  // blue's phase passes, its place kept
  EXPECT_EQ(ctrl.turnOrder.size(), 3u);
  NewTurn();
  EXPECT_EQ(ctrl.turnOrder, (std::vector<PowerData*>{Power("red"), Power("green")}));
}

TEST_F(NextPhaseTest, AnAllianceEndingAtTheNewTurnIsAnnouncedOnce) {
  BuildInOrder();
  data.SetLeague(Power("red"), Power("blue"), 1);
  data.SetLeague(Power("red"), Power("green"), -1);
  data.SetLeague(Power("blue"), Power("green"), 2);
  NewTurn();
  ASSERT_EQ(screens.dialogs.size(), 1u);
  const TurnDialog& notice = screens.dialogs[0];
  EXPECT_EQ(notice.text, Power("red")->GetName() + Cp("と\n") + Power("blue")->GetName() +
                             Cp("の\n同盟期限が切れました"));
  EXPECT_EQ(notice.value, 60);
  EXPECT_EQ(notice.sound, "decide3");
  EXPECT_EQ(notice.answerVariable, "redlord@@@bluelord");
  EXPECT_EQ(
      std::count(screens.log.begin(), screens.log.end(), "cut-in redlord@@@bluelord bluelord 1000"),
      1);

  // The player's own alliance: the other power's name, its master's face.
  screens.dialogs.clear();
  data.SetPlayerPower(Power("green"));
  NewTurn();
  ASSERT_EQ(screens.dialogs.size(), 1u);
  EXPECT_EQ(screens.dialogs[0].text, Power("blue")->GetName() + Cp("との\n同盟期限が切れました"));
  EXPECT_EQ(screens.dialogs[0].value, 500);
  EXPECT_EQ(screens.dialogs[0].face, "bluelord");
}

TEST_F(NextPhaseTest, NeighboursWithoutAllianceGrowColder) {
  BuildInOrder({}, "context {\n  diplo_frd_turndown = 5\n}\n");
  PowerData* red = Power("red");
  PowerData* blue = Power("blue");
  PowerData* green = Power("green");
  struct Case {
    std::int32_t friendship;
    std::int32_t expected;
  };
  for (const Case c : {Case{50, 45}, Case{3, 1}, Case{1, 1}, Case{0, 0}}) {
    data.SetFriendship(red, blue, c.friendship);
    data.SetFriendship(red, green, 50);  // not neighbours
    NewTurn();
    EXPECT_EQ(data.GetFriendship(red, blue), c.expected) << c.friendship;
    EXPECT_EQ(data.GetFriendship(red, green), 50);
  }
  // Allied or at peace: no loss.
  data.SetFriendship(red, blue, 50);
  data.SetLeague(red, blue, ctrl.turn + 5);
  data.SetFriendship(blue, green, 50);
  blue->peaceTurns["green"] = ctrl.turn + 3;
  NewTurn();
  EXPECT_EQ(data.GetFriendship(red, blue), 50);
  EXPECT_EQ(data.GetFriendship(blue, green), 50);
}

TEST_F(NextPhaseTest, AJointFrontCoolsTowardItsTarget) {
  BuildInOrder({}, "context {\n  diplo_sup_turndown = 3\n  diplo_frd_turndown = 0\n}\n");
  PowerData* red = Power("red");
  PowerData* green = Power("green");
  data.SetJointFront(Power("blue"), green, red, 10);
  data.SetFriendship(red, green, 40);
  NewTurn();
  EXPECT_EQ(data.GetFriendship(red, green), 37);
}

TEST_F(NextPhaseTest, AWatchingPlayerIsSavedAtEveryNewTurnUnlessHalted) {
  BuildInOrder();
  data.SetFriendship(Power("red"), Power("blue"), 50);
  NewTurn();
  NewTurn();
  EXPECT_EQ(screens.autoSaves, 2);
  ctrl.halted = true;
  NewTurn();
  EXPECT_EQ(screens.autoSaves, 2);
  // A player's turn start saves on its own.
  ctrl.halted = false;
  data.SetPlayerPower(Power("red"));
  NewTurn();
  EXPECT_EQ(screens.autoSaves, 2);
}

TEST_F(NextPhaseTest, WithoutTheDefaultEndingAPowerlessPlayerGetsTheGameOver) {
  BuildInOrder("  default_ending = off");
  for (PowerData* power : ctrl.turnOrder) {
    for (PowerData* other : ctrl.turnOrder) data.SetLeague(power, other, -1);
  }
  // Peace would end the game by the default ending, but it is off.
  NewTurn();
  EXPECT_FALSE(ctrl.halted);
  data.SetPlayerPower(data.neutralPower.get());
  NewTurn();
  EXPECT_TRUE(ctrl.halted);
  EXPECT_FALSE(ctrl.gameClear);
  ASSERT_EQ(screens.dialogs.size(), 1u);
  EXPECT_EQ(screens.dialogs[0].replyKey, "gameover");
  EXPECT_EQ(screens.dialogs[0].value, 500);
}

TEST_F(NextPhaseTest, TheFirstPhaseOfALoneHerosTurnLeavesTheHeroUnacted) {
  BuildInOrder();
  UnitData* hero = data.CreateUnit("soldier", nullptr, false);
  hero->arbeit = 1;
  hero->money = 10;
  hero->hero = true;
  data.MakeRoamer(*hero, *Spot("a"));
  data.SetHero(hero);
  ctrl.turn = 4;
  ctrl.phase = 0;
  ctrl.NextPhase();
  EXPECT_EQ(hero->actedTurn, 3);
  EXPECT_EQ(ctrl.phase, 1);
}

}  // namespace
