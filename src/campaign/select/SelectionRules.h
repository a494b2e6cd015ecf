#pragma once

// The rules of the choice a new game begins with: which power may be
// chosen, and which persons the person list shows and which of them may be
// chosen.

#include <array>
#include <cstdint>
#include <string>

#include "core/IntRect.h"
#include "flow/scene/ChoiceQuestions.h"

class PowerData;
class UnitData;

// A power's own "enable_select" decides when it has one ("off" refuses);
// otherwise its "enable" of "off" refuses. A scenario "enable_select" of
// "off" refuses every power.
bool IsPowerSelectable(const PowerData& power, const std::string& scenarioEnableSelect);

// The person list shows masters and talents that serve no one's troop and
// are not switched off.
bool IsPersonListed(const UnitData& unit);
// The talent lock of a list: the listed power's (a named power) or the
// scenario's (the roaming persons) "enable_talent" of "off"; a scenario
// "enable_select" of "off" locks both.
bool IsTalentLocked(bool namedPower, const std::string& powerEnableTalent,
                    const std::string& scenarioEnableTalent,
                    const std::string& scenarioEnableSelect);
// A listed row can be chosen unless the list is locked, the person is
// switched off, or it is a power master while the power panel holds no
// power.
bool IsPersonSelectable(const UnitData& unit, bool locked, bool panelHoldsPower);
// The list's content height for the counted persons (at most 200).
std::int32_t PersonListContentHeight(std::int32_t count);

// Where an event power's description goes, by the featured characters'
// cells that are filled; found false when no place is free.
struct DescriptionPlace {
  bool found = false;
  IntRect text{};
  IntRect link{};
};
DescriptionPlace EventDescriptionPlace(const std::array<bool, 6>& cellFilled);
