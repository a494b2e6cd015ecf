#pragma once

// What the territory rosters and the war window reach beyond themselves: the
// player's controller (notices, decisions, the window and the territory
// under the mouse, the support-request mode), and the windows that other
// screens own (help, unit status and its hover form, the second hiring
// window, the hero's troop, diplomacy, the dungeon list, politics). The
// player's controller provides it; the windows of later screens answer
// "nothing there" until they exist.

#include <cstdint>
#include <string>

class FrameWnd;
class Spot;
class SpotData;
class UnitData;

class RosterLinks {
 public:
  virtual ~RosterLinks() = default;

  // ---- The player's controller ----
  // An error notice (kind 1, value 50, "error1").
  virtual void ShowError(const std::string& /*text*/) {}
  // A dialog request: kind 1 a notice, 2 a decision; an empty sound is the
  // dialog's default.
  virtual void OpenDialog(const std::string& /*text*/, const std::string& /*replyKey*/,
                          std::int32_t /*kind*/, std::int32_t /*value*/,
                          const std::string& /*sound*/) {}
  virtual void ResetInputState() {}
  // The topmost open window under the screen point that takes input.
  virtual FrameWnd* FindWindowAt(std::int32_t /*x*/, std::int32_t /*y*/) { return nullptr; }
  // The territory icon under the mouse on the map; null for none.
  virtual Spot* GetSpotAtMouse() { return nullptr; }
  // 0 the player's own attack; 1 to 3 a support request of another power;
  // 4 help for an invaded territory of the player's.
  virtual std::int32_t SupportMode() const { return 0; }
  virtual void CloseAllPictures() {}

  // ---- The help window ----
  virtual void ShowHelp(const std::string& /*text*/) {}
  virtual void CloseHelp() {}
  // A territory's summary.
  virtual void ShowSpotInfo(SpotData& /*spot*/) {}

  // ---- The unit status windows ----
  // The status window shows the unit (it opens when closed).
  virtual void ShowUnitStatus(UnitData& /*unit*/) {}
  // The unit the status window shows; null when it is closed.
  virtual UnitData* StatusUnit() { return nullptr; }
  virtual void CloseStatus() {}
  // The hover form of the status window: its right edge at right, its top
  // at top; closing also forgets its unit.
  virtual void OpenHoverStatus(UnitData& /*unit*/, std::int32_t /*right*/, std::int32_t /*top*/) {}
  virtual void CloseHoverStatus() {}

  // ---- Windows of other screens, closed by the rosters and the war window ----
  virtual void CloseSecondHiring() {}
  // The hero's troop window (it closes the status window with it).
  virtual void CloseHeroMembers() {}
  virtual void CloseDiplomacy() {}
  virtual void CloseDungeonList() {}
  virtual void ClosePolitics() {}
};
