#pragma once

// The search for free ground a troop's member is placed by: breadth first
// from a start point over the points one step apart (a cell in grid mode,
// 16 pixels otherwise), in every direction from the troop's facing round,
// within the field (grid mode) or the stage, up to kSearchLimit points. The
// first point where the unit fits is where it stands.
//
// While a troop is placed in grid mode, what a search found holds for the
// next: whether a cell is free does not depend on the unit, and placing a
// simple unit only takes its cell, so the cells taken only grow. FreeGround
// keeps that knowledge for one troop's placing (ArrangeFormation): the
// search from the formation's centre, where every member whose slot lies off
// the stage starts, goes on from where the last one stopped; and a search
// that tried every point of its start's class (the points whole cells from
// it within the field) without a free one found that class full, so later
// searches from inside the field in it fail at once. Each counts the points
// a search of its own from the start would have tried, so that what a
// script pays for the placing is the same.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_set>

#include "core/Directions.h"
#include "core/IntRect.h"

class NewGameModel;
class NewGameStage;
class Unit;

class FreeGroundSearch {
 public:
  static constexpr std::size_t kSearchLimit = 65536;

  FreeGroundSearch(IntPoint start, std::int32_t direction, bool grid, const IntRect& field,
                   const NewGameStage* stage);
  // The next point in the search's order where the unit fits, or none. The
  // point found is expanded at the next call, as a search that found it
  // taken would.
  std::optional<IntPoint> Next(Unit& unit, NewGameModel* model);
  // The points tried from the start so far.
  std::uint64_t Probed() const { return probed_; }
  // The points tested for the unit's fit so far.
  std::uint64_t Tested() const { return tested_; }
  // Whether every point the search can reach was tried.
  bool Exhausted() const { return queue_.empty() && !found_; }

 private:
  bool Inside(IntPoint p) const;
  void Expand(IntPoint p);

  IntPoint start_;
  std::int32_t direction_;
  bool grid_;
  IntRect field_;
  const NewGameStage* stage_;
  std::unordered_set<std::int64_t> visited_;
  std::deque<IntPoint> queue_;
  std::optional<IntPoint> found_;
  std::uint64_t probed_ = 0;
  std::uint64_t tested_ = 0;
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
  static std::size_t ClassOf(IntPoint p);

  // The search from the fallback point, gone on with by each member that
  // starts there.
  std::optional<FreeGroundSearch> fromFallback_;
  // For each class known full, the points its search tried; 0 for a class
  // not known full.
  std::array<std::uint64_t, 32 * 32> fullClasses_{};
  std::uint64_t tested_ = 0;
};
