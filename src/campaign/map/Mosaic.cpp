#include "campaign/map/Mosaic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "campaign/map/Spot.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/QuadTriangles.h"
#include "script/GameData.h"
#include "world/spot/SpotData.h"

namespace {

std::int32_t Round(double value) {
  return static_cast<std::int32_t>(value + 0.5);
}

// Points of the strip for the extent at a spacing: two per column per row.
std::int64_t PointsFor(const IntRect& extent, std::int32_t cell) {
  const std::int64_t columns = std::abs(extent.right - extent.left) / cell + 1;
  const std::int64_t rows = std::abs(extent.bottom - extent.top) / cell + 1;
  return columns * rows * 2;
}

}  // namespace

Mosaic::Mosaic() {
  depth = 10000;
}

void Mosaic::Build(GameData& data, const IntRect& extent, const MapObjectMap& table,
                   std::int32_t maxVertices) {
  if (built) return;
  built = true;
  enabled = false;
  vertices.clear();
  cells.clear();
  pointsPerRow = 0;
  rowCount = 0;

  struct Lit {
    const SpotData* record;
    double x, y;
  };
  std::vector<Lit> lit;
  for (const auto& [id, record] : data.spots) {
    if (!record) continue;
    record->InitLights();
    const SpotElm* icon = FindSpotIcon(table, record->id);
    if (icon == nullptr || !icon->IsShown()) continue;
    if (record->lightRange <= 0 && record->ambientRange <= 0) continue;
    const IntRect& r = icon->rect;
    lit.push_back(
        {record.get(), r.left + (r.right - r.left) / 2.0, r.top + (r.bottom - r.top) / 2.0});
  }

  // A spacing of 0 would divide by zero; a grid past the buffer would
  // write beyond it, so it gets coarser until it fits.
  cellSize = std::max(1, data.GetContextInt("wskin_cell", 32));
  while (maxVertices > 0 && PointsFor(extent, cellSize) > maxVertices && cellSize < (1 << 29)) {
    cellSize *= 2;
  }

  const std::string& scenario = data.ScenarioName();
  tintAlpha = data.GetProperty(scenario, "ws_alpha", "scenario").number;
  tintRed = data.GetProperty(scenario, "ws_red", "scenario").number;
  tintGreen = data.GetProperty(scenario, "ws_green", "scenario").number;
  tintBlue = data.GetProperty(scenario, "ws_blue", "scenario").number;
  if (tintAlpha != 0 || tintRed != 0 || tintGreen != 0 || tintBlue != 0) enabled = true;

  const std::int32_t columns = std::abs(extent.right - extent.left) / cellSize + 1;
  const std::int32_t rows = std::abs(extent.bottom - extent.top) / cellSize + 1;
  cells.resize(static_cast<std::size_t>(columns) * rows * 2);
  // Strip order: row i holds, column by column (left to right on even rows,
  // right to left on odd ones), the point (m, i) and the point (m, i + 1).
  const auto slot = [&](std::int32_t row, std::int32_t m, std::int32_t lower) {
    const std::int32_t j = row % 2 == 0 ? m : columns - 1 - m;
    return static_cast<std::size_t>(row) * columns * 2 + static_cast<std::size_t>(j) * 2 + lower;
  };
  for (std::int32_t i = 0; i < rows; ++i) {
    for (std::int32_t m = 0; m < columns; ++m) {
      for (std::int32_t lower = 0; lower < 2; ++lower) {
        MosaicCell& cell = cells[slot(i, m, lower)];
        cell.x = m * cellSize;
        cell.y = (i + lower) * cellSize;
      }
    }
  }
  pointsPerRow = columns * 2;
  // Each light reaches the grid points within its ranges; visiting the
  // sources in name order keeps every point's lists in that order.
  for (const Lit& source : lit) {
    const SpotData& record = *source.record;
    const double reach = std::max(record.lightRange, record.ambientRange);
    const std::int32_t m0 =
        std::max(0, static_cast<std::int32_t>(std::ceil((source.x - reach) / cellSize)));
    const std::int32_t m1 =
        std::min(columns - 1, static_cast<std::int32_t>(std::floor((source.x + reach) / cellSize)));
    const std::int32_t k0 =
        std::max(0, static_cast<std::int32_t>(std::ceil((source.y - reach) / cellSize)));
    const std::int32_t k1 =
        std::min(rows, static_cast<std::int32_t>(std::floor((source.y + reach) / cellSize)));
    for (std::int32_t k = k0; k <= k1; ++k) {
      for (std::int32_t m = m0; m <= m1; ++m) {
        const double d = std::hypot(m * cellSize - source.x, k * cellSize - source.y);
        const bool lights = d < record.lightRange;
        const bool colours = d < record.ambientRange;
        if (!lights && !colours) continue;
        enabled = true;
        // The point is the upper one of row k and the lower one of row k - 1.
        for (std::int32_t row : {k, k - 1}) {
          if (row < 0 || row >= rows) continue;
          MosaicCell& cell = cells[slot(row, m, row == k ? 0 : 1)];
          if (lights) {
            cell.lights.push_back(&record);
            cell.lightWeights.push_back(1 - d / record.lightRange);
          }
          if (colours) {
            cell.colours.push_back(&record);
            cell.colourWeights.push_back(1 - d / record.ambientRange);
          }
        }
      }
    }
  }
  rowCount = pointsPerRow > 0 ? static_cast<std::int32_t>(cells.size()) / pointsPerRow : 0;
  vertices.resize(cells.size());
}

void Mosaic::Update() {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const MosaicCell& cell = cells[i];
    std::int32_t a = tintAlpha, r = tintRed, g = tintGreen, b = tintBlue;
    for (std::size_t k = 0; k < cell.lights.size(); ++k) {
      a -= Round(cell.lights[k]->light * cell.lightWeights[k]);
    }
    for (std::size_t k = 0; k < cell.colours.size(); ++k) {
      const auto& c = cell.colours[k]->colour;
      const double w = cell.colourWeights[k];
      a += Round(c[0] * w);
      r += Round(c[1] * w);
      g += Round(c[2] * w);
      b += Round(c[3] * w);
    }
    a = std::clamp(a, 0, 255);
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    const std::uint32_t colour = static_cast<std::uint32_t>(a) << 24 |
                                 static_cast<std::uint32_t>(r) << 16 |
                                 static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
    vertices[i] = platform::CharaVertex{
        static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f, colour, 0.0f, 0.0f};
  }
}

void Mosaic::DrawCustom(platform::GraphicsDevice& device,
                        std::vector<platform::CharaVertex>& buffer, std::int32_t firstVertex) {
  const std::int32_t columns = pointsPerRow / 2;
  if (!enabled || columns < 2 || rowCount <= 0 || firstVertex < 0) return;
  const std::int64_t room = static_cast<std::int64_t>(buffer.size()) - firstVertex;
  const std::int32_t cellsPerBatch =
      static_cast<std::int32_t>(std::min<std::int64_t>(room / platform::kQuadVertices, 1 << 20));
  if (cellsPerBatch <= 0) return;
  // Only the cells the view shows; without a view, all of them.
  IntRect visible{0, 0, (columns - 1) * cellSize, rowCount * cellSize};
  if (owner != nullptr && owner->view != nullptr) visible = owner->view->visibleRect;
  const auto cellOf = [this](std::int32_t at) {
    return static_cast<std::int32_t>(std::floor(static_cast<double>(at) / cellSize));
  };
  const std::int32_t firstRow = std::max(cellOf(visible.top), 0);
  const std::int32_t lastRow = std::min(cellOf(visible.bottom), rowCount - 1);
  const std::int32_t firstColumn = std::max(cellOf(visible.left), 0);
  const std::int32_t lastColumn = std::min(cellOf(visible.right), columns - 2);
  if (firstRow > lastRow || firstColumn > lastColumn) return;

  // The strip's long runs of triangles leave one-pixel seams on the
  // software rasteriser, so each cell goes as its own two triangles from
  // its top-left, top-right, bottom-left and bottom-right corners: an
  // evenly tinted cell is filled as a whole rectangle, and the cells meet
  // without seams. Batches keep within the shared buffer.
  platform::CharaVertex* const out = &buffer[static_cast<std::size_t>(firstVertex)];
  std::int32_t pending = 0;
  const auto flush = [&] {
    if (pending == 0) return;
    platform::DrawPrimitive(device, platform::PrimitiveType::TriangleList, firstVertex, pending * 2,
                            platform::DrawSettings{});
    pending = 0;
  };
  for (std::int32_t row = firstRow; row <= lastRow; ++row) {
    for (std::int32_t column = firstColumn; column <= lastColumn; ++column) {
      platform::WriteStripCell(out + static_cast<std::ptrdiff_t>(pending) * platform::kQuadVertices,
                               vertices.data(), columns, row, column);
      if (++pending == cellsPerBatch) flush();
    }
  }
  flush();
}
