#include "core/texture/TextureGrid.h"

#include <algorithm>

#include "core/Unset.h"
#include "core/image/DibSurface.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"

void UploadDibToTextureGrid(TextureGrid& grid, const DibSurface& surface) {
  const std::int32_t w = std::max(surface.bitmap.width, 0);
  const std::int32_t h = std::max(surface.bitmap.height, 0);
  grid.imageWidth = w;
  grid.imageHeight = h;
  // A grid has room for 16 × 16 tiles; an image beyond 8192 pixels a side
  // shows its top-left 8192 × 8192 rather than writing past the slots.
  grid.columns = std::min((w + kGridTileSide - 1) / kGridTileSide, kGridMaxTiles);
  grid.rows = std::min((h + kGridTileSide - 1) / kGridTileSide, kGridMaxTiles);
  for (std::int32_t row = 0; row < grid.rows; ++row) {
    const std::int32_t y = row * kGridTileSide;
    for (std::int32_t column = 0; column < grid.columns; ++column) {
      const std::int32_t x = column * kGridTileSide;
      const IntRect tile{x, y, std::min(x + kGridTileSide, w), std::min(y + kGridTileSide, h)};
      const std::int32_t slot = row * kGridMaxTiles + column;
      grid.rects[slot] = tile;
      grid.tiles[slot] = CreateTextureFromDib(tile, surface, static_cast<std::uint32_t>(Unset));
    }
  }
}

void ReleaseTextureGrid(TextureGrid& grid) {
  for (std::int32_t row = 0; row < grid.rows; ++row) {
    for (std::int32_t column = 0; column < grid.columns; ++column) {
      ReleaseTextureObject(grid.tiles[row * kGridMaxTiles + column]);
    }
  }
  grid = TextureGrid{};
}

void MoveTextureGrid(TextureGrid& from, TextureGrid& to) {
  to = from;
  from = TextureGrid{};
}
