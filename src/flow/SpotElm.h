#pragma once

// The base of the strategy-map objects the game flow keeps by name:
// territory icons, roads and escape roads. They are the nodes of the road
// graph: an icon's neighbours are the shown roads that touch it, in the
// order they were shown; a road's are its two end icons, first end first.
// The campaign screens build the kinds; the map-object section of the save
// file writes and reads them through Save and Load.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "core/view/S_Chara.h"

class GameWindow;

class SpotElm : public S_Chara {
 public:
  // The three kinds share one name space in the map-object table.
  enum class Kind : std::int32_t { Territory, Road, EscapeRoad };

  virtual Kind GetKind() const = 0;
  bool IsRoad() const { return GetKind() != Kind::Territory; }
  bool IsEscapeRoad() const { return GetKind() == Kind::EscapeRoad; }
  bool IsTerritory() const { return GetKind() == Kind::Territory; }

  // Puts the object on the map; with force also when it is shown already
  // (entering the strategy map files it with the new window).
  virtual void Show(bool force) = 0;
  virtual void Hide() = 0;
  // Reads the object's save record; with skip only the names are kept
  // (`id`, a road's ends), nothing is looked up or placed (the checking
  // pass of a load). Throws LoadException.
  virtual void Load(std::istream& in, GameWindow* window, bool skip) = 0;
  // The territories the object joins as read by Load: a road's two ends,
  // none for a territory icon.
  virtual std::vector<std::string> EndNames() const { return {}; }
  virtual void Save(std::ostream& out) const = 0;
  virtual bool IsShown() const { return shown; }
  // Clears the shown flag without touching any window list.
  void ClearShown() { shown = false; }
  virtual const std::string& GetName() const { return id; }

  std::string id;
  bool shown = false;
  // Graph edges; the nodes are owned by the map-object table.
  std::vector<SpotElm*> neighbours;
};
