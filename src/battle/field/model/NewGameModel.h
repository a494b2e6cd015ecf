#pragma once

// The battle world model: besides the drawable index of its base, where
// battle units and map objects stand, so that units can test collisions,
// find an enemy in contact and free ground, and missiles can find what they
// hit; and the path graph of the map with its route search.
//
// Free mode (watched battles, dungeon floors) files units and map objects
// in 64-pixel buckets; grid mode (the unwatched battle) holds one occupant
// per 32-pixel cell.
//
// Results that are vectors are kept by the model and valid until the next
// call of the same operation. Main thread only.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "battle/field/model/Region.h"
#include "core/Directions.h"
#include "core/IntRect.h"
#include "core/view/GameModel.h"

class Chara;
class FieldFlow;
class FieldMissile;
class FieldSide;
class FieldTroop;
class FieldUnit;
class NewGameStage;

class NewGameModel : public GameModel {
 public:
  static constexpr std::int32_t kWorldExtent = 16320;
  static constexpr std::int32_t kBucketSize = 64;
  static constexpr std::int32_t kBucketMask = -64;
  static constexpr std::int32_t kBucketShift = 6;
  static constexpr std::int32_t kGridCells = 255;
  // The route cache holds at most this many routes less one.
  static constexpr std::size_t kRouteCacheLimit = 8192;

  explicit NewGameModel(std::int32_t worldExtent = kWorldExtent);
  ~NewGameModel() override;

  // ---- Battle index ----
  void BindStage(bool gridMode, NewGameStage* stage);
  // Files a unit at its model position, any other object at its centre
  // (grid mode: map objects only). The drawable filing of the base is not
  // touched.
  void AddObject(Chara* chara);
  void AddUnit(FieldUnit* unit, std::int32_t x, std::int32_t y);
  void RemoveUnit(FieldUnit* unit);
  void MoveUnit(FieldUnit* unit, std::int32_t x, std::int32_t y);

  // How deeply a unit standing at (x, y) would overlap the map edge and
  // its neighbours; the scan stops once the limit is reached. Without a
  // unit only the map edge counts (radius 16).
  std::int32_t GetCollisionDepth(FieldUnit* unit, std::int32_t x, std::int32_t y,
                                 std::int32_t limit);
  // All the collision depth reads of the unit whose standing it measures:
  // two units alike in it meet the same depth at every point, as long as
  // neither is filed (a unit does not meet itself).
  struct CollisionProfile {
    std::int32_t own = 16;   // its radius toward anything
    std::int32_t ally = 16;  // toward an ally that moves and fights nobody
    const FieldSide* side = nullptr;
    bool passesGates = false;  // its side's gates let it through
    auto operator<=>(const CollisionProfile&) const = default;
  };
  CollisionProfile ProfileOf(const FieldUnit& unit) const;
  // Whether the unit is filed under its model position.
  bool Files(FieldUnit& unit) const;
  FieldUnit* FindContactEnemy(FieldUnit* unit);
  Chara* FindFirstHit(const FieldMissile& missile);
  const std::vector<Chara*>& CollectHits(const FieldMissile& missile);
  FieldMissile* FindInterceptedMissile(const FieldMissile& missile,
                                       const std::vector<FieldMissile*>& candidates);
  // Breadth-first search for the nearest free place. FindFreeCell searches
  // at most kFreePlaceReach pixels (grid mode: cells) from the start.
  std::optional<IntPoint> FindFreeCell(FieldUnit* unit, std::int32_t x, std::int32_t y,
                                       std::int32_t facing);
  std::optional<IntPoint> FindFreeCellWithin(FieldUnit* unit, std::int32_t x, std::int32_t y,
                                             std::int32_t facing, std::int32_t maxDistance);
  static constexpr std::int32_t kFreePlaceReach = 2048;
  static constexpr std::int32_t kFreeCellReach = 64;
  // The squares along a missile whose image turns with its flight, or its
  // box alone.
  std::vector<IntRect> Slices(const FieldMissile& missile) const;
  bool HasAllyAhead(FieldUnit* unit, double angle);
  FieldUnit* FindUnitInRect(const IntRect& rect, std::int32_t sideMask,
                            std::vector<FieldUnit*>* out);
  FieldUnit* CollectUnitsInRect(const IntRect& rect, std::int32_t sideMask,
                                std::vector<FieldUnit*>* out);
  FieldUnit* FindUnitWithin(std::int32_t sideKind, std::int32_t x, std::int32_t y,
                            const FieldUnit* excluded, double distance);
  FieldUnit* FindUnitNear(FieldUnit* unit, std::int32_t sideKind, double distance);
  const std::vector<FieldUnit*>& CollectGatesNear(std::int32_t left, std::int32_t top,
                                                  std::int32_t right, std::int32_t bottom);
  bool IsObjectNear(const FieldTroop& troop, std::int32_t x, std::int32_t y);

  // The distinct buckets (indices of row * bucketsPerSide + column) met by
  // probe points every `step` pixels from 64 pixels before the rect to 64
  // pixels beyond it, rows outer, each point first raised to the ground
  // when asked; in the order first met. The probes keep to the field (the
  // world without a stage) and a margin around it in which they may still
  // meet what stands on it, so a rect of any size costs at most the field's
  // probes; a rect within the margin is walked whole.
  const std::vector<std::size_t>& BucketsAround(const IntRect& rect, std::int32_t step, bool raise);

  // The occupant of a grid-mode cell; null outside the field.
  Chara* GridOccupant(std::int32_t column, std::int32_t row) const;
  const std::vector<Chara*>& BucketAt(std::int32_t x, std::int32_t y) const;

  // ---- Path graph (PathGraph.cpp, RouteSearch.cpp) ----
  void AllocatePathGrids(std::int32_t w, std::int32_t h);
  void MarkBlockedCell(std::int32_t row, std::int32_t column);
  bool IsBlockedCell(std::int32_t row, std::int32_t column) const;
  void BuildRegionGraph();
  // Waypoints in stage pixels between the two stage points; empty: walk
  // straight. Owned by the model, valid until evicted or the next map load.
  const std::vector<IntPoint>& FindRoute(bool quick, FieldUnit* unit, std::int32_t x0,
                                         std::int32_t y0, std::int32_t x1, std::int32_t y1);

  const std::vector<std::unique_ptr<Region>>& Regions() const { return regions_; }
  Region* RegionAt(std::int32_t column, std::int32_t row) const;
  std::int32_t BlockIdAt(std::int32_t column, std::int32_t row) const;
  std::size_t RouteCacheSize() const { return routes_.size(); }
  bool IsRouteCached(std::int32_t startBlock, std::int32_t endBlock, bool quick) const;
  std::int32_t PathWidth() const { return pathWidth_; }
  std::int32_t PathHeight() const { return pathHeight_; }

  NewGameStage* stage = nullptr;  // not owned
  FieldFlow* flow = nullptr;      // set while a watched battle runs; not owned
  bool gridMode = false;
  // The context settings unit_confusion_miss and btl_gate_through.
  std::int32_t confusionMissPercent = 50;
  std::int32_t gateThrough = 500;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t bucketsPerSide;

 private:
  std::size_t BucketIndex(std::int32_t x, std::int32_t y) const;
  std::int32_t CampOf(FieldUnit* unit);
  bool GridCellExists(std::int32_t column, std::int32_t row) const;
  Chara*& GridCell(std::int32_t column, std::int32_t row);
  bool UnitQualifies(const FieldMissile& missile, FieldUnit* shooter, std::int32_t targetCamp,
                     FieldUnit* candidate) const;
  bool ObjectBlocks(const FieldMissile& missile, FieldUnit* shooter, Chara* object, bool obstacles);
  // A qualifying unit or a blocking map object that overlaps the slice.
  bool HitsSlice(const FieldMissile& missile, FieldUnit* shooter, std::int32_t targetCamp,
                 bool obstacles, const IntRect& slice, Chara* object);
  // The distinct rows (or columns) of buckets, clamped to the world, that
  // probes every `step` pixels from `from` to `to` meet, in order.
  std::vector<std::int32_t> ProbedCells(std::int64_t from, std::int64_t to,
                                        std::int32_t step) const;
  std::optional<IntPoint> SearchFree(FieldUnit* unit, std::int32_t x, std::int32_t y,
                                     std::int32_t facing, std::int32_t limit,
                                     std::int32_t maxDistance);

  // Path graph helpers.
  void FreePathGraph();
  bool IsStraightWayClear(IntPoint start, IntPoint end, std::int32_t count, bool fine) const;
  std::optional<IntPoint> FindNearestRegionCell(std::int32_t x, std::int32_t y,
                                                std::int32_t direction) const;
  std::vector<IntPoint> SearchRegions(Region* start, Region* goal, IntPoint startCell, bool quick);
  // The links' portal rules in region order (after the graph is built).
  void BuildPortalRules();

  // Working tables kept from search to search (no allocation per search):
  // an entry counts only when its mark is the current round's.
  struct SearchTables {
    std::vector<std::uint32_t> mark;
    std::uint32_t round = 0;
    void Resize(std::size_t count) {
      mark.assign(count, 0);
      round = 0;
    }
    // A new search: nothing marked.
    void Begin() {
      if (++round == 0) {
        std::fill(mark.begin(), mark.end(), 0);
        round = 1;
      }
    }
    bool Marked(std::size_t i) const { return mark[i] == round; }
    // Marks the entry; false when it was marked already.
    bool Mark(std::size_t i) {
      if (mark[i] == round) return false;
      mark[i] = round;
      return true;
    }
  };

  std::vector<Chara*> cellTable_;  // kGridCells x kGridCells
  std::vector<std::vector<Chara*>> buckets_;
  bool filed_ = false;  // anything filed in the buckets or the table since they were cleared
  std::vector<Chara*> hits_;
  // The objects a query has taken already (hits, units in a rect, gates).
  std::unordered_set<const Chara*> seenObjects_;
  std::vector<FieldUnit*> gates_;
  std::vector<std::size_t> bucketsAround_;

  // Path graph.
  std::int32_t pathWidth_ = 0;
  std::int32_t pathHeight_ = 0;
  std::int32_t coarseWidth_ = 0;
  std::int32_t coarseHeight_ = 0;
  std::vector<std::uint8_t> blocked_;
  std::vector<std::uint8_t> coarseBlocked_;
  std::vector<std::int32_t> blockIds_;
  std::vector<Region*> regionGrid_;
  std::vector<std::unique_ptr<Region>> regions_;
  // The links of region i are portalRules_[portalRuleStarts_[i] ..
  // portalRuleStarts_[i + 1]), in the region's link order.
  std::vector<PortalRule> portalRules_;
  std::vector<std::uint32_t> portalRuleStarts_;
  // The same links four at a time: region i's are portalGroups_[
  // portalGroupStarts_[i] .. portalGroupStarts_[i + 1]).
  std::vector<PortalGroup> portalGroups_;
  std::vector<std::uint32_t> portalGroupStarts_;
  // The region search: what it knows of each region, small and in one
  // entry so that a step touches little memory, and the queue (first in,
  // first out; a region may be queued again). An entry not reached in this
  // search has an infinite cost and the largest hops, so a first reach is
  // a cheaper way like any other. Every region a search reaches is queued,
  // so the next search puts back the entries of the first `searchTouched_`
  // regions in the queue. One entry more than regions: the stand-in that
  // links filling a group of four lead to, which no step changes.
  struct RegionSearchState {
    double cost = std::numeric_limits<double>::infinity();
    std::int32_t hops = std::numeric_limits<std::int32_t>::max();
    // The entry cell: x in the low 16 bits, y in the high; the top bit marks
    // a region taken off the queue with the cost and hops it still has
    // (taking it off again changes nothing).
    std::uint32_t entry = 0;
  };
  std::vector<RegionSearchState> searchStates_;
  std::vector<std::int32_t> searchQueue_;
  std::size_t searchTouched_ = 0;
  // The buckets BucketsAround has met.
  SearchTables bucketMarks_;
  // The nearest-cell search's visited cells and queue.
  mutable SearchTables nearCells_;
  mutable std::vector<IntPoint> nearQueue_;

  // The route cache: the start and end blocks and the quick flag, each kept
  // whole in the key.
  struct RouteKey {
    std::int32_t startBlock;
    std::int32_t endBlock;
    bool quick;
    bool operator==(const RouteKey&) const = default;
  };
  struct RouteKeyHash {
    std::size_t operator()(const RouteKey& key) const;
  };
  struct CachedRoute {
    std::vector<IntPoint> points;
    std::list<RouteKey>::iterator recency;
  };
  std::unordered_map<RouteKey, CachedRoute, RouteKeyHash> routes_;
  std::list<RouteKey> recency_;  // most recent first
  std::vector<IntPoint> noRoute_;
};
