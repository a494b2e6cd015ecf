// The strategy-map commands that show and hide territory icons and the roads
// between them. The map's objects are reached through the runner's map
// object services; every command here lets the stepper go on at once.

#include <optional>
#include <string>

#include "event/EventRunner.h"
#include "event/ScriptArgs.h"
#include "event/commands/CommandGroups.h"
#include "event/expr/ExpresHelpers.h"
#include "event/services/MapObjectServices.h"

namespace {

enum SpotCode : std::int32_t {
  kShowSpot = 42,
  kHideSpot = 43,
  kLinkSpot = 44,  // also linkEscape
  kHideLink = 45,  // also hideEscape
};

// The variant of a shared code is chosen by the name it was given.
bool NamedEscape(const ScriptArgs& args) {
  return ToLowerStatic(args.Name()).find("escape") != std::string::npos;
}

// One name at least; every argument is a list of names.
TextList Names(const ScriptArgs& args) {
  TextList names = args.List(0);
  const TextList rest = args.Lists(1);
  names.insert(names.end(), rest.begin(), rest.end());
  return names;
}

void LinkSpot(MapObjectServices& map, const ScriptArgs& args) {
  const std::string first = args.Text(0);
  const std::string second = args.Text(1);
  std::string image;
  std::optional<std::int32_t> alpha;
  if (args.Count() > 2) {
    // A word names the road's image; a number is its alpha.
    if (args.IsWord(2)) {
      image = args.Text(2);
    } else {
      alpha = args.Number(2);
    }
  }
  if (args.Count() > 3) alpha = args.Number(3);
  map.LinkSpots(first, second, NamedEscape(args), image, alpha);
}

}  // namespace

std::optional<bool> RunSpotCommand(EventRunner& runner, std::int32_t code, const ScriptArgs& args) {
  MapObjectServices& map = runner.MapObjects();
  switch (code) {
    case kShowSpot:
      map.ShowSpots(Names(args));
      return false;
    case kHideSpot:
      map.HideSpots(Names(args));
      return false;
    case kLinkSpot:
      LinkSpot(map, args);
      return false;
    case kHideLink:
      map.HideLink(args.Text(0), args.Text(1), NamedEscape(args));
      return false;
    default:
      return std::nullopt;
  }
}
