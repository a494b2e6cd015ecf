/*
 * Redraws the strategy windows on behalf of script commands, fetching them from the window table
 * on each call.
 */
#include "battle/sides/ScriptWindowLinks.h"

#include "battle/sides/WindowTable.h"
#include "campaign/windows/StrategyCommands.h"
#include "script/GameData.h"
#include "world/spot/SpotData.h"

void ScriptWindowLinks::RedrawCommandMenu() {
  MenuWnd& menu = TheWindowTable().commandMenu;
  // The menu's own open state decides the flag, whereas Refresh passes true outright.
  menu.Redraw(menu.IsOpen(true));
}

void ScriptWindowLinks::Refresh(bool more) {
  WindowTable& table = TheWindowTable();
  table.commandMenu.Redraw(true);
  table.powerPanel.Redraw(true);
  table.unitHiring.BuildList(true);
  // The short refresh ends here; the spot hiring, shop and status windows follow only on request.
  if (!more) return;
  table.spotHiring.BuildList(true);
  table.itemShop.BuildList(true);
  table.status.DrawUnitPage(true);
}

void ScriptWindowLinks::ShowPoliticsAgain() {
  MenuWnd& menu = TheWindowTable().commandMenu;
  // Brought back first, so that the redraw meets a menu no longer hidden.
  if (menu.hidden) menu.Unhide();
  menu.Redraw(true);
}

void ScriptWindowLinks::OpenDungeonList(const std::string& spot) {
  StrategyCommands* commands = TheWindowTable().menuLinks.commands;
  SpotData* record = data_.FindSpot(spot);
  // An unknown spot or a menu without linked commands opens nothing.
  if (commands != nullptr && record != nullptr) commands->OpenDungeonList(*record, record->dungeon);
}
