#pragma once

// A large image cut into tiles of at most 512 × 512 pixels, each its own
// texture: up to 16 × 16 tiles, so up to 8192 × 8192 pixels. Embedded in
// its owner (the renderer's background pictures).

#include <cstdint>

#include "core/IntRect.h"

class DibSurface;
struct TextureObject;

inline constexpr std::int32_t kGridTileSide = 512;
inline constexpr std::int32_t kGridMaxTiles = 16;

struct TextureGrid {
  // Row-major, 16 slots a row whatever the column count.
  TextureObject* tiles[kGridMaxTiles * kGridMaxTiles] = {};
  IntRect rects[kGridMaxTiles * kGridMaxTiles] = {};  // in image pixels
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  std::int32_t imageWidth = 0;
  std::int32_t imageHeight = 0;

  TextureObject* Tile(std::int32_t row, std::int32_t column) const {
    return tiles[row * kGridMaxTiles + column];
  }
  const IntRect& TileRect(std::int32_t row, std::int32_t column) const {
    return rects[row * kGridMaxTiles + column];
  }
  bool IsEmpty() const { return rows == 0 || columns == 0; }
};

// Cuts the surface's whole bitmap into opaque tiles. The grid must be empty
// (released) before. Parts of an image beyond 16 tiles a side are left out.
void UploadDibToTextureGrid(TextureGrid& grid, const DibSurface& surface);
// Releases every tile (deleting the records that are not kept for reuse)
// and zeroes the grid.
void ReleaseTextureGrid(TextureGrid& grid);
// Moves the tiles of one grid into another (which must be empty); the
// source is left empty.
void MoveTextureGrid(TextureGrid& from, TextureGrid& to);
