#pragma once

// What a running script's statement is charged for the game's own tables
// and records (WorkMeter): a name looked up in an ordered table (the
// world's records, the script variables, the definitions) costs its length,
// read and compared, and the steps down the table's tree, which in a large
// table each wait for memory; a text compared with another costs its bytes
// when the lengths are equal (else the compare stops at once); a unit
// record made costs kRecordMade. Free outside a script's run.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/WorkMeter.h"

// A unit record made: about 1.5 KB built from a few dozen definition
// lookups, and what placing it takes.
inline constexpr std::int64_t kRecordMade = 2'000;
// A skill compiled for a name the skill table does not hold yet: a record
// of some 3 KB built from about a hundred definition lookups (each charged
// where it is made, each a miss that the lookup memo files), and kept for
// the rest of the game. In the charge benchmark's full run, after the rows
// before have filled the memo and the heap, a compile takes some 300 µs.
inline constexpr std::int64_t kSkillCompiled = 3'000;

// A unit for the name and for each 32 bytes of it, and one for each step
// down the tree (its depth grows as the bits of the table's size).
inline void ChargeLookup(std::string_view name, std::size_t tableSize) {
  if (!WorkMeter::IsOpen()) return;
  const auto steps = static_cast<std::int64_t>(std::bit_width(tableSize));
  WorkMeter::Charge(1 + static_cast<std::int64_t>(name.size() / WorkMeter::kBytesPerUnit) + steps);
}

inline void ChargeCompare(std::string_view a, std::string_view b) {
  WorkMeter::ChargeBytes(a.size() == b.size() ? a.size() : 0);
}
