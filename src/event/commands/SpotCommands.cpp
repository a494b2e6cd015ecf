// The strategy-map commands that show and hide territory icons and the roads
// between them, and ring the icons with marks. The map's objects are reached
// through the runner's map object services; every command here lets the
// stepper go on at once.

#include <optional>
#include <string>

#include "event/EventRunner.h"
#include "event/ScriptArgs.h"
#include "event/commands/CommandGroups.h"
#include "event/expr/ExpresHelpers.h"
#include "event/services/MapObjectServices.h"
#include "script/GameData.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

enum SpotCode : std::int32_t {
  kShowSpot = 42,
  kHideSpot = 43,
  kLinkSpot = 44,  // also linkEscape
  kHideLink = 45,  // also hideEscape
  kSpotMark = 46,  // also showSpotMark, hideSpotMark
};

// The mark every ring command sets without a mark argument.
constexpr std::int32_t kDefaultMark = 3;

// The variant of a shared code is chosen by the name it was given.
bool NamedEscape(const ScriptArgs& args) {
  return ToLowerStatic(args.Name()).find("escape") != std::string::npos;
}

// One name at least (none is a wrong count); every argument is a list of
// names. Each name is charged as copied.
TextList Names(EventRunner& runner, const ScriptArgs& args) {
  static_cast<void>(args.Node(0));
  TextList names;
  for (const std::string& name : args.ListTexts(0)) names.push_back(name);
  runner.statementBudget.ChargeBytes(LocalVariables::BytesOf(names));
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

// The icons a name marks: its territory's, a unit's territory's, or every
// shown one of a power's territories.
std::vector<std::string> MarkedIcons(EventRunner& runner, const std::string& name) {
  const MapObjectServices& map = runner.MapObjects();
  if (map.SpotIconRect(name)) return {name};
  GameData& data = *runner.data;
  if (const UnitData* unit = data.FindUnit(name)) {
    const SpotData* spot = unit->GetSpotData();
    if (spot != nullptr && map.SpotIconRect(spot->id)) return {spot->id};
    return {};
  }
  std::vector<std::string> icons;
  WorldLinks* links = GetWorldLinks();
  if (const PowerData* power = data.FindPower(name); power != nullptr && links != nullptr) {
    for (const std::string& id : power->territories) {
      if (links->IsSpotShown(id)) icons.push_back(id);
    }
  }
  return icons;
}

// Only on the strategy map. A mark of 0 or more rings the icons; -1 starts
// their battle effect as attacked, any other negative mark as defending.
void MarkSpots(EventRunner& runner, const ScriptArgs& args) {
  MapObjectServices& map = runner.MapObjects();
  const bool hide = ToLowerStatic(args.Name()) == "hidespotmark";
  if (hide || args.Count() == 0) {
    if (runner.playMode == 1) map.ClearSpotMarks();
    return;
  }
  const TextView names = args.ListView(0);
  const std::int32_t mark = args.Count() > 1 ? args.Number(1) : kDefaultMark;
  if (runner.playMode != 1) return;
  runner.statementBudget.Charge(static_cast<std::int64_t>(names.size()));
  for (const std::string& name : names) {
    for (const std::string& icon : MarkedIcons(runner, name)) {
      if (mark >= 0) {
        map.MarkSpot(icon, mark);
      } else {
        map.StartSpotBattle(icon, mark == -1);
      }
    }
  }
}

}  // namespace

std::optional<bool> RunSpotCommand(EventRunner& runner, std::int32_t code, const ScriptArgs& args) {
  MapObjectServices& map = runner.MapObjects();
  switch (code) {
    case kShowSpot:
      map.ShowSpots(Names(runner, args));
      return false;
    case kHideSpot:
      map.HideSpots(Names(runner, args));
      return false;
    case kLinkSpot:
      LinkSpot(map, args);
      return false;
    case kHideLink:
      map.HideLink(args.Text(0), args.Text(1), NamedEscape(args));
      return false;
    case kSpotMark:
      MarkSpots(runner, args);
      return false;
    default:
      return std::nullopt;
  }
}
