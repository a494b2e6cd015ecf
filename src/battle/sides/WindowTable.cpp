#include "battle/sides/WindowTable.h"

// Construction order of the whole table, with the set-up step of each
// instance in brackets; the instances marked "here" are members of
// WindowTable, the others join it in their place with their classes:
//   mini-map (1), corps list (2), troop command window (3), unit status
//   window (4), life list (5), pause window (6), group window (7), help
//   window (8), battle time window (9), four territory roster windows (43 to
//   46), hero member list (25), command menu (10, here), hero command menu
//   (12), power panel (11, here), war window (13), two hiring windows (14,
//   15), status window (16), second status window (17), save window (18),
//   load window (19), simulation window (20), powers list (21), persons list
//   (22), tool window (23), turn counter (24), diplomacy window (26), dungeon
//   list (27), choice menu (28), politics menu (29), politics unit grid
//   (30), item shop (31), dialog (32), message window (33), name label (34),
//   three picture windows (47 to 49, here), two scenario lists (35, 36),
//   prologue window (37), second prologue window (38), power detail panel
//   (39), person selection list (40), detail popup (41), second detail popup
//   (42, here).

void WindowTable::SetupCommandMenu(FrameWnd& window) {
  window.skinName = "menu";
  window.Setup(FrameWnd::kTiled, 0, 250, 250, 250, 250, 0, 216, false, true);
}

void WindowTable::SetupPowerPanel(FrameWnd& window) {
  window.skinName = "commenu";
  window.Setup(FrameWnd::kWide, 0, 250, 250, 250, 250, 0, 192, false, true);
}

void WindowTable::SetupSecondDetail(FrameWnd& window) {
  window.skinName = "detail2";
  window.Setup(FrameWnd::kWideShaded, 2, 900, 900, 900, 900, 0, 255, false, false);
}

void WindowTable::SetupPictureWindow(FrameWnd& window) {
  window.skinName.clear();
  window.Setup(FrameWnd::kContentOnly, Unset, 1000, 1000, 1000, 1000, 0, 255, false, false);
}

void WindowTable::InitAllWindows() {
  // Steps 1 to 9: the battle windows, the help and the time window.
  SetupCommandMenu(commandMenu);  // 10
  SetupPowerPanel(powerPanel);    // 11
  // Steps 12 to 41: the strategy, talk and selection windows.
  SetupSecondDetail(secondDetail);  // 42
  // Steps 43 to 46: the territory roster windows.
  for (FadeWnd& picture : pictures) SetupPictureWindow(picture);  // 47 to 49
}

std::vector<FrameWnd*> WindowTable::Instances() {
  std::vector<FrameWnd*> list{&commandMenu, &powerPanel};
  for (FadeWnd& picture : pictures) list.push_back(&picture);
  list.push_back(&secondDetail);
  return list;
}

WindowTable& TheWindowTable() {
  static WindowTable table;
  return table;
}
