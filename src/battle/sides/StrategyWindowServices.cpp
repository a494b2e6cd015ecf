/*
 * Gives strategy windows their dialogs through the player's controller and their access to other
 * windows through the shared table. Methods that close hiring, help or status check first that the
 * window is open, so they can be called at any time without closing a window twice.
 */
#include "battle/sides/StrategyWindowServices.h"

#include "battle/sides/Player.h"
#include "battle/sides/WindowTable.h"

void StrategyWindowServices::AskDecision(const std::string& text, const std::string& replyKey) {
  player_.OpenDialog(text, {}, replyKey, 2, 50);
}

void StrategyWindowServices::ShowError(const std::string& text) {
  player_.ShowError(text);
}

void StrategyWindowServices::ShowNotice(const std::string& text, std::int32_t value,
                                        const std::string& sound) {
  // Kind 1 with an empty reply key expects no answer; the caller chooses the value and the sound.
  player_.OpenDialog(text, {}, {}, 1, value, sound);
}

void StrategyWindowServices::CloseStrategyWindows() {
  player_.CloseStrategyWindows(false);
}

void StrategyWindowServices::ShowHelp(const std::string& text) {
  TheWindowTable().help.ShowText(text);
}

void StrategyWindowServices::CloseHelp() {
  HelpWnd& help = TheWindowTable().help;
  if (help.IsOpen()) help.Close(true);
}

// The leading :: picks the free function. Without it the call would find this method again and
// recurse without end.
void StrategyWindowServices::CloseSpotWindows() {
  ::CloseSpotWindows();
}

bool StrategyWindowServices::IsWarWindowOpen() const {
  return TheWindowTable().war.IsUp();
}

void StrategyWindowServices::OpenHiring(UnitData& unit, SpotData* spot, std::int32_t x,
                                        std::int32_t y) {
  TheWindowTable().unitHiring.Open(&unit, spot, IntPoint{x, y});
}

void StrategyWindowServices::CloseHiring(bool first, bool second, bool animate) {
  WindowTable& table = TheWindowTable();
  // Each flag stands alone and a closed window is passed over. With first false and second true,
  // only the territory's hiring window closes, and only if it is open.
  if (first && table.unitHiring.IsOpen()) table.unitHiring.Close(animate);
  if (second && table.spotHiring.IsOpen()) table.spotHiring.Close(animate);
}

void StrategyWindowServices::OpenTools(std::int32_t x, std::int32_t y) {
  TheWindowTable().tool.Open(true, IntPoint{x, y});
}

void StrategyWindowServices::OpenUnitDetail(UnitData& unit, std::int32_t x, std::int32_t y) {
  TheWindowTable().detail.OpenUnitDetail(unit, x, y);
}

void StrategyWindowServices::CloseUnitDetails() {
  TheWindowTable().CloseDetails();
}

void StrategyWindowServices::ShowStatus(UnitData& unit) {
  TheWindowTable().status.ShowUnit(unit);
}

void StrategyWindowServices::CloseStatus() {
  StatusWnd& status = TheWindowTable().status;
  if (status.IsOpen()) status.Close(true);
}

const UnitData* StrategyWindowServices::StatusUnit() const {
  StatusWnd& status = TheWindowTable().status;
  // The unit is reported only while the window counts as open, so one left over from an earlier
  // showing is not returned.
  return status.IsOpen(true) ? status.unit : nullptr;
}

void StrategyWindowServices::OpenHoverStatus(UnitData& unit, std::int32_t x, std::int32_t y) {
  TheWindowTable().OpenHoverStatusLeftOf(unit, x, y);
}

void StrategyWindowServices::CloseHoverStatus() {
  TheWindowTable().CloseHoverStatus();
}
