#pragma once

// The answers the status windows and the persons and powers lists get on
// the running game's screens: the player's dialogs, sounds and pictures,
// the strategy map's marks and view, the turn controller's phase, and the
// help, detail, roster, war, hiring and shop windows, the command menu and
// the power panel and the hero's troop of the window table, and the
// diplomacy window's joint front (its partner, its window and the enemy
// picked from the powers list).

#include <functional>

#include "campaign/windows/InfoWindowLinks.h"
#include "core/Installed.h"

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

  // ---- Help and detail windows ----
  void ShowHelp(const std::string& text) override;
  void CloseHelp() override;
  void SetHelpLayer(std::int32_t layer) override;
  void ShowSkillHelp(const std::string& skill, UnitData& unit) override;
  void CloseDetails() override;
  void OpenUnitDetail(UnitData& unit, std::int32_t x, std::int32_t y) override;
  void OpenUnitPicture(UnitData& unit, std::int32_t x, std::int32_t y) override;
  // Below the status windows (the point plays no part).
  void OpenUnitHelp(UnitData& unit, std::int32_t x, std::int32_t y) override;

  // ---- Rosters, war, hiring and shop ----
  bool IsWarWindowOpen() override;
  std::optional<IntRect> RosterRect(const SpotData& spot) override;
  void ClearRosterSelection(const SpotData& spot) override;
  void RefreshRoster(const SpotData& spot) override;
  std::optional<IntRect> HeroTroopRect() override;
  void ClearHeroTroopStatusMark() override;
  void RefreshHeroTroop() override;
  // The unit's hiring window (the first) and the territory's (the second).
  bool IsHiringOpen() override;
  void OpenHiring(UnitData& unit, std::int32_t x, std::int32_t y) override;
  void CloseHiring() override;
  bool IsSecondHiringOpen() override;
  // For the whole realm without an employer.
  void OpenSecondHiring(std::int32_t x, std::int32_t y) override;
  void RetargetEmployer(UnitData& unit) override;
  void CloseSecondHiring() override;
  std::optional<IntRect> SecondHiringRect() override;
  void OpenShop(UnitData& unit, std::int32_t x, std::int32_t y) override;
  void CloseShop() override;
  void RebuildShopList() override;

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

  // ---- Diplomacy's joint front ----
  // The power offered the joint front in the diplomacy window; the enemy
  // picked goes there too.
  PowerData* DiplomacyPartner() override;
  void SetJointFrontTarget(PowerData* target) override;
  IntRect DiplomacyRect() override;
  bool PowersAdjacent(const PowerData& a, const PowerData& b) override;

  // The person list of the power choice belongs to the selection screens.
  Hook<void()> closePersonSelect{"PlayerInfoLinks::closePersonSelect"};
  // Whether two powers hold territories next to each other (the turn
  // controller's answer; null: never).
  Hook<bool(const PowerData&, const PowerData&)> powersAdjacent{"PlayerInfoLinks::powersAdjacent"};

 private:
  Player& player_;
  GameData& data_;
};
