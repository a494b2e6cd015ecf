#pragma once

// The hiring windows' and the shop's links served by the player's
// controller and the game flow: dialogs and notices through the Player, the
// command menu from the window table, world talks and the politics event
// through the event runtime. The help, status, detail, roster, persons,
// politics and hero windows do not exist yet; their links keep the base's
// "nothing there".

#include "campaign/windows/CampaignWindowLinks.h"

class GameData;
class GameEvent;
class Player;

class PlayerCampaignLinks : public CampaignWindowLinks {
 public:
  PlayerCampaignLinks(Player& player, GameEvent& flow, GameData& data)
      : player_(player), flow_(flow), data_(data) {}

  void ShowError(const std::string& text) override;
  void OpenDialog(const std::string& text, const std::string& replyKey, std::int32_t kind,
                  std::int32_t value, const std::string& sound) override;
  void ShowSkillHelp(const std::string& skill, UnitData* unit) override;
  void RedrawCommandMenu() override;
  void ShowWorldTalk(UnitData& unit, const std::string& text) override;
  void CallPoliticsEvent() override;

 private:
  Player& player_;
  GameEvent& flow_;
  GameData& data_;
};
