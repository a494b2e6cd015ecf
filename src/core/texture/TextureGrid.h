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
// The most pixels a grid shows of an image, each way.
inline constexpr std::int32_t kGridMostSide = kGridTileSide * kGridMaxTiles;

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
// The tiles are a picture's textures (core/texture/TextureBudget.h), held
// together: false, with the grid left empty, when the texture budget has no
// room for all of them.
bool UploadDibToTextureGrid(TextureGrid& grid, const DibSurface& surface);
// The bytes the tiles of a width × height image take with their copies (as
// much of it as a grid shows), as UploadDibToTextureGrid holds them.
std::uint64_t GridTextureBytes(std::int32_t width, std::int32_t height);
// A black surface for a background of width × height (at least 1 × 1) to
// be drawn on, for a grid to take: as much of it as a grid shows (its
// top-left kGridMostSide each way; drawing onto it cuts the rest off, the
// same pixels where it shows), counted against the picture budget while it
// lives. Null when the picture budget has no room for it: the background is
// then drawn as no picture, and whoever makes it names its file.
DibSurface* NewBackdrop(std::int32_t width, std::int32_t height);
// Releases every tile (deleting the records that are not kept for reuse)
// and zeroes the grid.
void ReleaseTextureGrid(TextureGrid& grid);
// Moves the tiles of one grid into another (which must be empty); the
// source is left empty.
void MoveTextureGrid(TextureGrid& from, TextureGrid& to);
