#pragma once

// Retreat and flight of battle units: the morale test of a decision tick,
// the start and end of a retreat, the flight of retreating and afraid units
// until they leave the field at its edge, and the fall-back to a castle.

class Castler;
class Unit;

namespace combat {

// The first flight step's answer; false for a unit already retreating.
bool StartRetreat(Unit& unit, bool forced);
void StopRetreat(Unit& unit);
// True when a retreat started.
bool CheckMorale(Unit& unit);
// True when the unit left the field.
bool Flee(Unit& unit, bool replan);
void FallBackToCastle(Unit& unit, Castler& castle);
// True while the fall-back moves the unit.
bool UpdateCastleFallBack(Unit& unit);
void EndCastleFallBack(Unit& unit);

}  // namespace combat
