#pragma once

// Makes the empty territory icons and roads that a load of the map-object
// section fills.

#include "flow/MapObjectTable.h"

class GameData;

class MapObjectMaker : public MapObjectFactory {
 public:
  MapObjectMaker(const MapObjectMap& table, GameData* data) : table_(table), data_(data) {}
  std::unique_ptr<SpotElm> MakeEmpty(SpotElm::Kind kind) override;

 private:
  const MapObjectMap& table_;
  GameData* data_;
};
