#pragma once

// What the player's battle input and the selection windows (troop panel,
// corps bar, group panel) reach of the other battle windows: the life list,
// the mini-map, the unit status sheet, the pause panel, the picture cut-in
// and the speech boards. Every answer of the base is "nothing there"; the
// program installs the real windows through PlayerLinks::battleScreen.

#include <cstdint>

#include "core/IntRect.h"

class FrameWnd;
class Unit;

class BattleScreenLinks {
 public:
  virtual ~BattleScreenLinks() = default;

  // ---- The battle's start and end ----
  // Attaches the windows of the battle screen (after the corps bar and the
  // troop panel: the status sheet, the pause panel, the life list).
  virtual void AttachBattleWindows() {}
  // The player's side has a power: the life list built and opened.
  virtual void OpenBattleWindows() {}
  // The life list leaves the task list at the battle's end.
  virtual void EndBattleWindows() {}

  // ---- The life list ----
  virtual bool IsLifeListOpen() const { return false; }
  // The life list stays open when the battle ends.
  virtual bool IsLifeListWindow(const FrameWnd* /*window*/) const { return false; }
  virtual void RefreshLifeList() {}
  // Shown by the player's choice (the corps bar's right click), not only
  // while hovering the corps bar.
  virtual bool IsLifeListEnabled() const { return false; }
  virtual void SetLifeListEnabled(bool /*enabled*/) {}
  virtual void OpenLifeList() {}
  virtual void CloseLifeList() {}

  // ---- The mini-map ----
  virtual void ToggleMiniMap() {}
  // Its window rectangle on the screen, where the battle map placed it
  // also while it is closed; empty when it has none (the group panel then
  // rests on the screen's bottom edge).
  virtual IntRect MiniMapRect() const { return {}; }

  // ---- The unit status sheet and the picture cut-in (paused hover) ----
  virtual void OpenUnitStatus(Unit& /*unit*/) {}
  // Closed (animated) and its unit forgotten.
  virtual void CloseUnitStatus() {}
  virtual bool IsPictureCutinShown() const { return false; }
  virtual void ShowRecordPicture(Unit& /*unit*/) {}
  virtual void RetractPictureCutin() {}
  // The fog hides the unit from the hover.
  virtual bool IsHiddenByFog(const Unit& /*unit*/) const { return false; }

  // ---- The pause panel ----
  // The Z key: normal and fast speed in turn, changed only when canChange.
  // False: no pause panel is attached for a battle; the player's
  // controller then sets the frame rate itself.
  virtual bool ToggleGameSpeed(bool /*canChange*/) { return false; }

  // ---- Speech boards ----
  // Boards showing a unit whose face square holds the map point are cut
  // short (paused: always; else once older than 32 frames).
  virtual void CutSpeechShort(std::int32_t /*mapX*/, std::int32_t /*mapY*/, bool /*paused*/) {}
};
