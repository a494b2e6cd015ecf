#include "battle/sides/WindowTable.h"

#include "script/GameData.h"

// Construction order of the whole table, with the set-up step of each
// instance in brackets; the instances marked "here" are in WindowTable, the
// others join it in their place with their classes:
//   mini-map (1), corps list (2), troop command window (3), unit status
//   window (4), life list (5), pause window (6), group window (7), help
//   window (8), battle time window (9), four territory roster windows (43 to
//   46), hero member list (25, here), command menu (10, here), hero command
//   menu (12, here), power panel (11, here), war window (13), two hiring
//   windows (14, 15), status window (16), second status window (17), save
//   window (18), load window (19), simulation window (20), powers list (21),
//   persons list (22), tool window (23), turn counter (24, here), diplomacy
//   window (26, here), dungeon list (27, here), choice menu (28, here),
//   politics menu (29, here), politics unit grid (30, here), item shop (31),
//   dialog (32, here), message window (33, here),
//   name label (34, here), three picture windows (47 to 49, here), two
//   scenario lists (35, 36), prologue window (37), second prologue window
//   (38), power detail panel (39), person selection list (40), detail popup
//   (41), second detail popup (42, here).

void WindowTable::SetupSecondDetail(FrameWnd& window) {
  window.skinName = "detail2";
  window.Setup(FrameWnd::kWideShaded, 2, 900, 900, 900, 900, 0, 255, false, false);
}

void WindowTable::InitAllWindows() {
  // Steps 1 to 9: the battle windows, the help and the time window.
  commandMenu.SetupAsCommandMenu();  // 10
  powerPanel.SetupAsPowerPanel();    // 11
  heroMenu.Setup();                  // 12
  // Steps 13 to 23: the strategy windows.
  turnCounter.Setup(CurrentGameData());  // 24
  heroMembers.Setup();                   // 25
  diplomacy.Setup();                     // 26
  dungeonList.Setup();                   // 27
  choiceMenu.Setup();                    // 28
  politics.Setup();                      // 29
  politicsGrid.Setup();                  // 30
  // Step 31: the item shop.
  heroMenu.SetPartners(&heroMembers, &dungeonList, &politics);
  politics.SetPartners(&commandMenu, &heroMenu, &politicsGrid);
  diplomacy.SetPowerPanel(&powerPanel);
  dialog.Setup();     // 32
  message.Setup();    // 33
  nameLabel.Setup();  // 34
  // Steps 35 to 41: the selection windows and the detail popup.
  SetupSecondDetail(secondDetail);  // 42
  // Steps 43 to 46: the territory roster windows.
  for (PictureWnd& picture : pictures) {  // 47 to 49
    picture.Setup();
    // Whatever the windows before left in the shared one-shot settings.
    PictureWnd::ResetSharedSettings();
  }
}

std::vector<FrameWnd*> WindowTable::Instances() {
  std::vector<FrameWnd*> list{&heroMembers, &commandMenu, &heroMenu,   &powerPanel, &turnCounter,
                              &diplomacy,   &dungeonList, &choiceMenu, &politics,   &politicsGrid,
                              &dialog,      &message,     &nameLabel};
  for (PictureWnd& picture : pictures) list.push_back(&picture);
  list.push_back(&secondDetail);
  return list;
}

void WindowTable::AttachMenu(MenuWnd& menu, GameWindow* owner, WindowList* player) {
  GameData* data = menuLinks.data != nullptr ? menuLinks.data : CurrentGameData();
  menu.Attach(owner, player, data, menuLinks.commands, menuLinks.turn);
}

void WindowTable::AttachStrategyWindows(GameWindow* owner, WindowList* player) {
  GameData* data = menuLinks.data != nullptr ? menuLinks.data : CurrentGameData();
  heroMembers.Attach(owner, player, data, strategyLinks);
  heroMenu.Attach(owner, player, data, strategyLinks);
  diplomacy.Attach(owner, player, data, strategyLinks);
  dungeonList.Attach(owner, player, data, strategyLinks);
  politics.Attach(owner, player, data, strategyLinks);
  politicsGrid.Attach(owner, player, data, strategyLinks);
}

void WindowTable::CloseStrategyWindows(bool alsoMenus) {
  for (FrameWnd* window : std::initializer_list<FrameWnd*>{&diplomacy, &dungeonList, &politics,
                                                           &politicsGrid, &heroMembers}) {
    if (window->IsOpen()) window->Close(true);
  }
  if (alsoMenus && heroMenu.IsOpen()) heroMenu.Close(true);
}

WindowTable& TheWindowTable() {
  static WindowTable table;
  return table;
}
