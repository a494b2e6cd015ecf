/*
 * Carries out what the unit, spot and power windows ask of the rest of the screen. Dialogs,
 * sounds, pictures and scrolling go to the Player, window requests to the global window table, and
 * spot marks to the icons found through the map context. Places are returned as optionals, empty
 * when there is no window or visible icon to stand beside. Two services, closing the person
 * selection and testing whether powers are adjacent, are callbacks that may be left unset.
 */
#include "battle/sides/links/PlayerInfoLinks.h"

#include "battle/sides/player/Player.h"
#include "battle/sides/player/WindowTable.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "campaign/map/SpotMarks.h"
#include "core/loop/GameMngBase.h"
#include "event/services/TurnQueries.h"
#include "script/GameData.h"
#include "world/spot/SpotData.h"

namespace {

// Null when no map table is set or when the object found is not a Spot, so callers must test the
// result.
Spot* IconOf(const SpotData& spot) {
  const MapObjectMap* table = TheMapContext().table;
  if (table == nullptr) return nullptr;
  return dynamic_cast<Spot*>(FindSpotIcon(*table, spot.id));
}

}  // namespace

// Differs from ShowNotice in passing a reply key, under which the dialog's answer is asked for,
// and in the dialog kind, 2 instead of 1.
void PlayerInfoLinks::AskDecision(const std::string& text, const std::string& replyKey,
                                  const std::string& sound) {
  player_.OpenDialog(text, {}, replyKey, 2, 50, sound);
}

void PlayerInfoLinks::ShowNotice(const std::string& text, std::int32_t value,
                                 const std::string& sound) {
  player_.OpenDialog(text, {}, {}, 1, value, sound);
}

void PlayerInfoLinks::ShowError(const std::string& text) {
  player_.ShowError(text);
}

void PlayerInfoLinks::PlaySe(const std::string& name) {
  player_.root.PlaySe(name, nullptr);
}

void PlayerInfoLinks::CloseAllPictures() {
  player_.CloseAllPictures();
}

void PlayerInfoLinks::ShowHelp(const std::string& text) {
  TheWindowTable().help.ShowText(text);
}

void PlayerInfoLinks::CloseHelp() {
  TheWindowTable().help.Close(true);
}

void PlayerInfoLinks::SetHelpLayer(std::int32_t layer) {
  TheWindowTable().help.MoveToLayer(layer);
}

void PlayerInfoLinks::ShowSkillHelp(const std::string& skill, UnitData& unit) {
  TheWindowTable().help.ShowSkillHelp(skill, &unit);
}

void PlayerInfoLinks::CloseDetails() {
  TheWindowTable().CloseDetails();
}

void PlayerInfoLinks::OpenUnitDetail(UnitData& unit, std::int32_t x, std::int32_t y) {
  TheWindowTable().detail.OpenUnitDetail(unit, x, y);
}

void PlayerInfoLinks::OpenUnitPicture(UnitData& unit, std::int32_t x, std::int32_t y) {
  TheWindowTable().detail.OpenUnitPicture(unit, x, y);
}

// The position is part of the interface but has no use here, as the help is opened from the unit
// alone.
void PlayerInfoLinks::OpenUnitHelp(UnitData& unit, std::int32_t /*x*/, std::int32_t /*y*/) {
  TheWindowTable().detail.OpenUnitHelp(unit);
}

bool PlayerInfoLinks::IsWarWindowOpen() {
  return TheWindowTable().war.IsUp();
}

// The rectangle is a copy taken now; it does not follow the roster if that moves later.
std::optional<IntRect> PlayerInfoLinks::RosterRect(const SpotData& spot) {
  const CharaWnd* roster = FindSpotWindow(spot.id);
  if (roster == nullptr) return std::nullopt;
  return roster->rect;
}

void PlayerInfoLinks::ClearRosterSelection(const SpotData& spot) {
  if (CharaWnd* roster = FindSpotWindow(spot.id)) roster->ClearSelectionMark();
}

void PlayerInfoLinks::RefreshRoster(const SpotData& spot) {
  if (CharaWnd* roster = FindSpotWindow(spot.id)) roster->Refresh(true);
}

std::optional<IntRect> PlayerInfoLinks::HeroTroopRect() {
  HeroMemberWnd& troop = TheWindowTable().heroMembers;
  // The troop window stays in the table whether open or not, so its rectangle alone would not tell
  // that it is on screen.
  if (!troop.IsOpen(true)) return std::nullopt;
  return troop.rect;
}

void PlayerInfoLinks::ClearHeroTroopStatusMark() {
  TheWindowTable().heroMembers.ClearStatusMark();
}

void PlayerInfoLinks::RefreshHeroTroop() {
  TheWindowTable().heroMembers.Refresh(true);
}

bool PlayerInfoLinks::IsHiringOpen() {
  return TheWindowTable().unitHiring.IsOpen(true);
}

// Opens for a given unit, while OpenSecondHiring uses a separate window and opens it without one;
// RetargetEmployer hands that second window its unit.
void PlayerInfoLinks::OpenHiring(UnitData& unit, std::int32_t x, std::int32_t y) {
  TheWindowTable().unitHiring.Open(&unit, nullptr, IntPoint{x, y});
}

void PlayerInfoLinks::CloseHiring() {
  MercenaryWnd& hiring = TheWindowTable().unitHiring;
  // Only the unit's hiring window is closed; the second one has its own call.
  if (hiring.IsOpen()) hiring.Close(true);
}

bool PlayerInfoLinks::IsSecondHiringOpen() {
  return TheWindowTable().spotHiring.IsOpen(true);
}

void PlayerInfoLinks::OpenSecondHiring(std::int32_t x, std::int32_t y) {
  TheWindowTable().spotHiring.Open(nullptr, nullptr, IntPoint{x, y});
}

void PlayerInfoLinks::RetargetEmployer(UnitData& unit) {
  TheWindowTable().spotHiring.RetargetEmployer(&unit);
}

void PlayerInfoLinks::CloseSecondHiring() {
  MercenaryWnd& hiring = TheWindowTable().spotHiring;
  if (hiring.IsOpen()) hiring.Close(true);
}

std::optional<IntRect> PlayerInfoLinks::SecondHiringRect() {
  const IntRect rest = TheWindowTable().spotHiring.GetHomeRect();
  // A resting place of zero width means there is none: left and right both 0 give an empty answer,
  // while 200 to 520 is returned as it is. Whether the window is open is not asked.
  if (rest.right == rest.left) return std::nullopt;
  return rest;
}

void PlayerInfoLinks::OpenShop(UnitData& unit, std::int32_t x, std::int32_t y) {
  TheWindowTable().itemShop.Open(&unit, IntPoint{x, y});
}

void PlayerInfoLinks::CloseShop() {
  BuyWnd& shop = TheWindowTable().itemShop;
  if (shop.IsOpen()) shop.Close(true);
}

void PlayerInfoLinks::RebuildShopList() {
  TheWindowTable().itemShop.BuildList(true);
}

void PlayerInfoLinks::RedrawCommandMenu() {
  TheWindowTable().commandMenu.Redraw(true);
}

void PlayerInfoLinks::ShowPowerPanel(PowerData& power) {
  MenuWnd& panel = TheWindowTable().powerPanel;
  // A panel that is not attached is left alone, so this call changes the power shown but does not
  // bring the panel up.
  if (panel.attached) panel.SetPower(&power, false);
}

void PlayerInfoLinks::ClosePowerPanel() {
  MenuWnd& panel = TheWindowTable().powerPanel;
  if (panel.IsOpen()) panel.Close(true);
}

void PlayerInfoLinks::ClosePersonSelect() {
  // Without a callback there is no selection to close and the call does nothing.
  if (closePersonSelect) closePersonSelect();
}

void PlayerInfoLinks::ClearSpotMarks(std::int32_t kind) {
  const MapObjectMap* table = TheMapContext().table;
  if (table == nullptr) return;
  // Unset stands for no particular kind. The free function needs its leading colons, because this
  // method has the same name and would hide it.
  if (kind == Unset) {
    ::ClearSpotMarks(*table);
  } else {
    ClearSpotMarksOfKind(*table, kind);
  }
}

void PlayerInfoLinks::MarkSpot(const SpotData& spot, std::int32_t kind) {
  // A hidden icon gets no mark, just as SpotCentre gives no centre for it.
  if (Spot* icon = IconOf(spot); icon != nullptr && icon->IsShown()) icon->ShowMark(kind);
}

std::optional<IntPoint> PlayerInfoLinks::SpotCentre(const SpotData& spot) {
  const Spot* icon = IconOf(spot);
  if (icon == nullptr || !icon->IsShown()) return std::nullopt;
  return IntPoint{icon->CentreX(), icon->CentreY()};
}

void PlayerInfoLinks::ScrollTo(std::int32_t x, std::int32_t y) {
  player_.ScrollTo(x, y);
}

bool PlayerInfoLinks::IsWatchAllowed() {
  return player_.watchAllowed;
}

std::int32_t PlayerInfoLinks::TurnPhase() {
  // The turn queries are borrowed from the menu's links; while none are set, the phase is reported
  // as 2.
  const TurnQueries* turn = TheWindowTable().menuLinks.turn;
  return turn != nullptr ? turn->Phase() : 2;
}

bool PlayerInfoLinks::IsGameCleared() {
  return player_.Flow().IsGameCleared();
}

std::int32_t PlayerInfoLinks::PlayMode() {
  return player_.Flow().PlayMode();
}

// ---- Diplomacy's joint front ----

PowerData* PlayerInfoLinks::DiplomacyPartner() {
  return TheWindowTable().diplomacy.offeringPower;
}

void PlayerInfoLinks::SetJointFrontTarget(PowerData* target) {
  // Only the pointer is stored, so the power must outlive its use by the diplomacy window.
  TheWindowTable().diplomacy.targetPower = target;
}

IntRect PlayerInfoLinks::DiplomacyRect() {
  return TheWindowTable().diplomacy.rect;
}

bool PlayerInfoLinks::PowersAdjacent(const PowerData& a, const PowerData& b) {
  // With no callback set, no two powers count as adjacent.
  return powersAdjacent && powersAdjacent(a, b);
}
