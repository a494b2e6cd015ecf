#pragma once

// The spatial index of the world's drawables: every filed Chara sits in a
// square grid of 128-pixel cells by the centre of its rect, or, outside the
// grid, in an overflow cell found by its floored point. The renderer asks
// it for the objects under a rectangle, sorted into seven draw layers.
//
// The battle's model derives from it and adds its own buckets; the engine
// makes exactly one model.

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/IntRect.h"

class Chara;
class GameWindow;

// The order of layer 0: by the sort depth, then by the serial (both copied
// into the objects' sort keys by the query).
bool CompareCharaSortKeys(const Chara* a, const Chara* b);

class GameModel {
 public:
  // Decides whether an object whose view-filter flag is set is drawn: the
  // battle's fog of war.
  class BlindFilter {
   public:
    virtual ~BlindFilter() = default;
    // True hides the object.
    virtual bool IsHidden(Chara& chara) = 0;
  };

  using Cell = std::vector<Chara*>;
  // Layers -3..3, bucket 0 holding layer -3.
  static constexpr std::int32_t kLowestLayer = -3;
  static constexpr std::int32_t kLayerCount = 7;
  using Buckets = std::array<std::vector<Chara*>, kLayerCount>;

  static constexpr std::int32_t kCellSize = 128;
  static constexpr std::int32_t kCellMask = -kCellSize;
  static constexpr std::int32_t kCellShift = 7;
  static constexpr std::size_t kCellReserve = 50;

  // A grid of cellsPerSide x cellsPerSide cells, covering world pixels from 0
  // to cellsPerSide * 128 - 1 on both axes.
  explicit GameModel(std::int32_t cellsPerSide);
  virtual ~GameModel() = default;
  GameModel(const GameModel&) = delete;
  GameModel& operator=(const GameModel&) = delete;

  // Owner set, serial counter 0, no filter. The cells are not touched.
  virtual void Reset(GameWindow* window);
  // Empties every cell. Each filed object is handled once: a pooled one is
  // given back to its pool, a long-lived one (NoDeletedObject) is left
  // alone, any other is deleted. Overflow cells stay in the map.
  virtual void Clear();

  // The cell of a point: the grid cell inside the grid, else the overflow
  // cell at the point floored to multiples of 128, made only when create is
  // set (null otherwise when it does not exist yet).
  Cell* GetCell(std::int32_t x, std::int32_t y, bool create);

  // Files the object in the cell of its rect centre and stamps it with the
  // next serial, which is returned. The cell is remembered in the object.
  std::int32_t AddObject(Chara* chara);
  // Takes the object out of the cell it was filed in (the cell's order is
  // not kept), even when its rect has changed since; nothing when this
  // model does not hold it. An object the model has no record of is looked
  // for in the cell of its rect centre only.
  void RemoveObject(Chara* chara);
  // Called before the rect changes: refiles the object when its new centre
  // lies in another cell than the one it is filed in, with a new serial;
  // otherwise nothing happens.
  void MoveObject(Chara* chara, std::int32_t newCenterX, std::int32_t newCenterY);

  // The objects that overlap the rect, by layer. The buckets are kept by
  // the query and valid until its next call. The extra objects (floor cells
  // that stand up like objects) join layer 0 with the sort keys they hold;
  // layer 0 is sorted by CompareCharaSortKeys, the other layers keep cell
  // order. Objects are filed by their centre, so only the cells the rect
  // touches and one more on every side are visited.
  const Buckets& QueryRect(const IntRect& rect, const std::vector<Chara*>* extra);

  // The rect centre by which an object is filed: left + (width >> 1),
  // top + (height >> 1).
  static std::pair<std::int32_t, std::int32_t> CenterOf(const IntRect& rect);

  GameWindow* owner = nullptr;  // not owned
  std::int32_t serialCounter = 0;
  std::int32_t cellsPerSide;
  std::vector<Cell> grid;  // row by row
  // Cells outside the grid, by their top-left point.
  std::map<std::pair<std::int32_t, std::int32_t>, Cell> overflow;
  BlindFilter* filter = nullptr;  // not owned

 private:
  // Appends the object to the cell of the point and records the filing.
  void File(Chara* chara, std::int32_t x, std::int32_t y);
  // Takes one entry of the object out; see RemoveObject.
  void Unfile(Chara* chara);
  bool TakeOutAnywhere(const Chara* chara);
  std::int32_t NextSerial();

  Buckets buckets_;
};
