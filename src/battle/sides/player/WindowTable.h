#pragma once

// Every window of the game exists once for the whole run: constructed when
// the program starts, set up once while the game loads (InitAllWindows),
// attached screen by screen by the player's controller, opened and closed by
// its own operations and destroyed at exit in the reverse order. The table
// holds the instances whose classes exist; the others take their places in
// the construction and set-up order as their classes arrive (WindowTable.cpp
// lists every place).
//
// The battle screen's windows live in the battle screen's room, above this
// one; the program installs them (battleWindows), and the table sets them up
// and lists them in their places through that.
//
// The talk and picture windows live in their own subsystem (the event
// runtime's screen reaches them without the table); the table names them
// in their places, so that its construction brings them into being in the
// table's order when it comes first, as at start-up.

#include <array>
#include <cstdint>
#include <vector>

#include "battle/sides/player/BattleScreenWindows.h"
#include "campaign/map/TurnWnd.h"
#include "campaign/windows/BuyWnd.h"
#include "campaign/windows/CharaWnd.h"
#include "campaign/windows/DiploWnd.h"
#include "campaign/windows/DungeonWnd.h"
#include "campaign/windows/HeroMemberWnd.h"
#include "campaign/windows/HeroMenuWnd.h"
#include "campaign/windows/MenuWnd.h"
#include "campaign/windows/MercenaryWnd.h"
#include "campaign/windows/PersonsInfoWnd.h"
#include "campaign/windows/PoliWnd.h"
#include "campaign/windows/PoliticsWnd.h"
#include "campaign/windows/PowersInfoWnd.h"
#include "campaign/windows/StatusWnd.h"
#include "campaign/windows/WarWnd.h"
#include "core/Installed.h"
#include "ui/detail/Detail2Wnd.h"
#include "ui/detail/DetailWnd.h"
#include "ui/fade/FadeWnd.h"
#include "ui/picture/PictureWnd.h"
#include "ui/slots/LoadWnd.h"
#include "ui/slots/SaveWnd.h"
#include "ui/system/HelpWnd.h"
#include "ui/system/ToolWnd.h"
#include "ui/talk/ChoiceWnd.h"
#include "ui/talk/DialogWnd.h"
#include "ui/talk/MessageWnd.h"
#include "ui/talk/NameLabelWnd.h"

class CampaignWindowLinks;
class GameData;
class RosterLinks;
class StrategyCommands;
class StrategyWindowLinks;
class TurnQueries;
class UnitData;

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
  // The two hiring windows and the item shop, with campaignLinks.
  void AttachHiringAndShop(GameWindow* owner, WindowList* player);
  void CloseHiringAndShop(bool animate);

  // The status windows and the persons and powers lists: the strategy
  // map's four, or the power choice's hover status window and powers list.
  // They reach the screens around them through infoLinks (null: nothing
  // there), which the player's side installs.
  void AttachInfoWindows(bool strategyMap, GameWindow* owner, WindowList* player);
  void CloseInfoWindows();
  // The hover status window on the unit, its top-right corner at the point.
  void OpenHoverStatusLeftOf(UnitData& unit, std::int32_t right, std::int32_t top);
  // The hover status window closed (animated); it forgets its unit.
  void CloseHoverStatus();
  // Both detail windows closed (animated).
  void CloseDetails();
  // What a load closes before it reads the file, and every closing of the
  // strategy windows with it: the four rosters, the war window, the status
  // window, both hiring windows and the shop, the help window and the power
  // panel with its portrait.
  void CloseMapWindows();

  // The hero's, diplomacy, politics and dungeon windows attached with
  // strategyLinks, which their owner must fill.
  void AttachStrategyWindows(GameWindow* owner, WindowList* player);
  // Closes them (the dungeon list lets its lock go); with alsoMenus the
  // hero menu too.
  void CloseStrategyWindows(bool alsoMenus);

  // The battle screen's windows, the battle's selection windows and the
  // unwatched battle's window among them, or nothing there.
  Installed<BattleScreenWindows> battleWindows{"WindowTable::battleWindows"};
  BattleScreenWindows& Battle() { return *battleWindows; }
  // The window framework's own windows (help, save, load, tool, details)
  // are globals of their subsystem like the talk windows; the table names
  // them in their places.
  HelpWnd& help = TheHelpWnd();
  HeroMemberWnd heroMembers;
  // The human turn's command menu and the power panel shown during every
  // power's turn: one menu class with two skins.
  MenuWnd commandMenu{true};
  HeroMenuWnd heroMenu;
  MenuWnd powerPanel{false};
  // Hiring for a unit (opened by the status, politics and hero windows) and
  // for a territory or the whole realm (the map, the command menu and the
  // persons list).
  MercenaryWnd unitHiring;
  MercenaryWnd spotHiring;
  StatusWnd status;
  TempStatusWnd tempStatus;
  SaveWnd& save = TheSaveWnd();
  LoadWnd& load = TheLoadWnd();
  PowersInfoWnd powersList;
  PersonsInfoWnd personsList;
  ToolWnd& tool = TheToolWnd();
  TurnWnd& turnCounter = TheTurnWnd();
  DiploWnd diplomacy;
  DungeonWnd dungeonList;
  ChoiceWnd& choiceMenu = TheChoiceWnd();
  PoliticsWnd politics;
  PoliWnd politicsGrid;
  BuyWnd itemShop;
  DialogWnd& dialog = TheDialogWnd();
  MessageWnd& message = TheMessageWnd();
  NameLabelWnd& nameLabel = TheNameLabelWnd();
  std::array<PictureWnd, kPictureCount>& pictures = ThePictureWnds();
  DetailWnd& detail = TheDetailWnd();
  Detail2Wnd& secondDetail = TheDetail2Wnd();

  MenuLinks menuLinks;
  // What the hiring windows and the shop reach beyond themselves, given by
  // the player's wiring; null: nothing there.
  CampaignWindowLinks* campaignLinks = nullptr;
  InfoWindowLinks* infoLinks = nullptr;

  // The four territory rosters and the war window, attached with what they
  // reach beyond themselves (given by the player's controller; null:
  // nothing there) and the menus' records and turn controller.
  CharaWnd* rosters = TheCharaWnds();
  WarWnd& war = TheWarWnd();
  RosterLinks* rosterLinks = nullptr;
  void AttachRosterWindows(GameWindow* owner, WindowList* player);
  // What the hero's, diplomacy, politics and dungeon windows reach beyond
  // themselves; null: nothing there.
  StrategyWindowLinks* strategyLinks = nullptr;
};

// The table of the running game.
WindowTable& TheWindowTable();
