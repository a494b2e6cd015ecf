#pragma once

// The base of the strategy-map objects the game flow keeps by name:
// territory icons, roads and escape roads. The campaign screens build the
// kinds; saving and loading them join with the map-object section of the
// save file.

#include <string>

class SpotElm {
 public:
  virtual ~SpotElm() = default;

  // Puts the object on the map, with its appearing motion when animate.
  virtual void Show(bool animate) = 0;
  virtual void Hide() = 0;
  // Active on the map.
  virtual bool IsShown() const = 0;
  virtual const std::string& GetName() const = 0;
};
