#pragma once

// What the picture, screen-effect, troop and battle-opening commands need
// of the battle field, the units and the battle screen windows: the scene
// background, map sprites, the fog's display mode, a skill fired for show,
// the battle map's home point and view, the mini-map, cut-in pictures and
// a dungeon floor's goal. Those subsystems implement it; until they do, the
// base shows nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Directions.h"

class StageServices {
 public:
  virtual ~StageServices() = default;

  // Makes the image (already found by its path) the scene background,
  // stretched to the field rectangle.
  virtual void SetBackground(const std::string& /*path*/) {}
  // A map sprite of the atlas chip under the key: shown with its top-left
  // at (x, y), at its own size when width or height is 0. Moves it when
  // the key is shown already.
  virtual void ShowChara(const std::string& /*key*/, std::int32_t /*x*/, std::int32_t /*y*/,
                         std::int32_t /*width*/, std::int32_t /*height*/) {}
  virtual bool HasChara(const std::string& /*key*/) const { return false; }
  virtual void HideChara(const std::string& /*key*/) {}
  virtual void ReverseChara(const std::string& /*key*/) {}
  // 2 shows the fog of war, 0 hides it.
  virtual void SetBlindMode(std::int32_t /*mode*/) {}
  // Fires the skill once from (x, y) in map pixels toward the angle
  // (radians).
  virtual void FireSkill(const std::string& /*skill*/, std::int32_t /*x*/, std::int32_t /*y*/,
                         double /*angle*/) {}
  // The view origin (strategy map or battle scroll position).
  virtual std::int32_t ViewOriginX() const { return 0; }
  virtual std::int32_t ViewOriginY() const { return 0; }
  // The first home point of the current battle map, converted by the stage
  // for its view.
  virtual IntPoint BattleHome() const { return {0, 0}; }
  // A sliding cut-in: the unit's picture when a unit has that name, else
  // the named picture; the three numbers are the cut-in's.
  virtual void ShowCutin(const std::string& /*name*/, std::int32_t /*first*/,
                         std::int32_t /*second*/, std::int32_t /*third*/) {}
  // The units' pictures one after another, one every 10 frames, on a side
  // of the screen (0 or 1).
  virtual void ShowPictureSequence(const std::vector<std::string>& /*units*/,
                                   std::int32_t /*side*/) {}
  // The battle stage shows the quarter view (and is not a grid).
  virtual bool IsQuarterView() const { return false; }
  // The mini-map opens at the bottom-right corner (or is redrawn); it
  // closes with its animation.
  virtual void OpenMiniMap() {}
  virtual void CloseMiniMap() {}
  // A dungeon floor's goal opens or closes, when the stage has one.
  virtual void SetGoalOpen(bool /*open*/) {}
};
