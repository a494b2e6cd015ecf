// The turn controller: the turn order of a new game, the phases and what
// holds them, the human and the computer phases, and its save section.

#include <climits>
#include <sstream>

#include "core/Random.h"
#include "core/Unset.h"
#include "flow/turn/TurnFixture.h"
#include "script/save/LoadException.h"
#include "script/save/SaveReadBounds.h"
#include "script/save/SaveStream.h"
#include "world/game/SaveBounds.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace {

using turntest::TurnTest;

// Gives the ids in the order of the list, so that two orders can be compared by value and a failed
// check prints readable names instead of pointers.
std::vector<std::string> Ids(const std::vector<PowerData*>& powers) {
  std::vector<std::string> ids;
  for (const PowerData* power : powers) ids.push_back(power->id);
  return ids;
}

// Plays eight new games, since one could put "green" first by chance. Were the front drawn evenly
// from three powers, all eight would begin with "green" only once in 3^8 = 6561 runs.
TEST_F(TurnTest, TestOrderPutsThePlayerFirstAndEventPowersTakeNoPhase) {
  Build("  power_order = test", "power ghosts {\n  event = on\n}\n");
  // The event power has to exist before the games start, or its absence from the order would prove
  // nothing.
  data.GetOrCreatePower("ghosts");
  data.SetPlayerPower(Power("green"));
  for (int game = 0; game < 8; ++game) {
    ctrl.StartNewGame();
    ASSERT_EQ(ctrl.turnOrder.size(), 3u);
    EXPECT_EQ(ctrl.turnOrder.front(), Power("green")) << "game " << game;
    EXPECT_EQ(std::count(ctrl.turnOrder.begin(), ctrl.turnOrder.end(), Power("ghosts")), 0);
  }
  // No frame has run since StartNewGame, so these are the values the first frame of a game finds.
  EXPECT_TRUE(ctrl.newTurnFlag);
  EXPECT_EQ(ctrl.stepState, Unset);
  EXPECT_EQ(ctrl.raidThreshold, 100);
}

// Three powers can stand in 3! = 6 orders. Twenty even shuffles showing three of them or fewer is
// a chance of about 20 in a million, so asking for at least four leaves room for luck but not for
// a fixed order. A player's power is set, yet without "power_order" it gets no fixed place.
TEST_F(TurnTest, NormalOrderIsShuffledAnew) {
  Build();
  data.SetPlayerPower(Power("green"));
  std::set<std::vector<std::string>> orders;
  for (int game = 0; game < 20; ++game) {
    ctrl.StartNewGame();
    orders.insert(Ids(ctrl.turnOrder));
  }
  EXPECT_GT(orders.size(), 3u);
}

TEST_F(TurnTest, APowerTakesOnePhaseATurnHoweverOftenItIsAdded) {
  // A script's addPower of a power in play, in a loop, would otherwise
  // give it a phase for every call, and a save as many entries.
  Build("", "power ghosts {\n  event = on\n}\n");
  data.GetOrCreatePower("ghosts");
  ctrl.StartNewGame();
  const std::vector<std::string> order = Ids(ctrl.turnOrder);
  // "green" already has its place, so the order must stay as it was, without a second entry and
  // without moving "green" to the end.
  for (int i = 0; i < 5; ++i) ctrl.AppendPower(Power("green"));
  EXPECT_EQ(Ids(ctrl.turnOrder), order);
  // StartNewGame leaves an event power out, but AppendPower takes it in. The first call puts it at
  // the end and the other four change nothing.
  for (int i = 0; i < 5; ++i) ctrl.AppendPower(Power("ghosts"));
  std::vector<std::string> added = order;
  added.push_back("ghosts");
  EXPECT_EQ(Ids(ctrl.turnOrder), added);
}

// A watched game: the opening, the actors, one phase per power, the new
// turn; the "world" event runs at each power's phase and at the new turn
// with its flag.
TEST_F(TurnTest, PhasesFollowOneAnotherAndStartTheWorldEvent) {
  Build();
  ctrl.StartNewGame();
  std::vector<std::int32_t> phases{ctrl.phase};
  // The bound of 40 frames ends the test with a failed check instead of an endless loop if the
  // turn stops moving.
  for (int i = 0; i < 40 && ctrl.turn < 2; ++i) {
    Frame();
    // A phase may last several frames. Only changes are noted, so the list below doesn't depend on
    // how many frames each one takes.
    if (phases.back() != ctrl.phase) phases.push_back(ctrl.phase);
  }
  Frame();  // the second new turn's event runs
  // Power i of the order has phase 2 + i, so three powers fill phases 2 to 4. Phase 5 lies past
  // the last of them, and from it the next turn starts again at 0.
  EXPECT_EQ(phases, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(ctrl.turn, 2);
  // Two turns of three computer powers make 6 phase starts. With the 2 new turns the event runs 6
  // + 2 = 8 times, and none of these is a player's turn in a watched game.
  EXPECT_EQ(Var("comturns"), 6);
  EXPECT_EQ(Var("newturns"), 2);
  EXPECT_EQ(Var("playerturns"), 0);
  EXPECT_EQ(Var("worlds"), 8);
  EXPECT_EQ(screens.autoSaves, 2);
}

// The phase past the last power is 2 plus the number of powers. With none it is 2 itself, so the
// third frame already closes the turn.
TEST_F(TurnTest, WithoutPowersATurnTakesThreeFrames) {
  Load("scenario s {\n}\n");
  data.SetScenarioName("s");
  data.InitRecordTables();
  ctrl.StartNewGame();
  Frame();
  EXPECT_EQ(ctrl.phase, 1);
  Frame();
  EXPECT_EQ(ctrl.phase, 2);
  Frame();
  EXPECT_EQ(ctrl.phase, 0);
  EXPECT_EQ(ctrl.turn, 1);
}

// Each of these holds the turn for as long as it lasts.
TEST_F(TurnTest, TheTurnWaits) {
  Build();
  ctrl.StartNewGame();
  // set(true) puts the hold in place and set(false) lifts it. Each entry must undo itself fully,
  // because all of them run one after another on the same game.
  struct Hold {
    const char* what;
    std::function<void(bool)> set;
  };
  const std::vector<Hold> holds = {
      {"halted", [&](bool on) { ctrl.halted = on; }},
      {"event running",
       [&](bool on) {
         // The message wait keeps the pushed block from finishing. Lifting the hold clears only
         // the wait and doesn't pop the block here.
         if (on) {
           flow.stack.Push({}, 1, FrameKind::Block);
           flow.messageWait = true;
         } else {
           flow.messageWait = false;
         }
       }},
      {"leader flag moving", [&](bool on) { roads.flagMoving = on; }},
      {"dialog pending", [&](bool on) { screen.dialogPending = on; }},
      {"computer panel flying in", [&](bool on) { screens.panelFlying = on; }},
      {"a lock",
       [&](bool on) {
         if (on) {
           root.task.TakeLock("support");
           return;
         }
         // A new scene's task list holds no lock.
         root.task.Reset();
         // The reset drops the tasks along with the lock, so the flow and the controller are added
         // again, the flow first. Without them later frames would no longer move the turn.
         root.task.AddTask(&flow);
         root.task.AddTask(&ctrl);
         Frame();
       }},
  };
  for (const Hold& hold : holds) {
    // Read afresh for each hold, since the one before has moved the game on by a phase.
    const std::int32_t before = ctrl.phase;
    hold.set(true);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(ctrl.phase, before) << hold.what;
    hold.set(false);
    // Stops at the first change of phase. The frame run while the lock is lifted may already have
    // made it, and then no further frame is needed.
    for (int i = 0; i < 4 && ctrl.phase == before; ++i) Frame();
    EXPECT_NE(ctrl.phase, before) << hold.what;
  }
}

// The "test" order puts the player's "red" first, which makes phase 2 the player's.
TEST_F(TurnTest, ThePlayersPhaseWaitsForThePlayer) {
  Build("  power_order = test");
  data.SetPlayerPower(Power("red"));
  ctrl.StartNewGame();
  FramesUntilPhase(2);
  // Five frames pass without an act of the player. The phase stays, and the "world" event has
  // counted the player's turn once, not once per frame.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Var("playerturns"), 1);
  EXPECT_EQ(ctrl.phase, 2);
  EXPECT_FALSE(ctrl.phaseBegun);
  EXPECT_GE(std::count(screens.log.begin(), screens.log.end(), "player turn"), 1);

  // The soldier costs 10 and the knight's talent record costs 10 too; the
  // master pays nothing.
  const TurnEndReport* report = ctrl.NextPhase();
  EXPECT_EQ(report->upkeep, 20);
  EXPECT_EQ(report->income, 0);
  EXPECT_EQ(ctrl.phase, 3);
  EXPECT_TRUE(ctrl.phaseBegun);
  EXPECT_TRUE(ctrl.comTurnFlag);
  // The next power's phase start tells the "world" event of the player's
  // end too.
  EXPECT_TRUE(ctrl.playerEndFlag);
  // One run of the event sees both flags, so the player's end and the computer power's start are
  // each counted once.
  Frame();
  EXPECT_EQ(Var("playerends"), 1);
  EXPECT_EQ(Var("comturns"), 1);
}

TEST_F(TurnTest, PlayerEndStartsTheWorldEventWhenThePlayerIsLast) {
  Build();
  data.SetPlayerPower(Power("red"));
  ctrl.StartNewGame();
  // Set by hand after StartNewGame, which would shuffle it. "red" in third place has phase 2 + 2 =
  // 4, the last one of the turn.
  ctrl.turnOrder = {Power("blue"), Power("green"), Power("red")};
  FramesUntilPhase(4);
  for (int i = 0; i < 3; ++i) Frame();
  // No power follows at phase 5, so there is no next phase start to carry the player's end. The
  // flag must start the event by itself.
  ctrl.NextPhase();
  EXPECT_EQ(ctrl.phase, 5);
  EXPECT_TRUE(ctrl.playerEndFlag);
  Frame();
  EXPECT_EQ(Var("playerends"), 1);
}

// Decisions that record their calls; diplomacy waits once, and the power
// tries two targets, the first of which starts a war.
class ScriptedDecisions : public ComDecisions {
 public:
  bool RunDiplomacy(GameCtrl&) override {
    // Compares before it counts down. With 1 the first call waits (1 > 0) and the second does not
    // (0 > 0). Later calls go below zero and never wait again, unless the test sets the count
    // anew.
    calls.push_back("diplomacy");
    return diplomacyWaits-- > 0;
  }
  void ChooseWarTarget(GameCtrl&) override { calls.push_back("targets"); }
  void RunAmbitionStep(GameCtrl&) override { calls.push_back("ambition"); }
  void RunNoZoneStep(GameCtrl&) override { calls.push_back("nozone"); }
  bool RecruitForPower(GameCtrl&) override {
    calls.push_back("recruit");
    return false;
  }
  bool TryInvasion(GameCtrl& ctrl) override {
    // The step is recorded as the controller set it, before this call may clear it.
    calls.push_back("invade " + std::to_string(ctrl.stepState));
    // The first try reports a war and keeps the step, so the controller comes back for another.
    // The second clears the step and reports none, which brings the phase to its end.
    if (++tries >= 2) ctrl.stepState = Unset;
    return tries == 1;
  }
  void RelocateMaster(GameCtrl&) override { calls.push_back("relocate"); }
  std::vector<std::string> calls;
  int diplomacyWaits = 1;
  int tries = 0;
};

TEST_F(TurnTest, AComputerPhaseRunsItsStepsOnePerFrame) {
  Build();
  ScriptedDecisions decisions;
  ctrl.SetDecisions(&decisions);
  data.SetZonesOff(false);
  ctrl.StartNewGame();
  ctrl.turnOrder = {Power("blue"), Power("green"), Power("red")};
  FramesUntilPhase(2);
  for (int i = 0; i < 8 && ctrl.phase == 2; ++i) Frame();
  // The decisions are a local of the test and die before the controller does, so the pointer is
  // taken back.
  ctrl.SetDecisions(nullptr);
  EXPECT_EQ(ctrl.phase, 3);
  // The first "diplomacy" waits and ends its frame; the second lets the phase go on. Targets and
  // ambition are worked out anew before the recruiting and before each try, since a try may have
  // changed the world. "relocate" comes once, after the last try.
  EXPECT_EQ(decisions.calls,
            (std::vector<std::string>{"diplomacy", "diplomacy", "targets", "ambition", "recruit",
                                      "targets", "ambition", "invade 0", "targets", "ambition",
                                      "invade 0", "relocate"}));
  // Without zones the troops are placed instead of the ambition step.
  decisions.calls.clear();
  // Without this the first try of "green" would count as the third, clear the step at once and
  // leave out the second "invade 0". The diplomacy count is already below zero, so this phase has
  // a single "diplomacy".
  decisions.tries = 0;
  ctrl.SetDecisions(&decisions);
  data.SetZonesOff(true);
  for (int i = 0; i < 8 && ctrl.phase == 3; ++i) Frame();
  ctrl.SetDecisions(nullptr);
  EXPECT_EQ(decisions.calls, (std::vector<std::string>{"diplomacy", "targets", "nozone", "recruit",
                                                       "targets", "nozone", "invade 0", "targets",
                                                       "nozone", "invade 0", "relocate"}));
}

TEST_F(TurnTest, CommissionedPlayerPhaseIsRunByTheComputerUntilThePhaseEnds) {
  Build();
  ScriptedDecisions decisions;
  decisions.diplomacyWaits = 0;
  ctrl.SetDecisions(&decisions);
  data.SetPlayerPower(Power("red"));
  ctrl.StartNewGame();
  ctrl.turnOrder = {Power("red"), Power("blue"), Power("green")};
  FramesUntilPhase(2);
  // Given only once the player's phase has been reached. From here the controller runs the same
  // steps as for a computer power, and the end of the phase takes the commission back, so it
  // covers this phase only.
  ctrl.commissioned = true;
  for (int i = 0; i < 8 && ctrl.phase == 2; ++i) Frame();
  ctrl.SetDecisions(nullptr);
  EXPECT_EQ(ctrl.phase, 3);
  EXPECT_FALSE(ctrl.commissioned);
  EXPECT_EQ(decisions.calls.back(), "relocate");
}

// Each attempt pays for its war (hires, a march) after the panel was shown,
// and the war it starts holds the turn until its battle is over: the panel
// must already show what the attempt left, also after the last one.
TEST_F(TurnTest, TheStatusPanelShowsThePowerAsEachAttemptLeftIt) {
  // Takes the money before the base class records the try, so each of the two tries costs the
  // current power 100.
  struct PayingDecisions : ScriptedDecisions {
    bool TryInvasion(GameCtrl& ctrl) override {
      ctrl.GetCurrentPower()->money -= 100;
      return ScriptedDecisions::TryInvasion(ctrl);
    }
  };
  Build();
  PayingDecisions decisions;
  decisions.diplomacyWaits = 0;
  ctrl.SetDecisions(&decisions);
  ctrl.StartNewGame();
  ctrl.turnOrder = {Power("blue"), Power("green"), Power("red")};
  FramesUntilPhase(2);
  // Held by reference for the whole loop, because the current power is another one as soon as the
  // phase has moved on.
  PowerData& blue = *Power("blue");
  const std::int32_t before = blue.money;
  for (int i = 0; i < 8 && ctrl.phase == 2; ++i) {
    Frame();
    ASSERT_EQ(screens.panelPower, &blue);
    // Checked after every frame, also the one in which the phase ends. A panel filled only before
    // a try would show 100 too much here.
    EXPECT_EQ(screens.panelMoney, blue.money) << "frame " << i;
  }
  ctrl.SetDecisions(nullptr);
  EXPECT_EQ(decisions.tries, 2);
  EXPECT_EQ(blue.money, before - 200);
}

TEST_F(TurnTest, APowerWithoutShownTerritoryPassesAtOnce) {
  Build();
  // With "c" hidden, the phase of "blue" is over after a single frame, without any decisions being
  // set.
  roads.hidden = {"c"};
  ctrl.StartNewGame();
  ctrl.turnOrder = {Power("blue"), Power("green"), Power("red")};
  FramesUntilPhase(2);
  Frame();
  EXPECT_EQ(ctrl.phase, 3);
}

// ---- Save section ----

std::string Saved(const GameCtrl& ctrl) {
  std::ostringstream out;
  ctrl.Save(out);
  return out.str();
}

TEST_F(TurnTest, SaveSectionHoldsItsItemsInOrder) {
  Build();
  ctrl.StartNewGame();
  ctrl.turnOrder = {Power("green"), Power("red"), Power("blue")};
  ctrl.halted = true;
  ctrl.gameClear = false;
  ctrl.turn = 7;
  ctrl.phase = 3;
  // Halted, game clear, turn and phase come first, then the ids in turn order. No count is
  // written: the empty string ends the list, so a power's id must not be empty.
  std::ostringstream expected;
  WriteSaveInt(expected, 1);
  WriteSaveInt(expected, 0);
  WriteSaveInt(expected, 7);
  WriteSaveInt(expected, 3);
  WriteSaveString(expected, "green");
  WriteSaveString(expected, "red");
  WriteSaveString(expected, "blue");
  WriteSaveString(expected, "");
  EXPECT_EQ(Saved(ctrl), expected.str());
}

TEST_F(TurnTest, LoadKeepsKnownPowersOnceAndTheCurrentPowersPhase) {
  Build();
  std::ostringstream out;
  WriteSaveInt(out, 0x101);  // a flag keeps its low byte
  WriteSaveInt(out, 0);
  WriteSaveInt(out, 4);
  // Phase 5 means index 5 - 2 = 3 of the saved names. "gone" is unknown and the second "red" a
  // repeat, so both fall out and "green" moves to index 1. The phase has to move with it, to 3, or
  // another power would be on turn.
  WriteSaveInt(out, 5);  // the phase of "green", the fourth saved name
  for (const char* name : {"red", "gone", "red", "green", "blue"}) WriteSaveString(out, name);
  WriteSaveString(out, "");
  std::istringstream in(out.str());
  ctrl.Load(in, false);
  EXPECT_TRUE(ctrl.halted);
  EXPECT_EQ(ctrl.turn, 4);
  EXPECT_EQ(Ids(ctrl.turnOrder), (std::vector<std::string>{"red", "green", "blue"}));
  EXPECT_EQ(ctrl.GetCurrentPower(), Power("green"));
}

TEST_F(TurnTest, LoadRefusesAPhaseOutsideThePowerList) {
  Build();
  ctrl.StartNewGame();
  const std::vector<PowerData*> order = ctrl.turnOrder;
  // Three powers allow phases 0 to 5, where 5 is the step past the last one. So -1 and 6 are the
  // nearest values outside.
  for (std::int32_t phase : {-1, 6, 1000}) {
    std::ostringstream out;
    WriteSaveInt(out, 0);
    WriteSaveInt(out, 0);
    WriteSaveInt(out, 9);
    WriteSaveInt(out, phase);
    for (const char* name : {"red", "blue", "green"}) WriteSaveString(out, name);
    WriteSaveString(out, "");
    for (bool skip : {true, false}) {
      std::istringstream in(out.str());
      // Skipping a section checks it as strictly as reading it. The turn stays 0 although the
      // section says 9, so nothing may be taken over before the phase has been checked.
      EXPECT_THROW(ctrl.Load(in, skip), LoadException) << phase;
      EXPECT_EQ(ctrl.turn, 0);
      EXPECT_EQ(ctrl.turnOrder, order);
    }
  }
}

// A turn no game reaches would step past the integers; the order's names
// count against the reader's bound on them.
TEST_F(TurnTest, LoadRefusesATurnNoGameReachesAndAnOrderPastItsBound) {
  Build();
  ctrl.StartNewGame();
  const std::vector<PowerData*> order = ctrl.turnOrder;
  // Everything but the turn is valid here, so a refusal can only come from the turn or from the
  // bound on the names.
  const auto section = [](std::int32_t turn) {
    std::ostringstream out;
    WriteSaveInt(out, 0);
    WriteSaveInt(out, 0);
    WriteSaveInt(out, turn);
    WriteSaveInt(out, 0);
    for (const char* name : {"red", "blue", "green"}) WriteSaveString(out, name);
    WriteSaveString(out, "");
    return out.str();
  };
  for (std::int32_t turn : {-1, kMostTurn + 1, INT_MAX}) {
    for (bool skip : {true, false}) {
      std::istringstream in(section(turn));
      EXPECT_THROW(ctrl.Load(in, skip), LoadException) << turn;
      EXPECT_EQ(ctrl.turn, 0);
      EXPECT_EQ(ctrl.turnOrder, order);
    }
  }
  SaveReadBounds::Amounts most{};
  // Room for two names while the section holds three. The other amounts stay 0.
  most[static_cast<std::size_t>(SaveBound::TurnOrder)] = 2;
  for (bool skip : {true, false}) {
    std::istringstream in(section(kMostTurn));
    // The bounds belong to this stream and must be alive while the section is read.
    const SaveReadBounds bounds(in, most);
    EXPECT_THROW(ctrl.Load(in, skip), SaveBoundExceeded);
    EXPECT_EQ(ctrl.turnOrder, order);
  }
  most[static_cast<std::size_t>(SaveBound::TurnOrder)] = 3;
  std::istringstream in(section(kMostTurn));
  const SaveReadBounds bounds(in, most);
  ctrl.Load(in, false);
  EXPECT_EQ(ctrl.turn, kMostTurn);
  // Exactly three names fit into a bound of three: the empty string that ends the list isn't
  // counted. The same section shows that kMostTurn itself is still accepted.
  EXPECT_EQ(bounds.Taken(SaveBound::TurnOrder), 3u);
}

TEST_F(TurnTest, SkippingOrTruncatedSectionsChangeNothing) {
  Build();
  ctrl.StartNewGame();
  ctrl.turn = 3;
  ctrl.phase = 4;
  const std::string saved = Saved(ctrl);
  GameCtrl other;
  other.Reset(&flow);
  std::istringstream skipped(saved);
  other.Load(skipped, true);
  EXPECT_EQ(other.turn, 0);
  EXPECT_TRUE(other.turnOrder.empty());
  // A skipped section is still read to its last byte, or whatever follows it in a save would be
  // read from the wrong place.
  EXPECT_EQ(skipped.tellg(), static_cast<std::streamoff>(saved.size()));
  // The last cut takes one byte off the string that ends the list. All the powers are there by
  // then, and the load must still fail and leave the controller as it was.
  for (std::size_t cut : {std::size_t{3}, std::size_t{14}, saved.size() - 1}) {
    std::istringstream in(saved.substr(0, cut));
    EXPECT_THROW(other.Load(in, false), LoadException) << cut;
    EXPECT_EQ(other.turn, 0);
  }
  // The same controller that failed three times now loads the whole section and writes the same
  // bytes again, so the failed loads left nothing behind.
  std::istringstream whole(saved);
  other.Load(whole, false);
  EXPECT_EQ(Saved(other), saved);
}

TEST_F(TurnTest, LoadInTheMiddleOfAComputerPhaseRestartsIt) {
  Build();
  data.SetPlayerPower(Power("red"));
  ctrl.StartNewGame();
  ctrl.turnOrder = {Power("red"), Power("blue"), Power("green")};
  ctrl.phase = 3;
  const std::string saved = Saved(ctrl);
  // The step isn't part of the save section. A value left from before the load must not carry
  // over, so the phase begins from its start.
  ctrl.stepState = 2;
  std::istringstream in(saved);
  ctrl.Load(in, false);
  ctrl.ResumeAfterLoad();
  EXPECT_TRUE(ctrl.phaseBegun);
  EXPECT_EQ(ctrl.stepState, Unset);
  // 0..99 plus 50 * 50 / 100 for a power without "kosen".
  EXPECT_GE(ctrl.raidThreshold, 25);
  // The highest value is 99 + 25 = 124.
  EXPECT_LT(ctrl.raidThreshold, 125);

  ctrl.phase = 2;  // the player's own phase
  ctrl.ResumeAfterLoad();
  EXPECT_FALSE(ctrl.phaseBegun);
}

TEST_F(TurnTest, LoadAfterTheLastPhaseBeginsTheNewTurnOnTheFirstAct) {
  Build();
  ctrl.StartNewGame();
  ctrl.turn = 2;
  ctrl.phase = 5;
  // Phase 5 is past the last of three powers, so there is no power whose phase could be resumed.
  // The load keeps the phase, and the turn changes only with the next act.
  std::istringstream in(Saved(ctrl));
  ctrl.Load(in, false);
  ctrl.ResumeAfterLoad();
  EXPECT_FALSE(ctrl.phaseBegun);
  ctrl.Act();
  EXPECT_EQ(ctrl.turn, 3);
  EXPECT_EQ(ctrl.phase, 0);
}

}  // namespace
