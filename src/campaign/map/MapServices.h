#pragma once

// The strategy map's answers, installed where the game flow sets up its
// services: the road searches for the event runtime and the world rules,
// the map objects the script commands make and change,
// the world records' links with the territory icons, the map context the
// icons, marches and flags read, and the factory that the save files'
// map-object section is read back with. Install after GameEvent::Init,
// which installs the flow's plain world links.

class GameData;
class GameEvent;
class GameMngBase;
class WorldFlowLinks;

#include "campaign/map/MapObjectCommands.h"
#include "campaign/map/MapObjectMaker.h"
#include "campaign/map/MapRoadQueries.h"
#include "campaign/map/MapWorldLinks.h"

class MapServices {
 public:
  MapServices(GameEvent& flow, GameData& data);
  // Takes back whatever of it is still installed.
  ~MapServices();
  MapServices(const MapServices&) = delete;
  MapServices& operator=(const MapServices&) = delete;

  // saveLinks may be null: the save files keep their map-object stand-in.
  void Install(GameMngBase* root, WorldFlowLinks* saveLinks);

  MapRoadQueries roads;
  MapObjectCommands objects;
  MapWorldLinks worldLinks;
  MapObjectMaker maker;

 private:
  GameEvent& flow_;
  GameData& data_;
  WorldFlowLinks* saveLinks_ = nullptr;
};
