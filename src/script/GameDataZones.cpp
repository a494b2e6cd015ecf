// Zones: loading them from the settings, the zone of a spot and the spots
// of a zone.

#include "script/GameData.h"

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
