/*
 * Builds the link objects between the Player and the rest of the game, and registers them with the
 * flow, the window table, the map context and the talk hooks. The constructor only joins the
 * members to one another; Install makes them reachable from outside, and the destructor takes them
 * back. What is registered are pointers to members or callbacks holding references, so the wiring
 * must stay at one address and be destroyed while the Player and the flow still exist.
 */
#include "battle/sides/links/PlayerWiring.h"

#include "battle/sides/player/Player.h"
#include "battle/sides/player/WindowTable.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/SpotMarks.h"
#include "event/services/TurnQueries.h"
#include "flow/GameEvent.h"
#include "flow/turn/TurnScreens.h"
#include "ui/talk/TalkHooks.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// The diplomacy notices between powers: the masters' faces, the powers'
// territories ringed and the view on the acting power's home.
void InstallDiplomacyNoticeHooks(Player& player, GameEvent& flow, TurnScreens& screens) {
  TalkHooks& hooks = TheTalkHooks();
  hooks.resetPlayerInput = [&player] { player.ResetInputState(); };
  // A null power or one without a master gives an empty string, so the caller needs no check of
  // its own.
  hooks.masterName = [](const PowerData* power) {
    const UnitData* master = power != nullptr ? power->GetMaster() : nullptr;
    return master != nullptr ? master->id : std::string();
  };
  hooks.clearSpotMarks = [&screens] { screens.ClearSpotMarks(); };
  hooks.markPowerSpots = [&screens](const PowerData* power, std::int32_t kind) {
    // The hook hands over a const power while RingPowerSpots takes a plain pointer, hence the
    // cast.
    screens.RingPowerSpots(const_cast<PowerData*>(power), kind);
  };
  hooks.centreOnPower = [&player, &screens](const PowerData* power) {
    const SpotData* home = power != nullptr ? power->GetHomeSpot() : nullptr;
    std::int32_t x = 0, y = 0;
    // The view moves only if the power has a home and the screens can give its centre; x and y are
    // used only after SpotCentre has returned true.
    if (home != nullptr && screens.SpotCentre(home->id, x, y)) player.ScrollToCenter(x, y);
  };
  hooks.currentPower = [&flow]() -> const PowerData* { return flow.Turn().CurrentPower(); };
}

// Clears the same six hooks that are installed above. Several of them capture the player, flow or
// screens by reference and must not be called once those are gone, so a hook added there needs its
// line here.
void RemoveDiplomacyNoticeHooks() {
  TalkHooks& hooks = TheTalkHooks();
  hooks.resetPlayerInput = nullptr;
  hooks.masterName = nullptr;
  hooks.clearSpotMarks = nullptr;
  hooks.markPowerSpots = nullptr;
  hooks.centreOnPower = nullptr;
  hooks.currentPower = nullptr;
}

}  // namespace

// Members are built in the order the class declares them, which puts player_ and flow_ last. The
// links therefore take the constructor's parameters; reading player_ or flow_ in their
// initialisers would be too early.
PlayerWiring::PlayerWiring(Player& player, GameEvent& flow, GameData& data)
    : flowLink(flow, data),
      screen(flow, player),
      scriptWindows(data),
      turnScreens(player, flow, data),
      campaign(player, flow),
      infoLinks(player, data),
      windows(player),
      warMap(player, flow, data),
      systemWindows(player, flow),
      strategyWindows(player),
      player_(player),
      flow_(flow) {
  // One hero flag, one set of leader flags and one turn windows object are shared by the links
  // below, so each of them acts on the same instance. Only addresses are taken here.
  flowLink.player = &player;
  flowLink.heroFlag = &heroFlag;
  flowLink.leaderFlags = &leaderFlags;
  campaign.leaderFlags = &leaderFlags;
  strategyWindows.heroFlag = &heroFlag;
  flowLink.windows = &turnWindows;
  turnScreens.heroFlag = &heroFlag;
  turnScreens.windows = &turnWindows;
}

PlayerWiring::~PlayerWiring() {
  // A link is withdrawn only if it is still this object's own. If another wiring has installed
  // itself in the meantime, its registration stays.
  if (&flow_.Screen() == &screen) flow_.SetScreenServices(&flow_.windowScreen);
  if (&flow_.Windows() == &scriptWindows) flow_.SetStrategyWindows(nullptr);
  if (TheWindowTable().strategyLinks == &strategyWindows) TheWindowTable().strategyLinks = nullptr;
  // The two map callbacks are cleared without an ownership test, unlike the links around them.
  TheMapContext().scrollToCentre = nullptr;
  TheMapContext().setupBattle = nullptr;
  if (TheWindowTable().campaignLinks == &campaign) TheWindowTable().campaignLinks = nullptr;
  if (TheWindowTable().infoLinks == &infoLinks) TheWindowTable().infoLinks = nullptr;
  WindowTable& table = TheWindowTable();
  if (table.menuLinks.commands == &windows) table.menuLinks.commands = nullptr;
  if (table.rosterLinks == &windows) table.rosterLinks = nullptr;
  if (&flow_.WarMap() == &warMap) flow_.SetWarScreens(nullptr);
  RemoveDiplomacyNoticeHooks();
  // The flag leaves the map before it goes.
  if (heroFlag.owner != nullptr) heroFlag.Detach();
  leaderFlags.Reset(nullptr);
  if (&SystemLinks() == &systemWindows) SetSystemWindowLinks(nullptr);
}

void PlayerWiring::Install(ScreenInput* screens, ReplyTargets* replies) {
  PlayerLinks links;
  links.flow = &flowLink;
  links.dialog = &dialog;
  links.talk = &talk;
  links.screens = screens;
  links.replies = replies;
  // The pointer is copied at this moment, so a battleScreen assigned after Install does not reach
  // the Player through these links.
  links.battleScreen = battleScreen;
  player_.Link(links);
  flow_.SetScreenServices(&screen);
  TheWindowTable().campaignLinks = &campaign;
  TheWindowTable().infoLinks = &infoLinks;
  flow_.SetStrategyWindows(&scriptWindows);
  SetSystemWindowLinks(&systemWindows);
  TheWindowTable().strategyLinks = &strategyWindows;
  // The strategy map's marches and flags centre the player's view.
  Player* player = &player_;
  // Captures the Player's pointer by value, so this callback does not go through the wiring
  // object; the setupBattle one below captures this and does depend on it.
  TheMapContext().scrollToCentre = [player](std::int32_t x, std::int32_t y) {
    player->ScrollToCenter(x, y);
  };
  // A leader flag that arrives with a battle pending is a defector's: its
  // war starts.
  TheMapContext().setupBattle = [this](std::int32_t) { turnScreens.DefectorArrived(); };
  WindowTable& table = TheWindowTable();
  table.menuLinks.commands = &windows;
  table.rosterLinks = &windows;
  flow_.SetWarScreens(&warMap);
  InstallDiplomacyNoticeHooks(player_, flow_, turnScreens);
}
