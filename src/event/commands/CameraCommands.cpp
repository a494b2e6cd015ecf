// The commands that move the view: the zoom outside the strategy map,
// smooth scrolls and jumps to a point or to a territory or unit, the scroll
// back to where the last scroll began, the scroll's easing and the battle
// unit the view follows. Every one lets the stepper go on at once.

#include <optional>
#include <string>

#include "core/view/Chara.h"
#include "event/EventRunner.h"
#include "event/ScriptArgs.h"
#include "event/commands/CommandGroups.h"
#include "event/expr/ExpresHelpers.h"
#include "event/services/BattleQueries.h"
#include "event/services/MapObjectServices.h"
#include "event/services/ScreenServices.h"
#include "script/GameData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

enum CameraCode : std::int32_t {
  kZoom = 27,
  kBackScroll = 28,
  kScrollSpeed = 29,
  kScroll = 30,  // scroll, scroll2
  kLocate = 31,
  kFocus = 32,
};

IntPoint Centre(const IntRect& r) {
  return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
}

class CameraCommands {
 public:
  CameraCommands(EventRunner& runner, const ScriptArgs& args) : runner_(runner), args_(args) {}

  std::optional<bool> Run(std::int32_t code) {
    switch (code) {
      case kZoom: {
        const std::int32_t zoom = args_.Number(0);
        if (runner_.playMode != 1) runner_.Screen().SetZoomTarget(zoom);
        break;
      }
      case kBackScroll:
        runner_.Screen().ScrollTo(runner_.savedViewOrigin.x, runner_.savedViewOrigin.y);
        break;
      case kScrollSpeed:
        runner_.Screen().SetScrollEasing(args_.Number(0));
        break;
      case kScroll: {
        const std::optional<IntPoint> point = Point(args_.Count() >= 2);
        if (ToLowerStatic(args_.Name()) == "scroll") {
          runner_.savedViewOrigin = runner_.Screen().ViewOrigin();
        }
        if (point) runner_.Screen().ScrollToCentre(point->x, point->y);
        break;
      }
      case kLocate:
        if (const std::optional<IntPoint> point = Point(args_.Count() == 2)) {
          runner_.Screen().JumpToCentre(point->x, point->y);
        }
        break;
      case kFocus:
        Focus();
        break;
      default:
        return std::nullopt;
    }
    return false;
  }

 private:
  // Two numbers, a map point turned into the stage's; or a target's centre.
  std::optional<IntPoint> Point(bool numbers) const {
    if (numbers) {
      std::int32_t x = args_.Number(0);
      std::int32_t y = args_.Number(1);
      runner_.Battle().ToStage(x, y);
      return IntPoint{x, y};
    }
    return TargetCentre(args_.Text(0));
  }

  // The first that has the name: a territory icon, a battle unit by its
  // record's name or by its definition, a unit record through its
  // territory's icon.
  std::optional<IntPoint> TargetCentre(const std::string& name) const {
    const MapObjectServices& map = runner_.MapObjects();
    if (const std::optional<IntRect> icon = map.SpotIconRect(name)) return Centre(*icon);
    const BattleQueries& battle = runner_.Battle();
    for (const std::optional<BattleUnitInfo>& unit :
         {battle.FindUnit(name), battle.FindUnitByDefinition(name)}) {
      if (unit && unit->sprite != nullptr) return Centre(unit->sprite->rect);
    }
    if (const UnitData* unit = runner_.data->FindUnit(name)) {
      if (const SpotData* spot = unit->GetSpotData()) {
        if (const std::optional<IntRect> icon = map.SpotIconRect(spot->id)) return Centre(*icon);
      }
    }
    return std::nullopt;
  }

  // The battle unit of the record name, else the first living one of the
  // definition; none clears the target.
  void Focus() {
    runner_.followTarget = nullptr;
    if (args_.Count() == 0) return;
    const std::string name = args_.Text(0);
    const BattleQueries& battle = runner_.Battle();
    std::optional<BattleUnitInfo> unit = battle.FindUnit(name);
    if (!unit) {
      unit = battle.FindUnitByDefinition(name);
      if (unit && unit->dead) unit.reset();
    }
    if (unit) runner_.followTarget = unit->sprite;
  }

  EventRunner& runner_;
  const ScriptArgs& args_;
};

}  // namespace

std::optional<bool> RunCameraCommand(EventRunner& runner, std::int32_t code,
                                     const ScriptArgs& args) {
  return CameraCommands(runner, args).Run(code);
}
