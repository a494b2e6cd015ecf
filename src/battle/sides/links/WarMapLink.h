#pragma once

// What a war needs of the strategy map and the player's windows: the
// territory icons' rings, battle effects and flags, the marches on the
// roads, the retreat search, the computer-turn status panel, the command
// menu and the player's input.

#include "flow/war/WarScreens.h"

class GameData;
class GameEvent;
class Player;
class Spot;

class WarMapLink : public WarScreens {
 public:
  WarMapLink(Player& player, GameEvent& flow, GameData& data)
      : player_(player), flow_(flow), data_(data) {}

  std::optional<IntPoint> IconCentre(const SpotData& spot) const override;
  void ShowMark(const SpotData& spot, std::int32_t kind) override;
  void HideMark(const SpotData& spot) override;
  void StartBattleEffect(const SpotData& spot, bool attacker) override;
  void RefreshFlag(const SpotData& spot) override;
  bool StartMarch(SpotData& from, const std::vector<UnitData*>& units, SpotData& to,
                  const std::vector<PowerData*>& powers) override;
  SpotData* FindNearestFriendlySpot(SpotData& from, PowerData& power, bool relaxed) override;
  void ResetInputState() override;
  void SetStatusText(const std::string& text) override;
  void CloseStatusChildAt(const SpotData& spot) override;
  void RedrawCommandMenu() override;

 private:
  // The territory's shown icon; null when it has none.
  Spot* ShownIcon(const SpotData& spot) const;

  Player& player_;
  GameEvent& flow_;
  GameData& data_;
};
