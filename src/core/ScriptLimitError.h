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
#include "platform/memory/MemoryShares.h"

// What the script variables may hold together, as ScriptVariables::Bytes
// counts it. A scenario's variables, saved with every game, take a few
// megabytes even with hundreds of powers (every pair's friendship); their
// share of the whole (platform/memory/MemoryShares.h), 32 MiB as counted,
// is far past that.
inline constexpr std::size_t kMostVariableBytes = memshare::kVariablesCounted;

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

// The world's units together. A scenario makes a few hundred, a script that
// raises armies some thousands. A soldier of the default scenario takes
// under 1 KB with its names, skills and place (100,000 made by a watched
// game took 75 MB, 155 MB at the peak with their saves), a unit with long
// skill and item lists a few KB: the bound is the units' share over what a
// soldier made took.
inline constexpr std::size_t kMostUnits = memshare::kUnits / memshare::kBytesPerUnit;

// What the world's records hold in the texts and lists that scripts write
// into (names, classes, skills, items, friends, mercenaries, staff, homes,
// territories' pictures and maps; GameData::RecordBytes counts them, each
// text its length and each entry of a list the room of its string or node
// besides), whoever wrote them. The records of an ordinary scenario hold
// well under a megabyte; 100,000 soldiers made by a script took some
// 30 MiB of it. The bound is the records' share of the whole.
inline constexpr std::size_t kMostRecordBytes = memshare::kRecords;

// The entries of one power's mercenary list. Each computer turn the
// power's hiring tries the list's names at every troop leader it fills, a
// unit built for each name tried (some tens of microseconds): a scenario's
// lists hold a few dozen names, and a thousand cost a turn some tens of
// milliseconds. A list may name a unit as often as it likes (each entry is
// a chance of being hired), so the bound counts entries, not bytes.
inline constexpr std::size_t kMostMercenaries = 1'000;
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
