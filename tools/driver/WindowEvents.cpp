/*
 * Maps the first word of a window event to a window of the window table and opens it, or returns a
 * text saying why it stayed closed.
 */
#include "WindowEvents.h"

#include <optional>

#include "app/GameManager.h"
#include "battle/sides/player/WindowTable.h"
#include "world/unit/UnitData.h"

// words must hold at least one entry, since front() is read unchecked; only status looks at the
// count.
std::string OpenDriverWindow(const std::vector<std::string>& words) {
  WindowTable& table = TheWindowTable();
  const std::string& name = words.front();
  const auto attached = [&](const FrameWnd& window) -> std::string {
    return window.attached ? "" : "window " + name + " is not on this screen";
  };
  if (name == "status") {
    if (words.size() != 2) return "window status needs a unit id";
    // The unit is looked up first, so an unknown id is reported even when the status window is not
    // attached.
    UnitData* unit = TheGameManager().gameData.FindUnit(words[1]);
    if (unit == nullptr) return "window status: no unit " + words[1];
    if (std::string error = attached(table.status); !error.empty()) return error;
    table.status.ShowUnit(*unit);
  } else if (name == "persons" || name == "employers") {
    if (std::string error = attached(table.personsList); !error.empty()) return error;
    // Both names share one list window; the flag is true for employers.
    table.personsList.Open(name == "employers");
  } else if (name == "powers" || name == "powers-compact") {
    if (std::string error = attached(table.powersList); !error.empty()) return error;
    table.powersList.Open(name == "powers-compact");
  } else if (name == "tool") {
    if (std::string error = attached(table.tool); !error.empty()) return error;
    table.tool.Open(false, std::nullopt);
  } else {
    return "unknown window " + name;
  }
  return "";
}
