#include "script/tree/ScriptArena.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kPiece = 4096;
constexpr std::size_t kPieces = 1600;  // past the first blocks, into the large ones

struct Filled {
  ScriptArena::Ref arena = ScriptArena::Create();
  std::vector<unsigned char*> pieces;
  unsigned char mark = 0;

  explicit Filled(unsigned char m) : mark(m) {}
  void Fill() {
    for (std::size_t i = 0; i < kPieces; ++i) {
      auto* piece = static_cast<unsigned char*>(arena->Allocate(kPiece, 16));
      std::memset(piece, mark, kPiece);
      pieces.push_back(piece);
    }
  }
  bool Intact() const {
    for (const unsigned char* piece : pieces) {
      for (std::size_t i = 0; i < kPiece; ++i) {
        if (piece[i] != mark) return false;
      }
    }
    return true;
  }
};

// Arenas that ended leave their blocks for later arenas: a block must never
// go to two arenas at once, nor leave an arena that is still held.
TEST(ScriptArenaTest, MemoryOfEndedArenasGoesToOneLaterArenaAtATime) {
  Filled held(0x11);
  held.Fill();
  for (unsigned char round = 0; round < 3; ++round) {
    Filled passing(static_cast<unsigned char>(0x20 + round));
    passing.Fill();
  }
  Filled first(0x33), second(0x44);
  first.Fill();
  second.Fill();
  EXPECT_TRUE(held.Intact());
  EXPECT_TRUE(first.Intact());
  EXPECT_TRUE(second.Intact());
}

}  // namespace
