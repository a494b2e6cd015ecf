#pragma once

// The world's limits, in one table: how many records the world keeps, how
// long the lists of its records and of the definitions its turns walk may
// be, and what its variables and records hold together. Every step that
// fills the world or reads it takes its bound from here, so that they agree:
// the definitions reader keeps a list to its bound and leaves the rest out,
// the engine's own making stops at the bound, a script is stopped with a
// named error past it, each computer turn walks lists no longer than it,
// and the save writer and reader hold a save to it, so that whatever the
// game holds it can save and load.
//
// Each bound lies far above what a large scenario holds (NOTES.md says what
// one holds against each) and low enough that a world at every bound at
// once plays a turn, and saves and loads, in seconds.

#include <cstddef>
#include <cstdint>

#include "platform/memory/MemoryShares.h"

// ---- records ---------------------------------------------------------------

// The world's units together. A scenario makes a few hundred, a script that
// raises armies some thousands. A soldier of the default scenario takes
// under 1 KB with its names, skills and place (100,000 made by a watched
// game took 75 MB, 155 MB at the peak with their saves), a unit with long
// skill and item lists a few KB: the bound is the units' share over what a
// soldier made took.
inline constexpr std::size_t kMostUnits = memshare::kUnits / memshare::kBytesPerUnit;

// The territories. A large scenario has some hundreds. Every computer
// phase weighs the territories of its power and their neighbours, and the
// new turn visits all of them.
inline constexpr std::size_t kMostSpots = 2'048;

// The powers, the neutral side not counted. A large scenario has some
// tens. Each pair of powers keeps its friendship (and an alliance, a
// contract) in the variables, so that the engine's own variables grow with
// the square of this: 256 powers keep some 33,000 pairs, 9.3 MB as the
// variables count them, within what a save holds for the engine's own
// besides the scripts' bound (kMostSavedVariableBytes).
inline constexpr std::size_t kMostPowers = 256;

// The strategy map's objects a save holds: an icon for each territory and
// the roads between them, fewer than three a territory (and as many escape
// roads).
inline constexpr std::size_t kMostMapObjects = 4 * kMostSpots;

// ---- lists -----------------------------------------------------------------

// The entries of a list of hiring names: a power's mercenary list, and the
// `merce` and `monster` lists of the definitions a hiring reads. Each
// computer turn the power's hiring tries the names at the troop leaders it
// fills, a unit built for each name tried (some tens of microseconds): a
// scenario's lists hold a few dozen names. A list may name a unit as often
// as it likes (each entry is a chance of being hired), so the bound counts
// entries, not names.
inline constexpr std::size_t kMostMercenaries = 1'000;

// The names a computer power's hiring tries in one phase at most, a
// temporary unit built for each (some tens of microseconds): the staff it
// may hire and, at every troop leader it fills, the names until one joins.
// Twice a hiring list's bound, some tens of milliseconds; past it the phase
// hires no more. A phase of the default scenario tries at most some 140
// (seeds 1, 3, 5 and 7 played to their ends).
inline constexpr std::size_t kMostHiringTries = 2 * kMostMercenaries;

// The names of a power's staff set (the races and classes that may lead its
// troops) and of a `staff` definition. A scenario names a handful.
inline constexpr std::size_t kMostStaff = 1'000;

// The names of a unit's friend set and of a `friend` definition, which
// every unit of the definition copies. A scenario names a handful.
inline constexpr std::size_t kMostFriends = 1'000;

// The entries of a definition's list of skills (`skill`, `skill2`, `learn`,
// a skill set's `member`) and of items (`item`), which every unit of the
// definition copies, and of the shop's offer and the player's stock at the
// start (`item_sale`, `item_hold`), which the variables keep. A scenario's
// lists hold some tens.
inline constexpr std::size_t kMostListedSkills = 1'000;
inline constexpr std::size_t kMostListedItems = 1'000;

// The troops a territory holds at most by its capacity (a definition's
// `capacity`, the scenario's `spot_capacity` and `war_capacity`).
inline constexpr std::int32_t kMostTroopsInSpot = 24;

// The units of a troop, its leader included (the context's `member`, which
// a larger value is held to): the roster shows a territory's troops in its
// rows of cells, at most 1,000 cells in its 24 rows. A scenario's troops
// hold some 8 to 20.
inline constexpr std::int32_t kMostTroopUnits = 1'000 / kMostTroopsInSpot;

// ---- what scripts store ----------------------------------------------------

// What the script variables may hold together, as ScriptVariables::Bytes
// counts it. A scenario's variables, saved with every game, take a few
// megabytes even with hundreds of powers (every pair's friendship); their
// share of the whole (platform/memory/MemoryShares.h), 32 MiB as counted,
// is far past that.
inline constexpr std::size_t kMostVariableBytes = memshare::kVariablesCounted;

// What the world's records hold in the texts and lists that scripts write
// into (names, classes, skills, items, friends, mercenaries, staff, homes,
// territories' pictures and maps; GameData::RecordBytes counts them, each
// text its length and each entry of a list the room of its string or node
// besides), whoever wrote them. The records of an ordinary scenario hold
// well under a megabyte; 100,000 soldiers made by a script took some
// 30 MiB of it. The bound is the records' share of the whole; the engine's
// own making of units stops here too.
inline constexpr std::size_t kMostRecordBytes = memshare::kRecords;

// ---- what a save holds -----------------------------------------------------

// The longest text a save field holds (the reader takes 255 bytes as one
// field): a longer text is cut after its last whole character within it.
inline constexpr std::size_t kMostSavedTextBytes = 254;

// The variables' values as the variable table counts them: the scripts'
// bound and half as much again for the engine's own (relations between the
// powers, the shop's offer and the stock, counters).
inline constexpr std::uint64_t kMostSavedVariableBytes =
    kMostVariableBytes + kMostVariableBytes / 2;

// The entries of the records' lists, each its text and the room of its
// string or node: twice the scripts' bound, for what the records made from
// definitions hold besides.
inline constexpr std::uint64_t kMostSavedRecordBytes = 2 * std::uint64_t{kMostRecordBytes};

// The turn: a game steps it by one from 0 (at a turn a second it would take
// 34 years to pass this); half the largest integer, so that the turns added
// to it (an alliance's end, a turn mark) stay within the integers.
inline constexpr std::int32_t kMostTurn = INT32_MAX / 2;

// ---- reading definitions ---------------------------------------------------

// The copies the "*" counts of repeated lists («soldier*5») may add in all
// in one reading of the scripts: a count such as «a*2000000000» cannot
// exhaust the memory. Copies a list's bound leaves out are not made and not
// counted.
inline constexpr std::int64_t kMostRepeatedCopies = std::int64_t{1} << 22;
