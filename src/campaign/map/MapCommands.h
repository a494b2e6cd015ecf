#pragma once

// The map-object operations of the script commands "showSpot", "hideSpot",
// "linkSpot", "linkEscape", "hideLink" and "hideEscape", over the game
// flow's table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flow/MapObjectTable.h"

class GameData;
class GameWindow;
class Spot;
class SpotPath;

// Builds and files the icon of each named territory that has none, then
// shows it. Names without a territory record are passed over.
void ShowSpots(MapObjectMap& table, GameData& data, GameWindow* window,
               const std::vector<std::string>& names);
void HideSpots(MapObjectMap& table, const std::vector<std::string>& names);

// The road between two filed icons, made when the table has none under its
// name, then shown; null when either icon is missing. Without an image the
// setting "spot_route" ("route") or "spot_escape_route" ("route_esc") is
// used; the alpha defaults to 255.
SpotPath* LinkSpots(MapObjectMap& table, GameData& data, GameWindow* window,
                    const std::string& first, const std::string& second, bool escape,
                    const std::string& image = "", std::optional<std::int32_t> alpha = {});
void HideLink(MapObjectMap& table, const std::string& first, const std::string& second,
              bool escape);
