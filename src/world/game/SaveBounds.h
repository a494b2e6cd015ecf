#pragma once

// The bounds a save file is read within: what a game could have written,
// with a margin. A game holds its variables, its records' texts and lists
// and its units within the bounds scripts are held to (src/core/
// ScriptLimitError.h); the engine's own writes are not held to them, so the
// reader allows half as much again of the variables and twice the records'
// texts and lists. Spots and powers stand for names in the scenario's
// scripts, which no bound of the game counts: the reader allows far more
// than any scenario makes. A save past a bound is refused as damaged
// (SaveBoundExceeded) after reading about as much as the bound allows.

#include <cstdint>

#include "core/ScriptLimitError.h"
#include "script/save/SaveReadBounds.h"
#include "script/save/SaveStream.h"
#include "world/tables/RecordBytes.h"

// The variables' values as the variable table counts them (each its name,
// its text and the room of the value): the game's bound and half as much
// again for the engine's own (relations between powers, counters).
inline constexpr std::uint64_t kMostSavedVariableBytes =
    kMostVariableBytes + kMostVariableBytes / 2;
// The entries of the records' lists, each its text and the room of its
// string or node, as the records are counted (world/tables/RecordBytes.h):
// the records of definitions are not held to the game's bound.
inline constexpr std::uint64_t kMostSavedRecordBytes = 2 * std::uint64_t{kMostRecordBytes};
// The world's units: the engine's own making stops at the bound as a
// script's does.
inline constexpr std::uint64_t kMostSavedUnits = kMostUnits;
// Spots: a large scenario has some hundreds of territories.
inline constexpr std::uint64_t kMostSavedSpots = 32'768;
// Powers: the powers that take part keep a friendship for each pair of them
// in the variables, so that the variables' bound admits some 1,700 of them;
// a large scenario has some tens.
inline constexpr std::uint64_t kMostSavedPowers = 16'384;
// The turn order names each power at most once.
inline constexpr std::uint64_t kMostSavedTurnOrder = kMostSavedPowers;
// The strategy map's objects: an icon for each spot and the roads between
// them, fewer than three a territory on a map (and as many escape roads).
inline constexpr std::uint64_t kMostSavedMapObjects = 4 * kMostSavedSpots;

// The turn: a game steps it by one from 0 (at a turn a second it would take
// 34 years to pass this); half the largest integer, so that the turns added
// to it (an alliance's end, a turn mark) stay within the integers.
inline constexpr std::int32_t kMostSavedTurn = INT32_MAX / 2;

inline constexpr SaveReadBounds::Amounts kSaveReadBounds = {
    kMostSavedVariableBytes, kMostSavedRecordBytes, kMostSavedUnits,     kMostSavedSpots,
    kMostSavedPowers,        kMostSavedTurnOrder,   kMostSavedMapObjects};

// The largest file a game under these bounds writes, worked out section by
// section from the save's layout.
namespace savebounds {

// A text field with its 0 byte.
inline constexpr std::uint64_t kField = kSaveStringMax + 1;
// Difficulty, scenario, leader, turn, month, day, hour, minute.
inline constexpr std::uint64_t kHeader = 4 + 2 * kField + 4 + 4 * 4;
// A record besides the texts and list entries the records' count holds (no
// more than their bytes are written: a text or an entry and its 0 byte, a
// resistance or a turn mark with its number): its key, its numbers, tags,
// markers and the 0 bytes that end its texts and lists.
inline constexpr std::uint64_t kRecordRoom = 512;
// Two flags, the turn, the phase, the names, the empty text.
inline constexpr std::uint64_t kTurnSection = 4 * 4 + kMostSavedTurnOrder * kField + 1;
// The four markers; each object a name and at most a road's record (id,
// flag, two ends, picture, alpha).
inline constexpr std::uint64_t kMapSection = 4 * 9 + kMostSavedMapObjects * (5 * kField + 8);
// Each section ended by its marker.
inline constexpr std::uint64_t kLargestSave =
    kHeader + kMostSavedVariableBytes + kMostSavedRecordBytes +
    (kMostSavedUnits + kMostSavedSpots + kMostSavedPowers) * kRecordRoom + 4 * 11 + kTurnSection +
    kMapSection;

}  // namespace savebounds

// A larger file is refused from its size before a byte is read: a quarter
// more than the largest save (some 700 MiB), as a margin over the sums
// above. A save is read only as far as its sections go, however long the
// file within this bound.
inline constexpr std::uint64_t kMostSaveFileBytes =
    savebounds::kLargestSave + savebounds::kLargestSave / 4;
