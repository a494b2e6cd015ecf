#pragma once

// The help, detail, save, load and tool windows joined to the running
// game: the play mode and dialogs through the Player, the loading scene's
// pending file through the game flow, the strategy windows (rosters, war,
// status and hiring windows, the powers and persons lists) of the window
// table.

#include "ui/system/SystemWindowLinks.h"

class GameEvent;
class Player;

class PlayerSystemLinks : public SystemWindowLinks {
 public:
  PlayerSystemLinks(Player& player, GameEvent& flow) : player_(player), flow_(flow) {}

  std::int32_t PlayMode() const override;
  void CloseWindowsBeforeLoad() override;
  void SetLoadTarget(const std::string& file, std::int32_t marker) override;
  void OpenDialog(const std::string& text, const std::string& replyKey, std::int32_t kind,
                  std::int32_t value) override;
  void ShowError(const std::string& text) override;
  void OpenPowersList() override;
  void OpenPersonsList() override;
  void CloseAllPictures() override;
  std::optional<IntRect> UnitHelpAnchor() const override;

 private:
  Player& player_;
  GameEvent& flow_;
};
