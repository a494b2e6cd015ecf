#pragma once

// The script commands' way to build and change the strategy map's objects:
// territory icons, the roads between them, the icons' ring marks, flags and
// battle effects, and the light layer over the map. The campaign screens
// implement it over the game flow's map-object table; until they do, the
// base does nothing and knows no icon.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/IntRect.h"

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

  // ---- Territory icons ----
  // The rectangle of the territory's icon in map pixels; none while the
  // territory has no icon.
  virtual std::optional<IntRect> SpotIconRect(const std::string& /*spot*/) const {
    return std::nullopt;
  }
  // Rings a shown icon with a mark of the kind (0 and above).
  virtual void MarkSpot(const std::string& /*spot*/, std::int32_t /*kind*/) {}
  // Takes the ring marks off every icon.
  virtual void ClearSpotMarks() {}
  // Starts a shown icon's battle effect as the attacked (attacker) or the
  // defending side.
  virtual void StartSpotBattle(const std::string& /*spot*/, bool /*attacker*/) {}
  // Redraws a shown icon's flag from its owner's flag images.
  virtual void RefreshSpotFlag(const std::string& /*spot*/) {}
  // The icon's picture, when the territory has an icon.
  virtual void SetSpotImage(const std::string& /*spot*/, const std::string& /*image*/) {}

  // ---- Light layer ----
  // Builds the light layer again from the scenario's settings and colours
  // it anew.
  virtual void RebuildLightLayer() {}
};
