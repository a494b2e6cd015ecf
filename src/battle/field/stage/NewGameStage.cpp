/*
 * Builds and queries the ground of a battle map: a row-by-row array of cells and, for the quarter
 * view, the altitudes, tile corners and lookup buckets derived from it. AllocateCells makes the
 * cells; PrepareCells later smooths altitudes, joins corners and ends by building the buckets.
 * ElevatePoint finds ground heights in those buckets through NearestTileAltitude and remembers
 * them in a table. Both the cells vector and the buckets hold raw pointers into cellStore_, so
 * they go stale when the store is replaced. EdgePointToward needs the edges that ComputeEdges
 * derives from screenRect.
 */
#include "battle/field/stage/NewGameStage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "battle/field/objects/Castler.h"
#include "script/GameData.h"

namespace {

// Rounding by adding 0.5 and truncating toward zero.
std::int32_t StageRound(double value) {
  // NaN passes through std::clamp unchanged, and converting it to an integer is undefined, so it
  // is caught first.
  if (std::isnan(value)) return 0;
  // 2.5 gives 3, but -2.7 becomes -2.2 and truncates to -2, so negative values lean toward zero.
  // The clamp keeps the conversion within 32 bits.
  return static_cast<std::int32_t>(
      std::clamp(std::trunc(value + 0.5), -2147483647.0, 2147483647.0));
}

// The quarter-view tile: the half-diagonal of a 32-pixel square and its
// stretched halves.
constexpr std::int32_t kHalfDiagonal = 23;  // round(sqrt(512))
constexpr std::int32_t kAcross = 35;        // round(23 * 1.5)
constexpr std::int32_t kDown = 17;          // round(23 * 0.75)

}  // namespace

NewGameStage::NewGameStage() = default;
NewGameStage::~NewGameStage() = default;

void NewGameStage::LoadChipDefinitions(const GameData& data, bool quarterView, GameWindow* owner,
                                       NewGameModel* battleModel) {
  SetupTransforms();
  quarterViewSetting = quarterView;
  window = owner;
  model = battleModel;
  miniMap.Clear();
  bucketColumns = bucketRows = 0;
  bucketStart.clear();
  bucketCells.clear();
  // The Find methods return pointers into these two maps, so loading again invalidates any pointer
  // obtained before.
  objectChips.clear();
  fieldChips.clear();
  if (const ScriptTagMap* objects = data.Database().FindKind("object")) {
    for (const auto& entry : *objects) {
      objectChips.emplace(entry.first, ReadObjectChipDef(data, entry.first));
    }
  }
  if (const ScriptTagMap* fields = data.Database().FindKind("field")) {
    for (const auto& entry : *fields) {
      fieldChips.emplace(entry.first, ReadFieldChipDef(data, entry.first));
    }
  }
}

const FieldChipDef* NewGameStage::FindFieldChip(const std::string& name) const {
  const auto it = fieldChips.find(name);
  return it == fieldChips.end() ? nullptr : &it->second;
}

const ObjectChipDef* NewGameStage::FindObjectChip(const std::string& name) const {
  const auto it = objectChips.find(name);
  return it == objectChips.end() ? nullptr : &it->second;
}

void NewGameStage::AllocateCells(std::int32_t width, std::int32_t height) {
  width = std::clamp(width, 0, 255);
  height = std::clamp(height, 0, 255);
  // The raw pointers go before the store they point into. The buckets are not touched here, so
  // they must be cleared or rebuilt before the next height lookup.
  cells.clear();
  cellStore_.reset();
  mapWidth = width;
  mapHeight = height;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // A zero width or height leaves the store null and the vector empty, which is the state
  // GetCellAt tests for.
  if (count == 0) return;
  cellStore_ = std::make_unique<FieldCell[]>(count);
  cells.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    FieldCell& cell = cellStore_[i];
    // With a width of 60, index 125 is column 5 of row 2.
    cell.column = static_cast<std::int32_t>(i % static_cast<std::size_t>(width));
    cell.row = static_cast<std::int32_t>(i / static_cast<std::size_t>(width));
    cells.push_back(&cell);
  }
}

// Needed whenever altitudes or the stage rect change: ElevatePoint sizes the table only when it
// finds it empty, and otherwise trusts the stored heights.
void NewGameStage::ClearHeights() {
  heights_.clear();
  heightColumns_ = heightRows_ = 0;
}

// Clearing mapObjects and treasureBoxes only forgets the pointers, while clearing castles destroys
// the Castler objects. home1 is left for the caller to set, as ResetMap does.
void NewGameStage::ClearMapContent() {
  ClearHeights();
  mapObjects.clear();
  namedPoints.clear();
  castles.clear();
  dungeonStart = nullptr;
  dungeonGoal = nullptr;
  treasureBoxes.clear();
  home2 = HomePoint{};
}

void NewGameStage::ResetMap(std::int32_t width, std::int32_t height) {
  miniMap.Clear();
  // The buckets are emptied before AllocateCells frees the cells they point to. With no bucket
  // columns, NearestTileAltitude answers 0.
  bucketColumns = bucketRows = 0;
  bucketStart.clear();
  bucketCells.clear();
  AllocateCells(0, 0);
  miniMap.Reset(150, 150, 0);
  ClearMapContent();
  SetViewSize(true, width, height);
  for (auto& edge : edges) edge[0] = edge[1] = IntPoint{};
  home1 = HomePoint{};
  // The home point falls on the middle of the area in both coordinate systems: 1920 x 1920 gives
  // (960, 960).
  home1.map = home1.stage = {width / 2, height / 2};
  home1.facing = 4;
  lastLoadError.clear();
}

FieldCell* NewGameStage::GetCellAt(std::int32_t row, std::int32_t column) const {
  if (mapWidth <= 0 || mapHeight <= 0 || cellStore_ == nullptr) return nullptr;
  // Out-of-range positions get the nearest border cell instead of null. On a map 60 wide, row 2
  // and column 70 become column 59, index 179.
  row = std::clamp(row, 0, mapHeight - 1);
  column = std::clamp(column, 0, mapWidth - 1);
  return &cellStore_[static_cast<std::size_t>(row) * static_cast<std::size_t>(mapWidth) +
                     static_cast<std::size_t>(column)];
}

FieldCell* NewGameStage::GetCell(std::int32_t x, std::int32_t y) const {
  const IntPoint map = IsQuarter() ? ToScreen({x, y}) : IntPoint{x, y};
  // The base lookup works in map points and returns a FieldData pointer, so the downcast needs the
  // cells to be FieldCell objects, as AllocateCells creates them.
  return static_cast<FieldCell*>(GameStage::GetCell(map.x, map.y));
}

void NewGameStage::GetTileCorners(FieldCell& cell, std::int32_t x, std::int32_t y) {
  auto set = [&cell](int corner, std::int32_t cx, std::int32_t cy) {
    cell.corners[corner][0] = cx;
    cell.corners[corner][1] = cy;
  };
  // In the flat view the corners are those of a 32-pixel square, with B top left and A top right.
  // This branch leaves the centre unchanged.
  if (!IsQuarter()) {
    set(Corner::B, x - 16, y - 16);
    set(Corner::A, x + 16, y - 16);
    set(Corner::C, x - 16, y + 16);
    set(Corner::D, x + 16, y + 16);
    return;
  }
  set(Corner::A, x, y - kDown);
  set(Corner::B, x - kAcross, y);
  set(Corner::C, x, y + kDown);
  set(Corner::D, x + kAcross, y);
  // PrepareCells passes a y already lifted by the altitude, so after it the centre is where the
  // tile is drawn. For (100, 200) the corners are A (100, 183), B (65, 200), C (100, 217) and D
  // (135, 200).
  cell.centre = {x, y};
}

const std::vector<FieldData*>& NewGameStage::GetCellsInRect(std::int32_t left, std::int32_t top,
                                                            std::int32_t right,
                                                            std::int32_t bottom) {
  if (!IsQuarter()) return GameStage::GetCellsInRect(left, top, right, bottom);
  // The next quarter-view call refills this vector, so the returned reference is good only until
  // then.
  cellsInRect_.clear();
  if (mapWidth <= 0 || mapHeight <= 0) return cellsInRect_;
  const double halfWidth = (static_cast<double>(right) - left) / 2;
  const double halfHeight = (static_cast<double>(bottom) - top) / 2;
  // The turned view has no upright rectangle on the map, so its half-diagonal serves as the reach
  // on both map axes. An 800 x 600 view has r = 500; around map point (960, 960) that spans
  // columns 14 to 45.
  const std::int32_t r = StageRound(std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight));
  // The sums are made in 64 bits so that large coordinates cannot overflow before halving.
  const IntPoint centre = ToScreen({static_cast<std::int32_t>((std::int64_t{left} + right) / 2),
                                    static_cast<std::int32_t>((std::int64_t{top} + bottom) / 2)});
  auto bound = [](std::int64_t value, std::int32_t limit) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value / 32, 0, limit - 1));
  };
  const std::int32_t firstColumn =
      bound(std::max<std::int64_t>(std::int64_t{centre.x} - r, 0), mapWidth);
  const std::int32_t lastColumn =
      bound(std::max<std::int64_t>(std::int64_t{centre.x} + r, 0), mapWidth);
  const std::int32_t firstRow =
      bound(std::max<std::int64_t>(std::int64_t{centre.y} - r, 0), mapHeight);
  const std::int32_t lastRow =
      bound(std::max<std::int64_t>(std::int64_t{centre.y} + r, 0), mapHeight);
  for (std::int32_t row = firstRow; row <= lastRow; ++row) {
    // Higher columns lie further up the screen in the quarter view, so going right to left lists a
    // row's farther tiles before its nearer ones.
    for (std::int32_t column = lastColumn; column >= firstColumn; --column) {
      FieldCell* cell = GetCellAt(row, column);
      cellsInRect_.push_back(cell);
      // Raised or sunken tiles reach into the view from outside the square.
      if (column == firstColumn && cell->altitude >= 32) {
        // An altitude of 70 adds two cells (70 / 32) to the left. They lie before firstColumn, so
        // the main loop does not list them a second time.
        for (std::int32_t k = 1; k <= cell->altitude / 32 && column - k >= 0; ++k) {
          cellsInRect_.push_back(GetCellAt(row, column - k));
        }
      }
      if (column == lastColumn && cell->altitude <= -32) {
        for (std::int32_t k = 1; k <= -cell->altitude / 32 && column + k < mapWidth; ++k) {
          cellsInRect_.push_back(GetCellAt(row, column + k));
        }
      }
    }
  }
  return cellsInRect_;
}

// The steps depend on their order: flags use the flat centres, smoothing settles the altitudes,
// step 3 moves the centres, and stitching and buckets use the moved ones. Run it once per load,
// because a second run would lift the already lifted centres again.
void NewGameStage::PrepareCells() {
  if (!IsQuarter() || mapWidth <= 0 || mapHeight <= 0) return;
  const std::int32_t w = mapWidth;
  const std::int32_t h = mapHeight;
  // Takes the column first, the reverse of GetCellAt, and does not clamp, so callers must stay
  // inside the map.
  auto at = [this](std::int32_t column, std::int32_t row) -> FieldCell& {
    return cellStore_[static_cast<std::size_t>(row) * static_cast<std::size_t>(mapWidth) +
                      static_cast<std::size_t>(column)];
  };

  // 1. Raised flags.
  for (std::int32_t row = 0; row < h; ++row) {
    for (std::int32_t column = 0; column < w; ++column) {
      FieldCell& cell = at(column, row);
      // Cells with a step are flagged without a search, and steps 4 and 5 leave them out of the
      // joining.
      if (cell.step != 0) {
        cell.standing = 1;
        continue;
      }
      const std::int32_t raisedY = cell.centre.y - cell.altitude;
      // The walks start at the tiles straight above, up-left and up-right on the screen. Each goes
      // on by one row up and one column right, which is straight up the screen.
      const IntPoint starts[3] = {{column + 1, row - 1}, {column, row - 1}, {column + 1, row}};
      bool raised = false;
      for (int walk = 0; walk < 3 && !raised; ++walk) {
        // At the right border the column stays on the last one. The third walk may then start on
        // the cell itself, where the strict altitude test below cannot succeed.
        std::int32_t c = std::min(starts[walk].x, w - 1);
        std::int32_t r = starts[walk].y;
        while (r >= 0) {
          const FieldCell& visited = at(c, r);
          if (cell.centre.y - visited.centre.y > 256) break;
          if (visited.altitude < cell.altitude) {
            // A centre at y 400 with altitude 40 is drawn at 360. If a tile straight above has
            // altitude 0 and its bottom corner at 383, the cell rises past that corner and counts
            // as raised; with altitude 10 it is drawn at 390 and does not.
            const std::int32_t reach = walk == 0 ? visited.corners[Corner::C][1] - visited.altitude
                                                 : visited.centre.y - visited.altitude;
            if (raisedY <= reach) {
              raised = true;
              break;
            }
          }
          --r;
          c = std::min(c + 1, w - 1);
        }
      }
      cell.standing = raised ? 1 : 0;
    }
  }

  // 2. Altitude smoothing, three passes.
  for (int pass = 0; pass < 3; ++pass) {
    for (std::int32_t row = 0; row < h; ++row) {
      for (std::int32_t column = 0; column < w; ++column) {
        FieldCell& cell = at(column, row);
        std::int32_t weight = 0;
        // The weight is how often the cell's own height counts. With eight neighbours at 0, a base
        // of 40 becomes 80 / 10 = 8 at weight 2, or 160 / 12 = 13 at weight 4.
        if (cell.smoothMode == SmoothMode::Smoothed) weight = 2;
        if (cell.smoothMode == SmoothMode::FirstPassOnly && pass == 0) weight = 4;
        if (weight == 0) continue;
        std::int64_t sum = std::int64_t{cell.baseAltitude} * weight;
        std::int64_t count = weight;
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
          for (std::int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const std::int32_t c = column + dx, r = row + dy;
            if (c < 0 || r < 0 || c >= w || r >= h) continue;
            const FieldCell& neighbour = at(c, r);
            // Neighbours outside the map or with mode None add to neither sum nor count, so they
            // do not pull the average toward zero.
            if (neighbour.smoothMode == SmoothMode::None) continue;
            sum += neighbour.baseAltitude;
            ++count;
          }
        }
        cell.altitude = static_cast<std::int32_t>(sum / count);
      }
    }
    // A pass reads baseAltitude and writes altitude, so its result does not depend on the visiting
    // order. Copying afterwards hands the new heights to the next pass, also for cells that were
    // not averaged.
    for (std::int32_t i = 0; i < w * h; ++i)
      cellStore_[static_cast<std::size_t>(i)].baseAltitude =
          cellStore_[static_cast<std::size_t>(i)].altitude;
  }

  // 3. Clamp and raise.
  for (std::int32_t i = 0; i < w * h; ++i) {
    FieldCell& cell = cellStore_[static_cast<std::size_t>(i)];
    // The limit also lets the altitude fit the 16-bit entries of the height table without meeting
    // kNoHeight.
    cell.altitude = std::clamp(cell.altitude, -kAltitudeLimit, kAltitudeLimit);
    // Stage y grows downward, so a positive altitude is subtracted: y 200 with altitude 40 is
    // drawn at 160.
    GetTileCorners(cell, cell.centre.x, cell.centre.y - cell.altitude);
  }

  // 4. Corner stitching with the diagonal neighbours.
  auto midpoint = [](IntPoint a, IntPoint b) {
    return IntPoint{StageRound((static_cast<double>(a.x) + b.x) / 2),
                    StageRound((static_cast<double>(a.y) + b.y) / 2)};
  };
  struct Stitch {
    int corner, dx, dy, other;
  };
  // Each row names a corner, the diagonal neighbour that touches it and that neighbour's matching
  // corner. A pair is met from both ends and yields the same midpoint, so the second write changes
  // nothing.
  static constexpr Stitch kStitches[] = {{Corner::A, 1, -1, Corner::C},
                                         {Corner::B, -1, -1, Corner::D},
                                         {Corner::C, -1, 1, Corner::A},
                                         {Corner::D, 1, 1, Corner::B}};
  for (std::int32_t row = 0; row < h; ++row) {
    for (std::int32_t column = 0; column < w; ++column) {
      FieldCell& cell = at(column, row);
      if (cell.step != 0) continue;
      for (const Stitch& s : kStitches) {
        const std::int32_t c = column + s.dx, r = row + s.dy;
        if (c < 0 || r < 0 || c >= w || r >= h) continue;
        FieldCell& neighbour = at(c, r);
        if (neighbour.step != 0) continue;
        // Lifted centres at (100, 200) and (100, 146) meet at (100, 173), which tilts both tiles
        // toward each other.
        const IntPoint p = midpoint(cell.centre, neighbour.centre);
        cell.corners[s.corner][0] = neighbour.corners[s.other][0] = p.x;
        cell.corners[s.corner][1] = neighbour.corners[s.other][1] = p.y;
      }
    }
  }

  // 5. Edge closing with the cells above and to the right.
  auto copyCorner = [](FieldCell& to, int toCorner, const FieldCell& from, int fromCorner) {
    to.corners[toCorner][0] = from.corners[fromCorner][0];
    to.corners[toCorner][1] = from.corners[fromCorner][1];
  };
  for (std::int32_t row = 0; row < h; ++row) {
    for (std::int32_t column = 0; column < w; ++column) {
      FieldCell& cell = at(column, row);
      if (cell.step != 0) continue;
      if (row > 0 && at(column, row - 1).step == 0) {
        // Four tiles share a vertex, but step 4 joined them only as two diagonal pairs, which can
        // disagree. Corner A settles it for the tile above and the one to the right. Going left to
        // right matters: B has already taken the left neighbour's A, if that tile has step 0,
        // before it is copied upward.
        copyCorner(at(column, row - 1), Corner::D, cell, Corner::A);
        copyCorner(at(column, row - 1), Corner::C, cell, Corner::B);
      }
      if (column + 1 < w && at(column + 1, row).step == 0) {
        copyCorner(at(column + 1, row), Corner::B, cell, Corner::A);
        copyCorner(at(column + 1, row), Corner::C, cell, Corner::D);
      }
    }
  }

  // 6. The cell lookup buckets.
  BuildBuckets();
}

void NewGameStage::BuildBuckets() {
  // The extra bucket takes the remainder and keeps the count at one or more for an empty rect:
  // 1000 pixels give 62 + 1 = 63 columns.
  bucketColumns = std::max(stageRect.right - stageRect.left, 0) / kBucketSize + 1;
  bucketRows = std::max(stageRect.bottom - stageRect.top, 0) / kBucketSize + 1;
  const std::size_t bucketCount =
      static_cast<std::size_t>(bucketColumns) * static_cast<std::size_t>(bucketRows);
  // Two passes: count per bucket, then fill, so that the buckets are one
  // array however many cells touch each.
  auto span = [this](const FieldCell& cell, std::int32_t& c0, std::int32_t& r0, std::int32_t& c1,
                     std::int32_t& r1) {
    // Stitching between tiles of very different heights can push A below C, so the extent is taken
    // by min and max, not by corner name.
    c0 = std::min(cell.corners[Corner::B][0], cell.corners[Corner::D][0]) / kBucketSize;
    c1 = std::max(cell.corners[Corner::B][0], cell.corners[Corner::D][0]) / kBucketSize;
    r0 = std::min(cell.corners[Corner::A][1], cell.corners[Corner::C][1]) / kBucketSize;
    r1 = std::max(cell.corners[Corner::A][1], cell.corners[Corner::C][1]) / kBucketSize;
    c0 = std::max(c0, 0);
    r0 = std::max(r0, 0);
    // A tile wholly outside ends with its first index above its last and joins no bucket: columns
    // 70 to 72 of 63 become 70 to 62, and the loops do not run.
    c1 = std::min(c1, bucketColumns - 1);
    r1 = std::min(r1, bucketRows - 1);
  };
  std::vector<std::uint32_t> counts(bucketCount + 1, 0);
  const std::size_t cellCount =
      static_cast<std::size_t>(mapWidth) * static_cast<std::size_t>(mapHeight);
  for (std::size_t i = 0; i < cellCount; ++i) {
    std::int32_t c0, r0, c1, r1;
    span(cellStore_[i], c0, r0, c1, r1);
    for (std::int32_t r = r0; r <= r1; ++r) {
      for (std::int32_t c = c0; c <= c1; ++c) {
        ++counts[static_cast<std::size_t>(r) * static_cast<std::size_t>(bucketColumns) +
                 static_cast<std::size_t>(c)];
      }
    }
  }
  bucketStart.assign(bucketCount + 1, 0);
  // Running totals turn counts into ranges: counts 2, 0, 3 give starts 0, 2, 2, 5, and bucket b
  // owns the entries from bucketStart[b] up to, but not including, bucketStart[b + 1].
  for (std::size_t b = 0; b < bucketCount; ++b) bucketStart[b + 1] = bucketStart[b] + counts[b];
  bucketCells.assign(bucketStart[bucketCount], nullptr);
  // A separate write position per bucket keeps bucketStart intact while the entries are filled.
  std::vector<std::uint32_t> next(bucketStart.begin(), bucketStart.end() - 1);
  for (std::size_t i = 0; i < cellCount; ++i) {
    std::int32_t c0, r0, c1, r1;
    // Must give the same span as the counting pass, or entries would spill into the next bucket.
    span(cellStore_[i], c0, r0, c1, r1);
    for (std::int32_t r = r0; r <= r1; ++r) {
      for (std::int32_t c = c0; c <= c1; ++c) {
        const std::size_t b =
            static_cast<std::size_t>(r) * static_cast<std::size_t>(bucketColumns) +
            static_cast<std::size_t>(c);
        bucketCells[next[b]++] = &cellStore_[i];
      }
    }
  }
}

std::int32_t NewGameStage::NearestTileAltitude(std::int32_t x, std::int32_t y) const {
  if (bucketColumns <= 0 || bucketRows <= 0) return 0;
  // Points outside the bucket area use the nearest border bucket.
  const std::int32_t c = std::clamp(std::max(x, 0) / kBucketSize, 0, bucketColumns - 1);
  const std::int32_t r = std::clamp(std::max(y, 0) / kBucketSize, 0, bucketRows - 1);
  const std::size_t b = static_cast<std::size_t>(r) * static_cast<std::size_t>(bucketColumns) +
                        static_cast<std::size_t>(c);
  const FieldCell* nearest = nullptr;
  double best = std::numeric_limits<double>::max();
  for (std::uint32_t i = bucketStart[b]; i < bucketStart[b + 1]; ++i) {
    const FieldCell* cell = bucketCells[i];
    const double dx = static_cast<double>(cell->centre.x) - x;
    const double dy = static_cast<double>(cell->centre.y) - y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Distance is measured to the lifted centre, among this bucket's cells only. On a tie the cell
    // entered first, the one with the lower index, stays.
    if (d < best) {
      best = d;
      nearest = cell;
    }
  }
  // A bucket no tile touches counts as ground at height 0.
  return nearest != nullptr ? nearest->altitude : 0;
}

IntPoint NewGameStage::ElevatePoint(std::int32_t x, std::int32_t y, bool useCache) {
  if (!IsQuarter()) return {x, y};
  // One entry per 4-pixel square of the stage rect, made on first use; a
  // point outside the rect is looked up every time.
  if (heights_.empty()) {
    heightColumns_ = std::max(stageRect.right, 0) / 4 + 1;
    heightRows_ = std::max(stageRect.bottom, 0) / 4 + 1;
    heights_.assign(
        static_cast<std::size_t>(heightColumns_) * static_cast<std::size_t>(heightRows_),
        kNoHeight);
  }
  const std::int32_t kx = std::max(x, 0) / 4;
  const std::int32_t ky = std::max(y, 0) / 4;
  std::int16_t* slot = nullptr;
  // Beyond the right or bottom end the slot stays null and nothing is stored. Negative coordinates
  // share the first column or row.
  if (kx < heightColumns_ && ky < heightRows_) {
    slot = &heights_[static_cast<std::size_t>(ky) * static_cast<std::size_t>(heightColumns_) +
                     static_cast<std::size_t>(kx)];
  }
  if (useCache && slot != nullptr && *slot != kNoHeight) return {x, y + *slot};
  std::int32_t px = x, py = y;
  if (useCache) {
    // Sampling the middle of the 4-pixel square makes the stored height independent of which point
    // asked first: x = 13 samples 14. Without useCache the exact point is sampled, and its height
    // still replaces the stored one.
    px = x < 0 ? 2 : (x & ~3) + 2;
    py = y < 0 ? 2 : (y & ~3) + 2;
  }
  const std::int32_t altitude = NearestTileAltitude(px, py);
  if (slot != nullptr) *slot = static_cast<std::int16_t>(altitude);
  // Adding the altitude undoes the lift of step 3: ground drawn at y 160 with altitude 40 belongs
  // to stage y 200.
  return {x, y + altitude};
}

void NewGameStage::ComputeEdges() {
  const IntRect& m = screenRect;
  // The order top, left, bottom, right must match the quarter numbers EdgePointToward computes.
  const IntPoint corners[4][2] = {{{m.left, m.top}, {m.right, m.top}},
                                  {{m.left, m.top}, {m.left, m.bottom}},
                                  {{m.left, m.bottom}, {m.right, m.bottom}},
                                  {{m.right, m.top}, {m.right, m.bottom}}};
  for (int i = 0; i < 4; ++i) {
    edges[i][0] = ToStage(corners[i][0]);
    edges[i][1] = ToStage(corners[i][1]);
  }
}

IntPoint NewGameStage::EdgePointToward(IntPoint from, IntPoint toward) const {
  // In double precision: with the single-precision pi a straight move
  // would fall just short of its edge's quarter.
  constexpr double pi = std::numbers::pi;
  // With dx as the first argument and pi added, left is pi / 2, down is pi, right is 3 pi / 2 and
  // up is 2 pi.
  double theta =
      std::atan2(static_cast<double>(toward.x) - from.x, static_cast<double>(toward.y) - from.y) +
      pi;
  // The quarters of the turned map start at its corners; a flat map's
  // (grid mode, or the quarter view off) are turned by an eighth so that
  // each edge's quarter is centred on the straight move toward it.
  if (!IsQuarter()) theta += pi / 4;
  // A flat move straight up gives 2.25 pi, which is 4.5 quarters; the floor 4 wraps to edge 0, the
  // top.
  const std::int32_t edge = ((static_cast<std::int32_t>(std::floor(theta / (pi / 2))) % 4) + 4) % 4;
  // Relative to the stage centre with y pointing up.
  const double cx = stageCentre.x, cy = stageCentre.y;
  auto rel = [&](IntPoint p) { return std::pair<double, double>{p.x - cx, cy - p.y}; };
  const auto [x1, y1] = rel(from);
  const auto [x2, y2] = rel(toward);
  const auto [x3, y3] = rel(edges[edge][0]);
  const auto [x4, y4] = rel(edges[edge][1]);
  const double denominator = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
  // A path parallel to the edge, or from equal to toward, has no single crossing, so the target
  // itself is returned.
  if (std::abs(denominator) < 1e-12) return toward;
  const double a = x1 * y2 - y1 * x2;
  const double b = x3 * y4 - y3 * x4;
  // This crosses two endless lines, so the result may lie beyond toward or past the edge's ends.
  // With the centre and from at (500, 500), toward (500, 400) and a top edge from (0, 0) to (1000,
  // 0), ix is 0 and iy is 500, giving (500, 0).
  const double ix = (a * (x3 - x4) - (x1 - x2) * b) / denominator;
  const double iy = (a * (y3 - y4) - (y1 - y2) * b) / denominator;
  // Rounded half up, so that points left of or below the centre are not
  // drawn one pixel toward it.
  return {stageCentre.x + static_cast<std::int32_t>(std::floor(ix + 0.5)),
          stageCentre.y - static_cast<std::int32_t>(std::floor(iy + 0.5))};
}
