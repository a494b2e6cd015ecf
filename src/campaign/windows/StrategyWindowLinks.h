#pragma once

// What the diplomacy, politics, camp, hero and dungeon windows reach beyond
// themselves: the player's dialogs, notices and help window; windows of
// other screens (hiring, tools, details, status, the powers list, the drag
// picture); the computer powers' answers to offers, the war flow and the
// strategy map's flags and marks. The player's controller provides it;
// each default answers "nothing there", so a window works before the
// windows it opens exist.

#include <cstdint>
#include <string>

#include "core/Directions.h"
#include "core/IntRect.h"

class PowerData;
class SpotData;
class UnitData;

class StrategyWindowLinks {
 public:
  virtual ~StrategyWindowLinks() = default;

  // ---- The player's dialogs and help ----
  // A decision dialog (kind 2, value 50) with a reply key.
  virtual void AskDecision(const std::string& /*text*/, const std::string& /*replyKey*/) {}
  // An error notice (value 50, "error1").
  virtual void ShowError(const std::string& /*text*/) {}
  // A notice with one button and no reply key; an empty sound plays the
  // dialog's own.
  virtual void ShowNotice(const std::string& /*text*/, std::int32_t /*value*/,
                          const std::string& /*sound*/ = {}) {}
  virtual void ShowHelp(const std::string& /*text*/) {}
  virtual void CloseHelp() {}
  // The strategy windows close (the hero menu and the command menu stay).
  virtual void CloseStrategyWindows() {}
  // The four territory roster windows close.
  virtual void CloseSpotWindows() {}
  virtual bool IsWarWindowOpen() const { return false; }

  // ---- Windows of other screens ----
  // The first hiring window for the unit (and the territory, or none) at a
  // screen point.
  virtual void OpenHiring(UnitData& /*unit*/, SpotData* /*spot*/, std::int32_t /*x*/,
                          std::int32_t /*y*/) {}
  // Closes the first and/or the second hiring window.
  virtual void CloseHiring(bool /*first*/, bool /*second*/, bool /*animate*/) {}
  virtual void OpenTools(std::int32_t /*x*/, std::int32_t /*y*/) {}
  // The unit's detail pop-up near a screen point; closing takes both.
  virtual void OpenUnitDetail(UnitData& /*unit*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void CloseUnitDetails() {}
  // The status window on the unit; the unit it shows (null when closed).
  virtual void ShowStatus(UnitData& /*unit*/) {}
  virtual void CloseStatus() {}
  virtual const UnitData* StatusUnit() const { return nullptr; }
  // The hover status window at a screen point.
  virtual void OpenHoverStatus(UnitData& /*unit*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void CloseHoverStatus() {}
  // The powers list in its compact form beside a screen rectangle, for
  // picking the enemy of a joint front; closed again.
  virtual void OpenPowersList(const IntRect& /*beside*/) {}
  virtual void ClosePowersList() {}
  // The power picked there; null when none.
  virtual PowerData* PickedPower() const { return nullptr; }
  // The picture that follows the mouse: a chip with its top-left at a
  // screen point (shown, or moved), and its end.
  virtual void ShowDragChip(const std::string& /*chip*/, IntPoint /*topLeft*/) {}
  virtual void HideDragPicture() {}

  // ---- Computer powers, war flow, strategy map ----
  // The target's answer to an offer of the proposer (paid, recorded and
  // told by the turn controller).
  virtual void ProposeFriendship(PowerData& /*target*/, PowerData& /*proposer*/) {}
  virtual void ProposeAlliance(PowerData& /*target*/, PowerData& /*proposer*/) {}
  virtual void ProposeJointFront(PowerData& /*proposer*/, PowerData& /*ally*/,
                                 PowerData& /*enemy*/) {}
  // A battle at the territory with the hero's troop as the one attacking
  // army.
  virtual void SetupHeroBattle(SpotData& /*spot*/, UnitData& /*hero*/) {}
  // The hero's leader flag leaves the map.
  virtual void DetachHeroFlag() {}
};
