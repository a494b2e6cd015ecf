#pragma once

// The bounds a save file is read within: what a game could have written,
// taken from the world's limits (core/WorldLimits.h), which the game itself
// keeps. A save past a bound is refused as damaged (SaveBoundExceeded) after
// reading about as much as the bound allows; the writer refuses to write
// what the reader would refuse (CheckSaveBounds).

#include <cstdint>

#include "core/WorldLimits.h"
#include "script/save/SaveReadBounds.h"
#include "script/save/SaveStream.h"
#include "world/tables/RecordBytes.h"

// The turn order names each power at most once.
inline constexpr std::uint64_t kMostSavedTurnOrder = kMostPowers;

inline constexpr SaveReadBounds::Amounts kSaveReadBounds = {
    kMostSavedVariableBytes, kMostSavedRecordBytes, kMostUnits, kMostSpots, kMostPowers,
    kMostSavedTurnOrder,     kMostMapObjects};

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
inline constexpr std::uint64_t kMapSection = 4 * 9 + kMostMapObjects * (5 * kField + 8);
// Each section ended by its marker.
inline constexpr std::uint64_t kLargestSave =
    kHeader + kMostSavedVariableBytes + kMostSavedRecordBytes +
    (kMostUnits + kMostSpots + kMostPowers) * kRecordRoom + 4 * 11 + kTurnSection + kMapSection;

}  // namespace savebounds

// A larger file is refused from its size before a byte is read: a quarter
// more than the largest save (some 124 MiB), as a margin over the sums
// above. A save is read only as far as its sections go, however long the
// file within this bound.
inline constexpr std::uint64_t kMostSaveFileBytes =
    savebounds::kLargestSave + savebounds::kLargestSave / 4;
