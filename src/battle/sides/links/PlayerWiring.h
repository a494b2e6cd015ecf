#pragma once

// Room battle/sides/links: what the player's controller answers for the
// lower subsystems, each an interface of the campaign, the flow, the event
// runtime or the window framework answered through the Player and the
// window table (GameFlowLink, the strategy, info, campaign, system, talk and
// script window links, the turn's screens and windows, the war map), and
// PlayerWiring, which installs them all. It may use the player's room and
// everything the player may use; no other room includes it.
//
// The player's controller joined to the running game: the game flow and
// records through GameFlowLink, the real dialog and talk windows, and the
// event runtime's screen served through the Player. Whoever builds the
// Player keeps one of these beside it for as long as it lives.

#include "battle/sides/links/GameFlowLink.h"
#include "battle/sides/links/PlayerCampaignLinks.h"
#include "battle/sides/links/PlayerInfoLinks.h"
#include "battle/sides/links/PlayerScreenServices.h"
#include "battle/sides/links/PlayerStrategyLinks.h"
#include "battle/sides/links/PlayerSystemLinks.h"
#include "battle/sides/links/PlayerTurnScreens.h"
#include "battle/sides/links/PlayerTurnWindows.h"
#include "battle/sides/links/ScriptWindowLinks.h"
#include "battle/sides/links/StrategyWindowServices.h"
#include "battle/sides/links/TalkWindowLinks.h"
#include "battle/sides/links/WarMapLink.h"
#include "campaign/map/HeroFlagObj.h"
#include "campaign/map/LeaderFlags.h"

class BattleScreenLinks;
class Player;
class ScreenInput;
class ReplyTargets;

class PlayerWiring {
 public:
  PlayerWiring(Player& player, GameEvent& flow, GameData& data);
  // The runtime's screen goes back to the flow's own window screen, its
  // strategy windows to none; the map no longer centres the view; the
  // system windows reach nothing above.
  ~PlayerWiring();
  PlayerWiring(const PlayerWiring&) = delete;
  PlayerWiring& operator=(const PlayerWiring&) = delete;

  // Links the Player (the screen handlers and reply targets may be null:
  // nothing there), makes it the runtime's screen, lets the strategy
  // map centre its view, gives the strategy and system windows their links
  // and the war flow its map.
  void Install(ScreenInput* screens, ReplyTargets* replies);

  // The other battle windows as the player's battle input reaches them
  // (null: nothing there); set before Install.
  BattleScreenLinks* battleScreen = nullptr;

  GameFlowLink flowLink;
  DialogWndQueue dialog;
  TalkWndLinks talk;
  PlayerScreenServices screen;
  // The script commands' strategy windows.
  ScriptWindowLinks scriptWindows;
  // For the turn controller (whoever owns it installs them).
  PlayerTurnScreens turnScreens;
  // The hiring windows' and the shop's links (the window table's).
  PlayerCampaignLinks campaign;
  // For the status windows and the lists of the window table.
  PlayerInfoLinks infoLinks;
  // The command menu's, rosters' and war window's links.
  PlayerStrategyLinks windows;
  // The politics window and the hero's menu that the turn opens.
  PlayerTurnWindows turnWindows;
  // The flag of the player's hero on the strategy map.
  HeroFlagObj heroFlag;
  // The leader flags the hiring windows raise.
  LeaderFlags leaderFlags;
  // What the war flow needs of the strategy map and the windows.
  WarMapLink warMap;
  // What the help, detail, save, load and tool windows reach above them.
  PlayerSystemLinks systemWindows;
  // For the hero's, diplomacy, politics and dungeon windows (the window
  // table's strategy links, set by Install).
  StrategyWindowServices strategyWindows;

 private:
  Player& player_;
  GameEvent& flow_;
};
