#pragma once

// The answers the status windows and the persons and powers lists get on
// the running game's screens: the player's dialogs, sounds and pictures,
// the strategy map's marks and view, the command menu and the power panel
// of the window table, the turn controller's phase. The help, first detail,
// roster, hiring, shop, war, hero troop and diplomacy windows are not there
// yet: those questions keep their "nothing there" answers until their
// windows join (InfoWindowLinks).

#include <functional>

#include "campaign/windows/InfoWindowLinks.h"

class GameData;
class Player;

class PlayerInfoLinks : public InfoWindowLinks {
 public:
  PlayerInfoLinks(Player& player, GameData& data) : player_(player), data_(data) {}

  void AskDecision(const std::string& text, const std::string& replyKey,
                   const std::string& sound) override;
  void ShowNotice(const std::string& text, std::int32_t value, const std::string& sound) override;
  void ShowError(const std::string& text) override;
  void PlaySe(const std::string& name) override;
  void CloseAllPictures() override;
  // The second detail popup; the first one comes with its window.
  void CloseDetails() override;
  void RedrawCommandMenu() override;
  void ShowPowerPanel(PowerData& power) override;
  void ClosePowerPanel() override;
  void ClosePersonSelect() override;
  void ClearSpotMarks(std::int32_t kind) override;
  void MarkSpot(const SpotData& spot, std::int32_t kind) override;
  std::optional<IntPoint> SpotCentre(const SpotData& spot) override;
  void ScrollTo(std::int32_t x, std::int32_t y) override;
  bool IsWatchAllowed() override;
  std::int32_t TurnPhase() override;
  bool IsGameCleared() override;
  std::int32_t PlayMode() override;

  // The person list of the power choice belongs to the selection screens.
  std::function<void()> closePersonSelect;

 private:
  Player& player_;
  GameData& data_;
};
