#pragma once

// What the game data needs of the world records it keeps (units, powers,
// spots, compiled skills). The records and their rules belong to the world
// subsystem, above this one; it implements this interface and hands it to
// the game data at start-up (GameData::SetRecordHooks). Without hooks the
// operations that need a record's fields find nothing.

#include <cstdint>
#include <string>

class UnitData;
class PowerData;
class SpotData;
class SkillData;

class RecordHooks {
 public:
  virtual ~RecordHooks() = default;

  // A power's id (empty for the built-in neutral power).
  virtual std::string PowerId(const PowerData& power) const = 0;
  // Alive and holding a territory whose icon is shown on the strategy map.
  virtual bool HasVisibleSpot(const PowerData& power) const = 0;

  // A unit's instance id.
  virtual std::string UnitId(const UnitData& unit) const = 0;
  // The id of the power that hires the unit as a mercenary; empty when none.
  virtual std::string Employer(const UnitData& unit) const = 0;
  virtual void SetEmployer(UnitData& unit, const std::string& powerId) = 0;
  virtual void SetEnableTurn(UnitData& unit, std::int32_t turn) = 0;
  // The unit roams and acts on its own.
  virtual bool IsFreeAgent(const UnitData& unit) const = 0;

  // Zone colouring of the spot's territory icon: with on, the icon's glow
  // takes the colour (0xRRGGBB); without, the glow is hidden. Nothing when
  // the spot has no icon or the icon is not shown.
  virtual void ShowZoneColour(SpotData& spot, bool on, std::uint32_t colour) = 0;

  // Sets the cached skill record to a fresh record compiled again from the
  // current definitions, in place (the record keeps its identity).
  virtual void RebuildSkill(SkillData& skill, const std::string& name) = 0;
};
