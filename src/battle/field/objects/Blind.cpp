/*
 * Keeps a grid of fog points 32 pixels apart that darkens the field and hides sprites. Build lays
 * out the vertices and the tables leading from a point to its vertices; until it has run, the
 * other methods have nothing to work on. Reveal clears the points around a unit and queues their
 * vertices in fadeList, and Act counts the queued vertices down and fogs them again. IsHidden
 * reads the revealed flags and DrawCustom the vertex alphas, so Reveal and Act must keep the two
 * in step.
 */
#include "battle/field/objects/Blind.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/field/FieldActors.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/QuadTriangles.h"

// With the vertices gone IsBuilt is false, so Reveal, Act, IsHidden and DrawCustom return at once
// until the next Build.
void Blind::Clear() {
  vertices.clear();
  topCopy.clear();
  bottomCopy.clear();
  revealed.clear();
  fadeList.clear();
  columns = rows = 0;
}

void Blind::SetVertexAlpha(std::int32_t vertex, std::int32_t alpha) {
  vertices[static_cast<std::size_t>(vertex)].diffuse = static_cast<std::uint32_t>(alpha) << 24;
}

// The flow pointer is kept, not copied, so it must outlive the fog or the next Build. With a null
// flow Act does nothing, and cleared points then stay clear.
void Blind::Build(const IntRect& fieldRect, std::int32_t alpha, const FogFlow* flowState) {
  Clear();
  field = fieldRect;
  flow = flowState;
  fogAlpha = std::clamp(alpha, 0, 255);
  suspended = 0;
  frameCounter = 0;
  const std::int64_t width = std::llabs(std::int64_t{field.right} - field.left);
  const std::int64_t height = std::llabs(std::int64_t{field.bottom} - field.top);
  // Rounds up to whole cells and adds the closing edge: a width of 800 gives 26 columns, 810 gives
  // 27. An empty rectangle still gets one point, so a built grid has at least two vertices.
  columns = static_cast<std::int32_t>((width + 31) / 32 + 1);
  rows = static_cast<std::int32_t>((height + 31) / 32 + 1);
  const std::size_t points = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  vertices.resize(points * 2);
  topCopy.assign(points, -1);
  bottomCopy.assign(points, -1);
  revealed.assign(points, 0);
  const std::uint32_t colour = static_cast<std::uint32_t>(fogAlpha) << 24;
  for (std::int32_t r = 0; r < rows; ++r) {
    for (std::int32_t j = 0; j < columns; ++j) {
      // Even rows run left to right, odd rows back, so that the rows join
      // into one strip.
      const std::int32_t c = r % 2 == 0 ? j : columns - 1 - j;
      // Vertices lie in strip order, a top and a bottom one per step: with 26 columns, row 1
      // starts at vertex 52, which is column 25.
      const std::int32_t top = (r * columns + j) * 2;
      vertices[static_cast<std::size_t>(top)] = {
          static_cast<float>(32 * c), static_cast<float>(32 * r), 0, colour, 0, 0};
      vertices[static_cast<std::size_t>(top + 1)] = {
          static_cast<float>(32 * c), static_cast<float>(32 * (r + 1)), 0, colour, 0, 0};
      topCopy[static_cast<std::size_t>(PointIndex(c, r))] = top;
      // The bottom vertices of the last row belong to no point in the tables, so Reveal and Act
      // leave them at the fog alpha set here.
      if (r + 1 < rows) bottomCopy[static_cast<std::size_t>(PointIndex(c, r + 1))] = top + 1;
    }
  }
}

// A point outside the grid counts as fogged.
bool Blind::IsRevealed(std::int32_t column, std::int32_t row) const {
  if (column < 0 || row < 0 || column >= columns || row >= rows) return false;
  return revealed[static_cast<std::size_t>(PointIndex(column, row))] != 0;
}

std::int32_t Blind::PointAlpha(std::int32_t column, std::int32_t row) const {
  if (column < 0 || row < 0 || column >= columns || row >= rows) return 0;
  // Build gives each grid point a top copy, so this index needs no test for -1 as bottomCopy does.
  const std::int32_t vertex = topCopy[static_cast<std::size_t>(PointIndex(column, row))];
  return static_cast<std::int32_t>(vertices[static_cast<std::size_t>(vertex)].diffuse >> 24);
}

void Blind::Reveal(const FieldUnit& unit) {
  if (!IsBuilt()) return;
  const std::int32_t range = unit.SightRange();
  const IntPoint foot = unit.FootPoint();
  const std::int32_t fr = foot.y / 32;
  const std::int32_t fc = foot.x / 32;
  // Bounds in 64 bits: a unit far off the field clears nothing.
  const std::int64_t r0 = std::max<std::int64_t>(0, std::int64_t{fr} - range);
  const std::int64_t r1 = std::min<std::int64_t>(rows, std::int64_t{fr} + range);
  const std::int64_t c0 = std::max<std::int64_t>(0, std::int64_t{fc} - range);
  const std::int64_t c1 = std::min<std::int64_t>(columns, std::int64_t{fc} + range);
  for (std::int64_t r = r0; r < r1; ++r) {
    for (std::int64_t c = c0; c < c1; ++c) {
      const double dr = static_cast<double>(r - fr), dc = static_cast<double>(c - fc);
      // The comparison is strict: range 3 clears the offset (2, 2) at distance 2.83 but not (3,
      // 0). A range of 0 clears nothing.
      if (std::sqrt(dr * dr + dc * dc) >= range) continue;
      const std::int32_t point =
          PointIndex(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r));
      const std::int32_t copies[2] = {topCopy[static_cast<std::size_t>(point)],
                                      bottomCopy[static_cast<std::size_t>(point)]};
      // Must be read before the loop below sets u, or a newly cleared point would look like one
      // already counting down.
      const bool wasClear = vertices[static_cast<std::size_t>(copies[0])].u != 0;
      for (std::int32_t vertex : copies) {
        if (vertex < 0) continue;
        platform::CharaVertex& v = vertices[static_cast<std::size_t>(vertex)];
        v.diffuse = 0;
        // Queued only when the point was not counting down, so a vertex stands in fadeList once
        // and loses one count per step. Seeing a clear point again merely puts its counter back to
        // 6.
        if (!wasClear) {
          fadeList.push_back(vertex);
          v.v = static_cast<float>(point);
        }
        v.u = kFadeSteps;
      }
      if (!wasClear) {
        revealed[static_cast<std::size_t>(point)] = 1;
        if (setMiniMapCell)
          setMiniMapCell(static_cast<std::int32_t>(32 * c), static_cast<std::int32_t>(32 * r),
                         true);
      }
    }
  }
}

// Runs the countdown that brings the fog back, one step for the whole list every kStepFrames
// calls.
void Blind::Act() {
  if (!IsBuilt() || flow == nullptr) return;
  // From state 5 on the countdown stands still. Where armies are deployed outside a dungeon the
  // fog is also suspended, so it is neither drawn nor hides anything.
  if (flow->BattleStateCount() >= 5) {
    if (!flow->IsDungeonFloor() && flow->DeploysArmies()) suspended = 1;
    return;
  }
  suspended = 0;
  ++frameCounter;
  // The frame counter also runs while the game is locked; a step that falls due then is skipped,
  // not made up for, and the next comes 30 frames later.
  if (frameCounter % kStepFrames != 0 || flow->IsLocked() || !flow->IsBattleRunning()) return;
  std::vector<std::int32_t> kept;
  kept.reserve(fadeList.size());
  for (std::int32_t vertex : fadeList) {
    platform::CharaVertex& v = vertices[static_cast<std::size_t>(vertex)];
    v.u -= 1;
    const auto counter = static_cast<std::int32_t>(v.u);
    if (counter <= 0) {
      v.u = 0;
      SetVertexAlpha(vertex, fogAlpha);
      const auto point = static_cast<std::size_t>(v.v);
      // Both copies of a point run out in the same step. The flag lets only the first of them tell
      // the mini-map.
      if (revealed[point] != 0) {
        revealed[point] = 0;
        if (setMiniMapCell)
          setMiniMapCell(static_cast<std::int32_t>(v.x), static_cast<std::int32_t>(v.y), false);
      }
      continue;
    }
    // With a fog alpha of 160, counters 3, 2 and 1 give 40, 80 and 120, and 0 above gives the full
    // 160. Counters 5 and 4 leave the point clear, and revealed stays set until 0.
    if (counter < 4) SetVertexAlpha(vertex, fogAlpha / 4 * (4 - counter));
    kept.push_back(vertex);
  }
  fadeList = std::move(kept);
}

// A sprite is hidden when the grid points at all four corners of its rectangle, cut to the field,
// are fogged; one revealed corner shows it.
bool Blind::IsHidden(Chara& chara) {
  if (!IsBuilt() || suspended != 0) return false;
  const IntRect r{std::max(chara.rect.left, field.left), std::max(chara.rect.top, field.top),
                  std::min(chara.rect.right, field.right),
                  std::min(chara.rect.bottom, field.bottom)};
  // Needs at least one column, which the IsBuilt test above ensures; clamping with an upper bound
  // below 0 would be undefined.
  auto clampColumn = [this](std::int32_t x) { return std::clamp(x / 32, 0, columns - 1); };
  auto clampRow = [this](std::int32_t y) { return std::clamp(y / 32, 0, rows - 1); };
  return !IsRevealed(clampColumn(r.left), clampRow(r.top)) &&
         !IsRevealed(clampColumn(r.right), clampRow(r.top)) &&
         !IsRevealed(clampColumn(r.left), clampRow(r.bottom)) &&
         !IsRevealed(clampColumn(r.right), clampRow(r.bottom));
}

void Blind::DrawCustom(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                       std::int32_t firstVertex) {
  if (!IsBuilt() || suspended != 0 || firstVertex < 0) return;
  IntRect visible{field.left, field.top, field.right, field.bottom};
  if (owner != nullptr && owner->view != nullptr) visible = owner->view->visibleRect;
  const std::int32_t firstRow = std::max(visible.top / 32, 0);
  // One row more than the division gives, so that the cell cut by the lower edge of the view is
  // drawn too.
  const std::int32_t lastRow = std::min(visible.bottom / 32 + 1, rows - 1);
  if (firstRow > lastRow) return;
  // Each row of the strip is drawn as its cells, two triangles a cell
  // from the top-left, top-right, bottom-left and bottom-right corners: the
  // device fills evenly fogged cells as whole rectangles, and the cells
  // meet without seams.
  const std::int32_t rowVertices = std::max(columns - 1, 0) * platform::kQuadVertices;
  if (rowVertices == 0) return;
  // Only whole rows that fit behind firstVertex are written, with four entries left over. If the
  // buffer is short the lowest visible rows drop out.
  const std::int64_t room = static_cast<std::int64_t>(buffer.size()) - firstVertex - 4;
  const std::int32_t fit =
      static_cast<std::int32_t>(std::min<std::int64_t>(lastRow - firstRow + 1, room / rowVertices));
  if (fit <= 0) return;
  platform::CharaVertex* out = &buffer[static_cast<std::size_t>(firstVertex)];
  for (std::int32_t row = firstRow; row < firstRow + fit; ++row) {
    for (std::int32_t column = 0; column + 1 < columns; ++column)
      out += platform::WriteStripCell(out, vertices.data(), columns, row, column);
  }
  platform::DrawPrimitive(device, platform::PrimitiveType::TriangleList, firstVertex,
                          fit * rowVertices / 3, {});
}
