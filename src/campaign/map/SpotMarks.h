#pragma once

// The ring marks of the strategy map's territories as a whole: a power's
// territories marked, marks cleared (all or by kind), and the territories a
// power cannot reach from one of its own dimmed.

#include <cstdint>

#include "core/Unset.h"
#include "flow/MapObjectTable.h"

class GameData;
class PowerData;
class SpotData;

// Marks of kinds 0..2 stay; other marks are taken off, and the shown
// territories of a power with a name get the kind (unset: 5 for the
// player's power, else 6).
void MarkPowerSpots(const MapObjectMap& table, GameData& data, PowerData* power,
                    std::int32_t kind = Unset);
void ClearSpotMarks(const MapObjectMap& table);
// What ClearSpotMarks and then MarkPowerSpots (unset kind) leave, with the
// marks that stay shown left in place: a mark taken off and put back goes
// through the whole view's list twice (a computer power marks its
// territories at every frame of its phase).
void MarkOnlyPowerSpots(const MapObjectMap& table, GameData& data, PowerData* power);
// With a kind, the marks of that kind; unset, the marks above kind 4.
void ClearSpotMarksOfKind(const MapObjectMap& table, std::int32_t kind);
// In zone mode, the shown territories of the spot's owner that cannot be
// reached from it get a dimmed flag (on) or their flag back (off).
void MarkUnreachableSpots(const MapObjectMap& table, GameData& data, SpotData& spot, bool on);
