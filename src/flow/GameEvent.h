#pragma once

// The game-flow object: one instance, owned by the game manager, holding
// what belongs to the flow of play rather than to the world records: the
// play mode and the scene code the main loop reads, the event runtime, the
// strategy-map objects, the battle-unit registries, the war and battle
// state and the pending file of the loading scene. Each frame its Act steps
// the flow of the current play mode. It answers the game manager's scene
// loop and pause hooks (SceneFlow) and the full-screen sheets (SheetFlow).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Installed.h"
#include "core/IntRect.h"
#include "core/loop/Actionable.h"
#include "core/loop/NoDeletedObject.h"
#include "core/loop/SceneFlow.h"
#include "core/view/FrontView.h"
#include "event/EventRunner.h"
#include "event/services/WorldRecordQueries.h"
#include "flow/FlowRuleLinks.h"
#include "flow/FlowWorldLinks.h"
#include "flow/SpotElm.h"
#include "flow/WarDeclaration.h"
#include "flow/WindowScreen.h"
#include "flow/dungeon/DungeonExpedition.h"
#include "flow/war/BattleClock.h"
#include "flow/war/FlowBattleQueries.h"
#include "ui/sheet/SheetFlow.h"

class BattleField;
class BattleFight;
class Chara;
class FlowParts;
class GameCtrl;
class SpotData;
class GameWindow;
class ScriptIF;
class Unit;
class WarScreens;
class WarSupport;

class GameEvent : public Actionable,
                  public NoDeletedObject,
                  public EventRunner,
                  public SceneFlow,
                  public SheetFlow {
 public:
  GameEvent();
  ~GameEvent() override;

  // The per-frame step: the event stepper on the strategy map; in a battle
  // the battle step, and the stepper whenever no battle runs (also in the
  // frame in which the step ends it); the loading step while loading;
  // nothing on the title, selection and begin screens.
  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return false; }
  // The stepper and the loading step make their own lock tests.
  bool ActsWhileLocked() override { return true; }
  bool IsKeptAtExit() override { return false; }

  // The first set-up, once during loading after the game data exists:
  // bindings, title menu, scenario discs (only when the context setting
  // "discus" is exactly "on"), battle graphics, scene code and play mode 0,
  // the sides, the five command tables; installs the expression rules, the
  // record queries over the world records, the world records' and the
  // world rules' links to the game flow, the sheets' flow and the name
  // references' lookups.
  void Init(GameMngBase* gameRoot, GameWindow* worldFacade, GameData* gameData);
  // End of a scene: 25 frames a second, no battle running, the battle
  // events and conditions gone, ClearBattle, the overlays deleted, the
  // sides' units released, the retired world records freed. The map
  // objects, world messages, event stack and event-local variables stay.
  void Reset();
  // Empties what a battle leaves behind.
  void ClearBattle();
  // What the loading scene builds or loads next: the unset marker starts
  // the named scenario, any other loads the named save file.
  void SetLoadTarget(const std::string& name, std::int32_t marker);

  // ---- The game manager's scene loop and pause hooks ----
  std::int32_t GetPlayMode() const override { return playMode; }
  std::int32_t GetSceneCode() const override { return sceneCode; }
  bool IsBattleRunning() const override { return battleRunning; }
  // The set-ups of scenes 0, 1, 2, 4, 5 and 6; any other code sets up
  // nothing and the task list runs as it is.
  void EnterScene(std::int32_t code) override;
  void ResetSceneState() override { Reset(); }
  bool IsPauseRequestedByPlayer() const override;
  bool IsPlayerWatching() const override;
  std::int32_t GetChosenBattleSpeed() const override;
  void OpenPauseWindow() override;
  void ClosePauseWindows() override;
  // The strategy windows close and the spots' ring marks are hidden.
  void CloseStrategyWindows() override;
  // A notice dialog with an empty reply key.
  void QueueNotice(const std::string& text, std::int32_t actionCode) override;

  // ---- The sheets ----
  void SetSceneCode(std::int32_t code) override { sceneCode = code; }
  bool IsMessageWaiting() const override { return messageWait; }
  void SetMessageWaiting(bool waiting) override { messageWait = waiting; }
  bool IsDialogPending() const override;

  // The music of the strategy map and of a battle.
  void SelectWorldBgm() override;
  void SelectBgm() override;

  // ---- Dungeon expedition (flow/dungeon) ----
  // Starts a floor of the dungeon for the hero's party: its map is built
  // and the battle scene fades in.
  void EnterDungeonFloor(const std::string& name, std::int32_t floor);
  // The end test of a running floor, every frame of its battle.
  void UpdateDungeonBattle();
  // Ends the floor: the next one, or the expedition's end.
  void RunDungeonFloor(bool success);

  // Null for "nothing built yet".
  void SetFlowParts(FlowParts* parts);
  // The world rules' links, which Init installs.
  FlowRuleLinks& Rules() { return ruleLinks_; }
  FlowParts& Parts() const { return *parts_; }

  GameWindow* facade = nullptr;

  // ---- Scenario discs ----
  std::int32_t discCount = 0;
  IntRect discArea{};

  // ---- Objects of the world ----
  // Every strategy-map object (territories, roads, escape roads) by name.
  std::map<std::string, std::unique_ptr<SpotElm>> mapObjects;
  // Battle units by their record name, and by definition name in
  // registration order.
  std::map<std::string, Unit*> unitsByName;
  std::multimap<std::string, Unit*> unitsByDefinition;
  // Objects and immobile units placed from the battle map.
  std::vector<Chara*> fieldObjects;
  std::vector<Chara*> staticUnits;
  // Overlays created by script commands, deleted by Reset.
  std::map<std::string, std::unique_ptr<FrontView>> overlays;
  // 32-pixel tiles taken by placed objects.
  std::set<std::int32_t> occupiedTiles;
  // The battle conditions that have fired.
  std::vector<const ScriptElement*> firedConditions;

  // ---- The war (its spot, armies, powers and sides are the runtime's) ----
  // Origins of reinforcement armies that have not set out yet, in the
  // armies' order; marches set out and not yet arrived.
  std::vector<SpotData*> pendingReinforcementOrigins;
  std::int32_t marchesUnderWay = 0;
  // The battle is fought unwatched; the player fights on that side.
  bool simpleBattle = false;
  bool playerDefends = false;
  bool playerAttacks = false;
  // The frames that pace the clock and the conditions (the battle's own
  // frames are battleTime).
  std::int32_t cadenceCounter = 0;
  // A check whose conditions started events that hold the battle owes its
  // referee's test to the moment they finish.
  bool refereeDue = false;
  BattleClock clock;
  // The turn controller of the strategy map; null before it exists.
  GameCtrl* turnController = nullptr;

  // A war: the spot is marked, the allies decide on support, the armies
  // march, the reinforcements follow one sending power at a time, then the
  // battle is skipped, fought unwatched or fought on the battle map, and
  // its result is written back. Every war starts here (the armies are
  // copied); callers pass at least one main army with troops.
  void SetupBattle(SpotData& spot, const ArmyMap& armies);
  // The defender's own territories help and refusals are told; then the
  // armies are raised (or the player is asked first).
  void CollectSupport();
  // Decides the player's side and the battle sides, tells the player,
  // starts the main armies' marches and holds the turn ("battle").
  void RaiseArmies();
  // The first leader of the first army that is no reinforcement; null when
  // there is none.
  UnitData* FindMainAttacker(const ArmyMap& armies) const;
  UnitData* GetFirstArmyUnit(const SpotData& origin) const;
  std::vector<UnitData*> GetArmyUnits(const SpotData& origin) const;
  // A march arrived: the next wave of reinforcements sets out, or, after
  // the last march, the battle begins.
  void DispatchReinforcements();
  // The prepared war's battle, watched on the battle map or unwatched.
  void StartWar(bool simple);
  // The unwatched battle is built with these sides.
  void PrepareSimulatedBattle(std::int32_t defending, std::int32_t attacking);
  // The battle statement: its if/rif statements become the battle's
  // conditions, and the battle's clock runs.
  void StartBattle(const ScriptBattle& statement);
  // One battle step; true while battle events, a dialog, a choice or a
  // message hold the battle.
  bool UpdateBattle(bool simulated);
  // Tests the battle's conditions in a run of their own and runs the
  // events of those that hold, within the same run.
  void CheckBattleEvents();
  // Runs battle-event statements in a run until one waits (true) or none is
  // left.
  bool RunBattleEvents();
  // Writes the battle's outcome into the world.
  void ResolveBattle(SpotData* spot, bool attackerWon, const ArmyMap& armies);
  // The supporters and mercenaries are paid by the merit they earned.
  void PaySupport(bool attackerWon);
  // A power that no longer stands falls.
  void DestroyPower(PowerData& power) override;
  // What becomes of a unit whose side lost or whose power fell; units to
  // delete go to the list when one is given, else are deleted at once.
  void ResolveUnitFates(UnitData& unit, PowerData* sidePower, bool afterBattle, SpotData* spot,
                        std::vector<UnitData*>* deletionList);

  // ---- The battle map ----
  void AddFieldObject(Chara* object);
  void AddStaticUnit(Chara* unit);
  // Every wall and gate of the map vanishes ("break" in a battle).
  void BreakStaticUnits();
  // In a castle battle the tiles around the map's objects are taken.
  void BuildOccupancyGrid();
  void FreeTilesAround(IntPoint position);
  bool IsTileOccupied(std::int32_t x, std::int32_t y) const;
  // The tile key of a field point.
  static std::int32_t TileKey(std::int32_t x, std::int32_t y);
  // Every 20 frames of a castle battle the castle points are checked.
  void UpdateCastlers();
  // The player's lone hero fights on the side.
  bool IsHeroInBattle(bool attacker) const;
  // A lone hero's army took the spot: a new power is raised there.
  void CaptureSpot(SpotData& spot);

  // A result told to the player: a notice on the strategy map, a message
  // queued for it elsewhere.
  void Tell(const std::string& text, const std::string& sound, const std::string& face,
            const std::string& answerVariable, std::int32_t value);
  // The turn's phase (2 without a turn controller) and the power whose
  // phase it is.
  std::int32_t TurnPhase() const;
  PowerData* PhasePower() const;
  // A cut-in entry under the tag (the tag also names its picture).
  void QueueCutIn(const std::string& tag, std::int32_t code);
  // The power the player leads.
  bool IsPlayersPower(const PowerData* power) const;

  // ---- What the war needs of the battle, the computers and the map ----
  // Null for "nothing there".
  void SetFight(BattleFight* fight);
  void SetBattleField(BattleField* field);
  void SetWarSupport(WarSupport* support);
  void SetWarScreens(WarScreens* screens);
  BattleFight& Fight() const { return *fight_; }
  BattleField& Field() const { return *field_; }
  WarSupport& Support() const { return *support_; }
  WarScreens& WarMap() const { return *warScreens_; }
  // The runtime's battle queries the flow answers; the battle units give
  // it their own for the units and sides.
  FlowBattleQueries& BattleAnswers() { return battleQueries_; }

  // ---- What the battle units read of the running battle ----
  // Troop leaders of the attacking armies; 0 in an event battle.
  std::int32_t attackingLeaders = 0;
  // The battle is a dungeon floor; the dungeon's walking speed in percent
  // (its "move_speed", 0 for none).
  bool dungeonFloor = false;
  std::int32_t dungeonMoveSpeed = 0;
  // Frames of the battle so far (scripts may reset it); the remains of
  // fallen units on the field.
  std::int32_t battleTime = 0;
  std::int32_t corpseCount = 0;
  // Troops set in a line keep clear of map objects.
  bool checksPlacements = false;
  // The castle-battle flag of the battle that runs (a commander may clear it).
  bool IsCastleBattle() const { return castleFlags[0]; }

  // ---- Scene ----
  // The world the scene shows, which the view keeps within; an unwatched
  // battle's field leaves it as it is.
  IntRect sceneArea{};
  bool mapObjectsMissing = false;
  std::int32_t worldWidth = 0;
  std::int32_t worldHeight = 0;
  // Result notices queued for the strategy map, five texts each.
  std::vector<std::array<std::string, 5>> worldMessages;
  // Where battle results happened, for the first view of the strategy map.
  std::vector<std::array<std::int32_t, 2>> viewPoints;
  // Spots whose battle effect the strategy map starts in attacker or
  // defender mode.
  std::vector<std::string> capturedSpots;
  std::vector<std::string> defendedSpots;

  DungeonExpedition dungeon;

  // ---- Loading ----
  std::string pendingFile;
  std::int32_t pendingLoad = Unset;

  // The screen of the event runtime, served by the real windows; installed
  // by Init as the runtime's screen and as the sheets' game flow.
  WindowScreen windowScreen{*this};

 protected:
  // The field objects, static units and occupied tiles of the last battle
  // go with the battle's own leftovers.
  void ClearLastBattle() override;

 private:
  struct BattleMusic {
    std::string piece;
    std::int32_t volume = 0;
  };
  // A played person's own music: true when it plays and the choice ends.
  bool HeroMusicTakesOver();
  // The piece of a dungeon floor, an event battle or a spot's war.
  BattleMusic PlaceMusic() const;

  Installed<FlowParts> parts_;
  // The name references' lookups: event-local variables, and unit, spot
  // and power names from the world records. Forgetting makes them find
  // nothing.
  void InstallNameRefs();
  void ForgetNameRefs();

  // ---- Parts of the war ----
  // Starts the march of an army to the battle spot; false when it cannot.
  bool MarchToBattle(SpotData& from, const std::vector<UnitData*>& leaders,
                     const std::vector<PowerData*>& powers);
  void TellPlayerOfWar(bool loneRising, UnitData* mainAttacker);
  // The next sending power's armies set out; false when none could.
  bool StartReinforcementWave();
  void TellOfWave(PowerData* sender, const ReinforcementEntry& entry, SpotData* origin);
  void BeginBattle();
  void SetWarVariables();
  // The war's time limit: the spot's "limit", else the context's.
  std::int32_t WarTimeLimit() const;
  bool StepWatchedBattle();
  // Ends the battle when a side is beaten or its time ran out.
  void Referee();
  bool StepUnwatchedBattle();
  bool IsBattleHeld();
  // The battle events' statements within the running run.
  bool StepBattleEvents();
  // The branch's condition holds; a bound reached or the memory run out
  // while it is tested ends the script naming the branch.
  bool IsBranchTaken(const ScriptIF& branch);

  WorldRecordQueries worldRecords_;
  FlowWorldLinks worldLinks_;
  FlowRuleLinks ruleLinks_;
  FlowBattleQueries battleQueries_{*this};
  Installed<BattleFight> fight_;
  Installed<BattleField> field_;
  Installed<WarSupport> support_;
  Installed<WarScreens> warScreens_;
  // Every war starts through GameEvent::SetupBattle.
  class Declaration : public WarDeclaration {
   public:
    explicit Declaration(GameEvent& flow) : flow_(flow) {}
    void SetupBattle(SpotData& target, const std::vector<SortieArmy>& armies) override;

   private:
    GameEvent& flow_;
  };
  Declaration declaration_{*this};
};
