#pragma once

// The search for free ground a troop's member is placed by: breadth first
// from a start point over the points one step apart (a cell in grid mode,
// 16 pixels otherwise), in every direction from the troop's facing round,
// within the field (grid mode) or the stage, up to kSearchLimit points. The
// first point where the unit fits is where it stands.
//
// While one troop is placed (ArrangeFormation) nothing moves or leaves and
// units are only added, so a point where a unit did not fit stays so. Which
// points fit depends on the unit only through its kind: nothing in grid
// mode (a cell is free or taken), its collision profile otherwise (radii,
// side, whether its gates let it through). FreeGround keeps what the
// searches learn for each kind: the search from the formation's centre,
// where every member whose slot lies off the stage starts, is made once and
// each kind goes on from the point its last member took; and a search that
// tried every point it could reach (a class: the points whole steps from
// its start, within the field or the stage) without ground found that class
// full for its kind, so later searches of the kind from inside it fail at
// once. Each counts the points a search of its own from its start would have
// tried, so that what a script pays for the placing is the same.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <unordered_set>
#include <vector>

#include "battle/field/model/NewGameModel.h"
#include "core/Directions.h"
#include "core/IntRect.h"

class NewGameStage;
class Unit;

class FreeGroundSearch {
 public:
  static constexpr std::size_t kSearchLimit = 65536;

  FreeGroundSearch(IntPoint start, std::int32_t direction, bool grid, const IntRect& field,
                   const NewGameStage* stage);
  // The next point in the search's order, or none after the last.
  std::optional<IntPoint> Next();
  // The points given so far.
  std::uint64_t Probed() const { return probed_; }
  // Whether every point the search can reach was given.
  bool Exhausted() const { return queue_.empty(); }
  // The points reached so far: all that can be, once exhausted.
  const std::unordered_set<std::int64_t>& Reached() const { return visited_; }
  // Whether a search goes on from the point: it is within the field (grid
  // mode) or the stage.
  static bool Inside(IntPoint p, bool grid, const IntRect& field, const NewGameStage* stage);

  // The point's key among those reached.
  static std::int64_t Key(IntPoint p) {
    return (static_cast<std::int64_t>(p.y) << 32) | static_cast<std::uint32_t>(p.x);
  }

 private:
  void Expand(IntPoint p);

  std::int32_t direction_;
  bool grid_;
  IntRect field_;
  const NewGameStage* stage_;
  std::unordered_set<std::int64_t> visited_;
  std::deque<IntPoint> queue_;
  std::uint64_t probed_ = 0;
};

class FreeGround {
 public:
  // Places the unit at the nearest free point found from (x, y) (the
  // fallback point when (x, y) is off the stage) facing the direction;
  // marks it dead when there is none. Returns the points tried. Without a
  // FreeGround (null), nothing is kept from one search to the next.
  static std::uint64_t Place(FreeGround* kept, Unit& unit, std::int32_t x, std::int32_t y,
                             std::int32_t direction, std::int32_t fallbackX,
                             std::int32_t fallbackY);
  // The points tested for a unit's fit through this FreeGround so far.
  std::uint64_t Tested() const { return tested_; }

 private:
  // The points of one class a search of a kind tried every one of without
  // ground, as steps from the class's origin.
  struct FullClass {
    IntRect box;                       // the steps held; right and bottom past them
    std::vector<std::uint64_t> bits;   // row by row over the box, when it is dense
    std::vector<std::int64_t> sorted;  // the steps' keys otherwise
    std::uint64_t probed = 0;
    bool Holds(IntPoint step) const;
  };
  using Kind = NewGameModel::CollisionProfile;

  // The kind the unit's fit is known by, or none when what a search learns
  // does not hold for the next.
  std::optional<std::size_t> KindOf(Unit& unit, NewGameModel* model, bool grid);
  static std::size_t ClassOf(IntPoint p, std::int32_t spacing);
  const FullClass* FullFor(std::size_t kind, IntPoint start, std::int32_t spacing) const;
  void RememberFull(std::size_t kind, IntPoint start, const FreeGroundSearch& search,
                    std::int32_t spacing);

  std::uint64_t tested_ = 0;
  std::map<Kind, std::size_t> kinds_;
  // The search from the fallback point, the points it gave in order, and
  // for each kind the first of them not known to refuse it.
  std::optional<FreeGroundSearch> fromFallback_;
  IntPoint fallbackStart_;
  std::int32_t fallbackDirection_ = 0;
  std::vector<IntPoint> fallbackOrder_;
  std::vector<std::size_t> fallbackNext_;
  // For each kind and class, what searches found full.
  std::map<std::pair<std::size_t, std::size_t>, std::vector<FullClass>> full_;
};
