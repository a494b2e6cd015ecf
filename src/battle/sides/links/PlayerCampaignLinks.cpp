/*
 * Passes the requests of the campaign windows on to whatever does the work: the Player for dialogs
 * and errors, the event runtime for talks and the politics event, and the global window table for
 * the rest. It keeps no window state of its own, so each call acts on the windows as they are at
 * that moment. Rosters are looked up by spot id and the leader flags are optional; when either is
 * absent, the call does nothing.
 */
#include "battle/sides/links/PlayerCampaignLinks.h"

#include "campaign/map/LeaderFlags.h"

#include "battle/sides/player/Player.h"
#include "battle/sides/player/WindowTable.h"
#include "core/loop/Options.h"
#include "flow/GameEvent.h"
#include "ui/frame/ScreenPlacement.h"
#include "world/spot/SpotData.h"

void PlayerCampaignLinks::ShowError(const std::string& text) {
  player_.ShowError(text);
}

void PlayerCampaignLinks::OpenDialog(const std::string& text, const std::string& replyKey,
                                     std::int32_t kind, std::int32_t value,
                                     const std::string& sound) {
  player_.OpenDialog(text, {}, replyKey, kind, value, sound);
}

void PlayerCampaignLinks::ShowHelp(const std::string& text) {
  TheWindowTable().help.ShowText(text);
}

void PlayerCampaignLinks::ShowSkillHelp(const std::string& skill, UnitData* unit) {
  TheWindowTable().help.ShowSkillHelp(skill, unit);
}

void PlayerCampaignLinks::CloseHelp() {
  TheWindowTable().help.Close(true);
}

void PlayerCampaignLinks::OpenUnitDetail(UnitData& unit, std::int32_t x, std::int32_t y) {
  TheWindowTable().detail.OpenUnitDetail(unit, x, y);
}

void PlayerCampaignLinks::CloseDetails() {
  TheWindowTable().CloseDetails();
}

// The place is worked out from the size the window has before OpenAt is called for this unit.
void PlayerCampaignLinks::ShowHoverStatus(UnitData& unit, const IntRect& beside) {
  TempStatusWnd& status = TheWindowTable().tempStatus;
  const std::int32_t width = status.windowRect.right - status.windowRect.left;
  const std::int32_t height = status.windowRect.bottom - status.windowRect.top;
  // On a screen 800 wide, a window whose left edge is at 399 gets the status on its right, and one
  // at 400 gets it on its left.
  const IntRect place =
      PlaceBeside(beside, width, height,
                  beside.left < ScreenWidth / 2 ? BesideSide::Right : BesideSide::Left, beside.top);
  status.OpenAt(Unset, place.left, place.top, unit);
}

void PlayerCampaignLinks::CloseHoverStatus() {
  TheWindowTable().CloseHoverStatus();
}

bool PlayerCampaignLinks::IsStatusOpen(bool excludeClosing) {
  return TheWindowTable().status.IsOpen(excludeClosing);
}

IntRect PlayerCampaignLinks::StatusRect() {
  return TheWindowTable().status.GetHomeRect();
}

// Compares by address, not by id, and does not test whether the window is open; a caller who needs
// it visible must ask IsStatusOpen as well.
bool PlayerCampaignLinks::StatusShows(const UnitData& unit) {
  const StatusWnd& status = TheWindowTable().status;
  return status.unit == &unit;
}

void PlayerCampaignLinks::RedrawStatusUnitPage() {
  TheWindowTable().status.DrawUnitPage(true);
}

void PlayerCampaignLinks::CloseStatus(bool animate) {
  StatusWnd& status = TheWindowTable().status;
  if (status.IsOpen()) status.Close(animate);
}

// The same list window also serves other modes; open in one of those, it does not count as the
// companion.
bool PlayerCampaignLinks::IsPersonsCompanionOpen() {
  PersonsInfoWnd& list = TheWindowTable().personsList;
  return list.employerMode && list.IsOpen(true);
}

void PlayerCampaignLinks::ListEmployersOf(UnitData& unit) {
  TheWindowTable().personsList.ShowEmployers(unit);
}

void PlayerCampaignLinks::ClosePersonsCompanion() {
  PersonsInfoWnd& list = TheWindowTable().personsList;
  // The mode is tested so that a list opened for another purpose stays up.
  if (list.employerMode && list.IsOpen()) list.Close(true);
}

void PlayerCampaignLinks::RefreshRoster(SpotData& spot, UnitData* scrollTo) {
  CharaWnd* roster = FindSpotWindow(spot.id);
  if (roster == nullptr) return;
  // The refresh comes before the scroll, so that the scroll works on the refreshed roster rather
  // than being undone or misplaced by it.
  roster->Refresh(true);
  if (scrollTo != nullptr) roster->ScrollToUnit(*scrollTo);
}

void PlayerCampaignLinks::ClearRosterSelectionMark(SpotData& spot) {
  if (CharaWnd* roster = FindSpotWindow(spot.id)) roster->ClearSelectionMark();
}

void PlayerCampaignLinks::ClearRosterDropMark(SpotData& spot) {
  if (CharaWnd* roster = FindSpotWindow(spot.id)) roster->ClearDropHighlight();
}

void PlayerCampaignLinks::RedrawCommandMenu() {
  TheWindowTable().commandMenu.Redraw(true);
}

void PlayerCampaignLinks::ShowWorldTalk(UnitData& unit, const std::string& text) {
  flow_.ShowWorldTalk(text, &unit);
}

void PlayerCampaignLinks::AttachHeroFlag(UnitData& unit) {
  if (leaderFlags != nullptr) leaderFlags->Attach(unit);
}

void PlayerCampaignLinks::PruneHeroFlags() {
  // The flow's data is held by pointer and may be null, so it is tested before it is dereferenced.
  if (leaderFlags != nullptr && flow_.data != nullptr) leaderFlags->Prune(*flow_.data);
}

void PlayerCampaignLinks::CallPoliticsEvent() {
  flow_.CallEventBlock("politics", 1, true, 0);
}

bool PlayerCampaignLinks::IsPoliticsOpen(bool excludeClosing) {
  return TheWindowTable().politicsGrid.IsOpen(excludeClosing);
}

IntRect PlayerCampaignLinks::PoliticsRect() {
  return TheWindowTable().politicsGrid.GetHomeRect();
}

SpotData* PlayerCampaignLinks::PoliticsSpot() {
  PoliWnd& grid = TheWindowTable().politicsGrid;
  // A grid that is closed or already closing yields null, so a spot it may still hold from before
  // is not taken for the current one.
  return grid.IsOpen(true) ? grid.spot : nullptr;
}

// The window is not tested for being open here; the same holds for the troop below and the command
// menu above.
void PlayerCampaignLinks::RefreshHeroMenu() {
  TheWindowTable().heroMenu.Refresh(true);
}

void PlayerCampaignLinks::RefreshHeroTroop() {
  TheWindowTable().heroMembers.Refresh(true);
}
