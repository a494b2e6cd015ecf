#pragma once

// What the hero's, diplomacy, politics and dungeon windows reach through the
// player's controller (its dialogs, notices and strategy-window closing)
// and the window table (the help, roster, war, hiring, tool, detail and
// status windows), the powers list for the joint front's enemy, the drag
// picture of the hero's troop, the hero's flag and the battle the hero's
// raised flag starts (through the war flow's declaration), and the
// computer powers' answers to the player's offers (through the turn
// controller's decisions).

#include "campaign/windows/StrategyWindowLinks.h"
#include "ui/drag/DragChara.h"

class GameCtrl;
class HeroFlagObj;
class Player;

class StrategyWindowServices : public StrategyWindowLinks {
 public:
  explicit StrategyWindowServices(Player& player) : player_(player) {}
  ~StrategyWindowServices() override;

  void AskDecision(const std::string& text, const std::string& replyKey) override;
  void ShowError(const std::string& text) override;
  void ShowNotice(const std::string& text, std::int32_t value, const std::string& sound) override;
  void CloseStrategyWindows() override;
  void ShowHelp(const std::string& text) override;
  void CloseHelp() override;
  void CloseSpotWindows() override;
  bool IsWarWindowOpen() const override;
  void OpenHiring(UnitData& unit, SpotData* spot, std::int32_t x, std::int32_t y) override;
  void CloseHiring(bool first, bool second, bool animate) override;
  void OpenTools(std::int32_t x, std::int32_t y) override;
  void OpenUnitDetail(UnitData& unit, std::int32_t x, std::int32_t y) override;
  void CloseUnitDetails() override;
  void ShowStatus(UnitData& unit) override;
  void CloseStatus() override;
  const UnitData* StatusUnit() const override;
  // The point is the window's top-right corner.
  void OpenHoverStatus(UnitData& unit, std::int32_t x, std::int32_t y) override;
  void CloseHoverStatus() override;
  // The powers list in its joint-front form beside the diplomacy window;
  // the enemy picked there is kept by the diplomacy window.
  void OpenPowersList(const IntRect& beside) override;
  void ClosePowersList() override;
  PowerData* PickedPower() const override;
  // The picture of the dragged unit follows the mouse.
  void ShowDragChip(const std::string& chip, IntPoint topLeft) override;
  void HideDragPicture() override;
  // The addressee's answer, by the turn controller's decisions; without a
  // turn controller nobody answers.
  void ProposeFriendship(PowerData& target, PowerData& proposer) override;
  void ProposeAlliance(PowerData& target, PowerData& proposer) override;
  void ProposeJointFront(PowerData& proposer, PowerData& ally, PowerData& enemy) override;
  void SetupHeroBattle(SpotData& spot, UnitData& hero) override;
  void DetachHeroFlag() override;

  // The player's hero's flag; null: none.
  HeroFlagObj* heroFlag = nullptr;
  // The turn controller whose decisions answer offers; null: none.
  GameCtrl* turnController = nullptr;

 private:
  Player& player_;
  DragChara drag_;
  std::string dragChip_;
  bool dragShown_ = false;
};
