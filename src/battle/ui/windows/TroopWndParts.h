#pragma once

// What the troop panel's drawing and its actions share: the button colours,
// the order of the command buttons, the captions and hints, and the living
// members of the selected troops.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/units/Troop.h"
#include "battle/units/Unit.h"

namespace troop_wnd {

inline constexpr std::uint32_t kButtonFill = 0x200000;
inline constexpr std::uint32_t kYellow = 0x00FFFF;
inline constexpr std::uint32_t kGreen = 0x00FF00;

inline constexpr std::int32_t kCommandModes[4] = {2, 3, 0, 1};

struct Texts {
  std::array<std::string, 4> manual, automatic;
  std::array<std::string, 4> commandHints;
  std::array<std::string, 4> formations, formationHints;
  std::array<std::string, 10> kinds, kindHints;
  std::string close, retreat, retreatLabel, retreatQuestion;
};

const Texts& TheTexts();

inline std::vector<Unit*> LivingMembers(const std::vector<Troop*>& groups) {
  std::vector<Unit*> living;
  for (const Troop* group : groups) {
    for (Unit* unit : group->members) {
      if (!unit->dead) living.push_back(unit);
    }
  }
  return living;
}

}  // namespace troop_wnd
