#include "core/texture/TextureGrid.h"

#include <algorithm>
#include <vector>

#include "core/Unset.h"
#include "core/image/DibSurface.h"
#include "core/texture/TextureBudget.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"

namespace {

// The tiles' rects of a w × h image, row by row, as many as the grid holds.
std::vector<IntRect> TileRects(std::int32_t w, std::int32_t h, std::int32_t columns,
                               std::int32_t rows) {
  std::vector<IntRect> tiles;
  for (std::int32_t row = 0; row < rows; ++row) {
    const std::int32_t y = row * kGridTileSide;
    for (std::int32_t column = 0; column < columns; ++column) {
      const std::int32_t x = column * kGridTileSide;
      tiles.push_back({x, y, std::min(x + kGridTileSide, w), std::min(y + kGridTileSide, h)});
    }
  }
  return tiles;
}

std::uint64_t TileBytes(const IntRect& tile) {
  return TextureCopiesBytes(PowerOfTwoAtLeast(tile.right - tile.left),
                            PowerOfTwoAtLeast(tile.bottom - tile.top), false);
}

// The tiles a grid has along a side of the image, as many as it holds.
std::int32_t TilesAlong(std::int32_t side) {
  return std::min((side + kGridTileSide - 1) / kGridTileSide, kGridMaxTiles);
}

}  // namespace

std::uint64_t GridTextureBytes(std::int32_t width, std::int32_t height) {
  const std::int32_t w = std::max(width, 0);
  const std::int32_t h = std::max(height, 0);
  std::uint64_t bytes = 0;
  for (const IntRect& tile : TileRects(w, h, TilesAlong(w), TilesAlong(h)))
    bytes += TileBytes(tile);
  return bytes;
}

bool UploadDibToTextureGrid(TextureGrid& grid, const DibSurface& surface) {
  const std::int32_t w = std::max(surface.bitmap.width, 0);
  const std::int32_t h = std::max(surface.bitmap.height, 0);
  // A grid has room for 16 × 16 tiles; an image beyond 8192 pixels a side
  // shows its top-left 8192 × 8192 rather than writing past the slots.
  const std::int32_t columns = TilesAlong(w);
  const std::int32_t rows = TilesAlong(h);
  const std::vector<IntRect> tiles = TileRects(w, h, columns, rows);
  // The whole picture or none of it: its tiles are held together first.
  std::optional<PixelHold> hold = HoldTextureBytes(GridTextureBytes(w, h));
  if (!hold) return false;
  grid.imageWidth = w;
  grid.imageHeight = h;
  grid.columns = columns;
  grid.rows = rows;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const IntRect& tile = tiles[i];
    const std::int32_t slot = static_cast<std::int32_t>(i) / columns * kGridMaxTiles +
                              static_cast<std::int32_t>(i) % columns;
    grid.rects[slot] = tile;
    TextureObject*& texture = grid.tiles[slot];
    texture = CreateTextureObject(tile.right - tile.left, tile.bottom - tile.top,
                                  hold->Split(TileBytes(tile)));
    UploadDibToTexture(surface, texture, tile, static_cast<std::uint32_t>(Unset), 255);
  }
  return true;
}

DibSurface* NewBackdrop(std::int32_t width, std::int32_t height) {
  auto* backdrop = new DibSurface;
  if (!CreateCountedDibDC(*backdrop, std::clamp(width, 1, kGridMostSide),
                          std::clamp(height, 1, kGridMostSide))) {
    delete backdrop;
    return nullptr;
  }
  backdrop->dc->FillRect({0, 0, backdrop->bitmap.width, backdrop->bitmap.height}, 0);
  return backdrop;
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
