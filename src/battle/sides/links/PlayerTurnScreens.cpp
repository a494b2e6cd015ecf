/*
 * Shows the turn controller's progress on screen: the player's turn begins through the Player,
 * while computer powers appear in the power panel and as marks on their territories. A support
 * request combines the Player's supportRequest field with the troops and territories held by the
 * war window. The hero flag and turn windows are optional pointers set from outside, and the calls
 * that need them do nothing, or return false, while they are null.
 */
#include "battle/sides/links/PlayerTurnScreens.h"

#include "battle/sides/links/TurnWindows.h"
#include "battle/sides/player/Player.h"
#include "battle/sides/player/WindowTable.h"
#include "campaign/map/HeroFlagObj.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "campaign/map/SpotMarks.h"
#include "campaign/windows/WarWnd.h"

void PlayerTurnScreens::BeginPlayerTurn() {
  player_.BeginTurn();
}

void PlayerTurnScreens::ResetInputState() {
  player_.ResetInputState();
}

void PlayerTurnScreens::ScrollTo(std::int32_t x, std::int32_t y) {
  player_.ScrollTo(x, y);
}

bool PlayerTurnScreens::IsComPanelFlying() const {
  // A panel that is not on a screen never lands; nothing waits for it.
  const MenuWnd& panel = TheWindowTable().powerPanel;
  // Two conditions have to hold: the panel has an owner, and its fade-in counter holds a value.
  // Unset in the counter means no fade-in is running, so whoever waits on this can go on.
  return panel.owner != nullptr && panel.fadeInCounter != Unset;
}

void PlayerTurnScreens::CloseComPanel() {
  MenuWnd& panel = TheWindowTable().powerPanel;
  if (panel.IsOpen()) panel.Close(true);
}

void PlayerTurnScreens::ShowComPower(PowerData* power) {
  MenuWnd& panel = TheWindowTable().powerPanel;
  // Without an owner the power is dropped, not remembered for a later opening.
  if (panel.owner != nullptr) panel.SetPower(power, true);
}

void PlayerTurnScreens::RefreshComPanel() {
  TheWindowTable().powerPanel.Redraw(true);
}

void PlayerTurnScreens::ShowTurnCounter() {
  TheWindowTable().turnCounter.Show(data_);
}

void PlayerTurnScreens::ShowHeroPanel(UnitData* unit) {
  // Needs both a unit and the windows link; with either one null the request is ignored.
  if (unit != nullptr && windows != nullptr) windows->OpenHeroMenu(*unit);
}

void PlayerTurnScreens::AttachHeroFlag(UnitData* unit) {
  if (heroFlag != nullptr) heroFlag->Attach(unit, 0, false);
}

bool PlayerTurnScreens::MarchDefector(UnitData& unit, SpotData& target,
                                      const std::vector<SortieArmy>& army) {
  // The flag is tested first, so without one Start is not called and the caller gets false. With
  // one, the result is whatever Start reports.
  return heroFlag != nullptr && defector_.Start(*heroFlag, unit, target, army);
}

void PlayerTurnScreens::MarkPowerSpots(PowerData* power) {
  const MapContext& context = TheMapContext();
  // Both the table and the data are needed, and before a map is up either may be null. The leading
  // :: selects the free function; without it the name would find this class's own member.
  if (context.table != nullptr && context.data != nullptr)
    ::MarkPowerSpots(*context.table, *context.data, power);
}

void PlayerTurnScreens::MarkOnlyPowerSpots(PowerData* power) {
  const MapContext& context = TheMapContext();
  if (context.table != nullptr && context.data != nullptr)
    ::MarkOnlyPowerSpots(*context.table, *context.data, power);
}

// Uses the same free function as MarkPowerSpots, but passes the kind explicitly.
void PlayerTurnScreens::RingPowerSpots(PowerData* power, std::int32_t kind) {
  const MapContext& context = TheMapContext();
  if (context.table != nullptr && context.data != nullptr)
    ::MarkPowerSpots(*context.table, *context.data, power, kind);
}

std::int32_t PlayerTurnScreens::SupportMode() const {
  return player_.supportRequest;
}

void PlayerTurnScreens::SetSupportMode(std::int32_t mode) {
  player_.supportRequest = mode;
}

void PlayerTurnScreens::CollectSupportSpots(SpotData& battleSpot,
                                            const std::vector<SpotData*>* reinforcementOrigins,
                                            const std::vector<SpotData*>* armyOrigins) {
  TheWarWnd().CollectSupportSpots(reinforcementOrigins, armyOrigins, battleSpot);
}

// Returns a copy, so later changes to the window's registered troops don't reach the caller's
// list, nor the other way round.
std::vector<SortieArmy> PlayerTurnScreens::ChosenSupport() const {
  return TheWarWnd().registeredTroops;
}

std::vector<SpotData*> PlayerTurnScreens::SupportSpots() const {
  std::vector<SpotData*> spots;
  // Null icons and icons without a territory are skipped, so the result may be shorter than
  // sortieSpots: three icons, one of them null, give at most two territories. The order is kept.
  for (const Spot* icon : TheWarWnd().sortieSpots) {
    if (icon != nullptr && icon->spot != nullptr) spots.push_back(icon->spot);
  }
  return spots;
}

void PlayerTurnScreens::CloseWarWindow() {
  WarWnd& window = TheWarWnd();
  if (window.IsOpen()) window.Close(true);
}
