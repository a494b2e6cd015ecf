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

#include "core/IntRect.h"
#include "core/loop/SceneFlow.h"
#include "event/EventRunner.h"
#include "event/services/WorldRecordQueries.h"
#include "flow/FlowRuleLinks.h"
#include "flow/FlowWorldLinks.h"
#include "flow/SpotElm.h"
#include "flow/WindowScreen.h"
#include "core/loop/Actionable.h"
#include "core/view/FrontView.h"
#include "core/loop/NoDeletedObject.h"
#include "ui/sheet/SheetFlow.h"

class Chara;
class FlowParts;
class SpotData;
class GameWindow;
class Unit;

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
  // Unit records made for one battle, in the order they were made.
  std::vector<UnitData*> temporaryUnits;
  // Overlays created by script commands, deleted by Reset.
  std::map<std::string, std::unique_ptr<FrontView>> overlays;
  // 32-pixel tiles taken by placed objects.
  std::set<std::int32_t> occupiedTiles;
  // The battle conditions that have fired.
  std::vector<const ScriptElement*> firedConditions;

  // ---- The running battle, as the war flow sets it up ----
  // The battle's territory; null for a battle without one.
  SpotData* battleSpot = nullptr;
  // Troop leaders of the attacking armies; 0 in an event battle.
  std::int32_t attackingLeaders = 0;
  // The battle is a dungeon floor; the dungeon's walking speed in percent
  // (its "move_speed", 0 for none).
  bool dungeonFloor = false;
  std::int32_t dungeonMoveSpeed = 0;
  // Frames of the battle so far; the remains of fallen units on the field.
  std::int32_t battleTime = 0;
  std::int32_t corpseCount = 0;
  // Whether the player's lone hero takes part on the attacking or the
  // defending side.
  bool heroAttacks = false;
  bool heroDefends = false;
  // Troops set in a line keep clear of map objects.
  bool checksPlacements = false;
  // The castle-battle flag of the battle that runs (a commander may clear it).
  bool IsCastleBattle() const { return castleFlags[0]; }
  // The 32-pixel tile of the point is in occupiedTiles.
  bool IsTileOccupied(std::int32_t x, std::int32_t y) const;
  static std::int32_t TileKey(std::int32_t x, std::int32_t y);

  // ---- Scene ----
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

  FlowParts* parts_;
  // The name references' lookups: event-local variables, and unit, spot
  // and power names from the world records. Forgetting makes them find
  // nothing.
  void InstallNameRefs();
  void ForgetNameRefs();

  WorldRecordQueries worldRecords_;
  FlowWorldLinks worldLinks_;
  FlowRuleLinks ruleLinks_;
};
