#pragma once

// The event runtime held by the game-flow object: the event stack and its
// stepper, the event-local variables, the command tables, the flags of the
// play state that the stepper reads, and the narrow services through which
// it reaches the world records, the turn controller, the strategy map, the
// battle and the windows.
//
// The stepper runs scripts across frames: a command that must wait stops it
// for the frame, and it carries on with the next statement on a later call.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Directions.h"
#include "core/Installed.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "event/EventDepth.h"
#include "event/EventStack.h"
#include "event/LocalVariables.h"
#include "event/StatementBudget.h"
#include "event/WarArmies.h"
#include "event/commands/CommandTables.h"
#include "event/commands/ScreenEffects.h"
#include "event/expr/ExpresEvaluator.h"
#include "script/ChainLookupMemo.h"

class BattleQueries;
class Chara;
class ExpresElement;
class ExpresString;
class GameData;
class GameMngBase;
class MapObjectServices;
class MapQueries;
class MusicOutput;
class PowerData;
class RecordQueries;
class ScreenServices;
class ScriptFunc;
class StageServices;
class SpotData;
class StrategyWindows;
class TroopOrders;
class TurnQueries;
class UnitData;

class EventRunner {
 public:
  EventRunner();
  virtual ~EventRunner();
  EventRunner(const EventRunner&) = delete;
  EventRunner& operator=(const EventRunner&) = delete;

  // ---- Bindings ----
  GameMngBase* root = nullptr;  // its task list holds the named locks
  GameData* data = nullptr;

  // The services; each setter takes null for "nothing there".
  void SetRecordQueries(RecordQueries* queries);
  void SetTurnQueries(TurnQueries* queries);
  void SetMapQueries(MapQueries* queries);
  void SetMapObjectServices(MapObjectServices* services);
  void SetBattleQueries(BattleQueries* queries);
  void SetScreenServices(ScreenServices* services);
  void SetStageServices(StageServices* services);
  void SetStrategyWindows(StrategyWindows* windows);
  void SetTroopOrders(TroopOrders* orders);
  // Null: the game root's music player.
  void SetMusicOutput(MusicOutput* output);
  RecordQueries& Records() const { return *records_; }
  TurnQueries& Turn() const { return *turn_; }
  MapQueries& Map() const { return *map_; }
  MapObjectServices& MapObjects() const { return *mapObjects_; }
  BattleQueries& Battle() const { return *battle_; }
  ScreenServices& Screen() const { return *screen_; }
  StageServices& Stage() const { return *stage_; }
  StrategyWindows& Windows() const { return *windows_; }
  TroopOrders& Troops() const { return *troops_; }
  MusicOutput& Music() const;

  // Makes this runtime the one that evaluates every expression node.
  void InstallExpressions();
  ExpresEvaluator& Evaluator() { return evaluator_; }

  // ---- Play state ----
  std::int32_t playMode = 0;        // 0 title, 1 world, 2 battle, 4 selection, 5 begin, 6 loading
  std::int32_t sceneCode = 0;       // the scene the main loop sets up next
  bool battleRunning = false;       // a battle's clock runs
  std::int32_t openingCounter = 0;  // above 0: counts stepper calls of a battle's opening
  bool messageWait = false;         // a talk waits to be read
  bool eventBattle = false;         // an event battle waits for the battle scene
  bool worldEntry = false;          // the world scene runs the "world" event at once
  bool worldMusicStarted = false;
  std::int32_t waitCountdown = Unset;   // the running wait's countdown
  const Chara* followTarget = nullptr;  // the view follows it while events run
  // The field of the battle being fought: the battle scene's map, or the
  // map of a battle fought unwatched beside the strategy map.
  IntRect fieldRect{};
  // The view origin the last "scroll" left, for "backScroll".
  IntPoint savedViewOrigin{0, 0};

  // ---- The battle to set up ----
  std::string battleMapName;
  std::string backgroundName;
  std::string battleEventName;
  // The castle-battle flag and its two copies in the battle set-up.
  std::array<bool, 3> castleFlags{};
  PowerData* defenderPower = nullptr;
  PowerData* attackerPower = nullptr;
  // Side codes: 1 the player, 2 the first computer side, 4 the second.
  std::int32_t defendingSide = 0;
  std::int32_t attackingSide = 0;
  // The attacked territory (a blank record shared by the event battles),
  // every army of the war and which of them are reinforcements. Empty
  // armies: an event battle.
  SpotData* battleSpot = nullptr;
  ArmyMap armies;
  ReinforcementMap reinforcements;
  // Unit records made for this battle alone (an event's troops), in the
  // order they were made; the battle's result deletes them.
  std::vector<UnitData*> temporaryUnits;

  // ---- Battle events ----
  struct BattleEventFrame {
    FrameStatements statements;  // shared as the event stack's are
    std::int32_t pc = 0;
    // 0 for an event's own frame (a condition's statements, a routine's
    // block), 1 for a branch it entered, and so on.
    std::int32_t nesting = 0;
  };
  static bool BattleFrameFinished(const BattleEventFrame& frame) {
    return static_cast<std::size_t>(frame.pc) >= StatementsOf(frame.statements).size();
  }
  std::vector<BattleEventFrame> battleEvents;
  // The if/rif statements the battle tests.
  ScriptList battleConditions;

  EventStack stack;
  // Bounds the statements and the work of one run of the stepper (and of
  // the battle events).
  StatementBudget statementBudget;
  // Bounds the events on the stack, the nesting inside them and the
  // restarts without a wait.
  EventDepth depth;
  // Its copies and writes are charged to the running statement.
  LocalVariables locals;
  CommandTables commands;
  ScreenEffects effects;

  // ---- The fall of a power ----
  // A power that no longer stands falls: its territories become neutral and
  // the units there meet their fates. The war flow of the game flow does
  // it; nothing here.
  virtual void DestroyPower(PowerData& /*power*/) {}

  // ---- Music of the place ----
  // The strategy map's play list; the music of a battle. Chosen by the
  // game flow; nothing here.
  virtual void SelectWorldBgm() {}
  virtual void SelectBgm() {}

  // ---- The stepper ----
  void RunEventScript(bool ignoreLocks, bool force);
  // The view jumps so that the followed object is in the middle.
  void FollowTarget();
  // Runs a list at once: commands (their results ignored) and if/rif
  // branches; loops, { } blocks and battles are skipped.
  void RunStatementsNow(const ScriptList& statements);
  void StartEvent(const std::string& name, PowerData* defender, PowerData* attacker, bool routine);
  void CallEventBlock(const std::string& slot, std::int32_t mode, bool onTop, std::int32_t story);
  // The opening of a war's battle: the opening commands with two bare
  // waits, then the scenario's "fight" event, then the battle statement.
  void PushBattleScript();
  void ShowWorldTalk(const std::string& text, const UnitData* unit);
  bool IsEventBusy() const;
  // Empties the stack and the event-local variables; the world music counts
  // as not started.
  void ResetEventStack();

  // The statements of the named event's "block" (empty for no such event).
  ScriptList EventBlock(const std::string& name) const;
  // The same list shared: one list for every frame that runs the event
  // until the scripts or the scenario change (null for no such event).
  FrameStatements SharedEventBlock(const std::string& name) const;

  // The pc a command moves back to run again: the top battle event's while
  // a battle runs, else the top frame's. Null when there is none.
  std::int32_t* CurrentPc();

  // ---- Event-local variables and arguments ----
  // "@x": the first text of the local x; any other text as it is.
  std::string GetText(const ExpresString& node) const;
  std::string GetLocalText(const std::string& name) const { return locals.GetText(name); }
  TextList GetLocalVarList(const ExpresElement& node) const;
  // "@x": a copy of the local x; a bare word: a list of that one word.
  TextList GetLocalList(const ExpresElement& node) const;
  // The same read in place: the local's own texts (valid while the locals
  // stay as they are), or the word as the node holds it.
  TextView LocalListView(const ExpresElement& node) const;
  void SetLocalVar(const std::string& key, std::string text) { locals.Set(key, std::move(text)); }
  // A number node's value, or the number of the script variable a bare word
  // names; std::bad_cast for another node.
  std::int32_t EvalIntArgument(const ExpresElement& node) const;

 protected:
  // After the stack emptied: values erased by the events are freed.
  void OnEventsEnded();
  // Between two statements nothing holds a script variable's value: the
  // values the last statement erased are freed, so that a long loop that
  // sets a variable again and again does not pile them up.
  void ReleaseErasedVariables();
  // Before an event battle, after the armies and reinforcements: what else
  // the last battle left goes (the game flow's dungeon, field objects,
  // static units and occupied tiles).
  virtual void ClearLastBattle() {}
  // The one blank territory every event battle and every dungeon floor is
  // fought at, owned by the game data.
  SpotData& BlankSpot();

 private:
  // The stepper's statements until something holds it; true when the run
  // ended with an event started from the end of the one before.
  bool StepStatements();
  void PushStatement(const std::shared_ptr<ScriptElement>& statement);
  // Before an event's frame of that mode is pushed: the finished frames on
  // top, which nothing can run or see any more, are dropped. True when an
  // event's own frame was among them: the new event starts from the end of
  // the one before.
  bool DropFinishedFrames(std::int32_t mode);

  Installed<RecordQueries> records_;
  Installed<TurnQueries> turn_;
  Installed<MapQueries> map_;
  Installed<MapObjectServices> mapObjects_;
  Installed<BattleQueries> battle_;
  Installed<ScreenServices> screen_;
  Installed<StageServices> stage_;
  Installed<StrategyWindows> windows_;
  Installed<TroopOrders> troops_;
  MusicOutput* music_ = nullptr;
  std::unique_ptr<MusicOutput> rootMusic_;
  ExpresEvaluator evaluator_;
  // Events started so far, and whether the last one started from the end
  // of the event before.
  std::uint64_t starts_ = 0;
  bool restarted_ = false;
  // The shared event blocks, for the scripts and scenario of the stamp.
  mutable std::unordered_map<std::string, FrameStatements> eventBlocks_;
  mutable LookupStamp eventBlocksStamp_;
};
