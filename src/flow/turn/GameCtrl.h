#pragma once

// The turn controller of the strategy map. Each frame of the world scene its
// Act advances the turn by at most one step: the opening of the turn, the
// actor phase, then one phase per power in turn order, and one call after
// the last power's phase the new turn. The human power's phase is handed to
// the player's controller, which ends it through NextPhase; a computer
// power's phase runs the computer's decisions in steps. It also keeps the
// game-over and game-clear state, the turn number every other part reads
// (as the game data's turn source and the event runtime's turn queries),
// the ranking of the powers the computer decides by, and its own section
// of the save file.

#include <array>
#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/Installed.h"
#include "core/loop/Actionable.h"
#include "core/loop/NoDeletedObject.h"
#include "event/services/TurnQueries.h"
#include "flow/turn/TurnEndReport.h"
#include "script/vars/TurnSource.h"

class ComDecisions;
class GameData;
class GameEvent;
class PowerData;
class SpotData;
class TurnScreens;
class UnitData;

// Powers by id, so that a set of them is walked in the same order in every
// run (not by where the records happen to lie in memory).
struct PowerIdOrder {
  bool operator()(const PowerData* a, const PowerData* b) const;
};

class GameCtrl : public Actionable, public NoDeletedObject, public TurnQueries, public TurnSource {
 public:
  GameCtrl();
  ~GameCtrl() override;
  GameCtrl(const GameCtrl&) = delete;
  GameCtrl& operator=(const GameCtrl&) = delete;

  // ---- Frame task ----
  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return false; }
  bool ActsWhileLocked() override { return false; }
  bool IsKeptAtExit() override { return false; }

  // ---- Life cycle ----
  // Once at start-up: binds the game flow (which gives the game root, the
  // game data, the event runtime and the road searches) and clears the
  // state.
  void Reset(GameEvent* owner);
  // Null for "nothing there" (TurnScreens, ComDecisions bases).
  void SetScreens(TurnScreens* screens);
  void SetDecisions(ComDecisions* decisions);
  TurnScreens& Screens() const { return *screens_; }
  ComDecisions& Decisions() const { return *decisions_; }
  GameEvent& Flow() const { return *owner_; }
  GameData& Data() const;

  // A new game after the world is built: the turn order of the powers.
  void StartNewGame();
  // The controller's section of a save file. With skip the section is only
  // read; a phase outside the saved power list is damaged data.
  void Save(std::ostream& out) const;
  void Load(std::istream& in, bool skip);
  void ResumeAfterLoad();

  // The power whose phase it is; null outside the power phases.
  PowerData* GetCurrentPower() const;
  void AppendPower(PowerData* power) override;
  // Ends the current phase and begins the next. The report belongs to the
  // controller and is refilled by the next call.
  const TurnEndReport* NextPhase();
  // Adds the entry to the dialog window's cut-in table.
  void QueueMessage(const std::string& tag, const std::string& name, std::int32_t code);

  // ---- Endings ----
  // The player held a power or a hero and has no real power left: the
  // turns halt and the game-over dialog is queued (once).
  bool CheckGameOver();
  // Every border of every living power runs along an everlasting alliance.
  // May queue the game-over dialog (through CheckGameOver).
  bool IsPeace();
  void SetGameClear() override;
  void ShowEnding() override;

  // ---- Ranking of the powers (the computer's judgements) ----
  const std::vector<PowerData*>& ListDiplomacyPartners(PowerData& power);
  const std::vector<PowerData*>& ListWarEnemies(PowerData& power, bool adjacentOnly);
  std::set<PowerData*> PickJointTargets(PowerData& power, const std::vector<PowerData*>& list,
                                        double factor);
  // Weights a, b, k, d; with inversion a stance-3 power does not invert the
  // strength part.
  void ScoreRelations(PowerData& power, const std::vector<PowerData*>& list, double a, double b,
                      double k, double d, bool inversion);
  PowerData* GetDominantPower();
  PowerData* FindSoleRival(PowerData& power);
  bool ArePowersAdjacent(const PowerData& a, const PowerData& b) const;
  bool SplitsTerritory(const PowerData& q, const PowerData& p) const;
  bool CanReachPower(const PowerData& a, const PowerData& b, const PowerData& target) const;

  // ---- Event runtime's turn queries and the game data's turn ----
  bool IsGameClear() const override { return gameClear; }
  bool IsPeace() const override { return const_cast<GameCtrl*>(this)->IsPeace(); }
  bool IsNewTurn() const override { return newTurnFlag; }
  bool IsPlayerTurn() const override { return playerTurnFlag; }
  bool IsPlayerEnd() const override { return playerEndFlag; }
  bool IsComTurn() const override { return comTurnFlag; }
  PowerData* CurrentPower() const override { return GetCurrentPower(); }
  std::int32_t Phase() const override { return phase; }
  PowerData* DominantPower() const override {
    return const_cast<GameCtrl*>(this)->GetDominantPower();
  }
  // The player was released: the turns run on, and a later game over is
  // told again.
  void ClearHalt() override {
    halted = false;
    gameOverQueued_ = false;
  }
  std::int32_t CurrentTurn() const override { return turn; }

  // ---- State ----
  bool phaseBegun = true;
  bool halted = false;
  bool gameClear = false;
  bool commissioned = false;
  bool commissionNoMoves = false;
  bool newTurnFlag = false;
  bool playerTurnFlag = false;
  bool playerEndFlag = false;
  bool comTurnFlag = false;
  std::int32_t turn = 0;
  std::vector<PowerData*> turnOrder;
  std::vector<UnitData*> actorList;
  std::int32_t phase = 0;
  std::int32_t actorCursor = 0;

  // ---- Working state of a computer power's phase ----
  std::vector<SpotData*> targetSpots;
  std::int32_t stepState;
  std::vector<SpotData*> frontSpots;
  bool retryTarget = false;
  std::int32_t raidThreshold = 100;
  UnitData* offerUnit = nullptr;
  SpotData* offerSpot = nullptr;
  PowerData* pendingJointTarget = nullptr;
  // Agreed, refusals to report, refusals for alliance, already penalised.
  std::array<std::set<PowerData*, PowerIdOrder>, 4> supportSets;

 private:
  std::int32_t PowerCount() const { return static_cast<std::int32_t>(turnOrder.size()); }
  bool NamesPower(std::int32_t phaseValue) const {
    return phaseValue >= 2 && phaseValue < 2 + PowerCount();
  }
  void ClearTurnFlags();
  // The computer power's working state of a phase start.
  void ClearStepWork();
  // The computer runs the current power's phase.
  void RunComputerPhase(PowerData& power);
  void ChooseTargetsAndMoves();
  // The part of a phase start every phase shares, then a power's own.
  void BeginPhase();
  void EndPowerPhase(PowerData& power);
  void BeginNewTurn();
  // The alliance of the two ends now: joint fronts, cut-in and notice.
  void EndAlliance(PowerData& power, PowerData& other);
  void DecayFriendship();
  void DrawRaidThreshold(PowerData& power);
  void StartWorldEvent();
  void QueueGameOver();
  // The title card "Congratulation" and the fanfare.
  void PlayVictory();
  // The powers owning a spot one road away from the power's shown spots,
  // by the owners of the living powers' territories.
  std::set<PowerData*> NeighbourPowers(const PowerData& power,
                                       const std::map<const SpotData*, PowerData*>& owners) const;
  // The spots one road away from the spot that the power does not own.
  std::vector<SpotData*> ForeignNeighbours(const SpotData& spot, const PowerData& power) const;

  GameEvent* owner_ = nullptr;
  Installed<TurnScreens> screens_;
  Installed<ComDecisions> decisions_;
  TurnEndReport report_;
  bool gameOverQueued_ = false;
  std::vector<PowerData*> enemies_;
  std::vector<PowerData*> partners_;
};
