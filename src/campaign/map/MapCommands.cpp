/*
 * Carries out the script's show, hide and link operations on the map-object table. Icons and roads
 * are filed under a name when first shown and stay filed when hidden, so showing them again finds
 * the same object. A road needs both of its territory icons filed beforehand.
 */
#include "campaign/map/MapCommands.h"

#include <memory>

#include "campaign/map/Spot.h"
#include "campaign/map/SpotPath.h"
#include "core/ScriptLimitError.h"
#include "core/WorkMeter.h"
#include "script/GameData.h"
#include "script/save/SaveStream.h"
#include "world/spot/SpotData.h"

void ShowSpots(MapObjectMap& table, GameData& data, GameWindow* window,
               const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    SpotData* record = data.FindSpot(name);
    if (record == nullptr) continue;
    auto* icon = dynamic_cast<Spot*>(FindSpotIcon(table, name));
    if (icon == nullptr) {
      // The table owns the new icon; the pointer kept here only serves to show it.
      icon = static_cast<Spot*>(
          FileMapObject(table, std::make_unique<Spot>(*record, window), record->id));
    }
    icon->Show(false);
  }
}

void HideSpots(MapObjectMap& table, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (SpotElm* icon = FindSpotIcon(table, name)) icon->Hide();
  }
}

// The image and alpha count only when the road is made; a road already filed is shown with what it
// has.
SpotPath* LinkSpots(MapObjectMap& table, GameData& data, GameWindow* window,
                    const std::string& first, const std::string& second, bool escape,
                    const std::string& image, std::optional<std::int32_t> alpha) {
  SpotElm* a = FindSpotIcon(table, first);
  SpotElm* b = FindSpotIcon(table, second);
  if (a == nullptr || b == nullptr) return nullptr;
  // HideLink builds its key the same way, so the same names and escape flag lead to the same road.
  const std::string name = RoadName(first, second, escape);
  WorkMeter::ChargeText(name);
  auto it = table.find(name);
  SpotPath* road = nullptr;
  if (it != table.end()) {
    // A territory of that name keeps its place: the name is not a road's.
    road = dynamic_cast<SpotPath*>(it->second.get());
    if (road == nullptr) return nullptr;
  } else {
    // Past the most objects a save holds no road is made.
    if (table.size() >= kMostMapObjects) {
      // At the limit a call outside metered work just gets no road, while one inside it ends with
      // the error. The check comes before anything is built, so the table is left as it was.
      if (!WorkMeter::IsOpen()) return nullptr;
      throw ScriptLimitError(ScriptLimitError::Kind::MapObjects,
                             static_cast<std::int64_t>(kMostMapObjects));
    }
    SpotPath::Spec spec;
    spec.window = window;
    spec.firstEnd = a;
    spec.name = name;
    // A road keeps what a save of it keeps: an image name longer than a
    // save's text (and than any chip's name) is cut as the save cuts it.
    spec.image = !image.empty() ? std::string(CutSaveText(image))
                 : escape       ? data.GetContextString("spot_escape_route", "route_esc")
                                : data.GetContextString("spot_route", "route");
    // Charged once the name is settled, so a default from the settings counts as well as a given
    // image.
    WorkMeter::ChargeCopy(spec.image.size());
    spec.alpha = alpha.value_or(255);
    std::unique_ptr<SpotPath> made = escape ? std::make_unique<SpotEscapePath>(b, &data, spec)
                                            : std::make_unique<SpotPath>(b, &data, spec);
    road = static_cast<SpotPath*>(FileMapObject(table, std::move(made), name));
  }
  road->Show(false);
  return road;
}

void HideLink(MapObjectMap& table, const std::string& first, const std::string& second,
              bool escape) {
  const std::string name = RoadName(first, second, escape);
  WorkMeter::ChargeText(name);
  auto it = table.find(name);
  // A territory can be filed under the same name, and only a road may be hidden here. An unknown
  // name is passed over.
  if (it != table.end() && it->second->IsRoad()) it->second->Hide();
}
