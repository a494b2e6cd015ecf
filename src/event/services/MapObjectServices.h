#pragma once

// The script commands' way to build and change the strategy map's objects:
// territory icons and the roads between them. The campaign screens
// implement it over the game flow's map-object table; until they do, the
// base does nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class MapObjectServices {
 public:
  virtual ~MapObjectServices() = default;

  // Shows the icon of every name that is a territory record, making it first
  // when it has none.
  virtual void ShowSpots(const std::vector<std::string>& /*names*/) {}
  // Hides the icon of every name that has one.
  virtual void HideSpots(const std::vector<std::string>& /*names*/) {}
  // Shows the road (escape road) between two territories' icons, making it
  // first when there is none; nothing when either icon is missing. An empty
  // image and no alpha take the scenario's defaults.
  virtual void LinkSpots(const std::string& /*first*/, const std::string& /*second*/,
                         bool /*escape*/, const std::string& /*image*/,
                         std::optional<std::int32_t> /*alpha*/) {}
  // Hides the road (escape road) between two territories when it exists.
  virtual void HideLink(const std::string& /*first*/, const std::string& /*second*/,
                        bool /*escape*/) {}
};
