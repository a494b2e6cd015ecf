#pragma once

// A still sprite of the battle field: an object chip of a battle map (a
// decoration, a fence, a wall, a low wall missiles may cross) or a picture
// an event script shows. It carries what the battle world model and the
// missiles read: whether it stops units and missiles, with what chance, its
// radius and hit rectangle. Map objects come from one pool that every
// battle reuses from the start.

#include <cstdint>
#include <memory>
#include <string>

#include "core/image/ChipUV.h"
#include "core/view/S_Chara.h"
#include "core/loop/NoDeletedObject.h"

class GameWindow;
class NewGameStage;
struct ObjectChipDef;

class Block : public S_Chara, public NoDeletedObject {
 public:
  static constexpr std::int32_t kPoolReserve = 5000;

  bool ActsWhilePaused() override { return false; }
  bool ActsWhileLocked() override { return false; }
  bool IsKeptAtExit() override { return true; }
  // The cached quad; none for an object without an image (an invisible
  // wall draws nothing).
  std::int32_t BuildVertices(platform::CharaVertex* out) override;
  CharaImage GetChip() override;
  // Kind 1: the drop-through flag; any other kind: the pass chance.
  std::int32_t QueryObstacle(std::int32_t kind) override;

  // Top-left to (x, y), size kept.
  void MoveTo(std::int32_t x, std::int32_t y);
  // Mirrors the image.
  void FlipHorizontal();
  void RebuildVertices();

  platform::CharaVertex vertices[6] = {};
  std::int32_t vertexCount = 0;
  ChipUV chip;
  std::int32_t centreX = 0;
  std::int32_t footY = 0;
  std::int32_t radius = 16;
  IntRect hitRect;
  bool floor = false;
  std::int32_t landBase = 0;
  std::int32_t passChance = 0;
  bool dropThrough = false;
};

// The pool: 5000 Blocks made at start-up, grown on demand; every battle and
// scene clear hands them out again from the first.
void CreateBlockPool();
void DestroyBlockPool();
Block* AcquireBlock();
// Every Block free again.
void ResetBlockPool();
std::size_t BlockPoolSize();
std::size_t BlockPoolNextFree();

// A map object from its definition standing at a stage point; null when a
// decoration's image is missing from the atlas (its Block is given back).
Block* PlaceBlock(const ObjectChipDef& definition, GameWindow* owner, std::int32_t x,
                  std::int32_t y, bool quarterView);
// Lifts a placed object by its land base, or by the altitude of its cell,
// and sets its hit square.
void RaiseBlock(Block* block, const NewGameStage& stage);
// A picture of an event script: its own Block, not one of the pool's, so
// that it survives the pool being handed out again for the next battle.
// Its owner keeps it; the caller adds it to the window.
std::unique_ptr<Block> CreateCharaBlock(GameWindow* owner, std::int32_t centreX, std::int32_t width,
                                        std::int32_t height, const std::string& image,
                                        std::int32_t footY);
