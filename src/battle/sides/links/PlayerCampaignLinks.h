#pragma once

// The hiring windows' and the shop's links served by the player's
// controller and the game flow: dialogs and notices through the Player; the
// help, detail, status, persons-list, roster and command-menu windows from
// the window table; world talks and the politics event through the event
// runtime; the politics-unit grid, the hero menu and the hero's troop of
// the window table; the leader flags of the strategy map.

#include "campaign/windows/CampaignWindowLinks.h"

class GameEvent;
class LeaderFlags;
class Player;

class PlayerCampaignLinks : public CampaignWindowLinks {
 public:
  PlayerCampaignLinks(Player& player, GameEvent& flow) : player_(player), flow_(flow) {}

  void ShowError(const std::string& text) override;
  void OpenDialog(const std::string& text, const std::string& replyKey, std::int32_t kind,
                  std::int32_t value, const std::string& sound) override;
  void ShowHelp(const std::string& text) override;
  void ShowSkillHelp(const std::string& skill, UnitData* unit) override;
  void CloseHelp() override;
  void OpenUnitDetail(UnitData& unit, std::int32_t x, std::int32_t y) override;
  void CloseDetails() override;

  // Beside the window: right of it when its left edge lies left of the
  // screen's centre, else left of it; level with its top.
  void ShowHoverStatus(UnitData& unit, const IntRect& beside) override;
  void CloseHoverStatus() override;
  bool IsStatusOpen(bool excludeClosing) override;
  // Where the status window rests (also while it flies in).
  IntRect StatusRect() override;
  bool StatusShows(const UnitData& unit) override;
  void RedrawStatusUnitPage() override;
  void CloseStatus(bool animate) override;

  // The persons list open as the employer list.
  bool IsPersonsCompanionOpen() override;
  void ListEmployersOf(UnitData& unit) override;
  void ClosePersonsCompanion() override;

  // The politics-unit grid.
  bool IsPoliticsOpen(bool excludeClosing) override;
  IntRect PoliticsRect() override;
  SpotData* PoliticsSpot() override;

  void RefreshRoster(SpotData& spot, UnitData* scrollTo) override;
  void ClearRosterSelectionMark(SpotData& spot) override;
  void ClearRosterDropMark(SpotData& spot) override;

  void RedrawCommandMenu() override;
  void RefreshHeroMenu() override;
  void RefreshHeroTroop() override;
  void ShowWorldTalk(UnitData& unit, const std::string& text) override;
  void CallPoliticsEvent() override;
  void AttachHeroFlag(UnitData& unit) override;
  void PruneHeroFlags() override;

  // The strategy map's leader flags; null: none.
  LeaderFlags* leaderFlags = nullptr;

 private:
  Player& player_;
  GameEvent& flow_;
};
