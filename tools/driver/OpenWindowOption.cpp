/*
 * Reads requests to open a window for a unit, carries them out at their frame and reports on the
 * units. The parser appends to the caller's list, so the option can be given several times, and
 * the other two functions only read that list. A request stores the unit's id, not a pointer, and
 * the unit is looked up again at each use.
 */
#include "OpenWindowOption.h"

#include <cstdio>
#include <optional>
#include <set>

#include "ParseNumber.h"
#include "app/GameManager.h"
#include "battle/sides/player/WindowTable.h"
#include "platform/sys/TerminalText.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

bool ParseOpenWindow(const std::string& value, std::vector<OpenWindowRequest>& requests) {
  const std::size_t colon = value.find(':');
  const std::size_t at = value.rfind('@');
  // For "shop:hero@30" the colon is at 4 and the "@" at 9, so the unit is the 4 characters from 5.
  // "shop:@30" has its "@" at 5, below 4 + 2, and is refused for its empty unit.
  if (colon == std::string::npos || at == std::string::npos || at < colon + 2) return false;
  OpenWindowRequest request;
  request.window = value.substr(0, colon);
  request.unit = value.substr(colon + 1, at - colon - 1);
  if (request.window != "hiring" && request.window != "spot-hiring" && request.window != "shop")
    return false;
  if (!ParseNumber(value.substr(at + 1), request.frame) || request.frame < 1) return false;
  // Added only after every check has passed, so a refused value leaves the list as it was.
  requests.push_back(request);
  return true;
}

void OpenRequestedWindows(const std::vector<OpenWindowRequest>& requests, std::int32_t frame) {
  for (const OpenWindowRequest& request : requests) {
    // An exact match opens each request once, provided the caller passes every frame number once.
    if (request.frame != frame) continue;
    UnitData* unit = TheGameManager().gameData.FindUnit(request.unit);
    WindowTable& table = TheWindowTable();
    if (unit == nullptr) {
      std::fprintf(stderr, "driver: frame %d: no unit %s for --open\n", static_cast<int>(frame),
                   request.unit.c_str());
      continue;
    }
    if (request.window == "hiring") {
      table.unitHiring.Open(unit, nullptr, std::nullopt);
    } else if (request.window == "spot-hiring") {
      table.spotHiring.Open(unit, unit->GetSpotData(), std::nullopt);
    } else {
      // Only "shop" is left here, as the parser admits no other names.
      table.itemShop.Open(unit, std::nullopt);
    }
    std::fprintf(stderr, "driver: frame %d: opened %s for %s\n", static_cast<int>(frame),
                 request.window.c_str(), request.unit.c_str());
  }
}

void DescribeRequestedUnits(const std::vector<OpenWindowRequest>& requests) {
  std::set<std::string> described;
  for (const OpenWindowRequest& request : requests) {
    // A unit named in several requests is described once.
    if (!described.insert(request.unit).second) continue;
    const UnitData* unit = TheGameManager().gameData.FindUnit(request.unit);
    if (unit == nullptr) continue;
    std::string skills;
    for (const std::string& skill : unit->skills) {
      skills += " " + platform::TerminalTextFromCp932(skill);
    }
    // A unit without a power is told with "-" and money 0.
    PowerData* power = unit->GetPower();
    std::fprintf(stderr, "driver: unit %s: money %d, members %d, skills%s; power %s money %d\n",
                 platform::TerminalTextFromCp932(unit->id).c_str(), static_cast<int>(unit->money),
                 static_cast<int>(unit->members.size()), skills.c_str(),
                 platform::TerminalTextFromCp932(power != nullptr ? power->id : "-").c_str(),
                 power != nullptr ? static_cast<int>(power->money) : 0);
  }
}
