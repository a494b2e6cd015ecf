#pragma once

// The game flow's table of strategy-map objects: the lookup of a territory
// icon by name, filing, the map-object section of the save file and the
// ring marks of the territories.
//
// Section layout (save strings and 4-byte little-endian integers): the
// marker "00000000", each territory as its name then its record, "11111111",
// each road likewise, "22222222", each escape road, "33333333"; entries of
// each group in the table's name order.

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "flow/SpotElm.h"
#include "world/game/GameFlowLinks.h"

class GameEvent;
class GameWindow;
class PowerData;

using MapObjectMap = std::map<std::string, std::unique_ptr<SpotElm>>;

// Makes the empty objects a load fills; the campaign screens provide it.
class MapObjectFactory {
 public:
  virtual ~MapObjectFactory() = default;
  virtual std::unique_ptr<SpotElm> MakeEmpty(SpotElm::Kind kind) = 0;
};

// The territory icon filed under the exact name; none for a road, an escape
// road or an unknown name, so a road is never taken for a territory.
SpotElm* FindSpotIcon(const MapObjectMap& objects, const std::string& name);

// Files the object under its name. An object already filed there is
// replaced and deleted, unless it is the same object.
SpotElm* FileMapObject(MapObjectMap& objects, std::unique_ptr<SpotElm> object,
                       const std::string& name);

void SaveMapObjects(const MapObjectMap& objects, std::ostream& out);

// Reads the section. A missing or wrong opening marker means a save without
// the section: false is returned and nothing else happens. With checkOnly
// the records are read into placeholders and the table is left alone; given
// `known` (the territory records the real load will find), the names are
// checked as the real load would look them up: a territory no record
// names, or a road whose end is no territory of the section, fails the
// check. Otherwise the table is emptied and refilled. True when the section
// was there. Faults inside the section throw LoadException.
bool LoadMapObjects(MapObjectMap& objects, std::istream& in, bool checkOnly,
                    MapObjectFactory& factory, GameWindow* window,
                    const KnownSpotCheck& known = {});

// The game flow's own form: a missing section sets mapObjectsMissing on a
// real load.
void LoadMapObjects(GameEvent& flow, std::istream& in, bool checkOnly, MapObjectFactory& factory,
                    const KnownSpotCheck& known = {});
