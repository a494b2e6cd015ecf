#pragma once

// What the world-editing commands share: the end turn of a relation, the
// strategy map and the command menu brought up to date after a power
// changed, and the ways a unit leaves its place or the world. Units that
// leave the world are retired by the game data, never freed while others
// may still point to them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/WorkMeter.h"
#include "event/LocalVariables.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/tables/RecordBytes.h"
#include "world/unit/UnitData.h"

class EventRunner;
class GameData;
class ScriptArgs;
class PowerData;
class SpotData;

namespace worldedit {

// What a group of world commands holds while one of its commands runs: the
// runner, its game data, the arguments, and the command's name in lower
// case, by which a command tells its add and set forms apart.
class CommandGroup {
 protected:
  CommandGroup(EventRunner& runner, const ScriptArgs& args);

  bool Named(std::string_view name) const { return name_ == name; }
  // The running statement's work (StatementBudget).
  void Charge(std::int64_t units) const;
  // The records of the names that exist, in list order (each lookup is
  // charged by the game data).
  std::vector<UnitData*> Units(TextView names) const;
  std::vector<PowerData*> Powers(TextView names) const;
  std::vector<SpotData*> Spots(TextView names) const;

  EventRunner& runner_;
  GameData& data_;
  const ScriptArgs& args_;
  const std::string name_;
};

// The records of the names that exist, in list order.
std::vector<UnitData*> UnitsNamed(const GameData& data, TextView names);
std::vector<PowerData*> PowersNamed(const GameData& data, TextView names);
std::vector<SpotData*> SpotsNamed(const GameData& data, TextView names);

// True when the name has a record or a definition of the kind ("spot",
// "power"). A name of nothing would make a record of nothing (a territory
// without icon, a power without master): it is skipped, and in debug mode
// it is a script error.
bool KnownName(const GameData& data, std::string_view kind, const std::string& name);

// The text replaces the field of every record. The records' bound is
// reserved for all of them before the first is written (nothing is written
// when it would be passed), and each copy is charged.
template <class Record>
void ReplaceTexts(GameData& data, const std::vector<Record*>& records, std::string Record::*field,
                  const std::string& text) {
  std::size_t less = 0;
  for (const Record* record : records) less += recordbytes::Text(record->*field);
  const std::size_t more = records.size() * recordbytes::Text(text);
  data.ReserveRecordBytes(less, more);
  for (Record* record : records) {
    WorkMeter::ChargeCopy(text.size());
    data.CountRecordBytes(recordbytes::Text(text), recordbytes::Text(record->*field));
    record->*field = text;
  }
}

// What the unit's record holds now, the walk charged (a command that
// rebuilds a record counts what it changed by measuring before and after).
std::size_t RecordBytesOf(const UnitData& unit);

// What a search of the power's units looks at: its territories and every
// member of them.
std::int64_t TerritoryMembers(const PowerData& power);

// The turn a relation of t turns ends: t turns after the current one; -1
// (no end) stays -1.
std::int32_t EndTurn(const GameData& data, std::int32_t turns);

// The add and set forms of a number: v added to value (saturating), or v
// itself under the name that sets.
inline std::int32_t AddOrSet(bool set, std::int32_t value, std::int32_t v) {
  return set ? v : SaturateInt32(std::int64_t{value} + v);
}

// On the world map, every shown territory of the power gets its flag drawn
// anew, and one whose definition names an "image" plays the defender's
// battle effect.
void RefreshTerritories(EventRunner& runner, const PowerData& power);
// The command menu is drawn anew when the power's turn runs and it is the
// player's.
void RedrawMenuFor(EventRunner& runner, const PowerData& power);

// A power stops taking part in the world; when it was the player's, the
// player goes on without a power.
void MarkPowerDead(GameData& data, PowerData& power);

// The stat field of one of the eleven lower-case stat names (hp, mp,
// attack, defense, magic, magdef, speed, dext, move, hprec, mprec); null for
// any other name.
std::int32_t UnitData::*StatNamed(std::string_view name);

// The unit leaves the roamers, its leader's member list, or its spot with
// its whole troop; afterwards it is placed nowhere.
void Detach(GameData& data, UnitData& unit);
// The leader's first member takes the troop over: it leads, serves no more
// as a retainer, has loyalty 100 and gets the leader's other members. The
// leader keeps no members. Nothing without members.
void HandOverTroop(GameData& data, UnitData& leader);
// The unit leaves the world; the player who played it goes on without a
// hero, under the built-in neutral power.
void DeleteUnit(GameData& data, UnitData& unit);

}  // namespace worldedit
