#include "battle/field/dungeon/DungeonLinks.h"

namespace {

DungeonFloorUnits noUnits;
DungeonObjectLinks noLinks;
DungeonFloorUnits* units = &noUnits;
DungeonObjectLinks* links = &noLinks;

}  // namespace

void SetDungeonFloorUnits(DungeonFloorUnits* installed) {
  units = installed != nullptr ? installed : &noUnits;
}

void SetDungeonObjectLinks(DungeonObjectLinks* installed) {
  links = installed != nullptr ? installed : &noLinks;
}

DungeonFloorUnits& TheDungeonFloorUnits() {
  return *units;
}

DungeonObjectLinks& TheDungeonObjectLinks() {
  return *links;
}
