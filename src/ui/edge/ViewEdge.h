#pragma once

// The decorated border round the strategy map's picture (and round the
// selection screens' panel), with the screen space beside a small map filled
// by a tiled background whose neighbouring cells mirror each other. Drawn by
// the view's background pass, in world pixels from (0, 0).
//
// Images: "image/world_back" and "image/world_edge", in select mode
// "image/select_back" and "image/select_edge". The frame pieces lie in the
// upper right quarter of the edge image: 24 × 24 corners and 16-px bands.

#include <cstdint>
#include <vector>

#include "core/IntRect.h"
#include "core/view/EdgePanel.h"
#include "platform/gfx/CharaVertex.h"

struct TextureObject;

class ViewEdge : public EdgePanel {
 public:
  static constexpr std::int32_t kCorner = 24;
  static constexpr std::int32_t kBand = 16;
  static constexpr std::int32_t kSegment = 32;

  // A missing image leaves its texture and geometry out.
  ViewEdge(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
           bool selectMode);
  ~ViewEdge() override;
  ViewEdge(const ViewEdge&) = delete;
  ViewEdge& operator=(const ViewEdge&) = delete;

  // Fill area 2, fill area 1, then the edge bands and the four corners.
  void Draw(platform::GraphicsDevice& device,
            std::vector<platform::CharaVertex>& vertexBuffer) override;

  TextureObject* backTexture = nullptr;
  TextureObject* edgeTexture = nullptr;
  IntRect fillArea1;
  IntRect fillArea2;
  // The fill areas' cells, six vertices (two triangles) each.
  std::vector<platform::CharaVertex> fill1Vertices;
  std::vector<platform::CharaVertex> fill2Vertices;
  // Four triangle strips, one a side, each of edgeStripLength vertices.
  std::vector<platform::CharaVertex> edgeVertices;
  std::vector<std::int32_t> edgeStripLengths;
  std::vector<platform::CharaVertex> cornerVertices;  // four quads of four

 private:
  void BuildFill(const IntRect& area, std::vector<platform::CharaVertex>& out) const;
  void BuildEdge(std::int32_t width, std::int32_t height);

  std::int32_t cellWidth_ = 0;  // the back image's size: one cell of the fill
  std::int32_t cellHeight_ = 0;
};
