/*
 * Forwards window requests to two places: dialogs, input state and mouse lookups go to the
 * player's controller, while help, status, hiring, tools and pictures go straight to the shared
 * window table. It keeps no window state of its own, so each answer reflects the controller or the
 * table at the moment of the call.
 */
#include "battle/sides/StrategyWindowLinks.h"

#include "battle/sides/Player.h"
#include "battle/sides/WindowTable.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/SpotAt.h"
#include "ui/picture/PictureWnd.h"
#include "world/unit/UnitData.h"

void StrategyWindowLinks::ShowError(const std::string& text) {
  player_.ShowError(text);
}

void StrategyWindowLinks::OpenDialog(const std::string& text, const std::string& replyKey,
                                     std::int32_t kind, std::int32_t value,
                                     const std::string& sound) {
  player_.OpenDialog(text, {}, replyKey, kind, value, sound);
}

void StrategyWindowLinks::ResetInputState() {
  player_.ResetInputState();
}

FrameWnd* StrategyWindowLinks::FindWindowAt(std::int32_t x, std::int32_t y) {
  return player_.FindWindowAt(x, y);
}

Spot* StrategyWindowLinks::GetSpotAtMouse() {
  const MapObjectMap* table = TheMapContext().table;
  // The lookup uses the mouse position in map coordinates, not screen ones. Without a map table
  // there is no spot to find.
  return table != nullptr ? FindSpotIconAt(*table, player_.mouseMapX, player_.mouseMapY) : nullptr;
}

std::int32_t StrategyWindowLinks::SupportMode() const {
  return player_.supportRequest;
}

void StrategyWindowLinks::CloseAllPictures() {
  player_.CloseAllPictures();
}

void StrategyWindowLinks::ShowHelp(const std::string& text) {
  TheWindowTable().help.ShowText(text);
}

void StrategyWindowLinks::CloseHelp() {
  TheWindowTable().help.Close(true);
}

void StrategyWindowLinks::ShowSpotInfo(SpotData& spot) {
  TheWindowTable().help.ShowSpotInfo(spot);
}

void StrategyWindowLinks::ShowUnitStatus(UnitData& unit) {
  TheWindowTable().status.ShowUnit(unit);
}

UnitData* StrategyWindowLinks::StatusUnit() {
  // Read directly from the window, without asking whether it is open.
  return TheWindowTable().status.unit;
}

void StrategyWindowLinks::CloseStatus() {
  StatusWnd& status = TheWindowTable().status;
  if (status.IsOpen()) status.Close(true);
}

void StrategyWindowLinks::OpenHoverStatus(UnitData& unit, std::int32_t right, std::int32_t top) {
  TempStatusWnd& status = TheWindowTable().tempStatus;
  // The caller gives the right edge but OpenAt takes the left one, so the window's current width
  // is subtracted. With right at 800 and a rectangle from 100 to 340, the width is 240 and the
  // window opens at x 560.
  const std::int32_t width = status.windowRect.right - status.windowRect.left;
  status.OpenAt(Unset, right - width, top, unit);
}

void StrategyWindowLinks::CloseHoverStatus() {
  TheWindowTable().CloseHoverStatus();
}

void StrategyWindowLinks::CloseSecondHiring() {
  MercenaryWnd& hiring = TheWindowTable().spotHiring;
  if (hiring.IsOpen()) hiring.Close(true);
}

bool StrategyWindowLinks::IsWarWindowOpen() const {
  return TheWindowTable().war.IsUp();
}

void StrategyWindowLinks::OpenHiring(std::int32_t x, std::int32_t y) {
  WindowTable& table = TheWindowTable();
  // This hiring window opens with neither a unit nor a territory, and the persons list always
  // opens with it.
  table.spotHiring.Open(nullptr, nullptr, IntPoint{x, y});
  table.personsList.Open(true);
}

void StrategyWindowLinks::OpenTools(std::int32_t x, std::int32_t y) {
  TheWindowTable().tool.Open(true, IntPoint{x, y});
}

void StrategyWindowLinks::AskDecision(const std::string& text, const std::string& replyKey) {
  // Kind 2 goes with a reply key, under which the answer is expected; ShowNotice uses kind 1 and
  // leaves the key empty.
  player_.OpenDialog(text, {}, replyKey, 2, 50);
}

void StrategyWindowLinks::ShowNotice(const std::string& text) {
  player_.OpenDialog(text, {}, {}, 1, 200);
}

FrameWnd* StrategyWindowLinks::ShowPicture(UnitData& unit, const std::string& scene, std::int32_t x,
                                           std::int32_t y) {
  const std::string picture = unit.GetPicture(scene);
  // Leaving before the shared picture settings are touched keeps a unit without a picture from
  // changing how the next picture appears.
  if (picture.empty()) return nullptr;
  // The portrait fades in over 30 percent of the fade and stays on screen.
  PictureWnd::fadeSpeed = 30;
  // Both settings are static and shared by the picture windows, so they must be set before
  // ShowPicture is called.
  PictureWnd::keepOnScreen = true;
  const std::int32_t index = player_.ShowPicture(picture, PictureWnd::kCentredAt, x, y);
  // A negative index means no picture window was used. Otherwise the result points into the table,
  // which keeps ownership, so the caller must not delete it.
  if (index < 0) return nullptr;
  return &TheWindowTable().pictures[static_cast<std::size_t>(index)];
}

bool StrategyWindowLinks::IsPowerSelection() const {
  return player_.Flow().PlayMode() == 5;
}
