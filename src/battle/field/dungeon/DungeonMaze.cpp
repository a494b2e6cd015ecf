/*
 * Digs a dungeon floor's maze as a grid of pass counts and puts the exit, monsters and items on
 * it. GenerateMaze checks the floor's sizes, seeds the generator and runs one digger object: Dig
 * retries whole attempts until one opens enough cells, then Place fills the seed cells that
 * attempt collected, and TurnFarCellsToRock marks what no digger came near. The digging is a
 * depth-first walk over a stack of diggers, each stepping by a randomly picked pattern. Place
 * needs a successful Dig before it, since its loop relies on at least one seed cell.
 */
#include "battle/field/dungeon/DungeonMaze.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/field/FieldGeometry.h"
#include "battle/field/dungeon/DungeonFloor.h"
#include "core/Random.h"
#include "core/Sjis.h"
#include "event/GameException.h"

namespace {

constexpr double kMazePi = 3.14159265358979323846;
// Attempts at a maze before it is refused, and the pattern table's size.
constexpr std::int32_t kMaxAttempts = 100;
// The fill stops at the first size not below 97. Groups add three entries at a time, so a full
// table holds 99.
constexpr std::size_t kPatternTableFill = 97;

// What a digger tries in turn: offsets in eighths of a turn.
const std::vector<std::int32_t> kStraight = {0};
// Every offset that can be stepped becomes a digger of its own, so a list of two or three forks
// the passage rather than choosing one way.
const std::vector<std::int32_t> kAheadOrLeft = {0, 2};
const std::vector<std::int32_t> kAheadOrRight = {0, -2};
const std::vector<std::int32_t> kLeftOrRight = {2, -2};
const std::vector<std::int32_t> kCrossing = {0, 2, -2};

double Draw() {
  return Rand() / 32768.0;
}

struct Digger {
  std::int32_t x;
  std::int32_t y;
  std::int32_t dir;
};

class MazeDigger {
 public:
  explicit MazeDigger(const DungeonFloor& floor) : floor_(floor) {
    maze_.width = floor.mazeWidth;
    maze_.height = floor.mazeHeight;
    BuildPatternTable();
    // Every pop opens a cell a little more; a digging that keeps going far
    // beyond what the passes allow is taken as a failed attempt.
    const std::int64_t passes = std::clamp<std::int64_t>(floor.maxPasses, 1, 1000);
    // For example, a 20 x 20 maze with 2 passes allows 64 * 400 * 3 = 76,800 pops.
    popLimit_ = 64 * static_cast<std::int64_t>(maze_.width) * maze_.height * (passes + 1);
  }

  // Digs until an attempt opens a fifth of the maze and yields a seed cell.
  bool Dig() {
    // Attempt resets the cells itself, while the random stream runs on, so a retry digs from fresh
    // draws.
    for (std::int32_t attempt = 0; attempt < kMaxAttempts; ++attempt) {
      if (Attempt()) return true;
    }
    return false;
  }

  void Place();
  void TurnFarCellsToRock();
  Maze& Result() { return maze_; }

 private:
  void BuildPatternTable();
  bool Attempt();
  bool Inside(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < maze_.width && y < maze_.height;
  }
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(maze_.width) +
           static_cast<std::size_t>(x);
  }
  void Carve(std::int32_t x, std::int32_t y, std::int32_t radius);
  bool TryStep(Digger& digger, std::int32_t direction);

  const DungeonFloor& floor_;
  Maze maze_;
  // Points at the constant lists above; a list entered several times is picked that much more
  // often.
  std::vector<const std::vector<std::int32_t>*> patterns_;
  // Cells too near the start or an earlier seed to become a seed; this does not open them.
  std::vector<bool> carved_;
  std::vector<std::size_t> seeds_;
  std::int64_t popLimit_ = 0;
};

// The weights share one table in this order, so an early weight can crowd out later ones: a
// straight weight of 33 already gives 99 entries and leaves no room for turns or crossings. With
// all weights at zero or below the table stays empty and no digger moves.
void MazeDigger::BuildPatternTable() {
  const auto add = [this](std::int32_t weight,
                          std::initializer_list<const std::vector<std::int32_t>*> group) {
    for (std::int32_t i = 0; i < weight && patterns_.size() < kPatternTableFill; ++i)
      patterns_.insert(patterns_.end(), group.begin(), group.end());
  };
  add(floor_.straightWeight, {&kStraight, &kStraight, &kStraight});
  add(floor_.turnWeight, {&kAheadOrLeft, &kAheadOrRight, &kLeftOrRight});
  add(floor_.crossingWeight, {&kCrossing, &kCrossing, &kCrossing});
}

void MazeDigger::Carve(std::int32_t x, std::int32_t y, std::int32_t radius) {
  for (std::int32_t dy = -radius; dy <= radius; ++dy) {
    for (std::int32_t dx = -radius; dx <= radius; ++dx) {
      if (Inside(x + dx, y + dy)) carved_[Index(x + dx, y + dy)] = true;
    }
  }
}

// Moves the digger one cell if the target has passes left and its four neighbours, beside and
// diagonally ahead, lie in the maze. Refusing outside neighbours keeps steps off the border cells.
// The two cells beside come first because a full one there refuses the step, while a full diagonal
// only costs the target an extra pass. Neighbours already opened gain a pass too, which uses them
// up sooner and limits how densely passages pack.
bool MazeDigger::TryStep(Digger& digger, std::int32_t direction) {
  const std::int32_t tx = digger.x + field::kDirX[direction];
  const std::int32_t ty = digger.y + field::kDirY[direction];
  if (!Inside(tx, ty) || maze_.At(tx, ty).passes >= floor_.maxPasses) return false;
  bool blockedDiagonal = false;
  const std::array<std::int32_t, 4> sides = {direction + 2, direction - 2, direction + 1,
                                             direction - 1};
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const std::int32_t side = field::Wrap8(sides[i]);
    const std::int32_t sx = tx + field::kDirX[side];
    const std::int32_t sy = ty + field::kDirY[side];
    if (!Inside(sx, sy)) return false;
    std::int32_t& passes = maze_.At(sx, sy).passes;
    if (passes >= floor_.maxPasses) {
      if (i < 2) return false;
      blockedDiagonal = true;
    } else if (passes > 0) {
      ++passes;
    }
  }
  if (blockedDiagonal) ++maze_.At(tx, ty).passes;
  digger = {tx, ty, direction};
  return true;
}

bool MazeDigger::Attempt() {
  const std::int32_t w = maze_.width, h = maze_.height;
  maze_.cells.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), MazeCell{});
  carved_.assign(maze_.cells.size(), false);
  seeds_.clear();
  std::int64_t covered = 0;

  // Half the side of the square kept free of further seeds: scale 4 gives ceil(2) * 0.5 + 0.5 =
  // 1.5, cut to 1, and scale 1 gives 4. It is at least 1.
  const auto half = static_cast<std::int32_t>(std::ceil(8.0 / floor_.cellScale) * 0.5 + 0.5);
  const double theta = Draw() * 2 * kMazePi;
  // The start lies within three quarters of the half side from the centre: a 20 x 20 maze gives
  // rmax 7.
  const auto rmax = static_cast<std::int32_t>(std::min(w / 2, h / 2) * 0.75);
  const auto r = static_cast<std::int32_t>(Draw() * rmax);
  const double a = kMazePi / 2 + theta;
  const std::int32_t sx =
      std::clamp(w / 2 + static_cast<std::int32_t>(std::cos(a) * r + 0.5), 0, w - 1);
  const std::int32_t sy =
      std::clamp(h / 2 - static_cast<std::int32_t>(std::sin(a) * r + 0.5), 0, h - 1);
  // Clearing the low bit leaves 0, 2, 4 or 6. Pattern offsets are even too, so diggers never move
  // diagonally.
  const std::int32_t d = static_cast<std::int32_t>(Draw() * 8) & ~1;

  MazeCell& start = maze_.At(sx, sy);
  start.start = true;
  start.startArea = true;
  // Twice the seed radius keeps monsters, items and the exit away from the entrance; the start
  // itself can never be a seed.
  Carve(sx, sy, 2 * half);

  std::vector<Digger> stack{{sx, sy, d}};
  std::array<std::int32_t, 3> turns = {-2, 2, 4};
  ShuffleWithRand(turns);
  // Zero to three more diggers leave the start, each in another of the remaining directions.
  const auto k = static_cast<std::size_t>(Draw() * 4);
  for (std::size_t i = 0; i < k && i < turns.size(); ++i)
    stack.push_back({sx, sy, field::Wrap8(d + turns[i])});

  std::int64_t pops = 0;
  while (!stack.empty()) {
    if (++pops > popLimit_) return false;
    // Taking the newest digger first follows one branch to its end before returning to older
    // forks.
    const Digger digger = stack.back();
    stack.pop_back();
    std::int32_t& passes = maze_.At(digger.x, digger.y).passes;
    if (passes == 0) ++covered;
    ++passes;
    if (!patterns_.empty()) {
      const auto pick = static_cast<std::size_t>(Draw() * static_cast<double>(patterns_.size()));
      for (const std::int32_t offset : *patterns_[std::min(pick, patterns_.size() - 1)]) {
        Digger moved = digger;
        if (TryStep(moved, field::Wrap8(digger.dir + offset))) stack.push_back(moved);
      }
    }
    if (!carved_[Index(digger.x, digger.y)]) {
      seeds_.push_back(Index(digger.x, digger.y));
      Carve(digger.x, digger.y, half);
    }
  }
  // A 20 x 20 maze needs 80 covered cells. Without the seed test, Place could loop forever on a
  // floor with monsters.
  return covered >= 0.2 * static_cast<double>(w) * h && !seeds_.empty();
}

// Monsters go round the seed cells, one a cell a pass, until every one has
// a place: a cell keeps all it receives. Items go out in the first pass
// only, never onto the exit's cell.
void MazeDigger::Place() {
  ShuffleWithRand(seeds_);
  std::vector<std::string> monsters = floor_.monsters;
  std::vector<std::string> items = floor_.items;
  ShuffleWithRand(monsters);
  ShuffleWithRand(items);
  do {
    for (std::size_t j = 0; j < seeds_.size(); ++j) {
      MazeCell& cell = maze_.cells[seeds_[j]];
      // The seeds were shuffled, so the first one is a random exit. Monsters may still land on it.
      if (j == 0) cell.goal = true;
      if (!monsters.empty()) {
        cell.monsters.push_back(monsters.back());
        monsters.pop_back();
      }
      if (!items.empty() && j > 0) {
        cell.item = items.back();
        items.pop_back();
      }
    }
    // Items beyond the first pass are dropped: five seeds take at most four items.
    items.clear();
  } while (!monsters.empty());
}

void MazeDigger::TurnFarCellsToRock() {
  for (std::int32_t y = 0; y < maze_.height; ++y) {
    for (std::int32_t x = 0; x < maze_.width; ++x) {
      bool open = false;
      for (std::int32_t dy = -1; dy <= 1 && !open; ++dy) {
        for (std::int32_t dx = -1; dx <= 1 && !open; ++dx) {
          // Rock is -1 and the test asks for more than 0, so cells already turned do not affect
          // later ones. Cells beside an opened one keep 0.
          open = Inside(x + dx, y + dy) && maze_.At(x + dx, y + dy).passes > 0;
        }
      }
      if (!open) maze_.At(x, y).passes = -1;
    }
  }
}

}  // namespace

Maze GenerateMaze(const DungeonFloor& floor) {
  if (floor.mazeWidth < 1 || floor.mazeHeight < 1)
    ThrowDungeonError(floor.dungeonName, "の迷路の幅と高さは1以上にしてください");
  if (floor.cellScale < 1)
    ThrowDungeonError(floor.dungeonName, "の迷路の区画の大きさは1以上にしてください");
  // The battle-map format stores each side in one byte: 63 cells at scale 4 make 252 and pass, 64
  // make 256 and are refused. The product is taken in 64 bits so that it cannot overflow.
  if (static_cast<std::int64_t>(floor.mazeWidth) * floor.cellScale >= 256 ||
      static_cast<std::int64_t>(floor.mazeHeight) * floor.cellScale >= 256)
    ThrowDungeonError(floor.dungeonName, "の地図が大きすぎます（縦横255マスまで）");
  if (floor.seed != 0) SeedRand(static_cast<std::uint32_t>(floor.seed));
  MazeDigger digger(floor);
  if (!digger.Dig()) ThrowDungeonError(floor.dungeonName, "の迷路を作れませんでした");
  digger.Place();
  digger.TurnFarCellsToRock();
  // Result returns a reference, so the move is what hands the cells over instead of copying them.
  return std::move(digger.Result());
}

void ThrowDungeonError(const std::string& dungeon, const char* what) {
  // Only the literals go through Sjis; the dungeon name is joined as it is.
  throw GameException(Sjis("ダンジョン") + dungeon + Sjis(what));
}
