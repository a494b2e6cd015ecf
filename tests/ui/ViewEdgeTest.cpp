// The edge panel round the strategy map and the selection panel: fill areas
// beside a small map, the mirrored tiling, the 32-px band segments, and the
// picture it draws.

#include "ui/edge/ViewEdge.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/view/GameView.h"
#include "support/ImageFiles.h"

namespace {

using uitest::UiTest;

class ViewEdgeTest : public UiTest {
 protected:
  // A 64 × 32 back image (left half red, right half green) and a 128 × 128
  // edge image whose frame quarter is blue.
  void WriteImages(const std::string& prefix) {
    std::vector<std::uint32_t> back(64 * 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) back[y * 64 + x] = x < 32 ? 0xFFFF0000 : 0xFF00FF00;
    testsupport::WriteImage(temp_.Path() / ("scen/image/" + prefix + "_back.png"),
                            testsupport::ImageKind::PngOpaque, 64, 32, back);
    std::vector<std::uint32_t> edge(128 * 128, 0);
    for (int y = 0; y < 64; ++y)
      for (int x = 64; x < 128; ++x) edge[y * 128 + x] = 0xFF0000FF;
    testsupport::WriteImage(temp_.Path() / ("scen/image/" + prefix + "_edge.png"),
                            testsupport::ImageKind::Png, 128, 128, edge);
  }
  static std::uint32_t At(const std::vector<std::uint32_t>& f, int x, int y) {
    return f[static_cast<std::size_t>(y) * kW + x] & 0xFFFFFF;
  }
};

TEST_F(ViewEdgeTest, AMapAsLargeAsTheScreenHasNoFillAreas) {
  WriteImages("world");
  ViewEdge edge(0, 0, 1600, 1200, false);
  EXPECT_EQ(edge.fillArea1, IntRect{});
  EXPECT_EQ(edge.fillArea2, IntRect{});
  EXPECT_TRUE(edge.fill1Vertices.empty());
  EXPECT_TRUE(edge.fill2Vertices.empty());
  // Bands in 32-px segments: ceil(1600 / 32) + 1 positions a side, two
  // vertices each; the last position is clamped to the side's end.
  ASSERT_EQ(edge.edgeStripLengths.size(), 4u);
  EXPECT_EQ(edge.edgeStripLengths[0], 2 * 51);
  EXPECT_EQ(edge.edgeStripLengths[2], 2 * (1200 / 32 + 1 + 1));
  EXPECT_FLOAT_EQ(edge.edgeVertices[2 * 50].x, 1600 - 0.5f);
  EXPECT_EQ(edge.cornerVertices.size(), 16u);
}

TEST_F(ViewEdgeTest, ANarrowMapGetsAStripAtItsRight) {
  WriteImages("world");
  ViewEdge edge(0, 0, kW - 200, kH, false);
  EXPECT_EQ(edge.fillArea1, IntRect{});
  EXPECT_EQ(edge.fillArea2, (IntRect{kW - 200, 0, kW, kH}));
  // 200 / 64 → 4 columns, 600 / 32 + 1 → 20 rows of cells, six vertices
  // a cell.
  EXPECT_EQ(edge.fill2Vertices.size(), 4u * 20 * 6);
}

TEST_F(ViewEdgeTest, ASmallMapIsFramedAndSurrounded) {
  WriteImages("world");
  auto* edge = new ViewEdge(0, 0, 500, 400, false);
  EXPECT_EQ(edge->fillArea1, (IntRect{0, 400, kW, kH}));
  EXPECT_EQ(edge->fillArea2, (IntRect{500, 0, kW, 400}));
  GameView& view = *manager_.window.view;
  view.SetViewEdge(nullptr, edge);
  view.activeEdge = edge;
  const auto frame = Render();
  SaveShot("view_edge_world");
  // The border: blue at the map's corners and along its edges; the map's
  // inside untouched (black); the tiles beside it red and green, mirrored.
  EXPECT_EQ(At(frame, 2, 2), 0x0000FFu);
  EXPECT_EQ(At(frame, 250, 5), 0x0000FFu);
  EXPECT_EQ(At(frame, 495, 200), 0x0000FFu);
  EXPECT_EQ(At(frame, 250, 200), 0u);
  EXPECT_EQ(At(frame, 500 + 10, 10), 0x00FF00u);  // first cell: u runs 1 → 0
  EXPECT_EQ(At(frame, 500 + 50, 10), 0xFF0000u);
  EXPECT_EQ(At(frame, 500 + 64 + 10, 10), 0xFF0000u);  // the next cell mirrors it
  EXPECT_EQ(At(frame, 500 + 10, 32 + 10), 0xFF0000u);  // and so does the next row
  EXPECT_EQ(At(frame, 10, 400 + 10), 0x00FF00u);       // row 0 of fill area 1
  view.activeEdge = nullptr;
}

// A back picture of 3 × 2 pixels, each its own colour: the fill beside a
// small map takes cells of at least 32 pixels a side (a screen of them
// cost 691,200 cells of the picture's own size at 1 × 1), and shows the
// same mirrored tiling of the picture, pixel for pixel.
TEST_F(ViewEdgeTest, ATinyBackPictureFillsWithFewCellsShowingTheSameTiling) {
  WriteImages("world");
  const std::uint32_t colours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                    0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
  testsupport::WriteImage(temp_.Path() / "scen/image/world_back.png",
                          testsupport::ImageKind::PngOpaque, 3, 2,
                          std::vector<std::uint32_t>(colours, colours + 6));
  auto* edge = new ViewEdge(0, 0, 500, 400, false);
  ASSERT_EQ(edge->fillArea2, (IntRect{500, 0, kW, 400}));
  const std::size_t mostCells = (300 / 32 + 2) * (400 / 32 + 2);
  EXPECT_LE(edge->fill2Vertices.size(), 6 * mostCells);
  GameView& view = *manager_.window.view;
  view.SetViewEdge(nullptr, edge);
  view.activeEdge = edge;
  const auto frame = Render();
  SaveShot("view_edge_tiny_back");
  int wrong = 0;
  // Fill area 2 clear of the border's band: cell (c, r) shows the picture,
  // mirrored across where c and r are both even or both odd.
  for (int y = 20; y < 380; ++y) {
    for (int x = 20; x < kW - 500; ++x) {
      const int c = x / 3, r = y / 2, inCell = x % 3;
      const int column = c % 2 == r % 2 ? 2 - inCell : inCell;
      wrong += At(frame, 500 + x, y) != (colours[(y % 2) * 3 + column] & 0xFFFFFF);
    }
  }
  EXPECT_EQ(wrong, 0);
  view.activeEdge = nullptr;
}

TEST_F(ViewEdgeTest, SelectModeFillsThePanelItself) {
  WriteImages("select");
  ViewEdge edge(0, 0, 300, 200, true);
  EXPECT_EQ(edge.fillArea1, (IntRect{0, 0, 300, 200}));
  EXPECT_EQ(edge.fillArea2, IntRect{});
  EXPECT_FALSE(edge.fill1Vertices.empty());
  EXPECT_NE(edge.edgeTexture, nullptr);
}

TEST_F(ViewEdgeTest, MissingImagesLeaveTheirPartsOut) {
  ViewEdge edge(0, 0, 300, 200, false);
  EXPECT_EQ(edge.backTexture, nullptr);
  EXPECT_EQ(edge.edgeTexture, nullptr);
  EXPECT_TRUE(edge.fill1Vertices.empty());
  EXPECT_TRUE(edge.edgeVertices.empty());
  std::vector<platform::CharaVertex> buffer;
  edge.Draw(*device_, buffer);
}

}  // namespace
