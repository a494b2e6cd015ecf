#pragma once

// What the strategy-map objects read of the running game beyond their own
// records: the turn controller (whose turn it is) and the game manager
// (named locks, sounds, dialogs pending). The game flow sets it when it
// enters the strategy map; tests set their own and reset it.

#include <cstdint>
#include <functional>
#include <string>

#include "core/Installed.h"
#include "flow/MapObjectTable.h"

class GameData;
class Spot;
class UnitData;
class GameMngBase;
class TurnQueries;

struct MapContext {
  const TurnQueries* turn = nullptr;
  GameMngBase* root = nullptr;
  // The map objects and the records the marches and flags search over.
  const MapObjectMap* table = nullptr;
  GameData* data = nullptr;
  // A dialog request is waiting: the battle effects, the marches and the
  // leader flags wait.
  Hook<bool()> dialogPending{"MapContext::dialogPending"};
  // The player's view is scrolling or zooming: the marches and flags wait.
  Hook<bool()> viewScrolling{"MapContext::viewScrolling"};
  // Centres the player's view on a map point.
  Hook<void(std::int32_t, std::int32_t)> scrollToCentre{"MapContext::scrollToCentre"};
  // A march has arrived: the war flow dispatches the next one.
  Hook<void()> marchArrived{"MapContext::marchArrived"};
  // A leader flag reached the end of its route with a battle pending.
  Hook<void(std::int32_t)> setupBattle{"MapContext::setupBattle"};
  // The marches' pictures ("fullbody_detail"): the tool window's picture
  // amount (0..10), whether the first picture cut-in is on screen, and
  // showing a marching talent's picture for its source territory.
  Hook<std::int32_t()> pictureAmount{"MapContext::pictureAmount"};
  Hook<bool()> pictureCutInShown{"MapContext::pictureCutInShown"};
  Hook<void(UnitData&, Spot&)> showMarchPicture{"MapContext::showMarchPicture"};
  // A territory's battle effect fires the skill from the map point as a
  // battle unit would ("spot_fire1", "spot_fire2").
  Hook<void(const std::string&, std::int32_t, std::int32_t)> fireSpotSkill{
      "MapContext::fireSpotSkill"};

  bool DialogPending() const { return dialogPending && dialogPending(); }
  bool ViewScrolling() const { return viewScrolling && viewScrolling(); }
};

MapContext& TheMapContext();
void ResetMapContext();
