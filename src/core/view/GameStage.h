#pragma once

// The base of the battle stage: the transforms between stage points (the
// battle map in pixels) and screen points, either unchanged (flat view) or
// through the quarter view, a scaled view turned by 45 degrees; visibility
// questions; and the 32-pixel map cells under points and rectangles.
//
// The cells themselves belong to the battle stage, which fills `cells` with
// its own records; this part only indexes them.

#include <cstdint>
#include <vector>

#include "core/Directions.h"
#include "core/IntRect.h"
#include "platform/gfx/Maths.h"

class FieldData;

class GameStage {
 public:
  static constexpr std::int32_t kCellSize = 32;
  static constexpr std::int32_t kCellShift = 5;

  // The quarter-view factors and rotations set as by SetupTransforms, an
  // empty map and empty rectangles.
  GameStage();
  virtual ~GameStage() = default;
  GameStage(const GameStage&) = delete;
  GameStage& operator=(const GameStage&) = delete;

  // The quarter-view factors (1.5 and 0.75, and their inverses) and the
  // rotations by +45 degrees (screen to stage) and -45 degrees (stage to
  // screen) about the view axis.
  void SetupTransforms();

  // On when the scenario asks for it and this stage is not shown flat.
  bool IsQuarterView() const { return quarterViewSetting && flat == 0; }

  IntPoint ToScreen(IntPoint stage) const;
  IntPoint ToStage(IntPoint screen) const;

  // Whether the stage point's screen position lies in the screen rect (left
  // and top inclusive), the rect shrunk by the margin on every side.
  bool IsPointVisible(std::int32_t margin, IntPoint stage) const;
  // How far a stage rect lies outside the screen, in pixels: 0 inside; else
  // the length of its horizontal and vertical overhang, rounded.
  std::int32_t DistanceOutsideView(const IntRect& stageRect) const;

  // Sets the flat flag (forced when the quarter view is off), the screen
  // rect (0, 0, width, height), the stage rect that the turned screen needs
  // and both centres.
  void SetViewSize(bool flatView, std::int32_t width, std::int32_t height);

  // The cell under a stage point, clamped to the map (a negative point
  // gives the first cell of its row or column, a point beyond the map the
  // last). Null while the map has no cells.
  FieldData* GetCell(std::int32_t x, std::int32_t y) const;
  // The cells under a stage rect, row by row and left to right. The vector
  // is kept by the query and valid until its next call. The battle stage
  // answers in its own drawing order in the quarter view.
  virtual const std::vector<FieldData*>& GetCellsInRect(std::int32_t left, std::int32_t top,
                                                        std::int32_t right, std::int32_t bottom);

  double xFactor = 1.5;
  double yFactor = 0.75;
  double xFactorInverse = 2.0 / 3.0;
  double yFactorInverse = 4.0 / 3.0;
  platform::Matrix toStageRotation;   // +45 degrees
  platform::Matrix toScreenRotation;  // -45 degrees

  // mapWidth * mapHeight cells, row by row.
  std::vector<FieldData*> cells;
  std::int32_t mapWidth = 0;
  std::int32_t mapHeight = 0;

  IntRect screenRect;
  IntRect stageRect;
  IntPoint screenCentre;
  IntPoint stageCentre;

  // The stage is shown without the quarter view even when it is on.
  std::uint8_t flat = 0;
  // The scenario's quarter-view setting, copied in by the battle stage when
  // it sets up this part.
  bool quarterViewSetting = false;

 protected:
  std::vector<FieldData*> cellsInRect_;
};
