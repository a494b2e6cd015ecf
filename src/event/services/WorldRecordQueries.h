#pragma once

// The record queries answered from the world records themselves: a power's
// alive flag, master, territories, income and money; a unit's power, troop
// leader, flags, turns, money and spot; a spot's owner, gain and stationed
// units; the automatic save of the current game data. The game-flow object
// installs it at its set-up.

#include "event/services/RecordQueries.h"

class WorldRecordQueries : public RecordQueries {
 public:
  bool IsAlive(const PowerData& power) const override;
  UnitData* MasterOf(const PowerData& power) const override;
  std::int32_t SpotCount(const PowerData& power) const override;
  std::int32_t SumSpotStrength(const PowerData& power) const override;
  std::int32_t Income(const PowerData& power) const override;
  std::int32_t Money(const PowerData& power) const override;
  std::vector<std::string> UnitNames(const PowerData& power) const override;
  std::vector<SpotData*> Spots(const PowerData& power) const override;

  PowerData* PowerOf(const UnitData& unit) const override;
  UnitData* LeaderOf(const UnitData& unit) const override;
  bool IsMaster(const UnitData& unit) const override;
  bool IsLeader(const UnitData& unit) const override;
  bool IsRetainer(const UnitData& unit) const override;
  bool HasRoamingSpot(const UnitData& unit) const override;
  bool IsMasterOrTalent(const UnitData& unit) const override;
  std::int32_t EnableTurn(const UnitData& unit) const override;
  std::int32_t ActedTurn(const UnitData& unit) const override;
  std::int32_t Money(const UnitData& unit) const override;
  SpotData* SpotOf(const UnitData& unit) const override;
  void EquipItem(UnitData& unit, const std::string& item, bool front) override;

  PowerData* OwnerOf(const SpotData& spot) const override;
  std::int32_t Gain(const SpotData& spot) const override;
  std::vector<std::string> MemberNames(const SpotData& spot) const override;

  // Throws with the message when the file cannot be written; the last good
  // file stays.
  void AutoSave() override;
};
