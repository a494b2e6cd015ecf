#pragma once

// The fog over a battle field or a dungeon floor: a grid of black,
// translucent points every 32 pixels drawn as one triangle strip. Units
// clear it around them; a cleared point stays clear for two 30-frame steps
// after it was last seen, then darkens in three steps and is fogged again
// at the sixth. As the model's filter it hides sprites that stand in fog.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Installed.h"
#include "core/loop/NoDeletedObject.h"
#include "core/view/A_Chara.h"
#include "core/view/GameModel.h"

class FieldUnit;

// What the fog reads of the running battle.
class FogFlow {
 public:
  virtual ~FogFlow() = default;
  // Below 5 while the battle runs.
  virtual std::int32_t BattleStateCount() const = 0;
  virtual bool IsBattleRunning() const = 0;
  // A named lock is held (a dialog is up).
  virtual bool IsLocked() const = 0;
  virtual bool IsDungeonFloor() const = 0;
  virtual bool DeploysArmies() const = 0;
};

class Blind : public A_Chara, public GameModel::BlindFilter, public NoDeletedObject {
 public:
  static constexpr std::int32_t kDefaultAlpha = 160;
  static constexpr std::int32_t kFadeSteps = 6;
  static constexpr std::int32_t kStepFrames = 30;

  Blind() = default;

  // Frees the grid, the tables and the fade list.
  void Clear();
  // The fog over the field's rectangle with the given darkness (clamped to
  // 0..255).
  void Build(const IntRect& field, std::int32_t fogAlpha, const FogFlow* flowState);
  // Clears the fog within the unit's sight range of its foot point.
  void Reveal(const FieldUnit& unit);
  void Act() override;
  bool ActsWhileLocked() override { return true; }
  bool IsHidden(Chara& chara) override;
  void DrawCustom(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                  std::int32_t firstVertex) override;

  bool IsBuilt() const { return !vertices.empty(); }
  bool IsRevealed(std::int32_t column, std::int32_t row) const;
  // The alpha of a grid point as drawn (its top copy).
  std::int32_t PointAlpha(std::int32_t column, std::int32_t row) const;

  IntRect field;
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  // rows x columns x 2 strip vertices; u holds the fade counter, v the
  // point's index.
  std::vector<platform::CharaVertex> vertices;
  // Per grid point: its top copy in its row's strip and its bottom copy in
  // the row above's (-1 for row 0).
  std::vector<std::int32_t> topCopy;
  std::vector<std::int32_t> bottomCopy;
  std::vector<std::uint8_t> revealed;
  std::vector<std::int32_t> fadeList;  // vertex indices, in clearing order
  std::uint8_t suspended = 0;
  std::int32_t fogAlpha = kDefaultAlpha;
  std::int32_t frameCounter = 0;
  const FogFlow* flow = nullptr;  // not owned
  // Tells the mini-map that the 32-pixel block at (x, y) is clear or fogged.
  Hook<void(std::int32_t, std::int32_t, bool)> setMiniMapCell{"Blind::setMiniMapCell"};

 private:
  std::int32_t PointIndex(std::int32_t column, std::int32_t row) const {
    return column + row * columns;
  }
  void SetVertexAlpha(std::int32_t vertex, std::int32_t alpha);
};
