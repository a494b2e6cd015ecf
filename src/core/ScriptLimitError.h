#pragma once

// A script wanted the game to keep more than scripts may make it keep.
// Raised where the bound is kept, at any layer, without knowing the
// statement; the event runtime turns it into a GameException that names the
// statement's file and line, and nothing has been changed by then. Only a
// running script is held to these bounds (WorkMeter::IsOpen): the engine's
// own use of the same code is not.
//
// Every bound is far past what a scenario keeps and far below what the
// machine has, so that a script that makes things in a loop is stopped
// before the game runs out of memory.

#include <cstddef>
#include <cstdint>
#include <exception>

#include "core/WorldLimits.h"
#include "platform/memory/MemoryShares.h"

// The world's own limits (units, territories, powers, lists, variables,
// records) are in core/WorldLimits.h; the bounds below are a script's alone.

// The textures of the pictures the picture commands show together, fading
// in, shown or fading out, in bytes of their (power-of-two) pixels. The
// renderer keeps a copy of each as large: 64 MiB holds one picture of
// 4096 × 4096, or sixteen of the screen's size, within the textures' share
// with the scenario's own textures (a watched game showing four of 4096 ×
// 4096 took 800 MB at its peak).
inline constexpr std::size_t kMostPictureBytes = std::size_t{64} << 20;
static_assert(kMostPictureBytes * 3 / 2 <= memshare::kTextures);

// The parts of those pictures on the screen together, in screens: drawing
// them costs every frame by the pixels they cover (a picture drawn at
// another size than its own counting three times its pixels, which the
// renderer scales every frame). Six screens hold a full-screen picture
// fading into another with faces and more over them; 3,000 faces shown at
// once took some 60 ms a frame to draw, against some 10 ms for the
// strategy map itself.
inline constexpr std::int64_t kMostPictureScreens = 6;

// The sprites a battle's scripts show (showChara), one a key, kept until
// the battle ends or a script hides them. A scenario shows a few: a script
// that shows one under a new key at every step would keep ever more, each
// a sprite of the view's with its vertices.
inline constexpr std::size_t kMostScriptCharas = 10'000;

class ScriptLimitError : public std::exception {
 public:
  enum class Kind {
    LocalLists,       // the event-local lists together
    ScriptVariables,  // the values of the script variables together
    Units,            // the world's units
    Pictures,         // the pictures shown together
    WorldRecords,     // the texts and lists of the world's records together
    Mercenaries,      // the entries of one power's mercenary list
    PictureScreens,   // the screen the pictures shown together cover
    Charas,           // the sprites a battle's scripts show
    Staff,            // the names of one power's staff set
    Friends,          // the names of one unit's friend set
    Spots,            // the world's territories
    Powers,           // the world's powers
    MapObjects,       // the strategy map's territories and roads
  };
  // The bound that was reached, in the kind's own measure (bytes, units).
  ScriptLimitError(Kind kind, std::int64_t bound) : kind_(kind), bound_(bound) {}
  Kind What() const { return kind_; }
  std::int64_t Bound() const { return bound_; }
  const char* what() const noexcept override { return "script limit"; }

 private:
  Kind kind_;
  std::int64_t bound_;
};
