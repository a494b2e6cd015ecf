#include "ui/edge/ViewEdge.h"

#include <algorithm>
#include <cstdlib>

#include "core/Unset.h"
#include "core/files/DataFile.h"
#include "core/image/DibSurface.h"
#include "core/image/ImageFile.h"
#include "core/loop/Options.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"
#include "platform/gfx/Drawing.h"

namespace {

using platform::CharaVertex;

// The image as a texture (mode as CreateTextureFromDib has it), with its
// pixel size; null when the file is missing or the texture budget has no
// room for it.
TextureObject* LoadTexture(const std::string& name, std::uint32_t mode, std::int32_t& width,
                           std::int32_t& height) {
  const std::string path = FindDataFile(name);
  if (path.empty()) return nullptr;
  DibSurface surface;
  if (!LoadImageFile(path, surface) || surface.bitmap.width <= 0) {
    surface.Release();
    return nullptr;
  }
  width = surface.bitmap.width;
  height = surface.bitmap.height;
  TextureObject* texture = PictureTextureOrNone(
      CreateTextureFromDib({0, 0, width, height}, surface, mode, TextureFrom::Picture), path);
  surface.Release();
  return texture;
}

CharaVertex Vertex(float x, float y, float u, float v, const TextureObject* texture) {
  return {x - 0.5f, y - 0.5f, 0, 0xFFFFFFFF, u * texture->uExtent, v * texture->vExtent};
}

std::int32_t CeilDiv(std::int32_t a, std::int32_t b) {
  return (a + b - 1) / b;
}

}  // namespace

ViewEdge::ViewEdge(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                   bool selectMode) {
  const std::int32_t width = std::abs(right - left), height = std::abs(bottom - top);
  std::int32_t backWidth = 0, backHeight = 0, edgeWidth = 0, edgeHeight = 0;
  backTexture = LoadTexture(selectMode ? "image/select_back" : "image/world_back",
                            static_cast<std::uint32_t>(Unset), backWidth, backHeight);
  edgeTexture = LoadTexture(selectMode ? "image/select_edge" : "image/world_edge", kAlphaModeAdd,
                            edgeWidth, edgeHeight);
  if (selectMode) {
    fillArea1 = {0, 0, width, height};
  } else {
    if (height < ScreenHeight) fillArea1 = {0, height, std::max(width, ScreenWidth), ScreenHeight};
    if (width < ScreenWidth) fillArea2 = {width, 0, ScreenWidth, height};
  }
  if (backTexture != nullptr) {
    cellWidth_ = backWidth;
    cellHeight_ = backHeight;
    BuildFill(fillArea1, fill1Vertices);
    BuildFill(fillArea2, fill2Vertices);
  }
  if (edgeTexture != nullptr) BuildEdge(width, height);
}

ViewEdge::~ViewEdge() {
  ReleaseTextureObject(backTexture);
  ReleaseTextureObject(edgeTexture);
}

void ViewEdge::BuildFill(const IntRect& area, std::vector<CharaVertex>& out) const {
  const std::int32_t width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0 || cellWidth_ <= 0 || cellHeight_ <= 0) return;
  const std::int32_t columns = CeilDiv(width, cellWidth_) + 1;
  const std::int32_t rows = CeilDiv(height, cellHeight_) + 1;
  out.reserve(static_cast<std::size_t>(rows * columns * 2));
  for (std::int32_t r = 0; r < rows; ++r) {
    const float top = static_cast<float>(area.top + r * cellHeight_);
    const float bottom = top + static_cast<float>(cellHeight_);
    for (std::int32_t i = 0; i < columns; ++i) {
      // Even rows run left to right, odd rows back, so that the rows join
      // into one strip.
      const std::int32_t k = r % 2 == 0 ? i : columns - 1 - i;
      const float x = static_cast<float>(area.left + k * cellWidth_);
      const float u = (k % 2) == (r % 2) ? 1.0f : 0.0f;
      out.push_back(Vertex(x, top, u, 0.0f, backTexture));
      out.push_back(Vertex(x, bottom, u, 1.0f, backTexture));
    }
  }
}

void ViewEdge::BuildEdge(std::int32_t width, std::int32_t height) {
  const TextureObject* t = edgeTexture;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float band = static_cast<float>(kBand);
  // One side: positions 0, 32, ... clamped to the side's length; at each,
  // an outer and an inner vertex, the band picture mirrored every segment.
  const auto side = [&](std::int32_t length, auto&& vertexPair) {
    const std::int32_t count = CeilDiv(length, kSegment) + 1;
    for (std::int32_t i = 0; i < count; ++i) {
      const float p = static_cast<float>(std::min(i * kSegment, length));
      vertexPair(p, i % 2 == 0);
    }
    edgeStripLengths.push_back(count * 2);
  };
  side(width, [&](float x, bool even) {
    const float u = even ? 0.625f : 0.875f;
    edgeVertices.push_back(Vertex(x, 0, u, 0.0f, t));
    edgeVertices.push_back(Vertex(x, band, u, 0.125f, t));
  });
  side(width, [&](float x, bool even) {
    const float u = even ? 0.625f : 0.875f;
    edgeVertices.push_back(Vertex(x, h, u, 0.5f, t));
    edgeVertices.push_back(Vertex(x, h - band, u, 0.375f, t));
  });
  side(height, [&](float y, bool even) {
    const float v = even ? 0.125f : 0.375f;
    edgeVertices.push_back(Vertex(0, y, 0.5f, v, t));
    edgeVertices.push_back(Vertex(band, y, 0.625f, v, t));
  });
  side(height, [&](float y, bool even) {
    const float v = even ? 0.125f : 0.375f;
    edgeVertices.push_back(Vertex(w, y, 1.0f, v, t));
    edgeVertices.push_back(Vertex(w - band, y, 0.875f, v, t));
  });

  const float c = static_cast<float>(kCorner);
  struct Corner {
    float x, y, u0, v0, u1, v1;
  };
  const Corner corners[] = {
      {0, 0, 0.5f, 0.0f, 0.6875f, 0.1875f},
      {w - c, 0, 0.8125f, 0.0f, 1.0f, 0.1875f},
      {0, h - c, 0.5f, 0.3125f, 0.6875f, 0.5f},
      {w - c, h - c, 0.8125f, 0.3125f, 1.0f, 0.5f},
  };
  for (const Corner& q : corners) {
    cornerVertices.push_back(Vertex(q.x, q.y, q.u0, q.v0, t));
    cornerVertices.push_back(Vertex(q.x + c, q.y, q.u1, q.v0, t));
    cornerVertices.push_back(Vertex(q.x, q.y + c, q.u0, q.v1, t));
    cornerVertices.push_back(Vertex(q.x + c, q.y + c, q.u1, q.v1, t));
  }
}

void ViewEdge::Draw(platform::GraphicsDevice& device, std::vector<CharaVertex>&) {
  const auto strip = [&](const CharaVertex* vertices, std::int32_t count, TextureObject* texture) {
    if (count < 4 || texture == nullptr || !texture->texture) return;
    platform::DrawSettings settings;
    settings.texture = texture->texture.get();
    platform::DrawPrimitiveUP(device, platform::PrimitiveType::TriangleStrip, vertices, count,
                              count - 2, settings);
  };
  strip(fill2Vertices.data(), static_cast<std::int32_t>(fill2Vertices.size()), backTexture);
  strip(fill1Vertices.data(), static_cast<std::int32_t>(fill1Vertices.size()), backTexture);
  std::size_t first = 0;
  for (const std::int32_t length : edgeStripLengths) {
    strip(edgeVertices.data() + first, length, edgeTexture);
    first += static_cast<std::size_t>(length);
  }
  for (std::size_t q = 0; q + 4 <= cornerVertices.size(); q += 4)
    strip(cornerVertices.data() + q, 4, edgeTexture);
}
