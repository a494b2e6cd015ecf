// Measuring the world's records against the bound on what scripts make them
// hold, and keeping the world's total.

#include "world/tables/RecordBytes.h"

#include "core/ScriptLimitError.h"
#include "core/WorkMeter.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace recordbytes {

// Adds 32 bytes of room to each text: "ab" and "c" count 34 + 33 = 67.
std::size_t List(const std::vector<std::string>& list) {
  std::size_t bytes = 0;
  for (const std::string& text : list) bytes += ListEntry(text);
  return bytes;
}

// As List, but with 80 bytes of room for the node: "ab" and "c" count 82 + 81 = 163.
std::size_t Set(const std::set<std::string>& set) {
  std::size_t bytes = 0;
  for (const std::string& text : set) bytes += SetEntry(text);
  return bytes;
}

std::size_t Of(const UnitData& unit, std::size_t& entries) {
  // The 7 stands for the single texts summed below. A new text or list in the record must be added
  // to both the entries and the sum, or the walk is charged wrongly or its bytes go uncounted.
  // Maps count their keys, not their values.
  entries += 7 + unit.members.size() + unit.skills.size() + unit.backItems.size() +
             unit.frontItems.size() + unit.itemSkills.size() + unit.friends.size() +
             unit.resistances.size();
  return Text(unit.id) + Text(unit.definition) + Text(unit.race) + Text(unit.unitClass) +
         Text(unit.roamingSpot) + Text(unit.employer) + Text(unit.movetype) + List(unit.members) +
         List(unit.skills) + List(unit.backItems) + List(unit.frontItems) + List(unit.itemSkills) +
         Set(unit.friends) + Map(unit.resistances);
}

std::size_t Of(const PowerData& power, std::size_t& entries) {
  // Four single texts, then the lists, matching the sum below.
  entries += 4 + power.territories.size() + power.mercenaries.size() + power.staff.size() +
             power.turnMarks.size() + power.homeSpots.size();
  return Text(power.id) + Text(power.master) + Text(power.flag) + Text(power.nameKey) +
         Set(power.territories) + List(power.mercenaries) + Set(power.staff) +
         Map(power.turnMarks) + List(power.homeSpots);
}

std::size_t Of(const SpotData& spot, std::size_t& entries) {
  entries += 4 + spot.members.size();
  return Text(spot.id) + Text(spot.map) + Text(spot.dungeon) + Text(spot.image) + Set(spot.members);
}

// A name of 10 bytes costs the record's size plus 20 for its two copies and 80 for the table's
// node.
std::size_t OfSkill(std::string_view name) {
  // The record keeps the name, and the table keys it by the name.
  return sizeof(SkillData) + 2 * name.size() + kSetRoom;
}

}  // namespace recordbytes

void GameData::RecountRecordBytes() {
  std::size_t bytes = 0;
  std::size_t entries = 0;
  for (const auto& [id, unit] : units) bytes += recordbytes::Of(*unit, entries);
  // Retired records are still held in memory, so they stay in the total until
  // ReleaseRetiredRecords takes them off.
  for (const RecordPtr<UnitData>& unit : retiredUnits_) bytes += recordbytes::Of(*unit, entries);
  for (const auto& [id, power] : powers) bytes += recordbytes::Of(*power, entries);
  for (const RecordPtr<PowerData>& power : retiredPowers_) {
    bytes += recordbytes::Of(*power, entries);
  }
  if (neutralPower) bytes += recordbytes::Of(*neutralPower, entries);
  for (const auto& [id, spot] : spots) bytes += recordbytes::Of(*spot, entries);
  for (const RecordPtr<SpotData>& spot : spareSpots) bytes += recordbytes::Of(*spot, entries);
  for (const auto& [name, skill] : skills) bytes += recordbytes::OfSkill(name);
  entries += skills.size();
  // A running script that made the count needed pays for the walk.
  WorkMeter::ChargeEach(entries, 1);
  recordBytes_ = bytes;
}

// Checks that a write which frees `less` bytes and adds `more` will fit, and throws if it won't.
// It books nothing for the write: the caller reports the change afterwards through
// CountRecordBytes. Without an open work meter there is no check.
void GameData::ReserveRecordBytes(std::size_t less, std::size_t more) {
  if (!WorkMeter::IsOpen()) return;
  auto fits = [&] {
    // The sizes are unsigned, so taking off more than is held would wrap to a huge number; the
    // minimum stops at 0.
    const std::size_t held = recordBytes_ - std::min(less, recordBytes_);
    // The first test must come first: it keeps the subtraction in the second from wrapping.
    return more <= kMostRecordBytes && held <= kMostRecordBytes - more;
  };
  if (fits()) return;
  // The full walk is costly, so it is made only when the running total says no. The fresh total
  // may be lower and let the write through; if not, the script is stopped.
  RecountRecordBytes();
  if (fits()) return;
  throw ScriptLimitError(ScriptLimitError::Kind::WorldRecords,
                         static_cast<std::int64_t>(kMostRecordBytes));
}
