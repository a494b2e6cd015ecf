#pragma once

// Putting both sides of a battle on the field once the map is loaded: a war
// between territories (armies arrive from the directions of the
// territories they came from; the defenders stand at the castles or at the
// first home point), a dungeon floor (the party gathers at the entrance),
// an event battle, and the units the map or the event names at the map's
// named points. Troops are set side by side in a line, or gathered on one
// point, or in formation at a point.
//
// Side A holds the map (the defender, the opponent of an event battle, the
// monsters of a dungeon floor); side B is the other. Every operation does
// nothing on a stage without cells.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Directions.h"

class NewGameStage;
class PowerData;
class SpotData;
class Troop;
class Unit;
class UnitData;
class UnitSide;

// An army of a war: where it comes from, the troop leaders it brings (their
// members named in their records) and its size.
struct Army {
  SpotData* origin = nullptr;
  std::vector<UnitData*> leaders;
  std::int32_t size = 0;
};

// A reinforcement by origin spot: the power that sends it and whether it
// fights for side A.
struct Reinforcement {
  PowerData* power = nullptr;
  bool forSideA = false;
};
using Reinforcements = std::map<std::string, Reinforcement>;

void DeployBattle(NewGameStage& stage, UnitSide& sideA, UnitSide& sideB, SpotData& spot,
                  const std::vector<Army>& armies, const Reinforcements& reinforcements);
// The party's groups of troop leaders gather at the first home point; the
// floor's monsters stand at the named points (floors counted from 0).
void DeployDungeonParty(NewGameStage& stage, UnitSide& sideB,
                        const std::vector<std::vector<UnitData*>>& partyGroups,
                        const std::string& dungeon, std::int32_t floor, UnitSide& sideA);
// The named-point units of the running event battle at its base level.
void PlaceEventUnits(NewGameStage& stage, UnitSide& sideB, UnitSide& sideA);
// The units of the named points: a below-zero base level keeps their own
// levels. The list is the operation's own, valid until its next call.
//
// A map may mark thousands of points, and each unit's search for free
// ground looks among the units placed before it: on a crowded point every
// unit searches farther than the one before. So the placing stops, and the
// points left make no troops, once the searches have tried more than
// kNamedPointProbesPerUnit points for each unit placed and
// kNamedPointProbesBesides besides: an ordinary map's troops find their
// ground within a few points each, and a crowd of some 400 units on one
// point is placed whole. A side takes units from the points while it holds
// fewer than kMostNamedPointUnits (the most summons add to) and the
// battle has room for them, the world while it holds fewer than its most
// units.
const std::vector<Unit*>& PlaceNamedPointUnits(NewGameStage& stage, UnitSide& sideA,
                                               UnitSide& sideB, std::int32_t baseLevel);
inline constexpr std::uint64_t kNamedPointProbesPerUnit = 64;
inline constexpr std::uint64_t kNamedPointProbesBesides = std::uint64_t{1} << 18;
inline constexpr std::int32_t kMostNamedPointUnits = 5000;
// The troops side by side across the angle at the stage point, or all
// gathered on it.
void PlaceTroopsInLine(NewGameStage& stage, std::vector<Troop*> troops, std::int32_t x,
                       std::int32_t y, bool gathered, double angle);
// A troop of the side with a unit for the leader and for every member of
// its record that names an existing record. A handled troop is the
// player's whatever its power: the flag is set before the units are made,
// since each unit reads it as it is made.
//
// A side makes units from its troops while the battle has room for them
// (HasRoomForBattleUnit, battle/units/BattleWeight.h): the units past it
// are the last in making order (the troops in their order, each leader
// before its members) and do not fight; none when there is no room before
// the leader (the troop is not made).
Troop* MakeTroopOf(UnitSide& side, PowerData* power, UnitData& leader, bool handle = false);
// The battle unit of a record: a simulated one in the grid-mode battle.
Unit* MakeBattleUnit(UnitData& record, PowerData* power, UnitSide& side, Troop* troop);
