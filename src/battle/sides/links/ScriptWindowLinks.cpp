/*
 * Serves event scripts by acting directly on the shared window table, keeping no window state of
 * its own. The refresh calls rebuild windows from whatever the game data holds at that moment, so
 * a script changes the data first and refreshes afterwards.
 */
#include "battle/sides/links/ScriptWindowLinks.h"

#include "battle/sides/player/WindowTable.h"
#include "campaign/windows/StrategyCommands.h"
#include "script/GameData.h"
#include "world/spot/SpotData.h"

void ScriptWindowLinks::RedrawCommandMenu() {
  MenuWnd& menu = TheWindowTable().commandMenu;
  // The menu's own open state is passed on here, where the other redraws of this class pass a
  // plain true.
  menu.Redraw(menu.IsOpen(true));
}

void ScriptWindowLinks::Refresh(bool more) {
  WindowTable& table = TheWindowTable();
  table.commandMenu.Redraw(true);
  table.powerPanel.Redraw(true);
  table.heroMenu.Refresh(true);
  table.politics.BuildList(true, true);
  table.politicsGrid.Refresh(true);
  table.unitHiring.BuildList(true);
  if (!more) return;
  table.spotHiring.BuildList(true);
  table.itemShop.BuildList(true);
  table.heroMembers.Refresh(true);
  table.status.DrawUnitPage(true);
}

std::string ScriptWindowLinks::PoliticsGridSpot() const {
  PoliWnd& grid = TheWindowTable().politicsGrid;
  // Empty covers both a closed grid and an open one without a territory.
  return grid.IsOpen(true) && grid.spot != nullptr ? grid.spot->id : std::string();
}

void ScriptWindowLinks::ShowPoliticsAgain() {
  WindowTable& table = TheWindowTable();
  MenuWnd& menu = table.commandMenu;
  if (menu.hidden) menu.Unhide();
  menu.Redraw(true);
  for (FrameWnd* window :
       {static_cast<FrameWnd*>(&table.heroMenu), static_cast<FrameWnd*>(&table.politics),
        static_cast<FrameWnd*>(&table.politicsGrid)}) {
    // Hidden windows come back before the rebuild below fills them.
    if (window->hidden) window->Unhide();
  }
  table.heroMenu.Refresh(true);
  table.politics.BuildList(true, true);
  table.politicsGrid.Refresh(true);
}

void ScriptWindowLinks::OpenDungeonList(const std::string& spot) {
  StrategyCommands* commands = TheWindowTable().menuLinks.commands;
  SpotData* record = data_.FindSpot(spot);
  // Without menu commands or a record for the id, the call does nothing.
  if (commands != nullptr && record != nullptr) commands->OpenDungeonList(*record, record->dungeon);
}
