#pragma once

// The light layer over the strategy map: a grid of coloured points kept in
// the order of one triangle strip and drawn, cell by cell, over every map
// sprite. Each point takes the scenario's base tint, thinned near
// territories that carry a light and coloured near those that carry a
// coloured light.

#include <cstdint>
#include <vector>

#include "core/IntRect.h"
#include "core/loop/NoDeletedObject.h"
#include "core/view/A_Chara.h"
#include "flow/MapObjectTable.h"

class GameData;
class SpotData;

struct MosaicCell {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::vector<const SpotData*> lights;
  std::vector<double> lightWeights;
  std::vector<const SpotData*> colours;
  std::vector<double> colourWeights;
};

class Mosaic : public A_Chara, public NoDeletedObject {
 public:
  Mosaic();

  bool NeedsAct() override { return true; }
  void Act() override {}
  bool IsKeptAtExit() override { return true; }
  void DrawCustom(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                  std::int32_t firstVertex) override;
  CharaImage GetChip() override { return {}; }
  bool HasOwnTexture() override { return true; }

  // Builds the grid once over the map's extent, with the shown icons of the
  // table. maxVertices is what the shared vertex buffer can take: a grid
  // that would need more is built with wider cells.
  void Build(GameData& data, const IntRect& extent, const MapObjectMap& table,
             std::int32_t maxVertices);
  void Update();
  // Clears the built flag so that the next Build runs ("worldskin").
  void Invalidate() { built = false; }

  std::int32_t VertexCount() const { return pointsPerRow * rowCount; }

  bool built = false;
  bool enabled = false;
  std::vector<MosaicCell> cells;
  std::int32_t cellSize = 32;
  std::vector<platform::CharaVertex> vertices;
  std::int32_t pointsPerRow = 0;
  std::int32_t rowCount = 0;
  std::int32_t tintAlpha = 0, tintRed = 0, tintGreen = 0, tintBlue = 0;
};
