#pragma once

// The turn controller's screens with the human side in them: the player's
// turn starts through the Player (its command menu, the turn counter and
// the automatic save), the view scrolls through it and its input state is
// reset; the computer powers' turns show in the power panel, with their
// territories marked, the hero's flag and the hero's panel; a support
// request goes through the Player's war mode and the war window.

#include "campaign/map/DefectorMarch.h"
#include "flow/turn/FlowTurnScreens.h"

class GameData;
class HeroFlagObj;
class Player;
class TurnWindows;

class PlayerTurnScreens : public FlowTurnScreens {
 public:
  PlayerTurnScreens(Player& player, GameEvent& flow, GameData& data)
      : FlowTurnScreens(flow), player_(player), data_(data) {}

  void BeginPlayerTurn() override;
  void ResetInputState() override;
  void ScrollTo(std::int32_t x, std::int32_t y) override;
  bool IsComPanelFlying() const override;
  void CloseComPanel() override;
  void ShowComPower(PowerData* power) override;
  void RefreshComPanel() override;
  void ShowTurnCounter() override;
  void ShowHeroPanel(UnitData* unit) override;
  void AttachHeroFlag(UnitData* unit) override;
  void MarkPowerSpots(PowerData* power) override;
  void MarkOnlyPowerSpots(PowerData* power) override;
  void RingPowerSpots(PowerData* power, std::int32_t kind) override;
  // The support request's war mode is the Player's; the troops and
  // territories are the war window's.
  std::int32_t SupportMode() const override;
  void SetSupportMode(std::int32_t mode) override;
  void CollectSupportSpots(SpotData& battleSpot, const std::vector<SpotData*>* reinforcementOrigins,
                           const std::vector<SpotData*>* armyOrigins) override;
  std::vector<SortieArmy> ChosenSupport() const override;
  std::vector<SpotData*> SupportSpots() const override;
  void CloseWarWindow() override;
  // The unit walks under the hero's flag; its war starts on arrival.
  bool MarchDefector(UnitData& unit, SpotData& target,
                     const std::vector<SortieArmy>& army) override;
  // The flag of the marching unit arrived.
  void DefectorArrived() { defector_.Arrive(); }

  // The hero's flag and the windows of later screens; null: nothing there.
  HeroFlagObj* heroFlag = nullptr;
  TurnWindows* windows = nullptr;

 private:
  Player& player_;
  GameData& data_;
  DefectorMarch defector_;
};
