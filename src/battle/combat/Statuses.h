#pragma once

// The seven bad statuses of battle units (poison, paralysis, silence,
// confusion, illusion, stone, fear; each a gauge that is "on" below 0) and
// the one-shot effects of skills (HP, MP and experience drains, death):
// applying them when a skill hits, the regeneration and recovery of an
// action tick, and the status icons over a unit.

#include <cstdint>
#include <string>

struct Damager;
class Unit;

// Applies one status or drain of a hit: the status key, its amount, the
// target, the hit's damager and the damage the hit dealt. An empty key
// only refreshes the icons of the statuses that are on.
void ApplyBadStatus(const std::string& key, std::int32_t amount, Unit& target, Damager& source,
                    std::int32_t damage);
// Regeneration and status recovery of an action tick.
void RecoveryTick(Unit& unit);
// Takes away the icons of statuses that are off.
void RefreshSickFlash(Unit& unit);
// The status icon code of a gauge index.
std::int32_t StatusCodeOf(std::size_t gauge);
// The gauge of a status key ("poi", "para", ...); -1 for another key.
std::int32_t GaugeOfKey(const std::string& key);
