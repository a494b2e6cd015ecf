#pragma once

// What the world records need of the subsystems above them: the strategy
// map's territory icons (shown or not, where they stand, their ring marks and
// the roads between them), the game flow's play mode and the turn
// controller's halt flag. The game flow implements it and installs it at
// start-up (SetWorldLinks); without one no icon is shown, the play mode is
// the title and nothing is marked.

#include <cstdint>
#include <string>
#include <vector>

#include "core/IntRect.h"

class WorldLinks {
 public:
  virtual ~WorldLinks() = default;

  // 0 title, 1 world map, 2 battle, 4 scenario selection, 5 power choice,
  // 6 loading.
  virtual std::int32_t PlayMode() const = 0;

  // The territory's icon is on the strategy map.
  virtual bool IsSpotShown(const std::string& spotId) const = 0;
  // The icon's rectangle in map pixels (left, top, right, bottom).
  virtual IntRect SpotIconRect(const std::string& spotId) const = 0;
  // Rings a shown icon with a mark of the kind (7 green, 8 blue, 9 red).
  virtual void ShowSpotMark(const std::string& spotId, std::int32_t kind) = 0;
  // Zone colouring of a shown icon: with on its glow takes the colour
  // (0xRRGGBB), without it the glow is hidden.
  virtual void ShowSpotColour(const std::string& spotId, bool on, std::uint32_t colour) = 0;
  // Hides every ring mark of the map.
  virtual void ClearSpotMarks() = 0;
  // The territories one road away from the spot (any owner), as ids.
  virtual std::vector<std::string> NeighbourSpots(const std::string& spotId) const = 0;

  // Clears the turn controller's halt flag (the player was released).
  virtual void ClearTurnHalt() = 0;
};

// The installed links, or null.
WorldLinks* GetWorldLinks();
void SetWorldLinks(WorldLinks* links);
