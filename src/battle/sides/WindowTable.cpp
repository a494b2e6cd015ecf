#include "battle/sides/WindowTable.h"

#include "script/GameData.h"

// Construction order of the whole table, with the set-up step of each
// instance in brackets; the instances marked "here" are in WindowTable, the
// others join it in their place with their classes:
//   mini-map (1), corps list (2), troop command window (3), unit status
//   window (4), life list (5), pause window (6), group window (7), help
//   window (8, here), battle time window (9), four territory roster windows (43 to
//   46), hero member list (25), command menu (10, here), hero command menu
//   (12), power panel (11, here), war window (13), two hiring windows (14,
//   15), status window (16), second status window (17), save window (18, here),
//   load window (19, here), simulation window (20), powers list (21), persons list
//   (22), tool window (23, here), turn counter (24, here), diplomacy window (26), dungeon
//   list (27), choice menu (28, here), politics menu (29), politics unit
//   grid (30), item shop (31), dialog (32, here), message window (33, here),
//   name label (34, here), three picture windows (47 to 49, here), two
//   scenario lists (35, 36), prologue window (37), second prologue window
//   (38), power detail panel (39), person selection list (40), detail popup
//   (41, here), second detail popup (42, here).

void WindowTable::InitAllWindows() {
  // Steps 1 to 7 and 9: the battle windows and the time window.
  help.Setup();                      // 8
  commandMenu.SetupAsCommandMenu();  // 10
  powerPanel.SetupAsPowerPanel();    // 11
  // Steps 12 to 17, 20 to 22: the strategy windows.
  save.Setup();                          // 18
  load.Setup();                          // 19
  tool.Setup();                          // 23
  turnCounter.Setup(CurrentGameData());  // 24
  // Steps 25 to 27: the hero member list, diplomacy and the dungeon list.
  choiceMenu.Setup();  // 28
  // Steps 29 to 31: the politics windows and the item shop.
  dialog.Setup();     // 32
  message.Setup();    // 33
  nameLabel.Setup();  // 34
  // Steps 35 to 40: the selection windows.
  detail.Setup();        // 41
  secondDetail.Setup();  // 42
  // Steps 43 to 46: the territory roster windows.
  for (PictureWnd& picture : pictures) {  // 47 to 49
    picture.Setup();
    // Whatever the windows before left in the shared one-shot settings.
    PictureWnd::ResetSharedSettings();
  }
}

std::vector<FrameWnd*> WindowTable::Instances() {
  std::vector<FrameWnd*> list{&help,        &commandMenu, &powerPanel, &save,    &load,     &tool,
                              &turnCounter, &choiceMenu,  &dialog,     &message, &nameLabel};
  for (PictureWnd& picture : pictures) list.push_back(&picture);
  list.push_back(&detail);
  list.push_back(&secondDetail);
  return list;
}

void WindowTable::AttachMenu(MenuWnd& menu, GameWindow* owner, WindowList* player) {
  GameData* data = menuLinks.data != nullptr ? menuLinks.data : CurrentGameData();
  menu.Attach(owner, player, data, menuLinks.commands, menuLinks.turn);
}

WindowTable& TheWindowTable() {
  static WindowTable table;
  return table;
}
