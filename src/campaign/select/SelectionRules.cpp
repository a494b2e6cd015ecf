/*
 * Decides whether a power or person may be chosen or listed, and works out the list's height and
 * the description's place, keeping no state. A script switch refuses only when its text is exactly
 * "off", so an empty or unknown text permits.
 */
#include "campaign/select/SelectionRules.h"

#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

bool IsPowerSelectable(const PowerData& power, const std::string& scenarioEnableSelect) {
  if (scenarioEnableSelect == "off") return false;
  // A power with "enable_select" set to "on" stays selectable even when its "enable" is "off".
  if (power.HasValue("enable_select")) return power.GetValue("enable_select").text != "off";
  return power.GetValue("enable").text != "off";
}

bool IsPersonListed(const UnitData& unit) {
  return unit.IsMasterOrTalent() && !unit.retainer && unit.GetValue("enable_select").text != "off";
}

bool IsTalentLocked(bool namedPower, const std::string& powerEnableTalent,
                    const std::string& scenarioEnableTalent,
                    const std::string& scenarioEnableSelect) {
  if (scenarioEnableSelect == "off") return true;
  return namedPower ? powerEnableTalent == "off" : scenarioEnableTalent == "off";
}

bool IsPersonSelectable(const UnitData& unit, bool locked, bool panelHoldsPower) {
  if (locked) return false;
  if (unit.GetValue("enable_select").text == "off") return false;
  return panelHoldsPower || !unit.master;
}

std::int32_t PersonListContentHeight(std::int32_t count) {
  // 3 persons give 172 pixels; 200 or more give 11204.
  const std::int32_t rows = count < 200 ? count : 200;
  return 56 * rows + 4;
}

// The places are tried in order: with only cells 0 and 2 filled, cell 2 rules out the first and
// the second is taken; cells 1 and 3 filled rule out all three.
DescriptionPlace EventDescriptionPlace(const std::array<bool, 6>& cellFilled) {
  if (!cellFilled[1] && !cellFilled[2] && !cellFilled[4] && !cellFilled[5]) {
    return {true, {160, 60, 480, 350}, {390, 348, 470, 362}};
  }
  if (!cellFilled[1] && !cellFilled[4]) {
    return {true, {150, 60, 350, 350}, {260, 348, 340, 362}};
  }
  if (!cellFilled[3] && !cellFilled[4] && !cellFilled[5]) {
    return {true, {12, 220, 488, 360}, {390, 358, 470, 372}};
  }
  return {};
}
