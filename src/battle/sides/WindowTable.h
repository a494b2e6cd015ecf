#pragma once

// Every window of the game exists once for the whole run: constructed when
// the program starts, set up once while the game loads (InitAllWindows),
// attached screen by screen by the player's controller, opened and closed by
// its own operations and destroyed at exit in the reverse order. The table
// holds the instances whose classes exist; the others take their places in
// the construction and set-up order as their classes arrive (WindowTable.cpp
// lists every place).
//
// The talk and picture windows live in their own subsystem (the event
// runtime's screen reaches them without the table); the table names them
// in their places, so that its construction brings them into being in the
// table's order when it comes first, as at start-up.

#include <array>
#include <cstdint>
#include <vector>

#include "campaign/map/TurnWnd.h"
#include "campaign/windows/DiploWnd.h"
#include "campaign/windows/DungeonWnd.h"
#include "campaign/windows/HeroMemberWnd.h"
#include "campaign/windows/HeroMenuWnd.h"
#include "campaign/windows/MenuWnd.h"
#include "campaign/windows/PoliWnd.h"
#include "campaign/windows/PoliticsWnd.h"
#include "ui/fade/FadeWnd.h"
#include "ui/picture/PictureWnd.h"
#include "ui/talk/ChoiceWnd.h"
#include "ui/talk/DialogWnd.h"
#include "ui/talk/MessageWnd.h"
#include "ui/talk/NameLabelWnd.h"

class GameData;
class StrategyCommands;
class StrategyWindowLinks;
class TurnQueries;

class WindowTable {
 public:
  static constexpr std::int32_t kPictureCount = PictureWnd::kCount;

  WindowTable() = default;
  WindowTable(const WindowTable&) = delete;
  WindowTable& operator=(const WindowTable&) = delete;

  // The one-time set-up of every window, in the game's set-up order. Runs
  // once on the loading thread, after the game data, the battle chips and
  // the game flow are ready and before the sound.
  void InitAllWindows();

  // The set-up done in place with the generic window set-up.
  static void SetupSecondDetail(FrameWnd& window);

  // The instances in construction order.
  std::vector<FrameWnd*> Instances();

  // What the command menu and the power panel read while attached: the
  // records (null: the current game data), the strategy commands and the
  // turn controller, given by their owners.
  struct MenuLinks {
    GameData* data = nullptr;
    StrategyCommands* commands = nullptr;
    const TurnQueries* turn = nullptr;
  };
  void AttachMenu(MenuWnd& menu, GameWindow* owner, WindowList* player);
  // The hero's, diplomacy, politics and dungeon windows attached with
  // strategyLinks, which their owner must fill.
  void AttachStrategyWindows(GameWindow* owner, WindowList* player);
  // Closes them (the dungeon list lets its lock go); with alsoMenus the
  // hero menu too.
  void CloseStrategyWindows(bool alsoMenus);

  HeroMemberWnd heroMembers;
  // The human turn's command menu and the power panel shown during every
  // power's turn: one menu class with two skins.
  MenuWnd commandMenu{true};
  HeroMenuWnd heroMenu;
  MenuWnd powerPanel{false};
  TurnWnd& turnCounter = TheTurnWnd();
  DiploWnd diplomacy;
  DungeonWnd dungeonList;
  ChoiceWnd& choiceMenu = TheChoiceWnd();
  PoliticsWnd politics;
  PoliWnd politicsGrid;
  DialogWnd& dialog = TheDialogWnd();
  MessageWnd& message = TheMessageWnd();
  NameLabelWnd& nameLabel = TheNameLabelWnd();
  std::array<PictureWnd, kPictureCount>& pictures = ThePictureWnds();
  FadeWnd secondDetail;

  MenuLinks menuLinks;
  StrategyWindowLinks* strategyLinks = nullptr;
};

// The table of the running game.
WindowTable& TheWindowTable();
