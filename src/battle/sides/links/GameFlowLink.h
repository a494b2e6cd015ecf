#pragma once

// The player's controller's view of the game flow and the world records:
// the play mode, the battle and message flags and the event script's state
// from the game-flow object, the turn, the player's power and hero and the
// context settings, the speakers' talk pictures and the automatic save from
// the game data; the player's turn on the strategy map: its start for a
// power or a lone hero (the command menu, the hero flag, the view on the
// home territory, the ring marks, the master's picture and the windows of
// later screens through TurnWindows) and its end through the turn
// controller.

#include "battle/sides/player/PlayerLinks.h"

class GameCtrl;
class GameData;
class UnitData;
class GameEvent;
class HeroFlagObj;
class LeaderFlags;
class Player;
class TurnWindows;

class GameFlowLink : public PlayerFlow {
 public:
  GameFlowLink(GameEvent& flow, GameData& data) : flow_(flow), data_(data) {}

  std::int32_t PlayMode() const override;
  bool IsBattleRunning() const override;
  bool IsMessageWaiting() const override;
  void SetMessageWaiting(bool waiting) override;
  bool IsEventBusy() const override;
  std::int32_t CurrentTurn() const override;
  IntRect FieldRect() const override;
  bool HasPlayerPower() const override;
  bool HasHero() const override;
  void ClearSpotMarks() override;
  bool IsPowerTurnShown() const override;
  void ShowPowerTurn() override;
  bool IsHeroTurnShown() const override;
  void ResetEventStack() override;
  // Every leader flag is freed (the hero's own flag stays).
  void ResetHeroFlags() override;
  void ReloadScripts() override;
  void AutoSave() override;
  std::int32_t AutoSaveTurn() const override;
  SpeakerPicture TalkPicture(const std::string& speaker) const override;
  std::string ContextString(const std::string& key, const std::string& fallback) const override;
  std::int32_t ContextInt(const std::string& key, std::int32_t fallback) const override;

  // ---- The player's turn (GameFlowTurn.cpp) ----
  bool IsGameCleared() const override;
  void StartHeroTurn() override;
  HeroTurnFacts HeroTurn() const override;
  void SetGovernor(bool on) override;
  void ShowHeroTurn() override;
  TurnEndCounts EndTurn() override;
  std::int32_t TrainingLevel() const override;
  HeroMusic HeroBgm() const override;
  void CloseStrategyWindows(bool alsoMenus) override;
  bool IsOwnDefence(const PowerData* sidePower) const override;
  bool IsTurnDelegated() const override;
  BattleFacts Battle() const override;
  Unit* FindBattleUnit(const std::string& name) const override;

  // What the turn's start and end reach beyond the records; each may be
  // null (nothing there).
  Player* player = nullptr;
  HeroFlagObj* heroFlag = nullptr;
  LeaderFlags* leaderFlags = nullptr;
  GameCtrl* turnController = nullptr;
  TurnWindows* windows = nullptr;

 private:
  // The view scrolls to centre the territory's icon; its map rectangle, or
  // an empty one when it has no icon.
  IntRect CentreOnSpot(const std::string& spotId);
  // The unit's picture "menu" beside a menu resting at home.
  void ShowPictureBeside(UnitData& unit, const IntRect& home);

  GameEvent& flow_;
  GameData& data_;
  // A lone hero's turn was started and the menus were not closed since.
  bool heroTurnStarted_ = false;
};
