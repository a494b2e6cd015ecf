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

// The back picture as one cell of the fill. A picture narrower or lower
// than kLeastFillCell pixels becomes a block of 2n × 2m of its cells, at
// least that many pixels a side, each mirrored as the fill mirrors its
// cells (across, where column and row are both even or both odd): the fill
// mirrors the blocks the same way, so the same pixels show. The fill's
// cells are drawn one by one, and a 1 × 1 picture filled the strategy
// map's screen with 691,200 of them (about a second a frame); now a screen
// holds at most some 800. A block would be past kMostFillBlockPixels only
// for a picture long on one side, which needs few cells that way: it is
// left as it is.
constexpr std::int32_t kLeastFillCell = 32;
constexpr std::int64_t kMostFillBlockPixels = 1 << 20;

void WidenFillCell(DibSurface& surface) {
  const std::int32_t w = surface.bitmap.width, h = surface.bitmap.height;
  if (w >= kLeastFillCell && h >= kLeastFillCell) return;
  const auto repeats = [](std::int32_t side) {
    return side >= kLeastFillCell ? 1 : (kLeastFillCell + 2 * side - 1) / (2 * side);
  };
  const std::int32_t blockW = 2 * repeats(w) * w, blockH = 2 * repeats(h) * h;
  if (std::int64_t{blockW} * blockH > kMostFillBlockPixels) return;
  DibSurface block;
  const BitmapDescription to = CreateDibDC(block, blockW, blockH);
  if (to.bits == nullptr || to.width != blockW || to.height != blockH) return;
  const std::int32_t fromStride = surface.bitmap.widthBytes / 4, toStride = to.widthBytes / 4;
  for (std::int32_t y = 0; y < blockH; ++y) {
    const std::int32_t row = y / h;
    const std::uint32_t* from = surface.bitmap.bits + static_cast<std::size_t>(y % h) * fromStride;
    std::uint32_t* out = to.bits + static_cast<std::size_t>(y) * toStride;
    for (std::int32_t x = 0; x < blockW; ++x) {
      const std::int32_t column = x / w, inCell = x % w;
      out[x] = from[column % 2 == row % 2 ? w - 1 - inCell : inCell];
    }
  }
  surface = std::move(block);
}

// The image as a texture (mode as CreateTextureFromDib has it), with its
// pixel size; null when the file is missing or the texture budget has no
// room for it. A fill cell is widened first (WidenFillCell).
TextureObject* LoadTexture(const std::string& name, std::uint32_t mode, bool fillCell,
                           std::int32_t& width, std::int32_t& height) {
  const std::string path = FindDataFile(name);
  if (path.empty()) return nullptr;
  DibSurface surface;
  if (!LoadImageFile(path, surface) || surface.bitmap.width <= 0) {
    surface.Release();
    return nullptr;
  }
  if (fillCell) WidenFillCell(surface);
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
                            static_cast<std::uint32_t>(Unset), true, backWidth, backHeight);
  edgeTexture = LoadTexture(selectMode ? "image/select_edge" : "image/world_edge", kAlphaModeAdd,
                            false, edgeWidth, edgeHeight);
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
  const std::int32_t columns = CeilDiv(width, cellWidth_);
  const std::int32_t rows = CeilDiv(height, cellHeight_) + 1;
  out.reserve(static_cast<std::size_t>(rows * columns * 6));
  for (std::int32_t r = 0; r < rows; ++r) {
    const float top = static_cast<float>(area.top + r * cellHeight_);
    const float bottom = top + static_cast<float>(cellHeight_);
    for (std::int32_t k = 0; k < columns; ++k) {
      // Each cell an upright quad of two triangles, which the renderer
      // copies texel for texel; a cell whose column and row are both even
      // or both odd shows the picture mirrored across.
      const float left = static_cast<float>(area.left + k * cellWidth_);
      const float right = left + static_cast<float>(cellWidth_);
      const float u0 = k % 2 == r % 2 ? 1.0f : 0.0f, u1 = 1.0f - u0;
      const CharaVertex topLeft = Vertex(left, top, u0, 0.0f, backTexture);
      const CharaVertex topRight = Vertex(right, top, u1, 0.0f, backTexture);
      const CharaVertex bottomLeft = Vertex(left, bottom, u0, 1.0f, backTexture);
      out.insert(out.end(), {topLeft, topRight, bottomLeft, topRight, bottomLeft,
                             Vertex(right, bottom, u1, 1.0f, backTexture)});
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
  const auto cells = [&](const std::vector<CharaVertex>& vertices) {
    const std::int32_t count = static_cast<std::int32_t>(vertices.size());
    if (count < 6 || backTexture == nullptr || !backTexture->texture) return;
    platform::DrawSettings settings;
    settings.texture = backTexture->texture.get();
    platform::DrawPrimitiveUP(device, platform::PrimitiveType::TriangleList, vertices.data(), count,
                              count / 3, settings);
  };
  cells(fill2Vertices);
  cells(fill1Vertices);
  std::size_t first = 0;
  for (const std::int32_t length : edgeStripLengths) {
    strip(edgeVertices.data() + first, length, edgeTexture);
    first += static_cast<std::size_t>(length);
  }
  for (std::size_t q = 0; q + 4 <= cornerVertices.size(); q += 4)
    strip(cornerVertices.data() + q, 4, edgeTexture);
}
