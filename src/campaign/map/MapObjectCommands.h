#pragma once

// The script commands' map-object services over the game flow's table:
// territory icons and roads made, shown and hidden as the map commands do;
// the icons' rectangles, marks, flags, pictures and battle effects; and the
// light layer, when the strategy map has one. Install with
// EventRunner::SetMapObjectServices.

#include <functional>

#include "core/Installed.h"
#include "event/services/MapObjectServices.h"
#include "flow/MapObjectTable.h"

class GameData;
class GameWindow;
class Spot;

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

  std::optional<IntRect> SpotIconRect(const std::string& spot) const override;
  void MarkSpot(const std::string& spot, std::int32_t kind) override;
  void ClearSpotMarks() override;
  void StartSpotBattle(const std::string& spot, bool attacker) override;
  void RefreshSpotFlag(const std::string& spot) override;
  void SetSpotImage(const std::string& spot, const std::string& image) override;

  // What rebuilds the strategy map's light layer; empty for none (the
  // scene that shows the layer sets it).
  Hook<void()> rebuildLightLayer{"MapObjectCommands::rebuildLightLayer"};
  void RebuildLightLayer() override;

 private:
  Spot* Icon(const std::string& spot) const;

  MapObjectMap& table_;
  GameData& data_;
  GameWindow* window_ = nullptr;
};
