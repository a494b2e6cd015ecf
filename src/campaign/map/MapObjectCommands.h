#pragma once

// The script commands' map-object services over the game flow's table:
// territory icons and roads made, shown and hidden as the map commands do.
// Install with EventRunner::SetMapObjectServices.

#include "event/services/MapObjectServices.h"
#include "flow/MapObjectTable.h"

class GameData;
class GameWindow;

class MapObjectCommands : public MapObjectServices {
 public:
  MapObjectCommands(MapObjectMap& table, GameData& data) : table_(table), data_(data) {}

  // The window the new icons and roads are drawn in; null for none.
  void SetWindow(GameWindow* window) { window_ = window; }

  void ShowSpots(const std::vector<std::string>& names) override;
  void HideSpots(const std::vector<std::string>& names) override;
  void LinkSpots(const std::string& first, const std::string& second, bool escape,
                 const std::string& image, std::optional<std::int32_t> alpha) override;
  void HideLink(const std::string& first, const std::string& second, bool escape) override;

 private:
  MapObjectMap& table_;
  GameData& data_;
  GameWindow* window_ = nullptr;
};
