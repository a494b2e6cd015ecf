/*
 * Opens, moves and closes the politics window and the hero's menu in the window table on behalf of
 * the turn's start.
 */
#include "battle/sides/links/PlayerTurnWindows.h"

#include "battle/sides/player/WindowTable.h"
#include "campaign/map/Spot.h"
#include "core/Unset.h"

void PlayerTurnWindows::OpenPolitics(bool /*camp*/) {
  TheWindowTable().politics.Open(nullptr);
}

void PlayerTurnWindows::OpenHeroMenu(UnitData& hero) {
  HeroMenuWnd& menu = TheWindowTable().heroMenu;
  // The hero is stored before Open, so the menu already has its unit while opening.
  menu.hero = &hero;
  menu.Open();
}

void PlayerTurnWindows::MoveHeroMenuAway(const Spot& icon, IntPoint viewOrigin) {
  if (icon.spot == nullptr) return;
  std::optional<IntPoint> origin;
  // One Unset coordinate is enough to drop the whole origin: (100, Unset) passes an empty
  // optional, not a half-valid point.
  if (viewOrigin.x != Unset && viewOrigin.y != Unset) origin = viewOrigin;
  TheWindowTable().heroMenu.MoveAwayFromSpot(*icon.spot, origin);
}

IntRect PlayerTurnWindows::HeroMenuHomeRect() const {
  HeroMenuWnd& menu = TheWindowTable().heroMenu;
  // A closed menu gives an empty rectangle, not its last place.
  return menu.IsOpen() ? menu.GetHomeRect() : IntRect{};
}

void PlayerTurnWindows::CloseHeroMenu() {
  HeroMenuWnd& menu = TheWindowTable().heroMenu;
  if (menu.IsOpen()) menu.Close(true);
}
