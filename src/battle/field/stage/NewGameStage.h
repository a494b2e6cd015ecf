#pragma once

// The ground of every battle: the scenario's chip definitions, the cells of
// the current map with their floor chips and altitudes, the quarter-view
// preparation of the cells, the cell and ground-height lookups, and what
// the map marks (home points, named points, castle points, map objects).
//
// Map points are those of the battle-map file (cell (c, r) covers the 32 x
// 32 square from (32c, 32r)); stage points are those units live in. They
// are the same in the flat view; in the quarter view the stage is the map
// turned by 45 degrees and stretched (GameStage::ToStage / ToScreen).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/field/map/MapFile.h"
#include "battle/field/stage/ChipDefinitions.h"
#include "battle/field/stage/FieldCell.h"
#include "battle/field/stage/MapPoints.h"
#include "core/Installed.h"
#include "core/view/GameStage.h"

class Castler;
class Chara;
class FieldSide;
class GameData;
class GameWindow;
class NewGameModel;

// What a map load asks for.
struct MapLoadRequest {
  std::string mapName;                                // looked up as stage/NAME.map
  const std::vector<std::uint8_t>* memory = nullptr;  // a map already in memory instead
  bool gridMode = false;
  // In grid mode the region graph is built only when this is set.
  bool buildGraphInGridMode = false;
  // Given to walls and breakable objects: the battle event's "castle", or
  // the spot's "castle" times 100 when it has an owner, else 0.
  std::int32_t castleValue = 0;
  const void* power = nullptr;  // the map's owner, handed to the hooks
  FieldSide* side = nullptr;    // the defender, handed to the hooks
};

// The objects a map creates that belong to the battle units and the
// dungeons, and the game-flow lists they join. Unset hooks create nothing.
struct MapObjectHooks {
  // A wall or breakable object (types break, break2 and gate) at a stage
  // point; null when none was made.
  Hook<Chara*(const ObjectChipDef&, IntPoint, const MapLoadRequest&)> makeStaticUnit{
      "MapObjectHooks::makeStaticUnit"};
  // Lifts a static unit by the altitude of its cell.
  Hook<void(Chara*)> raiseStaticUnit{"MapObjectHooks::raiseStaticUnit"};
  // A dungeon exit (goal), entrance (start) or treasure box at a stage
  // point; null when none was made.
  Hook<Chara*(const ObjectChipDef&, IntPoint)> makeDungeonObject{
      "MapObjectHooks::makeDungeonObject"};
  // The battle's field objects that stop units, and its static units.
  Hook<void(Chara*)> addFieldObject{"MapObjectHooks::addFieldObject"};
  Hook<void(Chara*)> addStaticUnit{"MapObjectHooks::addStaticUnit"};
  // Sizes the mini-map for a map of width x height cells; the longer side
  // 150 pixels when unset.
  std::function<IntPoint(std::int32_t, std::int32_t)> miniMapSize;
};

class NewGameStage : public GameStage {
 public:
  NewGameStage();
  ~NewGameStage() override;

  // Start-up: the transforms, the quarter-view setting, the window that
  // owns the map's objects, the model, and every "object" and then every
  // "field" definition of the game data.
  void LoadChipDefinitions(const GameData& data, bool quarterView, GameWindow* window,
                           NewGameModel* model);

  // Replaces the map by a battle-map file or a map in memory (MapLoader.cpp).
  // A missing, unreadable or damaged map gives an empty 60 x 60 map;
  // lastLoadError then says why (empty after a good load or a missing file).
  void LoadMap(const MapLoadRequest& request);
  // An empty flat map of the given size in pixels.
  void ResetMap(std::int32_t width, std::int32_t height);
  // Replaces the cells by width x height new ones.
  void AllocateCells(std::int32_t width, std::int32_t height);

  bool IsQuarter() const { return IsQuarterView() && gridMode == 0; }

  // The most map objects a map makes (floor blockers, objects, the
  // blockers of large pictures) and the most castle and named points it
  // marks; a map's further ones are ignored, in file order. A drawn map of
  // the largest size (255 x 255 cells) covered with forest makes one tree
  // a cell and holds a few dozen points; a dungeon floor one point a
  // monster.
  static constexpr std::size_t kMostMapObjects = MapFileLimits::kMostRecords;
  static constexpr std::size_t kMostMarkers = 8192;

  // The highest a prepared cell stands above or below its flat place, in
  // pixels: the quarter view's cell preparation clamps altitudes to it, so
  // a point is never raised (ElevatePoint) by more.
  static constexpr std::int32_t kAltitudeLimit = 256;

  // The quarter-view pass over the cells after a load: raised flags,
  // altitude smoothing, corner stitching, the cell lookup buckets. Nothing
  // in the flat view or grid mode.
  virtual void PrepareCells();
  // A cell's four corners for a tile centred at the stage point.
  virtual void GetTileCorners(FieldCell& cell, std::int32_t x, std::int32_t y);
  // The cell under a stage point, clamped into the map; null without cells.
  FieldCell* GetCell(std::int32_t x, std::int32_t y) const;
  // The cell at a row and column, each clamped into the map.
  FieldCell* GetCellAt(std::int32_t row, std::int32_t column) const;
  const std::vector<FieldData*>& GetCellsInRect(std::int32_t left, std::int32_t top,
                                                std::int32_t right, std::int32_t bottom) override;
  // A point on the drawn ground to the stage point under it.
  IntPoint ElevatePoint(std::int32_t x, std::int32_t y, bool useCache);
  // Where the line through the two stage points meets the map edge that
  // lies in the direction of travel.
  IntPoint EdgePointToward(IntPoint from, IntPoint toward) const;

  // The entries of the ground-height table: one per 4-pixel square of the
  // stage rect once a height was looked up, 0 before.
  std::size_t HeightEntries() const { return heights_.size(); }

  // Definitions.
  const FieldChipDef* FindFieldChip(const std::string& name) const;
  const ObjectChipDef* FindObjectChip(const std::string& name) const;

  std::uint8_t gridMode = 0;
  GameWindow* window = nullptr;   // owner of the map objects; not owned
  NewGameModel* model = nullptr;  // not owned
  MapObjectHooks hooks;

  ObjectChipMap objectChips;
  FieldChipMap fieldChips;

  MiniMapGrid miniMap;
  std::vector<Chara*> mapObjects;  // in creation order; not owned
  std::vector<NamedPoint> namedPoints;
  HomePoint home1;
  HomePoint home2;
  std::vector<std::unique_ptr<Castler>> castles;  // by number
  // The map edges as seen on the stage: top, left, bottom, right, each by
  // its two end points.
  IntPoint edges[4][2] = {};
  Chara* dungeonStart = nullptr;
  Chara* dungeonGoal = nullptr;
  std::vector<Chara*> treasureBoxes;
  std::string lastLoadError;

  // The cell lookup buckets of the quarter view: 16 x 16-pixel squares of
  // the stage rect, each listing the cells whose tile touches it.
  static constexpr std::int32_t kBucketSize = 16;
  std::int32_t bucketColumns = 0;
  std::int32_t bucketRows = 0;
  std::vector<std::uint32_t> bucketStart;  // bucketColumns * bucketRows + 1
  std::vector<FieldCell*> bucketCells;

 private:
  void ClearMapContent();
  void ClearHeights();
  void BuildBuckets();
  void ComputeEdges();
  // The altitude of the tile drawn nearest to a stage point.
  std::int32_t NearestTileAltitude(std::int32_t x, std::int32_t y) const;
  void ApplyEdgeTiles();

  friend class MapLoader;

  std::unique_ptr<FieldCell[]> cellStore_;
  // Ground heights of 4-pixel squares of the stage rect, filled on demand;
  // kNoHeight where not yet looked up.
  static constexpr std::int16_t kNoHeight = -32768;
  std::vector<std::int16_t> heights_;
  std::int32_t heightColumns_ = 0;
  std::int32_t heightRows_ = 0;
};
