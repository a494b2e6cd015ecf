// Zones: loading them from the settings, the zone of a spot and the zone
// colours of the strategy map.

#include "script/GameData.h"
#include "script/RecordHooks.h"

void GameData::LoadZones(const std::string& prefix) {
  zones_.Load(
      prefix, [this](const std::string& key) { return ListTexts(GetContextList(key)); },
      [this](const std::string& key) { return ListTexts(GetWorkspaceList(key)); });
}

bool GameData::IsSameZone(Text a, Text b) const {
  return zones_.IsSameZone(a, b);
}

const std::vector<SpotData*>& GameData::GetZoneSpots(Text name) {
  zoneSpots_.clear();
  const Zone* zone = zones_.FindZone(name);
  if (!zone) return zoneSpots_;
  for (const std::string& member : *zone) {
    if (SpotData* spot = FindSpot(member)) zoneSpots_.push_back(spot);
  }
  return zoneSpots_;
}

void GameData::ShowZoneColours(bool on) {
  if (zones_.IsOff() || !hooks_) return;
  std::size_t index = 0;
  for (const Zone& zone : zones_.Zones()) {
    const std::uint32_t colour = ZoneColour(index++);
    for (const std::string& member : zone) {
      if (SpotData* spot = FindSpot(member)) hooks_->ShowZoneColour(*spot, on, colour);
    }
  }
}
