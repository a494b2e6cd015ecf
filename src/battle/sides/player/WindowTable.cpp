#include "battle/sides/player/WindowTable.h"

#include <initializer_list>

#include "campaign/windows/StrategyWindowLinks.h"
#include "core/Unset.h"
#include "script/GameData.h"

// Construction order of the whole table, with the set-up step of each
// instance in brackets; the instances marked "here" are in WindowTable, the
// others join it in their place with their classes:
//   mini-map (1), corps list (2), troop command window (3), unit status
//   window (4), life list (5), pause window (6), group window (7), help
//   window (8, here), battle time window (9), four territory roster windows (43 to
//   46), hero member list (25, here), command menu (10, here), hero command menu
//   (12, here), power panel (11, here), war window (13), two hiring windows (14,
//   15), status window (16, here), second status window (17, here), save
//   window (18, here), load window (19, here), simulation window (20), powers list (21,
//   here), persons list (22, here), tool window (23, here), turn counter (24, here), diplomacy
//   window (26, here), dungeon list (27, here), choice menu (28, here), politics menu (29, here),
//   politics unit grid (30, here), item shop (31), dialog (32, here), message window (33, here),
//   name label (34, here), three picture windows (47 to 49, here), two scenario lists (35, 36),
//   prologue window (37), second prologue window (38), power detail panel (39), person selection
//   list (40), detail popup (41, here), second detail popup (42, here).

void WindowTable::InitAllWindows() {
  // Steps 1 to 7 and 9: the battle windows and the time window.
  Battle().Setup();
  help.Setup();                          // 8
  commandMenu.SetupAsCommandMenu();      // 10
  powerPanel.SetupAsPowerPanel();        // 11
  heroMenu.Setup();                      // 12
  war.Setup();                           // 13
  unitHiring.Setup();                    // 14
  spotHiring.Setup();                    // 15
  status.Setup();                        // 16
  tempStatus.Setup();                    // 17
  save.Setup();                          // 18
  load.Setup();                          // 19
  Battle().SetupSimulation();            // 20
  powersList.Setup();                    // 21
  personsList.Setup();                   // 22
  tool.Setup();                          // 23
  turnCounter.Setup(CurrentGameData());  // 24
  heroMembers.Setup();                   // 25
  diplomacy.Setup();                     // 26
  dungeonList.Setup();                   // 27
  choiceMenu.Setup();                    // 28
  politics.Setup();                      // 29
  politicsGrid.Setup();                  // 30
  itemShop.Setup();                      // 31
  heroMenu.SetPartners(&heroMembers, &dungeonList, &politics);
  politics.SetPartners(&commandMenu, &heroMenu, &politicsGrid);
  diplomacy.SetPowerPanel(&powerPanel);
  dialog.Setup();     // 32
  message.Setup();    // 33
  nameLabel.Setup();  // 34
  // Steps 35 to 40: the selection windows.
  detail.Setup();        // 41
  secondDetail.Setup();  // 42
  GameData* data = CurrentGameData();
  for (std::int32_t i = 0; i < kRosterCount && data != nullptr; ++i)
    rosters[i].Setup(*data);              // 43 to 46
  for (PictureWnd& picture : pictures) {  // 47 to 49
    picture.Setup();
    // Whatever the windows before left in the shared one-shot settings.
    PictureWnd::ResetSharedSettings();
  }
}

std::vector<FrameWnd*> WindowTable::Instances() {
  // In the order of their set-up steps.
  std::vector<FrameWnd*> list;
  const auto battle = [&](std::int32_t step) {
    if (FrameWnd* window = Battle().Instance(step)) list.push_back(window);
  };
  for (std::int32_t step = 1; step <= 7; ++step) battle(step);
  list.push_back(&help);  // 8
  battle(9);
  list.insert(list.end(), {
                              &commandMenu,  // 10
                              &powerPanel,   // 11
                              &heroMenu,     // 12
                              &war,          // 13
                              &unitHiring,   // 14
                              &spotHiring,   // 15
                              &status,       // 16
                              &tempStatus,   // 17
                              &save,         // 18
                              &load,         // 19
                          });
  battle(20);
  list.insert(list.end(), {
                              &powersList,    // 21
                              &personsList,   // 22
                              &tool,          // 23
                              &turnCounter,   // 24
                              &heroMembers,   // 25
                              &diplomacy,     // 26
                              &dungeonList,   // 27
                              &choiceMenu,    // 28
                              &politics,      // 29
                              &politicsGrid,  // 30
                              &itemShop,      // 31
                              &dialog,        // 32
                              &message,       // 33
                              &nameLabel,     // 34
                              &detail,        // 41
                              &secondDetail,  // 42
                          });
  for (std::int32_t i = 0; i < kRosterCount; ++i) list.push_back(&rosters[i]);  // 43 to 46
  for (PictureWnd& picture : pictures) list.push_back(&picture);                // 47 to 49
  return list;
}

void WindowTable::AttachMenu(MenuWnd& menu, GameWindow* owner, WindowList* player) {
  GameData* data = menuLinks.data != nullptr ? menuLinks.data : CurrentGameData();
  menu.Attach(owner, player, data, menuLinks.commands, menuLinks.turn);
}

void WindowTable::AttachHiringAndShop(GameWindow* owner, WindowList* player) {
  GameData* data = CurrentGameData();
  unitHiring.Attach(owner, player, data, campaignLinks, true, &spotHiring);
  spotHiring.Attach(owner, player, data, campaignLinks, false, &unitHiring);
  itemShop.Attach(owner, player, data, campaignLinks);
}

void WindowTable::CloseHiringAndShop(bool animate) {
  for (FrameWnd* window : {static_cast<FrameWnd*>(&unitHiring), static_cast<FrameWnd*>(&spotHiring),
                           static_cast<FrameWnd*>(&itemShop)}) {
    if (window->IsOpen()) window->Close(animate);
  }
}

void WindowTable::AttachInfoWindows(bool strategyMap, GameWindow* owner, WindowList* player) {
  GameData* data = menuLinks.data != nullptr ? menuLinks.data : CurrentGameData();
  if (strategyMap) {
    status.Attach(owner, player, data, infoLinks, &tempStatus);
    tempStatus.Attach(owner, player, data, infoLinks, &status);
    powersList.Attach(owner, player, data, infoLinks);
    personsList.Attach(owner, player, data, infoLinks, &tempStatus);
  } else {
    tempStatus.Attach(owner, player, data, infoLinks, &status);
    powersList.Attach(owner, player, data, infoLinks);
  }
}

void WindowTable::CloseInfoWindows() {
  for (FadeWnd* window : {static_cast<FadeWnd*>(&status), static_cast<FadeWnd*>(&powersList),
                          static_cast<FadeWnd*>(&personsList)}) {
    if (window->IsOpen()) window->Close(true);
  }
}

void WindowTable::OpenHoverStatusLeftOf(UnitData& unit, std::int32_t right, std::int32_t top) {
  const std::int32_t width = tempStatus.windowRect.right - tempStatus.windowRect.left;
  tempStatus.OpenAt(Unset, right - width, top, unit);
}

void WindowTable::CloseHoverStatus() {
  if (tempStatus.IsOpen()) tempStatus.Close(true);
  tempStatus.unit = nullptr;
}

void WindowTable::CloseDetails() {
  if (detail.IsOpen()) detail.Close(true);
  if (secondDetail.IsOpen()) secondDetail.Close(true);
}

void WindowTable::CloseMapWindows() {
  CloseSpotWindows();
  if (war.IsOpen()) war.Close(true);
  if (status.IsOpen()) status.Close(true);
  CloseHiringAndShop(true);
  if (help.IsOpen()) help.Close(true);
  if (powerPanel.IsOpen()) powerPanel.Close(true);
}

void WindowTable::AttachRosterWindows(GameWindow* owner, WindowList* player) {
  GameData* data = menuLinks.data != nullptr ? menuLinks.data : CurrentGameData();
  for (std::int32_t i = 0; i < kRosterCount; ++i)
    rosters[i].Attach(owner, player, data, menuLinks.turn, rosterLinks);
  war.Attach(owner, player, data, menuLinks.turn, rosterLinks);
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
