#pragma once

// What the hiring windows and the item shop reach beyond themselves: the
// player's dialogs and the help window, the unit status windows, the detail
// popups, the territory rosters, the persons list, the politics window, the
// menus and the hero's windows, the leader flags and the event runtime.
// Several of these belong to windows of other screens; until they exist the
// defaults answer "nothing there" and do nothing. The player's controller
// provides the real answers (WindowTable::campaignLinks).

#include <cstdint>
#include <string>

#include "core/IntRect.h"

class SpotData;
class UnitData;

class CampaignWindowLinks {
 public:
  virtual ~CampaignWindowLinks() = default;

  // ---- The player's dialogs and the help window ----
  // An error notice (value 50, "error1").
  virtual void ShowError(const std::string& /*text*/) {}
  // A dialog: kind 1 a notice, 2 a decision; the empty sound is the
  // dialog's default.
  virtual void OpenDialog(const std::string& /*text*/, const std::string& /*replyKey*/,
                          std::int32_t /*kind*/, std::int32_t /*value*/,
                          const std::string& /*sound*/) {}
  // The empty text closes the help window.
  virtual void ShowHelp(const std::string& /*text*/) {}
  // The built help text of a skill or an item for the unit.
  virtual void ShowSkillHelp(const std::string& /*skill*/, UnitData* /*unit*/) {}
  virtual void CloseHelp() {}
  // The unit's "detail" near a screen point, and both detail popups closed.
  virtual void OpenUnitDetail(UnitData& /*unit*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void CloseDetails() {}

  // ---- The unit status windows ----
  // The hover status window shows the unit beside the window at the screen
  // rectangle: right of it when its left edge lies left of the screen's
  // centre, else left of it; level with its top. The record is the
  // caller's and stays valid until the window closes or shows another.
  virtual void ShowHoverStatus(UnitData& /*unit*/, const IntRect& /*beside*/) {}
  // Closes the hover status window and forgets its unit.
  virtual void CloseHoverStatus() {}
  // The status window: open (a window flying out counts as closed with
  // excludeClosing), where it rests, whether it shows the unit, its unit
  // page redrawn, closed.
  virtual bool IsStatusOpen(bool /*excludeClosing*/) { return false; }
  virtual IntRect StatusRect() { return {}; }
  virtual bool StatusShows(const UnitData& /*unit*/) { return false; }
  virtual void RedrawStatusUnitPage() {}
  virtual void CloseStatus(bool /*animate*/) {}

  // ---- The politics window ----
  virtual bool IsPoliticsOpen(bool /*excludeClosing*/) { return false; }
  virtual IntRect PoliticsRect() { return {}; }
  // The territory whose politics units the window shows, or null.
  virtual SpotData* PoliticsSpot() { return nullptr; }

  // ---- The persons list in its hiring-companion mode ----
  virtual bool IsPersonsCompanionOpen() { return false; }
  // Lists the persons who can employ the unit.
  virtual void ListEmployersOf(UnitData& /*unit*/) {}
  virtual void ClosePersonsCompanion() {}

  // ---- Territory rosters ----
  // The roster of the territory, when one is open, refreshed; with a leader
  // it scrolls to that leader's row.
  virtual void RefreshRoster(SpotData& /*spot*/, UnitData* /*scrollTo*/) {}
  virtual void ClearRosterSelectionMark(SpotData& /*spot*/) {}
  virtual void ClearRosterDropMark(SpotData& /*spot*/) {}

  // ---- Menus and the hero's windows ----
  virtual void RedrawCommandMenu() {}
  virtual void RefreshHeroMenu() {}
  virtual void RefreshHeroTroop() {}

  // ---- Leader flags and the event runtime ----
  // A free leader flag follows the unit (marking where it stands).
  virtual void AttachHeroFlag(UnitData& /*unit*/) {}
  virtual void PruneHeroFlags() {}
  // The unit speaks the text on the strategy map.
  virtual void ShowWorldTalk(UnitData& /*unit*/, const std::string& /*text*/) {}
  // Pushes the scenario's "politics" event block.
  virtual void CallPoliticsEvent() {}
};
