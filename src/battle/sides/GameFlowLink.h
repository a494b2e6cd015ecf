#pragma once

// The player's controller's view of the game flow and the world records:
// the play mode, the battle and message flags and the event script's state
// from the game-flow object, the turn, the player's power and hero and the
// context settings, the speakers' talk pictures and the automatic save from
// the game data. The turn start's windows and the turn's end join as their
// owners arrive (the base answers for them until then).

#include "battle/sides/PlayerLinks.h"

class GameData;
class GameEvent;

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
  void ShowHeroTurn() override;
  void ResetEventStack() override;
  void ReloadScripts() override;
  void AutoSave() override;
  SpeakerPicture TalkPicture(const std::string& speaker) const override;
  std::string ContextString(const std::string& key, const std::string& fallback) const override;
  std::int32_t ContextInt(const std::string& key, std::int32_t fallback) const override;

 private:
  // The politics (or camp) window of the turn's start, unless the variable
  // hides it or the context list is empty.
  void OpenTurnPolitics(const char* hideVariable, const char* list);

  GameEvent& flow_;
  GameData& data_;
};
