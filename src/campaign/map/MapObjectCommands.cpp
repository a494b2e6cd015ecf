#include "campaign/map/MapObjectCommands.h"

#include "campaign/map/MapCommands.h"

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
