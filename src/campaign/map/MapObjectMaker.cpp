/*
 * Creates the map object that matches a kind, and hands both sorts of road the object table as
 * well as the game data.
 */
#include "campaign/map/MapObjectMaker.h"

#include "campaign/map/Spot.h"
#include "campaign/map/SpotPath.h"

std::unique_ptr<SpotElm> MapObjectMaker::MakeEmpty(SpotElm::Kind kind) {
  switch (kind) {
    case SpotElm::Kind::Territory:
      return std::make_unique<Spot>(data_);
    case SpotElm::Kind::Road:
      return std::make_unique<SpotPath>(&table_, data_);
    case SpotElm::Kind::EscapeRoad:
      return std::make_unique<SpotEscapePath>(&table_, data_);
  }
  // A kind with no case above gives null.
  return nullptr;
}
