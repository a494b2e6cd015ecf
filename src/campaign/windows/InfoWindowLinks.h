#pragma once

// What the unit status windows and the persons and powers lists reach
// beyond themselves: the player's dialogs, the help and detail windows, the
// picture windows, the windows of other strategy screens (rosters, hiring,
// shop, war, hero troop, command menu and power panel), the strategy map's
// marks and view, and the turn. Several belong to screens that come later:
// until their owners answer, the defaults say "nothing there" and do
// nothing. The player's side installs the real answers (WindowTable).

#include <cstdint>
#include <optional>
#include <string>

#include "core/Directions.h"
#include "core/IntRect.h"

class FrameWnd;
class PowerData;
class SpotData;
class UnitData;

class InfoWindowLinks {
 public:
  virtual ~InfoWindowLinks() = default;

  // ---- Dialogs and sounds ----
  // A decision (kind 2, value 50) under the reply key; empty sound: the
  // dialog's own.
  virtual void AskDecision(const std::string& /*text*/, const std::string& /*replyKey*/,
                           const std::string& /*sound*/ = {}) {}
  // A notice nobody waits for (kind 1) closing by itself after value frames.
  virtual void ShowNotice(const std::string& /*text*/, std::int32_t /*value*/,
                          const std::string& /*sound*/ = {}) {}
  // An error notice (value 50, "error1").
  virtual void ShowError(const std::string& /*text*/) {}
  virtual void PlaySe(const std::string& /*name*/) {}

  // ---- Help, detail and picture windows ----
  virtual void ShowHelp(const std::string& /*text*/) {}
  virtual void CloseHelp() {}
  // The help window's layer on the strategy map (-1).
  virtual void SetHelpLayer(std::int32_t /*layer*/) {}
  virtual void ShowSkillHelp(const std::string& /*skill*/, UnitData& /*unit*/) {}
  // Both detail popups close (animated).
  virtual void CloseDetails() {}
  virtual void OpenUnitDetail(UnitData& /*unit*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void OpenUnitPicture(UnitData& /*unit*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void OpenUnitHelp(UnitData& /*unit*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void CloseAllPictures() {}

  // ---- Other strategy windows ----
  virtual bool IsWarWindowOpen() { return false; }
  // The roster window showing the spot (open), by its screen rectangle.
  virtual std::optional<IntRect> RosterRect(const SpotData& /*spot*/) { return std::nullopt; }
  virtual void ClearRosterSelection(const SpotData& /*spot*/) {}
  virtual void RefreshRoster(const SpotData& /*spot*/) {}
  // The hero troop window, open and not fading out.
  virtual std::optional<IntRect> HeroTroopRect() { return std::nullopt; }
  virtual void ClearHeroTroopStatusMark() {}
  virtual void RefreshHeroTroop() {}
  // The first hiring window (open and not fading out), opening it for a
  // unit, and closing it; the second one likewise.
  virtual bool IsHiringOpen() { return false; }
  virtual void OpenHiring(UnitData& /*unit*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void CloseHiring() {}
  virtual bool IsSecondHiringOpen() { return false; }
  virtual void OpenSecondHiring(std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void RetargetEmployer(UnitData& /*unit*/) {}
  virtual void CloseSecondHiring() {}
  // Where the second hiring window rests (its left edge places the
  // employer list); none before it has one.
  virtual std::optional<IntRect> SecondHiringRect() { return std::nullopt; }
  // The item shop: opening it for a unit, closing it (its selected item
  // cleared) and rebuilding its list when open.
  virtual void OpenShop(UnitData& /*unit*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void CloseShop() {}
  virtual void RebuildShopList() {}
  virtual void RedrawCommandMenu() {}
  // The power status panel: a power shown without portrait, or closed.
  virtual void ShowPowerPanel(PowerData& /*power*/) {}
  virtual void ClosePowerPanel() {}
  // The person selection list of the power choice.
  virtual void ClosePersonSelect() {}

  // ---- Diplomacy's joint front ----
  virtual PowerData* DiplomacyPartner() { return nullptr; }
  virtual void SetJointFrontTarget(PowerData* /*target*/) {}
  virtual IntRect DiplomacyRect() { return {}; }
  virtual bool PowersAdjacent(const PowerData& /*a*/, const PowerData& /*b*/) { return false; }

  // ---- Strategy map ----
  // Marks of the kind taken off (unset: every mark).
  virtual void ClearSpotMarks(std::int32_t /*kind*/) {}
  virtual void MarkSpot(const SpotData& /*spot*/, std::int32_t /*kind*/) {}
  // The territory's icon is shown on the map; its centre in map pixels.
  virtual std::optional<IntPoint> SpotCentre(const SpotData& /*spot*/) { return std::nullopt; }
  // Scrolls the view smoothly to a top-left map position.
  virtual void ScrollTo(std::int32_t /*x*/, std::int32_t /*y*/) {}
  // The power choice lets the player watch this scenario.
  virtual bool IsWatchAllowed() { return false; }

  // ---- Turn ----
  // The turn controller's phase (0 the opening of a turn).
  virtual std::int32_t TurnPhase() { return 2; }
  virtual bool IsGameCleared() { return false; }
  // 1 the strategy map, 5 the power choice (the scene's play mode).
  virtual std::int32_t PlayMode() { return 1; }
};

// The links that answer "nothing there".
InfoWindowLinks& NoInfoWindowLinks();
