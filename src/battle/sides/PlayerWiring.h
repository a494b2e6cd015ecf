#pragma once

// The player's controller joined to the running game: the game flow and
// records through GameFlowLink, the real dialog and talk windows, and the
// event runtime's screen served through the Player. Whoever builds the
// Player keeps one of these beside it for as long as it lives.

#include "battle/sides/GameFlowLink.h"
#include "battle/sides/PlayerScreenServices.h"
#include "battle/sides/PlayerTurnScreens.h"
#include "battle/sides/StrategyWindowServices.h"
#include "battle/sides/TalkWindowLinks.h"

class Player;
class ScreenInput;
class ReplyTargets;

class PlayerWiring {
 public:
  PlayerWiring(Player& player, GameEvent& flow, GameData& data);
  // The runtime's screen goes back to the flow's own window screen; the map
  // no longer centres the view.
  ~PlayerWiring();
  PlayerWiring(const PlayerWiring&) = delete;
  PlayerWiring& operator=(const PlayerWiring&) = delete;

  // Links the Player (the screen handlers and reply targets may be null:
  // nothing there), makes it the runtime's screen and lets the strategy
  // map centre its view.
  void Install(ScreenInput* screens, ReplyTargets* replies);

  GameFlowLink flowLink;
  DialogWndQueue dialog;
  TalkWndLinks talk;
  PlayerScreenServices screen;
  // For the turn controller (whoever owns it installs them).
  PlayerTurnScreens turnScreens;
  // For the hero's, diplomacy, politics and dungeon windows (the window
  // table's strategy links, set by Install).
  StrategyWindowServices strategyWindows;

 private:
  Player& player_;
  GameEvent& flow_;
};
