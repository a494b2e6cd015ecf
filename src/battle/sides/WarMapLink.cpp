/*
 * Translates territories into their map icons and applies the war's marks, battle effects, flags
 * and marches to them. Visual changes go through ShownIcon and silently do nothing when the icon
 * is missing or hidden. Marches and the search for a friendly territory use the icon whether it is
 * shown or not, so a war out of sight still moves its troops.
 */
#include "battle/sides/WarMapLink.h"

#include "battle/sides/Player.h"
#include "battle/sides/WindowTable.h"
#include "campaign/map/ArmyMarch.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "flow/GameEvent.h"

Spot* WarMapLink::ShownIcon(const SpotData& spot) const {
  // The search is built anew for each call, so it works on the flow's current map objects.
  Spot* icon = RoadSearch(flow_.mapObjects, data_).IconOf(&spot);
  return icon != nullptr && icon->IsShown() ? icon : nullptr;
}

std::optional<IntPoint> WarMapLink::IconCentre(const SpotData& spot) const {
  const Spot* icon = ShownIcon(spot);
  if (icon == nullptr) return std::nullopt;
  return IntPoint{icon->CentreX(), icon->CentreY()};
}

void WarMapLink::ShowMark(const SpotData& spot, std::int32_t kind) {
  if (Spot* icon = ShownIcon(spot)) icon->ShowMark(kind);
}

void WarMapLink::HideMark(const SpotData& spot) {
  if (Spot* icon = ShownIcon(spot)) icon->mark.Hide();
}

void WarMapLink::StartBattleEffect(const SpotData& spot, bool attacker) {
  if (Spot* icon = ShownIcon(spot)) icon->SetBattle(attacker);
}

void WarMapLink::RefreshFlag(const SpotData& spot) {
  if (Spot* icon = ShownIcon(spot)) icon->flag.Refresh();
}

bool WarMapLink::StartMarch(SpotData& from, const std::vector<UnitData*>& units, SpotData& to,
                            const std::vector<PowerData*>& powers) {
  RoadSearch search(flow_.mapObjects, data_);
  Spot* source = search.IconOf(&from);
  Spot* destination = search.IconOf(&to);
  // Null powers, such as the owner of a territory nobody holds, are dropped here; the others keep
  // their order.
  std::vector<PowerData*> through;
  for (PowerData* power : powers) {
    if (power != nullptr) through.push_back(power);
  }
  // The march object itself is not handed on; the caller learns only whether one was started.
  return StartArmyMarch(destination, units, source, through) != nullptr;
}

SpotData* WarMapLink::FindNearestFriendlySpot(SpotData& from, PowerData& power, bool relaxed) {
  RoadSearch search(flow_.mapObjects, data_);
  Spot* start = search.IconOf(&from);
  if (start == nullptr) return nullptr;
  return search.FindNearestFriendlySpot(start, &power, relaxed);
}

void WarMapLink::ResetInputState() {
  player_.ResetInputState();
}

void WarMapLink::SetStatusText(const std::string& text) {
  MenuWnd& panel = TheWindowTable().powerPanel;
  // Text sent while the panel is closed is dropped, not kept for its next opening.
  if (panel.IsOpen()) panel.SetStatusText(text);
}

void WarMapLink::CloseStatusChildAt(const SpotData& spot) {
  // The centre is empty for a hidden icon, and then no child window is closed.
  if (const std::optional<IntPoint> centre = IconCentre(spot))
    TheWindowTable().powerPanel.CloseChildAtSpot(*centre, player_.SettledViewOrigin());
}

void WarMapLink::RedrawCommandMenu() {
  TheWindowTable().commandMenu.Redraw(true);
}
