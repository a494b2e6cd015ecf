#include "battle/sides/StrategyWindowLinks.h"

#include "battle/sides/WindowTable.h"
#include "campaign/windows/StrategyCommands.h"
#include "script/GameData.h"
#include "world/spot/SpotData.h"

void StrategyWindowLinks::RedrawCommandMenu() {
  MenuWnd& menu = TheWindowTable().commandMenu;
  menu.Redraw(menu.IsOpen(true));
}

void StrategyWindowLinks::Refresh(bool /*more*/) {
  WindowTable& table = TheWindowTable();
  table.commandMenu.Redraw(true);
  table.powerPanel.Redraw(true);
}

void StrategyWindowLinks::ShowPoliticsAgain() {
  MenuWnd& menu = TheWindowTable().commandMenu;
  if (menu.hidden) menu.Unhide();
  menu.Redraw(true);
}

void StrategyWindowLinks::OpenDungeonList(const std::string& spot) {
  StrategyCommands* commands = TheWindowTable().menuLinks.commands;
  SpotData* record = data_.FindSpot(spot);
  if (commands != nullptr && record != nullptr) commands->OpenDungeonList(*record, record->dungeon);
}
