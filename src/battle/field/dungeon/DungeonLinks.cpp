/*
 * Holds the installed implementation of each dungeon interface privately, so that other code
 * reaches it only through these setters and getters.
 */
#include "battle/field/dungeon/DungeonLinks.h"

#include "core/Installed.h"

namespace {

Installed<DungeonFloorUnits> units{"DungeonFloorUnits"};
Installed<DungeonObjectLinks> links{"DungeonObjectLinks"};

}  // namespace

void SetDungeonFloorUnits(DungeonFloorUnits* installed) {
  units.Set(installed);
}

void SetDungeonObjectLinks(DungeonObjectLinks* installed) {
  links.Set(installed);
}

DungeonFloorUnits& TheDungeonFloorUnits() {
  return *units;
}

DungeonObjectLinks& TheDungeonObjectLinks() {
  return *links;
}
