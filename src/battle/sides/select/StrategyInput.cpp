/*
 * Turns one frame of mouse state over the strategy map into hovers, window openings, wars and hero
 * orders. HandleStrategyInput first settles who is playing and lets scrolling go first, then asks
 * the screens for the territory under the pointer. Without one, HandleOffSpots and HandleFlags
 * take over; with one, a click is carried out and HoverStep may follow. hoveredSpot,
 * summarisedSpot_ and powerPanelItem are kept between frames, so help texts, sounds and marks come
 * once when the pointer enters something, not on every frame.
 */
#include "battle/sides/select/StrategyInput.h"

#include "battle/sides/Player.h"
#include "battle/sides/WindowTable.h"
#include "battle/sides/select/SelectionScreens.h"
#include "campaign/map/HeroFlagObj.h"
#include "campaign/map/LeaderFlags.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "core/Sjis.h"
#include "core/Unset.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameMouse.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// Stands in when no screens are given, so screens_ can be called without a null test; its defaults
// find no territory and open nothing.
SelectionScreens noStrategyScreens;

// Right and bottom lie outside: a rectangle from 10 to 20 holds 10 and 19 but not 20, so two that
// touch never share a point.
bool Holds(const IntRect& r, std::int32_t x, std::int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The first shown icon whose power's flag lies under the map point.
Spot* FlagAt(std::int32_t x, std::int32_t y) {
  const MapObjectMap* table = TheMapContext().table;
  if (table == nullptr) return nullptr;
  for (const auto& [name, object] : *table) {
    auto* icon = object && object->IsTerritory() ? dynamic_cast<Spot*>(object.get()) : nullptr;
    if (icon == nullptr || icon->spot == nullptr || !icon->IsShown()) continue;
    const IntRect& r = icon->flag.rect;
    if (r.right > r.left && r.bottom > r.top && Holds(r, x, y)) return icon;
  }
  return nullptr;
}

// Whether a strategy window of the player's is open: then a flag's power
// information does not ring the power's territories.
bool StrategyWindowOpen() {
  const WindowTable& table = TheWindowTable();
  for (std::int32_t i = 0; i < kRosterCount; ++i) {
    if (table.rosters[i].IsOpen(true)) return true;
  }
  return table.war.IsOpen(true);
}

}  // namespace

StrategyInput::StrategyInput(Player& player, GameData& data, SelectionScreens* screens)
    : player_(player), data_(data), screens_(screens != nullptr ? screens : &noStrategyScreens) {}

bool StrategyInput::LeftDown() const {
  return player_.LeftDown();
}

bool StrategyInput::RightDown() const {
  return player_.RightDown();
}

void StrategyInput::ClearButtons() {
  player_.ConsumeButtons();
}

// Also works with nothing hovered: the summary is still forgotten, so the next territory pointed
// at shows its summary anew, even if it is the same one.
void StrategyInput::ReleaseHoveredSpot() {
  if (hoveredSpot != nullptr) {
    screens_->HoverSpot(*hoveredSpot, false);
    screens_->CloseDetails();
  }
  hoveredSpot = nullptr;
  summarisedSpot_ = nullptr;
}

// Stays silent without a player's power or when the target has no power or one with an empty id.
// The limit itself counts as friendly: with the default of 80, a friendship of 80 warns and 79
// does not.
void StrategyInput::WarnAttackOnFriend(const SpotData& spot) {
  PowerData* own = data_.playerPower;
  if (own == nullptr || !own->player) return;
  PowerData* target = spot.GetPower();
  if (target == nullptr || target->id.empty()) return;
  const std::int32_t best = data_.GetContextInt("diplo_bestfriend", 80);
  if (data_.GetFriendship(own, target) < best) return;
  player_.OpenDialog(
      target->GetName() + Sjis("は友好国です。\n友好国を攻撃すると信用度が低下します。"), {}, {}, 1,
      100, "error1");
}

void StrategyInput::ForgetSpots() {
  hoveredSpot = nullptr;
  summarisedSpot_ = nullptr;
}

// The checks run from the broadest to the narrowest: busy event, missing mouse, who plays,
// scrolling, and only then the territory. heroMode means there is a hero but no player's power,
// which is what lets HeroOrders use data_.hero without a test.
void StrategyInput::HandleStrategyInput() {
  if (player_.Flow().IsEventBusy()) return;
  GameMouse* mouse = player_.mouse;
  if (mouse == nullptr) return;
  bool freeMode = player_.Flow().IsGameCleared();
  bool heroMode = false;
  if (!freeMode) {
    if (data_.playerPower != nullptr || data_.hero != nullptr) {
      // The computer plays the rest of a delegated turn.
      if (player_.Flow().IsTurnDelegated() && player_.supportRequest == 0) return;
      heroMode = data_.playerPower == nullptr;
    } else {
      // A watcher toggles the pause; the map answers only while paused.
      if (mouse->spaceHeld != 0 || mouse->spacePressed != 0) {
        mouse->spaceHeld = mouse->spacePressed = 0;
        // Only a request is left here; the test of the paused state below still sees the state
        // from before it.
        player_.pauseRequested = true;
      } else if (mouse->middleHeld != 0 || mouse->middlePressed != 0) {
        mouse->middleHeld = mouse->middlePressed = 0;
        player_.pauseRequested = true;
      }
      if (!player_.root.task.paused) return;
      freeMode = true;
    }
  }
  // A scroll uses up the frame, so hovers and clicks wait; the edge is tried only when dragging
  // did not scroll.
  if (player_.DragScroll() || player_.EdgeScroll()) return;

  SpotData* spot = screens_->SpotAt(player_.mouseMapX, player_.mouseMapY);
  if (spot == nullptr) {
    HandleOffSpots(freeMode);
    return;
  }
  // Flags are looked up only off the territories, so a flag still shown has to be let go here,
  // before the click or the hover opens help of its own.
  ReleaseHoveredFlag();
  // Left wins when both buttons are down. It also goes on to HoverStep, while the right-button
  // branches return at once. A right press during a support request matches none of them outside
  // free mode and hero mode, and merely hovers.
  if (LeftDown()) {
    ToggleRoster(*spot, heroMode, freeMode);
  } else if (RightDown() && freeMode) {
    OpenHiring(*spot);
    return;
  } else if (RightDown() && !heroMode && player_.supportRequest == 0) {
    // While the war window is up, an own territory goes to the war check as well; otherwise it
    // opens hiring.
    if (TheWarWnd().IsUp() || spot->GetPower() != data_.playerPower) {
      DeclareWar(*spot, false);
    } else {
      OpenHiring(*spot);
    }
    return;
  } else if (RightDown() && heroMode) {
    HeroOrders(*spot);
    return;
  }
  HoverStep(*spot);
}

void StrategyInput::HandleOffSpots(bool freeMode) {
  GameMouse& mouse = *player_.mouse;
  if (!data_.ZonesOff()) {
    const bool held = mouse.leftHeld != 0;
    // The colours are switched only when the button's state differs from what is shown, not on
    // every frame it is held.
    if (held != player_.zoneColoursShown) {
      data_.ShowZoneColours(held);
      player_.zoneColoursShown = held;
    }
  }
  if (player_.supportRequest != 0) {
    screens_->CloseDetails();
    // Has to come before the release, which sets hoveredSpot to null; help is closed only on the
    // frame the pointer leaves a territory.
    if (hoveredSpot != nullptr) screens_->CloseHelp();
    ReleaseHoveredSpot();
    return;
  }
  if (freeMode && RightDown()) {
    // In the bottom-right corner, without a flight from the click.
    screens_->OpenToolWindow(Unset, Unset, false);
    ClearButtons();
    screens_->CloseDetails();
    return;
  }
  ReleaseHoveredSpot();
  if (!player_.mouseOverWindow) {
    // HandleFlags writes a flag's text to the help window just once, so closing help while that
    // flag is still pointed at would lose it.
    if (powerPanelItem == nullptr) screens_->CloseHelp();
    screens_->CloseDetails();
  }
  HandleFlags();
}

void StrategyInput::HandleFlags() {
  Spot* icon = FlagAt(player_.mouseMapX, player_.mouseMapY);
  if (icon == nullptr) {
    ReleaseHoveredFlag();
    return;
  }
  // Staying on the same flag changes nothing, otherwise the help, the flash and the sound would
  // start again each frame.
  if (icon == powerPanelItem || player_.mouseOverWindow) return;
  // Remembered before the power is looked up, so a flag without a power is also handled once and
  // then left alone.
  powerPanelItem = icon;
  PowerData* power = icon->spot->GetPower();
  if (power == nullptr) return;
  if (power != data_.playerPower) TheWindowTable().powerPanel.SetPower(power, false);
  screens_->ShowHelp(power->GetInfoText(!StrategyWindowOpen()));
  GameWindow* window = player_.gameWindow;
  const IntRect& r = icon->flag.rect;
  // The flag's rectangle is in map coordinates and the flash needs window ones: a left edge of 500
  // with the view starting at 300 gives 200. The top is passed before the window, the left after
  // it.
  ShowButtonFlash(r.top - window->screen.top, window, r.left - window->screen.left,
                  r.right - r.left, r.bottom - r.top, 0, 0);
  screens_->CloseDetails();
  player_.root.PlaySe("flag", nullptr);
}

void StrategyInput::ReleaseHoveredFlag() {
  // This runs on every frame over a territory. Without the early return it would close the help
  // window that HoverStep fills only once.
  if (powerPanelItem == nullptr) return;
  powerPanelItem = nullptr;
  player_.Flow().ClearSpotMarks();
  MenuWnd& panel = TheWindowTable().powerPanel;
  if (panel.IsOpen()) panel.Close(true);
  screens_->CloseHelp();
  screens_->CloseDetails();
  HideButtonFlash(player_.gameWindow);
}

// An open roster of the territory is closed, otherwise the first one without a territory is used.
// The buttons are consumed in every case, also after the error that none is free, so HoverStep
// sees no click afterwards.
void StrategyInput::ToggleRoster(SpotData& spot, bool heroMode, bool freeMode) {
  if (CharaWnd* shown = player_.FindSpotWindow(spot.id)) {
    shown->Close(true);
    player_.root.PlaySe("close", nullptr);
  } else {
    CharaWnd* rosters = TheCharaWnds();
    CharaWnd* free = nullptr;
    for (std::int32_t i = 0; i < kRosterCount && free == nullptr; ++i) {
      if (rosters[i].spot == nullptr) free = &rosters[i];
    }
    if (free != nullptr) {
      free->OpenForSpot(spot);
      screens_->PulseSpot(spot);
    } else {
      player_.ShowError(Sjis("領地ウィンドウは四個以上開けません"));
    }
  }
  // Outside the hero's own moves the flag steps aside for the roster.
  if (!heroMode && !freeMode && heroFlag != nullptr && heroFlag->shown) heroFlag->Detach();
  // Like the hero's flag above, this happens on closing a roster as well as on opening one.
  if (!heroMode && !freeMode && leaderFlags != nullptr) leaderFlags->DetachAt(spot);
  ClearButtons();
  screens_->CloseDetails();
}

void StrategyInput::OpenHiring(SpotData& spot) {
  screens_->OpenSpotHiring(spot);
  screens_->PulseSpot(spot);
  ClearButtons();
  screens_->CloseDetails();
}

// The hero flag picks which war check decides; the window dialog follows only if it agrees, but
// marks, buttons and details are cleared either way. In a hero's game there is no player's power,
// so the friendship warning returns at once.
void StrategyInput::DeclareWar(SpotData& spot, bool hero) {
  WarWnd& war = TheWarWnd();
  if (hero ? war.CheckHeroWar(spot) : war.CheckPowerWar(spot)) {
    screens_->PulseSpot(spot);
    WarnAttackOnFriend(spot);
    player_.OpenDialog(
        spot.GetName() + Sjis("へ出撃します\n青枠の領地からユニットをドラッグ＆ドロップして\n"
                              "出撃メンバーを編成してください"),
        {}, "prewar", 1, 50);
  }
  player_.Flow().ClearSpotMarks();
  ClearButtons();
  screens_->CloseDetails();
}

// Moves only the flag and tidies the input; the caller must update the troop or roamer records
// itself.
void StrategyInput::MoveHero(SpotData& spot, bool ownOnly) {
  if (heroFlag != nullptr) heroFlag->MoveTo(&spot, ownOnly);
  screens_->PulseSpot(spot);
  player_.CloseStrategyWindows(false);
  player_.Flow().ClearSpotMarks();
  player_.ResetInputState();
}

// Three cases, tried in order: a ranked hero moving within the served power, a hero in a war, and
// a roaming hero. A hero who fits none gets no order.
void StrategyInput::HeroOrders(SpotData& spot) {
  UnitData& hero = *data_.hero;
  PowerData* served = hero.GetPower();
  SpotData* here = hero.GetSpotData();
  const auto connected = [&](bool ownOnly) {
    const MapObjectMap* table = TheMapContext().table;
    if (table == nullptr || here == nullptr) return false;
    RoadSearch search(*table, data_);
    // Only a result of exactly 1 counts as connected; a missing map table or a hero without a
    // territory counts as not connected.
    return search.IsSpotConnected(search.IconOf(here), search.IconOf(&spot), ownOnly) == 1;
  };
  if (hero.GetRank() >= 1 && served != nullptr && !served->id.empty() &&
      spot.GetPower() == served) {
    if (here == &spot) return;
    // Fullness is tested before the road, so its error comes first. With a capacity of 8, a
    // territory holding 7 accepts the hero and one holding 8 refuses.
    if (spot.CountTroops() >= spot.capacity) {
      player_.ShowError(Sjis("定員一杯の領地には移動できません"));
    } else if (!connected(true)) {
      player_.ShowError(Sjis("連結されてない領地には移動できません"));
    } else {
      MoveHero(spot, true);
      if (here != nullptr) here->RemoveTroop(hero, false);
      spot.AddTroop(hero);
    }
    return;
  }
  if (hero.heroInWar) {
    // One action a turn: having acted in turn 5, the hero is refused in turn 5 and free again in
    // turn 6.
    if (hero.actedTurn >= data_.CurrentTurn()) {
      player_.ShowError(Sjis("すでに行動済みです"));
    } else if (spot.GetPower() != served) {
      DeclareWar(spot, true);
      return;
    }
    player_.Flow().ClearSpotMarks();
    ClearButtons();
    screens_->CloseDetails();
    return;
  }
  if (!hero.roamingSpot.empty() && here != nullptr && here != &spot) {
    if (!connected(false)) {
      player_.ShowError(Sjis("連結されてない領地には移動できません"));
      return;
    }
    MoveHero(spot, false);
    // The old roamer entry is removed before the new one is made, so the hero is not listed in two
    // territories.
    data_.RemoveRoamer(&hero);
    data_.MakeRoamer(hero, spot);
  }
}

void StrategyInput::HoverStep(SpotData& spot) {
  const bool overWindow = player_.mouseOverWindow;
  const bool support = player_.supportRequest != 0;
  if (&spot != hoveredSpot && !overWindow) {
    // Must precede the assignment: it lowers the old territory and forgets the summary, which
    // makes the code below show the new one.
    ReleaseHoveredSpot();
    hoveredSpot = &spot;
    screens_->HoverSpot(spot, true);
    PowerData* power = spot.GetPower();
    if (!support && power != nullptr && !power->id.empty()) screens_->MarkPowerSpots(*power);
  }
  if (overWindow || support) screens_->CloseDetails();
  // Over a window the summary is not marked as shown, so it still appears once the pointer is
  // clear of the window.
  if (overWindow || &spot == summarisedSpot_) return;
  summarisedSpot_ = &spot;
  screens_->ShowSpotInfo(spot);
  if (!support) screens_->OpenSpotDetail(spot, player_.mouseMapX, player_.mouseMapY);
  player_.root.PlaySe("cursor8", nullptr);
}
