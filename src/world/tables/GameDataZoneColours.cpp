// The zone colours of the strategy map's territory icons.

#include "script/GameData.h"
#include "world/WorldLinks.h"

void GameData::ShowZoneColours(bool on) {
  WorldLinks* links = GetWorldLinks();
  if (zones_.IsOff() || !links) return;
  std::size_t index = 0;
  for (const Zone& zone : zones_.Zones()) {
    const std::uint32_t colour = ZoneColour(index++);
    for (const std::string& member : zone) {
      if (FindSpot(member)) links->ShowSpotColour(member, on, colour);
    }
  }
}
