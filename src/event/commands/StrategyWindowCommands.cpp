// The commands around the strategy windows: the light layer built anew,
// the windows redrawn, the politics and camp commands shown or hidden, zones
// turned off, the end of the politics event and a territory's dungeon
// list.

#include <optional>
#include <string>
#include <vector>

#include "event/EventRunner.h"
#include "event/ScriptArgs.h"
#include "event/StatementBudget.h"
#include "event/commands/CommandGroups.h"
#include "event/services/MapObjectServices.h"
#include "event/services/StrategyWindows.h"
#include "script/GameData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

enum WindowCode : std::int32_t {
  kWorldSkin = 24,
  kReloadMenu = 57,
  kShowPolitics = 58,
  kShowCamp = 59,
  kResetZone = 60,
  kEndPolitics = 70,  // ppl1
  kShowDungeon = 73,
};

// "on" shows the command (the hiding variable becomes 0), anything else
// hides it.
void SetShown(GameData& data, const char* variable, const std::string& word) {
  data.SetVar(variable, word == "on" ? 0 : 1, true);
}

// The politics units of the grid's territory that the event marked
// "erase" leave it; the politics windows come back.
void EndPolitics(EventRunner& runner) {
  StrategyWindows& windows = runner.Windows();
  if (SpotData* spot = runner.data->FindSpot(windows.PoliticsGridSpot())) {
    std::vector<std::string> gone;
    for (const std::string& id : spot->members) {
      const UnitData* unit = runner.data->FindUnit(id);
      if (unit != nullptr && unit->GetValue("politics").text == "erase") gone.push_back(id);
    }
    for (const std::string& id : gone) spot->members.erase(id);
  }
  windows.ShowPoliticsAgain();
}

}  // namespace

std::optional<bool> RunStrategyWindowCommand(EventRunner& runner, std::int32_t code,
                                             const ScriptArgs& args) {
  // The map's light layer or a window drawn anew.
  if (code == kWorldSkin || code == kReloadMenu || code == kShowDungeon)
    runner.statementBudget.Charge(StatementBudget::kFileOrPicture);
  switch (code) {
    case kWorldSkin:
      runner.MapObjects().RebuildLightLayer();
      return false;
    case kReloadMenu:
      runner.Windows().Refresh(args.Count() > 0);
      return false;
    case kShowPolitics:
      SetShown(*runner.data, "@politics_hide", args.Literal(0));
      return false;
    case kShowCamp:
      SetShown(*runner.data, "@camp_hide", args.Literal(0));
      return false;
    case kResetZone:
      runner.data->SetZonesOff(true);
      runner.data->SetVar("@mode_nozone", 1, true);
      return false;
    case kEndPolitics:
      EndPolitics(runner);
      return true;
    case kShowDungeon:
      runner.Windows().OpenDungeonList(args.Text(0));
      return false;
    default:
      return std::nullopt;
  }
}
