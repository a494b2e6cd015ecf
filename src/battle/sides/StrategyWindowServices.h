#pragma once

// What the hero's, diplomacy, politics and dungeon windows reach through the
// player's controller: its dialogs, notices and strategy-window closing.
// The windows of other screens (hiring, tools, details, status, powers
// list, drag picture, help), the computer powers' answers to offers, the
// hero's battle and its flag answer "nothing there" here until their owners
// extend this class.

#include "campaign/windows/StrategyWindowLinks.h"

class Player;

class StrategyWindowServices : public StrategyWindowLinks {
 public:
  explicit StrategyWindowServices(Player& player) : player_(player) {}

  void AskDecision(const std::string& text, const std::string& replyKey) override;
  void ShowError(const std::string& text) override;
  void ShowNotice(const std::string& text, std::int32_t value, const std::string& sound) override;
  void CloseStrategyWindows() override;

 private:
  Player& player_;
};
