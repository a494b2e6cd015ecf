#include "battle/sides/PlayerWiring.h"

#include "battle/sides/Player.h"
#include "battle/sides/WindowTable.h"
#include "campaign/map/MapContext.h"
#include "flow/GameEvent.h"

PlayerWiring::PlayerWiring(Player& player, GameEvent& flow, GameData& data)
    : flowLink(flow, data),
      screen(flow, player),
      turnScreens(player, flow, data),
      strategyWindows(player),
      player_(player),
      flow_(flow) {}

PlayerWiring::~PlayerWiring() {
  if (&flow_.Screen() == &screen) flow_.SetScreenServices(&flow_.windowScreen);
  if (TheWindowTable().strategyLinks == &strategyWindows) TheWindowTable().strategyLinks = nullptr;
  TheMapContext().scrollToCentre = nullptr;
}

void PlayerWiring::Install(ScreenInput* screens, ReplyTargets* replies) {
  PlayerLinks links;
  links.flow = &flowLink;
  links.dialog = &dialog;
  links.talk = &talk;
  links.screens = screens;
  links.replies = replies;
  player_.Link(links);
  flow_.SetScreenServices(&screen);
  TheWindowTable().strategyLinks = &strategyWindows;
  // The strategy map's marches and flags centre the player's view.
  Player* player = &player_;
  TheMapContext().scrollToCentre = [player](std::int32_t x, std::int32_t y) {
    player->ScrollToCenter(x, y);
  };
}
