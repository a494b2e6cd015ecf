/*
 * Owns the link objects between the player and the rest of the game and registers them in shared
 * places: the flow, the window table, the map context and the system links. The constructor only
 * connects the parts to each other; nothing outside sees them until Install. The destructor undoes
 * the registrations, since those places hold plain pointers to members of this object.
 */
#include "battle/sides/PlayerWiring.h"

#include "battle/sides/Player.h"
#include "battle/sides/WindowTable.h"
#include "campaign/map/MapContext.h"
#include "flow/GameEvent.h"

PlayerWiring::PlayerWiring(Player& player, GameEvent& flow, GameData& data)
    : flowLink(flow, data),
      screen(flow, player),
      scriptWindows(data),
      turnScreens(player, flow, data),
      campaign(player, flow),
      infoLinks(player, data),
      windows(player),
      warStandIn(player, data),
      systemWindows(player, flow),
      player_(player),
      flow_(flow) {
  flowLink.player = &player;
  flowLink.heroFlag = &heroFlag;
  flowLink.windows = &turnWindows;
  turnScreens.heroFlag = &heroFlag;
  turnScreens.windows = &turnWindows;
}

PlayerWiring::~PlayerWiring() {
  // Here and below, a registration is withdrawn only if it is still this object's own, so a
  // successor installed in the meantime stays in place.
  if (&flow_.Screen() == &screen) flow_.SetScreenServices(&flow_.windowScreen);
  if (&flow_.Windows() == &scriptWindows) flow_.SetStrategyWindows(nullptr);
  // Cleared without such a test: the callback holds a pointer to the player, and a later march
  // would otherwise call through it.
  TheMapContext().scrollToCentre = nullptr;
  if (TheWindowTable().campaignLinks == &campaign) TheWindowTable().campaignLinks = nullptr;
  if (TheWindowTable().infoLinks == &infoLinks) TheWindowTable().infoLinks = nullptr;
  WindowTable& table = TheWindowTable();
  if (table.menuLinks.commands == &windows) table.menuLinks.commands = nullptr;
  if (table.rosterLinks == &windows) table.rosterLinks = nullptr;
  if (&TheWarDeclaration() == &warStandIn) SetWarDeclaration(nullptr);
  // The flag leaves the map before it goes.
  if (heroFlag.owner != nullptr) heroFlag.Detach();
  if (&SystemLinks() == &systemWindows) SetSystemWindowLinks(nullptr);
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
  TheWindowTable().campaignLinks = &campaign;
  TheWindowTable().infoLinks = &infoLinks;
  flow_.SetStrategyWindows(&scriptWindows);
  SetSystemWindowLinks(&systemWindows);
  // The strategy map's marches and flags centre the player's view.
  Player* player = &player_;
  // Captures the player's pointer by value, so the callback depends on the player's lifetime and
  // not on this object.
  TheMapContext().scrollToCentre = [player](std::int32_t x, std::int32_t y) {
    player->ScrollToCenter(x, y);
  };
  WindowTable& table = TheWindowTable();
  table.menuLinks.commands = &windows;
  table.rosterLinks = &windows;
  SetWarDeclaration(&warStandIn);
}
