// The map loader: a battle-map file (or the same bytes in memory) turned
// into the stage's cells, map objects, marked points, blocked cells and
// mini-map.

#include <algorithm>
#include <cmath>

#include "battle/field/FieldGeometry.h"
#include "battle/field/map/MapFile.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Block.h"
#include "battle/field/objects/Castler.h"
#include "battle/field/stage/NewGameStage.h"
#include "core/Random.h"
#include "core/Sjis.h"
#include "core/files/DataFile.h"
#include "core/files/RefusedFiles.h"
#include "core/image/ImageAtlas.h"
#include "platform/sys/Files.h"

namespace {

// Side of the empty map used when no map could be read or parsed.
constexpr std::int32_t kDefaultCells = 60;
constexpr std::int32_t kMiniMapSide = 150;
constexpr std::uint32_t kBreakColour = 0x202060;
constexpr std::uint32_t kGateColour = 0x204060;
constexpr std::uint32_t kWallColour = 0x404040;
constexpr std::uint32_t kGoalColour = 0xFFFF00;
constexpr std::uint32_t kStartColour = 0x0000FF;
constexpr std::uint32_t kBoxColour = 0x00FFFF;

// A uniformly picked entry of a list.
const std::string& PickOne(const std::vector<std::string>& list) {
  // The list must not be empty, since size() - 1 would wrap; callers test that first. With three
  // entries a draw of 16384 gives 1.5, so index 1.
  const auto index = static_cast<std::size_t>(Rand() / 32768.0 * static_cast<double>(list.size()));
  return list[std::min(index, list.size() - 1)];
}

// The longer side gets 150 pixels and the other follows in proportion: 100 x 50 cells give 150 x
// 75. A 255 x 1 map would round to height 0, so the shorter side is kept at 1 or more.
IntPoint DefaultMiniMapSize(std::int32_t w, std::int32_t h) {
  if (w <= 0 || h <= 0) return {0, 0};
  if (w >= h) return {kMiniMapSide, std::max(1, kMiniMapSide * h / w)};
  return {std::max(1, kMiniMapSide * w / h), kMiniMapSide};
}

}  // namespace

// Holds the working state of a single load. LoadMap makes a new one each time, so the mini-map
// scale and the collected dungeon points never carry over from an earlier map. It only refers to
// the stage and the request, which must outlive Run.
class MapLoader {
 public:
  MapLoader(NewGameStage& stage, const MapLoadRequest& request) : s_(stage), request_(request) {}

  void Run();

 private:
  // A mini-map position put aside until every cell is painted, so that the floors of later cells
  // cannot cover it.
  struct DungeonPoint {
    std::int32_t x;
    std::int32_t y;
    std::uint32_t colour;
  };

  void SetEmptyCorners(FieldCell& cell, IntPoint point);
  void Floor(FieldCell& cell, const std::string& name, IntPoint point);
  void Object(FieldCell& cell, const std::string& name, IntPoint point);
  void Marker(FieldCell& cell, const MapRecord& record, IntPoint point);
  void PaintBlock(std::int32_t x0, std::int32_t y0, double countX, double countY, std::int32_t from,
                  std::int32_t grow, std::uint32_t colour);
  void AddMapObject(Chara* object) {
    if (object != nullptr) s_.mapObjects.push_back(object);
  }
  // Whether the map may make one more object, or mark one more point:
  // past the bounds a map's further objects and markers are ignored, in
  // file order.
  bool RoomForObject() const { return s_.mapObjects.size() < NewGameStage::kMostMapObjects; }
  bool RoomForMarker() const {
    // Castles and named points share one bound. The home castle that Run appends afterwards is not
    // checked against it.
    return s_.castles.size() + s_.namedPoints.size() < NewGameStage::kMostMarkers;
  }
  // An invisible blocker; false when the map has no room for it.
  bool PlaceInvisible(std::int32_t type, IntPoint point) {
    if (!RoomForObject()) return false;
    AddMapObject(
        PlaceBlock(ObjectChipDef::Invisible(type), s_.window, point.x, point.y, s_.IsQuarter()));
    return true;
  }
  void PlaceLargePicture(const ObjectChipDef& def, IntPoint point);
  // The bytes of the map file, or null (a missing, refused or unreadable
  // file).
  const std::vector<std::uint8_t>* ReadMapFile(std::vector<std::uint8_t>& bytes);
  void MarkBlocked(const FieldCell& cell) {
    if (s_.model != nullptr) s_.model->MarkBlockedCell(cell.row, cell.column);
  }
  // Run calls this last, once every blocked cell has been marked. In grid mode the graph is built
  // only on request.
  void BuildGraph() {
    if (s_.model == nullptr) return;
    if (s_.gridMode == 0 || request_.buildGraphInGridMode) s_.model->BuildRegionGraph();
  }

  NewGameStage& s_;
  const MapLoadRequest& request_;
  // Mini-map pixels per cell, often fractional. They stay 0 in grid mode, where nothing is
  // painted.
  double sx_ = 0;
  double sy_ = 0;
  std::vector<DungeonPoint> dungeonPoints_;
};

void NewGameStage::LoadMap(const MapLoadRequest& request) {
  MapLoader(*this, request).Run();
}

// On success the result points at the caller's buffer, so that buffer must live as long as the
// bytes are used. Null makes Run fall back to the empty default map. Only a file that is too large
// leaves an error text; a missing one stays silent.
const std::vector<std::uint8_t>* MapLoader::ReadMapFile(std::vector<std::uint8_t>& bytes) {
  const std::string path = FindDataFileInTree(request_.mapName + ".map", "stage/");
  if (path.empty()) return nullptr;
  switch (platform::ReadWholeFile(path, bytes, MapFileLimits::kMostFileBytes)) {
    case platform::WholeFile::Read:
      return &bytes;
    case platform::WholeFile::TooLarge:
      // Refused from its size: loaded as a damaged map is.
      s_.lastLoadError = "the map file is larger than " +
                         std::to_string(MapFileLimits::kMostFileBytes >> 20) + " MiB";
      ReportRefusedFile(path, Sjis("大きすぎます（") +
                                  std::to_string(MapFileLimits::kMostFileBytes >> 20) +
                                  Sjis("MBまで）"));
      return nullptr;
    case platform::WholeFile::Missing:
      break;
  }
  return nullptr;
}

// Run calls this for each cell before its records, and Floor calls it again once Init has given
// the cell its step, because the sort key depends on it: a corner value of 100 gives 101, or 108
// for a cell with a step.
void MapLoader::SetEmptyCorners(FieldCell& cell, IntPoint point) {
  cell.centre = point;
  s_.GetTileCorners(cell, point.x, point.y);
  cell.firstSortKey = cell.corners[Corner::A][1] + (cell.step != 0 ? 8 : 1);
  cell.secondSortKey = 0;
  cell.standing = 0;
}

void MapLoader::PaintBlock(std::int32_t x0, std::int32_t y0, double countX, double countY,
                           std::int32_t from, std::int32_t grow, std::uint32_t colour) {
  // Every whole offset from `from` up to below count + grow, on each axis.
  auto at = [](std::int32_t origin, double offset) {
    // Clamped while still a double, because converting a value outside the 32-bit range to an
    // integer is undefined.
    return static_cast<std::int32_t>(std::clamp(origin + offset, -2147483648.0, 2147483647.0));
  };
  // With 2.5 pixels a cell, from 0 and grow 0 cover offsets 0 to 2, while from -1 and grow 1 cover
  // -1 to 3. Walls thus reach a pixel into their neighbours and dungeon points, painted with 2,
  // reach further.
  s_.miniMap.Fill(at(x0, from), at(y0, from), at(x0, std::ceil(countX + grow)),
                  at(y0, std::ceil(countY + grow)), colour);
}

// Empties the stage, reads the records, sizes the grids, then fills the cells in row order. What
// depends on the complete map comes after the loop: sorting the castles, painting dungeon points,
// edge pictures, raising blocks and the region graph.
void MapLoader::Run() {
  NewGameStage& s = s_;
  s.gridMode = request_.gridMode ? 1 : 0;
  s.AllocateCells(0, 0);
  s.miniMap.Clear();
  s.bucketColumns = s.bucketRows = 0;
  s.bucketStart.clear();
  s.bucketCells.clear();
  s.ClearMapContent();
  // Cleared before the read below, which may set it.
  s.lastLoadError.clear();

  MapFileData data;
  bool haveRecords = false;
  std::vector<std::uint8_t> bytes;
  // Bytes in memory win over the map's name, and then no file is opened.
  const std::vector<std::uint8_t>* source =
      request_.memory != nullptr ? request_.memory : ReadMapFile(bytes);
  if (source != nullptr) {
    std::string error;
    if (ParseMapFile(*source, data, error)) {
      haveRecords = true;
    } else {
      s.lastLoadError = error;
    }
  }
  // A damaged map is loaded as 60 x 60 empty cells with its error kept, so the stage is usable
  // either way.
  const std::int32_t w = haveRecords ? data.width : kDefaultCells;
  const std::int32_t h = haveRecords ? data.height : kDefaultCells;

  // The path grids and cells must have their size before the loop, which marks blocked cells and
  // fetches each cell by row and column.
  if (s.model != nullptr) s.model->AllocatePathGrids(w, h);
  s.SetViewSize(s.gridMode != 0, 32 * w, 32 * h);
  s.AllocateCells(w, h);
  s.ComputeEdges();

  if (s.gridMode == 0) {
    const IntPoint size =
        s.hooks.miniMapSize ? s.hooks.miniMapSize(w, h) : DefaultMiniMapSize(w, h);
    // The divisors cannot be 0: the parser refuses empty sides and the default is 60. A 100 x 50
    // map at the default size gives 1.5 on both axes.
    sx_ = static_cast<double>(size.x) / w;
    sy_ = static_cast<double>(size.y) / h;
    s.miniMap.Reset(size.x, size.y, MiniMapGrid::kUnpainted);
  }

  s.home1 = HomePoint{};
  // Half of 32 pixels a cell, so the first home is the map's centre until an "@" marker moves it:
  // 60 cells give 960.
  s.home1.map = {16 * w, 16 * h};
  s.home1.stage = s.ToStage(s.home1.map);
  s.home2 = HomePoint{};

  for (std::int32_t row = 0; row < h; ++row) {
    for (std::int32_t column = 0; column < w; ++column) {
      FieldCell& cell = *s.GetCellAt(row, column);
      const IntPoint point = s.ToStage({column * 32 + 16, row * 32 + 16});
      SetEmptyCorners(cell, point);
      if (!haveRecords) continue;
      // Records act in file order, which decides both what is drawn over on the mini-map and which
      // objects still find room.
      for (const MapRecord& record :
           data.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                      static_cast<std::size_t>(column)]) {
        if (record.kind == 0) {
          Floor(cell, record.name, point);
        } else if (record.kind == 1) {
          Object(cell, record.name, point);
        } else {
          Marker(cell, record, point);
        }
      }
    }
  }

  // Only a map with castles gets the first home as one more. Its number -1 sorts before 0 to 9,
  // and the stable sort keeps file order among equal numbers. This waits for the loop because a
  // marker may have moved the home.
  if (!s.castles.empty()) {
    s.castles.push_back(
        std::make_unique<Castler>(s.home1.stage.x, s.home1.stage.y, s.home1.facing, -1));
    std::stable_sort(s.castles.begin(), s.castles.end(),
                     [](const auto& a, const auto& b) { return a->number < b->number; });
  }
  if (s.gridMode == 0) {
    for (const DungeonPoint& p : dungeonPoints_) PaintBlock(p.x, p.y, sx_, sy_, -2, 2, p.colour);
    // An edge picture depends on the neighbours on all four sides, so every cell must have its
    // floor by now.
    s.ApplyEdgeTiles();
    s.PrepareCells();
    for (Chara* object : s.mapObjects) {
      // Objects that are not blocks came from the static unit or dungeon hooks and are raised by a
      // hook as well.
      if (auto* block = dynamic_cast<Block*>(object)) {
        RaiseBlock(block, s);
      } else if (s.hooks.raiseStaticUnit) {
        s.hooks.raiseStaticUnit(object);
      }
    }
  }
  BuildGraph();
}

// Sets up the cell from its floor chip, and may add a blocker and an object. The random draws come
// in a fixed order, picture, altitude, then member; changing it would give other maps from the
// same seed. An unknown chip name only resets the corners.
void MapLoader::Floor(FieldCell& cell, const std::string& name, IntPoint point) {
  const FieldChipDef* def = s_.FindFieldChip(name);
  if (def != nullptr) {
    // When the list has entries the picture comes from it alone; the chip's own image is not among
    // the choices.
    const std::string& image = def->add2.empty() ? def->image : PickOne(def->add2);
    std::int32_t altitude = def->alt;
    if (def->altMax != 0) {
      // In real numbers: the range of two 32-bit values may pass the 32-bit
      // range.
      altitude = field::SaturateTrunc(
          def->alt + std::floor(Rand() / 32768.0 * (static_cast<double>(def->altMax) - def->alt)));
    }
    // Cells with a random altitude get the first smoothing pass only; those with a fixed one are
    // smoothed in full.
    const std::int32_t mode = def->smooth == 0   ? SmoothMode::None
                              : def->altMax != 0 ? SmoothMode::FirstPassOnly
                                                 : SmoothMode::Smoothed;
    cell.Init(image, altitude, def->name, def->attr, def->id, mode, def->step);
    // The cell is marked blocked only if its blocker found room, so the path grid and the objects
    // agree.
    if ((def->type == ObjectType::Coll || def->type == ObjectType::Wall ||
         def->type == ObjectType::Wall2) &&
        PlaceInvisible(def->type, point)) {
      MarkBlocked(cell);
    }
  }
  SetEmptyCorners(cell, point);
  if (def == nullptr) return;
  if (s_.gridMode == 0) {
    PaintBlock(static_cast<std::int32_t>(std::ceil(cell.column * sx_)),
               static_cast<std::int32_t>(std::ceil(cell.row * sy_)), sx_, sy_, 0, 0, def->color);
  }
  // Goes through Object, so the room check applies, and its colour is painted over the floor's.
  if (!def->member.empty()) Object(cell, PickOne(def->member), point);
}

// Places one object chip and notes its mini-map colour. An unknown name, or a map that is already
// full, leaves no trace at all. The hooks are optional; AddMapObject drops a null result, so later
// code can rely on the list holding real objects.
void MapLoader::Object(FieldCell& cell, const std::string& name, IntPoint point) {
  const ObjectChipDef* found = s_.FindObjectChip(name);
  if (found == nullptr || !RoomForObject()) return;
  const ObjectChipDef& def = *found;
  const bool quarter = s_.IsQuarter();
  std::uint32_t colour = 0;
  switch (def.type) {
    case ObjectType::Break:
    case ObjectType::Break2: {
      Chara* unit =
          s_.hooks.makeStaticUnit ? s_.hooks.makeStaticUnit(def, point, request_) : nullptr;
      AddMapObject(unit);
      // Both types become static units, but only the second is registered with the stage's hooks,
      // as a field object unless noStop is set and as a static unit.
      if (def.type == ObjectType::Break) {
        colour = kBreakColour;
      } else {
        if (unit != nullptr && def.noStop == 0 && s_.hooks.addFieldObject)
          s_.hooks.addFieldObject(unit);
        if (unit != nullptr && s_.hooks.addStaticUnit) s_.hooks.addStaticUnit(unit);
        colour = kGateColour;
      }
      break;
    }
    case ObjectType::Coll:
    case ObjectType::Wall:
    case ObjectType::Wall2:
      // With blk at 0 a single block stands for the object and closes just this cell; otherwise
      // the whole picture's area is covered.
      if (def.blk == 0) {
        Block* block = PlaceBlock(def, s_.window, point.x, point.y, quarter);
        AddMapObject(block);
        MarkBlocked(cell);
        if (block != nullptr && def.noStop == 0 && s_.hooks.addFieldObject)
          s_.hooks.addFieldObject(block);
      } else {
        PlaceLargePicture(def, point);
      }
      colour = kWallColour;
      break;
    case ObjectType::Goal:
    case ObjectType::Start:
    case ObjectType::Box: {
      Chara* object = s_.hooks.makeDungeonObject ? s_.hooks.makeDungeonObject(def, point) : nullptr;
      AddMapObject(object);
      if (object == nullptr) break;
      std::uint32_t dungeonColour = kBoxColour;
      if (def.type == ObjectType::Goal) {
        s_.dungeonGoal = object;
        dungeonColour = kGoalColour;
      } else if (def.type == ObjectType::Start) {
        s_.dungeonStart = object;
        dungeonColour = kStartColour;
      } else {
        // Listed only after the hook has returned: the dungeon object store numbers a new box by
        // the boxes already here.
        s_.treasureBoxes.push_back(object);
      }
      // Kept for the end of Run instead of setting colour, which would paint it now. In grid mode
      // the scales are 0 and the point is never painted.
      dungeonPoints_.push_back({static_cast<std::int32_t>(std::ceil(cell.column * sx_)),
                                static_cast<std::int32_t>(std::ceil(cell.row * sy_)),
                                dungeonColour});
      break;
    }
    default:
      // Other types are placed without blocking the cell or being painted, since colour stays 0.
      AddMapObject(PlaceBlock(def, s_.window, point.x, point.y, quarter));
      break;
  }
  if (s_.gridMode == 0 && colour != 0) {
    PaintBlock(static_cast<std::int32_t>(std::ceil(cell.column * sx_)),
               static_cast<std::int32_t>(std::ceil(cell.row * sy_)), sx_, sy_, -1, 1, colour);
  }
}

// A large picture: drawn by one object that blocks nothing, its footprint
// covered by invisible blockers every 16 pixels where the map has a free
// cell. The walk keeps to the field (and a margin in which a point may
// still fall in a cell): a picture larger than the map covers the map.
void MapLoader::PlaceLargePicture(const ObjectChipDef& def, IntPoint point) {
  // The copy loses its type so that the picture itself does not block; the blockers below take the
  // original type.
  ObjectChipDef picture = def;
  picture.type = ObjectType::None;
  AddMapObject(PlaceBlock(picture, s_.window, point.x, point.y, s_.IsQuarter()));
  if (s_.model == nullptr) return;
  // A point beyond the stage rect by this much lies beyond the map by more
  // than a cell, in either view.
  constexpr std::int64_t kMargin = 96;
  const IntRect& fieldRect = s_.stageRect;
  // A 64-wide picture at x 100 starts at 84 and is probed at 84, 100, 116 and 132. The sums are
  // 64-bit because a chip's size may be large.
  const std::int64_t left = std::int64_t{point.x} - def.width / 2 + 16;
  const field::ProbeSpan ys =
      field::ClampProbes(std::int64_t{point.y} - def.height + 32, std::int64_t{point.y} + 31, 16,
                         fieldRect.top - kMargin, fieldRect.bottom + kMargin);
  const field::ProbeSpan xs = field::ClampProbes(
      left, left + def.width - 1, 16, fieldRect.left - kMargin, fieldRect.right + kMargin);
  // Cells are marked only after the walk. Marked at once, a cell would count as blocked for the
  // next probe 16 pixels on, and would get one blocker instead of one for each probe that falls in
  // it.
  std::vector<std::pair<std::int32_t, std::int32_t>> noted;
  for (std::int64_t y = ys.first; y <= ys.last; y += 16) {
    for (std::int64_t x = xs.first; x <= xs.last; x += 16) {
      const IntPoint at{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
      const IntPoint map = s_.ToScreen(at);
      const std::int32_t column = map.x / 32, row = map.y / 32;
      if (column < 0 || row < 0 || column >= s_.model->PathWidth() ||
          row >= s_.model->PathHeight() || s_.model->IsBlockedCell(row, column)) {
        continue;
      }
      // Ends this row only; the following rows stop at their first free cell, as the map stays
      // full.
      if (!PlaceInvisible(def.type, at)) break;
      noted.emplace_back(row, column);
    }
  }
  for (const auto& [row, column] : noted) s_.model->MarkBlockedCell(row, column);
}

// Reads a marker's kind as two halves, the low one for the facing and the high one for flags: 0x34
// gives facing 2, or 3 in the quarter view, with flags 3. The name decides what is marked. Kinds 0
// and 1 never come here, so a low half of 0 or 1 always has a high half that is not 0.
void MapLoader::Marker(FieldCell& cell, const MapRecord& record, IntPoint point) {
  const std::int32_t low = record.kind & 0x0F;
  const std::int32_t flags = record.kind >> 4;
  const std::int32_t q = s_.IsQuarter() ? 1 : 0;
  // A true modulo: low nibbles 0 and 1 give facings 6 and 7.
  const std::int32_t facing = field::Wrap8(low - 2 + q);
  const std::string& name = record.name;
  // Flag 1 sets the facing, 2 gathers and 3 does both; otherwise the home keeps its defaults.
  auto applyFlags = [&](HomePoint& home) {
    if (flags == 1 || flags == 3) home.facing = facing;
    if (flags == 2 || flags == 3) home.gathered = 1;
  };
  const bool castle = name.size() == 2 && name[0] == '@' && name[1] >= '0' && name[1] <= '9';
  const bool named = !castle && name != "@" && name != "@@" && name != "#";
  // Homes need no room because they overwrite a fixed place, the last one in the file winning. The
  // "#" blocker is bounded by the room for objects.
  if ((castle || named) && !RoomForMarker()) return;
  if (castle) {
    s_.castles.push_back(std::make_unique<Castler>(
        point.x, point.y, (flags == 1 || flags == 3) ? facing : Unset, name[1] - '0'));
  } else if (name == "@") {
    s_.home1.map = {cell.column * 32 + 16, cell.row * 32 + 16};
    s_.home1.stage = point;
    applyFlags(s_.home1);
  } else if (name == "@@") {
    s_.home2.stage = point;
    applyFlags(s_.home2);
  } else if (name == "#") {
    SetEmptyCorners(cell, point);
    if (PlaceInvisible(ObjectType::Coll, point)) MarkBlocked(cell);
  } else {
    // Facing and flags are stored as read, unlike for homes, leaving their use to whoever looks
    // the point up.
    s_.namedPoints.push_back({name, point.x, point.y, facing, flags});
  }
}

// Gives a floor with edges the picture that fits its differing neighbours. The mask adds 1 for
// north, 2 for west, 4 for south and 8 for east, and indexes the suffixes: north and west make 3,
// "NW". One side or a corner of two has a picture; opposite sides, or three and more, keep the
// plain floor.
void NewGameStage::ApplyEdgeTiles() {
  static const char* const kSuffix[16] = {nullptr, "N",     "W",     "NW",   "S",     nullptr,
                                          "SW",    nullptr, "E",     "NE",   nullptr, nullptr,
                                          "SE",    nullptr, nullptr, nullptr};
  for (std::int32_t row = 0; row < mapHeight; ++row) {
    for (std::int32_t column = 0; column < mapWidth; ++column) {
      FieldCell& cell = *GetCellAt(row, column);
      const FieldChipDef* def = FindFieldChip(cell.chipName);
      if (def == nullptr || def->edge == 0) continue;
      std::int32_t mask = 0;
      const std::int32_t dx[4] = {0, -1, 0, 1};
      const std::int32_t dy[4] = {-1, 0, 1, 0};
      for (int i = 0; i < 4; ++i) {
        const std::int32_t c = column + dx[i], r = row + dy[i];
        // The map's border makes no edge.
        if (c < 0 || r < 0 || c >= mapWidth || r >= mapHeight) continue;
        const FieldCell& other = *GetCellAt(r, c);
        if (other.identity == cell.identity) continue;
        // With a joint set, only neighbours of that identity count as different.
        if (!def->joint.empty() && other.identity != def->joint) continue;
        mask |= 1 << i;
      }
      // Only the picture changes, never the identity, so the order in which cells are visited does
      // not matter.
      if (kSuffix[mask] != nullptr) cell.floorChip = GetChipUV(cell.identity + kSuffix[mask]);
    }
  }
}
