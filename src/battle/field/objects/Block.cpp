/*
 * Provides the still sprites of the battle field and the pool that map objects are taken from.
 * CreateBlockPool fills the pool, AcquireBlock hands Blocks out in order, and ResetBlockPool only
 * moves the index back, so Blocks come round again with their old contents. PlaceBlock therefore
 * sets the state it needs from the definition, and RaiseBlock is to follow it once the stage's
 * altitudes are known. Each Block draws from a cached quad, which has to be rebuilt after its
 * rectangle or chip changes.
 */
#include "battle/field/objects/Block.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "battle/field/FieldActors.h"
#include "battle/field/stage/ChipDefinitions.h"
#include "battle/field/stage/NewGameStage.h"
#include "core/Random.h"
#include "core/Unset.h"
#include "core/image/ImageAtlas.h"

namespace {

struct Pool {
  // Held by pointer so that a Block keeps its address when the vector grows; callers hold raw
  // pointers to them.
  std::vector<std::unique_ptr<Block>> blocks;
  std::size_t nextFree = 0;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

std::int32_t Block::BuildVertices(platform::CharaVertex* out) {
  std::copy(vertices, vertices + vertexCount, out);
  return vertexCount;
}

CharaImage Block::GetChip() {
  return CharaImage::Chip(&chip);
}

std::int32_t Block::QueryObstacle(std::int32_t kind) {
  return kind == 1 ? (dropThrough ? 1 : 0) : passChance;
}

// The call names Chara's version because the override in this class only copies the cache that is
// being filled here.
void Block::RebuildVertices() {
  vertexCount = IsChipEmpty(chip) ? 0 : Chara::BuildVertices(vertices);
}

void Block::MoveTo(std::int32_t x, std::int32_t y) {
  Chara::MoveTo(x, y);
  RebuildVertices();
}

// Swapping the u edges mirrors the picture without moving the rectangle. uExtent changes its sign
// with it, and a second call restores both.
void Block::FlipHorizontal() {
  std::swap(chip.left, chip.right);
  chip.uExtent = chip.right - chip.left;
  RebuildVertices();
}

// Destroys the former Blocks first, so pointers handed out earlier are invalid afterwards.
void CreateBlockPool() {
  Pool& pool = ThePool();
  pool.blocks.clear();
  pool.blocks.reserve(Block::kPoolReserve);
  for (std::int32_t i = 0; i < Block::kPoolReserve; ++i)
    pool.blocks.push_back(std::make_unique<Block>());
  pool.nextFree = 0;
}

void DestroyBlockPool() {
  Pool& pool = ThePool();
  pool.blocks.clear();
  pool.nextFree = 0;
}

Block* AcquireBlock() {
  Pool& pool = ThePool();
  // Past the reserve the pool grows by one Block a call and keeps it for later rounds.
  if (pool.nextFree >= pool.blocks.size()) pool.blocks.push_back(std::make_unique<Block>());
  return pool.blocks[pool.nextFree++].get();
}

void ResetBlockPool() {
  ThePool().nextFree = 0;
}

std::size_t BlockPoolSize() {
  return ThePool().blocks.size();
}

std::size_t BlockPoolNextFree() {
  return ThePool().nextFree;
}

Block* PlaceBlock(const ObjectChipDef& def, GameWindow* owner, std::int32_t x, std::int32_t y,
                  bool quarterView) {
  // The tile's half height: 16 flat, nearest(0.75 * 23) in the quarter view.
  const std::int32_t half = quarterView ? 17 : 16;
  Block* block = AcquireBlock();
  // Centres the object on x with its lower edge half a tile below y: a 64 by 96 object at (320,
  // 200) on a flat map gets left 288 and top 120.
  block->Setup(owner, x - def.width / 2, y + half - def.height, def.width, def.height);
  block->battleFlags[BattleFlag::MapObject] = 1;
  // Cleared first because a reused Block may still carry the flags of its last object; the switch
  // below only sets them.
  block->battleFlags[BattleFlag::BlocksMovement] = 0;
  block->battleFlags[BattleFlag::BlocksMissiles] = 0;
  block->battleFlags[BattleFlag::BlocksByChance] = 0;
  block->battleFlags[BattleFlag::Unit] = 0;
  block->alpha = def.alpha != 0 ? def.alpha : 255;
  block->depth = block->rect.bottom;
  block->centreX = x;
  block->footY = y;
  block->radius = def.radius;
  block->hitRect = block->rect;
  block->landBase = def.landBase;
  block->floor = false;
  switch (def.type) {
    case ObjectType::Floor:
      block->floor = true;
      break;
    case ObjectType::Coll:
      block->battleFlags[BattleFlag::BlocksMovement] = 1;
      break;
    case ObjectType::Wall:
      block->battleFlags[BattleFlag::BlocksMovement] = 1;
      block->battleFlags[BattleFlag::BlocksMissiles] = 1;
      break;
    case ObjectType::Wall2:
      block->battleFlags[BattleFlag::BlocksMovement] = 1;
      block->battleFlags[BattleFlag::BlocksMissiles] = 1;
      block->battleFlags[BattleFlag::BlocksByChance] = 1;
      break;
    default:
      break;
  }
  block->dropThrough = def.noArcHit != 0;
  block->passChance = def.noWall2;
  // At y = 200 on a flat map, a floor 32 high gets depth 167, an object with its own land base
  // 200, and one that takes its cell's altitude 216.
  if (block->floor) {
    block->depth = y - std::abs(def.height) - 1;
  } else if (block->landBase == Unset) {
    block->depth = y + half;
  } else {
    block->depth = y;
  }
  std::string image = def.image;
  if (!def.member.empty()) {
    // Picks one of the member images evenly: with 4 members a Rand of 16384 gives index 2. The min
    // below keeps the index inside the list.
    const auto index =
        static_cast<std::size_t>(Rand() / 32768.0 * static_cast<double>(def.member.size()));
    image = def.member[std::min(index, def.member.size() - 1)];
  }
  block->chip = GetChipUV(image);
  // An object that blocks movement is kept without an image, since it still has to stop units.
  // Stepping nextFree back works only because no other Block was acquired since the one above.
  if (block->battleFlags[BattleFlag::BlocksMovement] == 0 && IsChipEmpty(block->chip)) {
    // A decoration whose image is missing: its Block goes to the next object.
    --ThePool().nextFree;
    return nullptr;
  }
  block->RebuildVertices();
  return block;
}

// Call it once per placement, as each call lifts the object again.
void RaiseBlock(Block* block, const NewGameStage& stage) {
  if (block == nullptr) return;
  std::int32_t lift = block->landBase;
  if (lift == Unset) {
    const FieldCell* cell = stage.GetCell(block->centreX, block->footY);
    lift = cell != nullptr ? cell->altitude : 0;
  }
  block->Offset(0, -lift);
  block->RebuildVertices();
  const std::int32_t shortSide = std::min(std::abs(block->Width()), std::abs(block->Height()));
  // A 64 by 96 object gets 32 - 16 = 16, a hit square of 32 by 32. Below a short side of 40 the
  // half stays at 4, an 8 by 8 square.
  const std::int32_t half = shortSide / 2 >= 20 ? shortSide / 2 - 16 : 4;
  const std::int32_t cx = block->rect.left + block->Width() / 2;
  const std::int32_t cy = block->rect.top + block->Height() / 2;
  block->hitRect = {cx - half, cy - half, cx + half, cy + half};
}

// The picture stands with its lower edge on footY: width 100, height 150, centre 400 and foot 300
// give left 350 and top 150. A missing image still returns a Block, which draws nothing.
std::unique_ptr<Block> CreateCharaBlock(GameWindow* owner, std::int32_t centreX, std::int32_t width,
                                        std::int32_t height, const std::string& image,
                                        std::int32_t footY) {
  auto block = std::make_unique<Block>();
  block->battleFlags[BattleFlag::MapObject] = 1;
  block->landBase = Unset;
  block->floor = false;
  block->centreX = centreX - width / 2;
  block->footY = footY;
  block->Setup(owner, centreX - width / 2, footY - height, width, height);
  block->chip = GetChipUV(image);
  block->RebuildVertices();
  return block;
}
