#pragma once

// The game data's view of the real world records (see script/RecordHooks.h):
// installed by the loading phase and by a new game's set-up.

#include "script/RecordHooks.h"

class WorldRecordHooks : public RecordHooks {
 public:
  static WorldRecordHooks& Instance();

  std::string PowerId(const PowerData& power) const override;
  bool HasVisibleSpot(const PowerData& power) const override;
  std::string UnitId(const UnitData& unit) const override;
  std::string Employer(const UnitData& unit) const override;
  void SetEmployer(UnitData& unit, const std::string& powerId) override;
  void SetEnableTurn(UnitData& unit, std::int32_t turn) override;
  bool IsFreeAgent(const UnitData& unit) const override;
  void ShowZoneColour(SpotData& spot, bool on, std::uint32_t colour) override;
  void RebuildSkill(SkillData& skill, const std::string& name) override;
};
