#pragma once

// What the event runtime reads and changes of the world records (units,
// powers, spots) beyond their ids and flags, which it reads itself.
// WorldRecordQueries answers from the records; the base answers "nothing
// there": no power is alive, no unit leads or serves, no spot has an owner,
// members or gain, and every count is 0.

#include <cstdint>
#include <string>
#include <vector>

class UnitData;
class PowerData;
class SpotData;

class RecordQueries {
 public:
  virtual ~RecordQueries() = default;

  // ---- Powers ----
  virtual bool IsAlive(const PowerData&) const { return false; }
  // The unit that masters the power; null when none.
  virtual UnitData* MasterOf(const PowerData&) const { return nullptr; }
  virtual std::int32_t SpotCount(const PowerData&) const { return 0; }
  virtual std::int32_t SumSpotStrength(const PowerData&) const { return 0; }
  virtual std::int32_t Income(const PowerData&) const { return 0; }
  virtual std::int32_t Money(const PowerData&) const { return 0; }
  // The instance names of the power's units.
  virtual std::vector<std::string> UnitNames(const PowerData&) const { return {}; }
  virtual std::vector<SpotData*> Spots(const PowerData&) const { return {}; }

  // ---- Units ----
  // The power the unit serves; the neutral power (or null) when it roams.
  virtual PowerData* PowerOf(const UnitData&) const { return nullptr; }
  // The leader of the unit's troop (the unit itself when it leads); null
  // when none.
  virtual UnitData* LeaderOf(const UnitData&) const { return nullptr; }
  virtual bool IsMaster(const UnitData&) const { return false; }
  virtual bool IsLeader(const UnitData&) const { return false; }
  // A named character serving as a member of a troop.
  virtual bool IsRetainer(const UnitData&) const { return false; }
  virtual bool HasRoamingSpot(const UnitData&) const { return false; }
  virtual bool IsMasterOrTalent(const UnitData&) const { return false; }
  virtual std::int32_t EnableTurn(const UnitData&) const { return 0; }
  // The last turn in which the unit acted; -1 when it never did.
  virtual std::int32_t ActedTurn(const UnitData&) const { return -1; }
  virtual std::int32_t Money(const UnitData&) const { return 0; }
  // The spot where the unit stands; null when none.
  virtual SpotData* SpotOf(const UnitData&) const { return nullptr; }
  // Gives the unit the item's skill: at the front of its skills (and its
  // prepended-skill list) with front set, else at the end (appended-skill
  // list); the item-skill list gets it in both cases.
  virtual void EquipItem(UnitData&, const std::string& /*item*/, bool /*front*/) {}

  // ---- Spots ----
  virtual PowerData* OwnerOf(const SpotData&) const { return nullptr; }
  virtual std::int32_t Gain(const SpotData&) const { return 0; }
  // The instance names of the units stationed at the spot.
  virtual std::vector<std::string> MemberNames(const SpotData&) const { return {}; }

  // ---- Saving ----
  // Writes "auto.sav"; throws with the message when it cannot be written.
  virtual void AutoSave() {}
};
