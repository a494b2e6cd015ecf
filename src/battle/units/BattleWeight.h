#pragma once

// What the units of a battle hold, both sides together, so that a battle
// of any size stays within its share of the memory budget
// (memshare::kBattleUnits). Each unit weighs what it holds as deployed and
// fighting (its object with its marks and flashes, its skills, its routes,
// the model's filings); each unit with a heal skill also holds the list of
// a side's living units with their distances, made anew at each of its
// target searches, so a side of n healers holds n lists of up to n
// entries (of its own side, or of the other when it is confused: the
// larger side's count is taken).
//
// A side makes units while one more, taken as a healer, still fits within
// half the share, and the battle within the whole (a side's healers weigh
// more as the other side grows): the armies' troops in their order, each
// leader before its members (a leader that finds no room makes no troop),
// the units of the named points and summons. So the side made first leaves
// the other its half. The units past it do not fight; debug mode says so
// once.

#include <cstdint>

class UnitSide;

// The weight of a battle of these many units and healers on each side.
std::uint64_t BattleUnitsWeight(std::uint64_t unitsA, std::uint64_t healersA, std::uint64_t unitsB,
                                std::uint64_t healersB);
// The weight of the side's battle as it stands.
std::uint64_t BattleUnitsWeight(const UnitSide& side);
// One unit more on the side, a healer, stays within the side's half and the
// battle within the share. When not, debug mode names the bound (once).
bool HasRoomForBattleUnit(const UnitSide& side);
// The notice may be given again (tests).
void ResetBattleUnitsNotice();
