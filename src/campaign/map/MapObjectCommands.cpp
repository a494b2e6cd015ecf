/*
 * Carries out the script's map commands in one of two ways. Making, linking and hiding icons and
 * roads goes to the free functions over the whole object table, while a command on a single
 * territory finds its icon by name and acts on that. Such a command does nothing when no icon is
 * found. The table and the game data are held by reference, so both must outlive this object.
 */
#include "campaign/map/MapObjectCommands.h"

#include "campaign/map/MapCommands.h"
#include "campaign/map/Spot.h"
#include "campaign/map/SpotMarks.h"

void MapObjectCommands::ShowSpots(const std::vector<std::string>& names) {
  ::ShowSpots(table_, data_, window_, names);
}

void MapObjectCommands::HideSpots(const std::vector<std::string>& names) {
  ::HideSpots(table_, names);
}

void MapObjectCommands::LinkSpots(const std::string& first, const std::string& second, bool escape,
                                  const std::string& image, std::optional<std::int32_t> alpha) {
  ::LinkSpots(table_, data_, window_, first, second, escape, image, alpha);
}

void MapObjectCommands::HideLink(const std::string& first, const std::string& second, bool escape) {
  ::HideLink(table_, first, second, escape);
}

// An object found under the name that is no Spot also gives null, so callers have one test to
// make.
Spot* MapObjectCommands::Icon(const std::string& spot) const {
  return dynamic_cast<Spot*>(FindSpotIcon(table_, spot));
}

// A missing icon gives nullopt, which the caller can tell from a real rectangle at the origin.
std::optional<IntRect> MapObjectCommands::SpotIconRect(const std::string& spot) const {
  if (const Spot* icon = Icon(spot)) return icon->rect;
  return std::nullopt;
}

void MapObjectCommands::MarkSpot(const std::string& spot, std::int32_t kind) {
  if (Spot* icon = Icon(spot)) icon->ShowMark(kind);
}

void MapObjectCommands::ClearSpotMarks() {
  ::ClearSpotMarks(table_);
}

void MapObjectCommands::StartSpotBattle(const std::string& spot, bool attacker) {
  if (Spot* icon = Icon(spot)) icon->SetBattle(attacker);
}

void MapObjectCommands::RefreshSpotFlag(const std::string& spot) {
  Spot* icon = Icon(spot);
  // A hidden icon's flag is left as it is.
  if (icon != nullptr && icon->IsShown()) icon->flag.Refresh();
}

void MapObjectCommands::SetSpotImage(const std::string& spot, const std::string& image) {
  if (Spot* icon = Icon(spot)) icon->SetImage(image);
}

void MapObjectCommands::RebuildLightLayer() {
  if (rebuildLightLayer) rebuildLightLayer();
}
