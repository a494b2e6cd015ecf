#include "core/view/GameModel.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include "core/view/Chara.h"
#include "core/view/F_Chara.h"
#include "core/loop/NoDeletedObject.h"

namespace {

std::int32_t Wrap(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Removes the first entry equal to the object by moving the last entry into
// its place. False when the cell does not hold it.
bool TakeOut(GameModel::Cell& cell, const Chara* chara) {
  auto found = std::find(cell.begin(), cell.end(), chara);
  if (found == cell.end()) return false;
  *found = cell.back();
  cell.pop_back();
  return true;
}

}  // namespace

bool CompareCharaSortKeys(const Chara* a, const Chara* b) {
  if (a->firstSortKey != b->firstSortKey) return a->firstSortKey < b->firstSortKey;
  return a->secondSortKey < b->secondSortKey;
}

GameModel::GameModel(std::int32_t side) : cellsPerSide(std::max(side, 0)) {
  grid.resize(static_cast<std::size_t>(cellsPerSide) * static_cast<std::size_t>(cellsPerSide));
  for (Cell& cell : grid) cell.reserve(kCellReserve);
}

void GameModel::Reset(GameWindow* window) {
  owner = window;
  serialCounter = 0;
  filter = nullptr;
}

void GameModel::Clear() {
  // Collected first and the cells emptied before anything is deleted, so
  // that a destructor that reaches into the model finds no freed entries.
  std::vector<Chara*> objects;
  std::unordered_set<Chara*> seen;
  auto collect = [&](Cell& cell) {
    for (Chara* chara : cell) {
      if (chara != nullptr && seen.insert(chara).second) objects.push_back(chara);
    }
    cell.clear();
  };
  for (Cell& cell : grid) collect(cell);
  for (auto& [point, cell] : overflow) collect(cell);

  for (Chara* chara : objects) {
    if (chara->filing.model == this) chara->filing = {};
    if (chara->IsPooled()) {
      if (auto* pooled = dynamic_cast<F_Chara*>(chara)) pooled->inUse = 0;
      continue;
    }
    if (dynamic_cast<NoDeletedObject*>(chara) != nullptr) continue;
    delete chara;
  }
}

GameModel::Cell* GameModel::GetCell(std::int32_t x, std::int32_t y, bool create) {
  if (x >= 0 && y >= 0 && (x >> kCellShift) < cellsPerSide && (y >> kCellShift) < cellsPerSide) {
    return &grid[static_cast<std::size_t>(y >> kCellShift) *
                     static_cast<std::size_t>(cellsPerSide) +
                 static_cast<std::size_t>(x >> kCellShift)];
  }
  // The mask floors negative values too: -1 lies in the cell at -128.
  const std::pair<std::int32_t, std::int32_t> key{x & kCellMask, y & kCellMask};
  auto found = overflow.find(key);
  if (found != overflow.end()) return &found->second;
  if (!create) return nullptr;
  Cell& cell = overflow[key];
  cell.reserve(kCellReserve);
  return &cell;
}

std::pair<std::int32_t, std::int32_t> GameModel::CenterOf(const IntRect& rect) {
  const std::int32_t width = Wrap(std::int64_t{rect.right} - rect.left);
  const std::int32_t height = Wrap(std::int64_t{rect.bottom} - rect.top);
  return {Wrap(std::int64_t{rect.left} + (width >> 1)),
          Wrap(std::int64_t{rect.top} + (height >> 1))};
}

std::int32_t GameModel::NextSerial() {
  serialCounter = Wrap(std::int64_t{serialCounter} + 1);
  return serialCounter;
}

void GameModel::File(Chara* chara, std::int32_t x, std::int32_t y) {
  GetCell(x, y, true)->push_back(chara);
  ModelFiling& filing = chara->filing;
  if (filing.model != this) filing = {this, 0, 0, 0};
  filing.cellX = x & kCellMask;
  filing.cellY = y & kCellMask;
  ++filing.count;
}

// A sprite may have been moved with its own rect operations, behind the
// model's back; its entry then no longer lies in the cell of its centre.
// Were it left there, an object removed for deletion would stay filed and
// be touched again after it was freed. So the cell it went into is tried
// first, and a model that still counts entries for it searches them out.
void GameModel::Unfile(Chara* chara) {
  ModelFiling& filing = chara->filing;
  const bool known = filing.model == this && filing.count > 0;
  bool taken = false;
  if (known) {
    if (Cell* cell = GetCell(filing.cellX, filing.cellY, false)) taken = TakeOut(*cell, chara);
  }
  if (!taken) {
    const auto [x, y] = CenterOf(chara->rect);
    if (Cell* cell = GetCell(x, y, false)) taken = TakeOut(*cell, chara);
  }
  // Only an object filed twice in different cells gets this far.
  if (!taken && known) taken = TakeOutAnywhere(chara);
  if (taken && known && --filing.count == 0) filing = {};
}

bool GameModel::TakeOutAnywhere(const Chara* chara) {
  for (Cell& cell : grid) {
    if (TakeOut(cell, chara)) return true;
  }
  for (auto& [point, cell] : overflow) {
    if (TakeOut(cell, chara)) return true;
  }
  return false;
}

std::int32_t GameModel::AddObject(Chara* chara) {
  const auto [x, y] = CenterOf(chara->rect);
  File(chara, x, y);
  chara->serial = NextSerial();
  return chara->serial;
}

void GameModel::RemoveObject(Chara* chara) {
  Unfile(chara);
}

void GameModel::MoveObject(Chara* chara, std::int32_t newX, std::int32_t newY) {
  const ModelFiling& filing = chara->filing;
  std::int32_t oldX, oldY;
  if (filing.model == this && filing.count > 0) {
    oldX = filing.cellX;
    oldY = filing.cellY;
  } else {
    std::tie(oldX, oldY) = CenterOf(chara->rect);
  }
  if ((oldX & kCellMask) == (newX & kCellMask) && (oldY & kCellMask) == (newY & kCellMask)) return;
  Unfile(chara);
  File(chara, newX, newY);
  chara->serial = NextSerial();
}

const GameModel::Buckets& GameModel::QueryRect(const IntRect& rect,
                                               const std::vector<Chara*>* extra) {
  for (auto& bucket : buckets_) bucket.clear();
  std::vector<Chara*>& layer0 = buckets_[-kLowestLayer];

  constexpr std::int64_t kMin = INT32_MIN;
  constexpr std::int64_t kMax = INT32_MAX;
  const std::int64_t firstY = std::int64_t{rect.top & kCellMask} - kCellSize;
  const std::int64_t endY =
      std::int64_t{(Wrap(std::int64_t{rect.bottom} - 1)) & kCellMask} + 2 * kCellSize;
  const std::int64_t firstX = std::int64_t{rect.left & kCellMask} - kCellSize;
  const std::int64_t endX =
      std::int64_t{(Wrap(std::int64_t{rect.right} - 1)) & kCellMask} + 2 * kCellSize;

  for (std::int64_t y = firstY; y < endY; y += kCellSize) {
    if (y < kMin || y > kMax) continue;
    for (std::int64_t x = firstX; x < endX; x += kCellSize) {
      if (x < kMin || x > kMax) continue;
      const Cell* cell = GetCell(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), false);
      if (cell == nullptr) continue;
      for (Chara* chara : *cell) {
        if (filter != nullptr && chara->viewFilter != 0 && filter->IsHidden(*chara)) continue;
        if (!(chara->rect.left < rect.right && rect.left < chara->rect.right &&
              chara->rect.top < rect.bottom && rect.top < chara->rect.bottom)) {
          continue;
        }
        // A layer outside -3..3 is drawn in the nearest one rather than
        // written past the buckets.
        const std::int32_t layer =
            std::clamp(chara->GetLayer(), kLowestLayer, kLowestLayer + kLayerCount - 1);
        if (layer == 0) {
          chara->firstSortKey = chara->GetDepth();
          chara->secondSortKey = chara->serial;
        }
        buckets_[static_cast<std::size_t>(layer - kLowestLayer)].push_back(chara);
      }
    }
  }
  if (extra != nullptr) layer0.insert(layer0.end(), extra->begin(), extra->end());
  std::sort(layer0.begin(), layer0.end(), CompareCharaSortKeys);
  return buckets_;
}
