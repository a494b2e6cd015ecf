#pragma once

// The dungeon list: the floors of a dungeon reached so far, one button
// each; a chosen floor is confirmed ("dungeon") and the expedition starts
// there. Opened for a territory by the explore commands, or by a script
// without one: then it holds the lock "dungeonwnd", so that the script
// waits, and takes the mouse while the lock is held.

#include <cstdint>
#include <string>
#include <vector>

#include "campaign/windows/StrategyWindowLinks.h"
#include "core/Installed.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"

class GameData;
class SpotData;

class DungeonWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kMaxFloors = 200;
  static constexpr const char* kLock = "dungeonwnd";

  void Setup();
  void Attach(GameWindow* owner, WindowList* player, GameData* data, StrategyWindowLinks* links);
  // For a territory (flying in from its icon), or for a script (null).
  void Open(SpotData* spot, const std::string& dungeon);
  void BuildList();

  std::int32_t Close(bool animate) override;
  bool IsModal() override { return holdsLock; }
  bool ActsWhilePaused() override { return holdsLock; }
  bool ActsWhileLocked() override { return holdsLock; }
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  // Floor button i in content coordinates.
  static IntRect FloorRect(std::int32_t index);

  std::int32_t pressedFloor = Unset;
  std::int32_t hoverFloor = Unset;
  bool holdsLock = false;
  std::string dungeonName;
  std::int32_t chosenFloor = Unset;
  std::int32_t floorCount = 0;
  std::vector<IntRect> floorRects;

 private:
  void DrawFloor(std::int32_t index, bool pressed);
  std::string FloorName(std::int32_t index) const;

  GameData* data_ = nullptr;
  Installed<StrategyWindowLinks> links_{"DungeonWnd::links"};
  IntRect titleRect_{};
};
