/*
 * Answers the strategy windows and the command menu by passing each request either to the Player
 * or to a window of the window table. Dialogs, errors, pictures, input state and what lies under
 * the mouse come from the Player; help, status, hiring, tool, diplomacy, politics and dungeon
 * windows are opened and closed in the table. The table and the map context are looked up anew on
 * each call, so no window pointer is kept between calls.
 */
#include "battle/sides/links/PlayerStrategyLinks.h"

#include "battle/sides/player/Player.h"
#include "battle/sides/player/WindowTable.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/SpotAt.h"
#include "ui/picture/PictureWnd.h"
#include "world/unit/UnitData.h"

namespace {

// Tests before closing, so a caller may ask for a window that is already shut and nothing happens.
// FrameWnd is the common type that lets one helper serve several windows.
void CloseIfOpen(FrameWnd& window) {
  if (window.IsOpen()) window.Close(true);
}

}  // namespace

void PlayerStrategyLinks::ShowError(const std::string& text) {
  player_.ShowError(text);
}

void PlayerStrategyLinks::OpenDialog(const std::string& text, const std::string& replyKey,
                                     std::int32_t kind, std::int32_t value,
                                     const std::string& sound) {
  player_.OpenDialog(text, {}, replyKey, kind, value, sound);
}

void PlayerStrategyLinks::ResetInputState() {
  player_.ResetInputState();
}

FrameWnd* PlayerStrategyLinks::FindWindowAt(std::int32_t x, std::int32_t y) {
  return player_.FindWindowAt(x, y);
}

// The lookup uses the mouse position in map coordinates, not screen ones. Without a map object
// table the answer is null, so callers have to handle null even when the mouse is over the map
// area.
Spot* PlayerStrategyLinks::GetSpotAtMouse() {
  const MapObjectMap* table = TheMapContext().table;
  return table != nullptr ? FindSpotIconAt(*table, player_.mouseMapX, player_.mouseMapY) : nullptr;
}

std::int32_t PlayerStrategyLinks::SupportMode() const {
  return player_.supportRequest;
}

void PlayerStrategyLinks::CloseAllPictures() {
  player_.CloseAllPictures();
}

void PlayerStrategyLinks::ShowHelp(const std::string& text) {
  TheWindowTable().help.ShowText(text);
}

// Closes without the IsOpen test that the status and hiring windows get.
void PlayerStrategyLinks::CloseHelp() {
  TheWindowTable().help.Close(true);
}

void PlayerStrategyLinks::ShowSpotInfo(SpotData& spot) {
  TheWindowTable().help.ShowSpotInfo(spot);
}

void PlayerStrategyLinks::ShowUnitStatus(UnitData& unit) {
  TheWindowTable().status.ShowUnit(unit);
}

// Hands out the window's unit field as it stands, without asking whether the window is open.
UnitData* PlayerStrategyLinks::StatusUnit() {
  return TheWindowTable().status.unit;
}

void PlayerStrategyLinks::CloseStatus() {
  StatusWnd& status = TheWindowTable().status;
  if (status.IsOpen()) status.Close(true);
}

void PlayerStrategyLinks::OpenHoverStatus(UnitData& unit, std::int32_t right, std::int32_t top) {
  TheWindowTable().OpenHoverStatusLeftOf(unit, right, top);
}

void PlayerStrategyLinks::CloseHoverStatus() {
  TheWindowTable().CloseHoverStatus();
}

void PlayerStrategyLinks::CloseSecondHiring() {
  MercenaryWnd& hiring = TheWindowTable().spotHiring;
  if (hiring.IsOpen()) hiring.Close(true);
}

bool PlayerStrategyLinks::IsWarWindowOpen() const {
  return TheWindowTable().war.IsUp();
}

// Opens two windows: the hiring window with null for its first two arguments and the click point
// as the third, then the persons list beside it.
void PlayerStrategyLinks::OpenHiring(std::int32_t x, std::int32_t y) {
  WindowTable& table = TheWindowTable();
  table.spotHiring.Open(nullptr, nullptr, IntPoint{x, y});
  table.personsList.Open(true);
}

void PlayerStrategyLinks::OpenTools(std::int32_t x, std::int32_t y) {
  TheWindowTable().tool.Open(true, IntPoint{x, y});
}

void PlayerStrategyLinks::OpenDiplomacy(std::int32_t x, std::int32_t y) {
  TheWindowTable().diplomacy.Open(x, y);
}

// The window takes a pointer to the start point, and null is a valid argument too
// (PlayerTurnWindows passes it). The point is a local, so the pointer is good only until this call
// returns.
void PlayerStrategyLinks::OpenPolitics(std::int32_t x, std::int32_t y) {
  const IntPoint from{x, y};
  TheWindowTable().politics.Open(&from);
}

void PlayerStrategyLinks::OpenDungeonList(SpotData& spot, const std::string& dungeon) {
  TheWindowTable().dungeonList.Open(&spot, dungeon);
}

void PlayerStrategyLinks::CloseHeroMembers() {
  CloseIfOpen(TheWindowTable().heroMembers);
}

void PlayerStrategyLinks::CloseDiplomacy() {
  CloseIfOpen(TheWindowTable().diplomacy);
}

void PlayerStrategyLinks::CloseDungeonList() {
  CloseIfOpen(TheWindowTable().dungeonList);
}

void PlayerStrategyLinks::ClosePolitics() {
  CloseIfOpen(TheWindowTable().politics);
}

// Shares the Player's dialog call with ShowNotice but differs in kind (2 instead of 1) and value
// (50 instead of 200), and carries a reply key where the notice leaves it empty.
void PlayerStrategyLinks::AskDecision(const std::string& text, const std::string& replyKey) {
  player_.OpenDialog(text, {}, replyKey, 2, 50);
}

void PlayerStrategyLinks::ShowNotice(const std::string& text) {
  player_.OpenDialog(text, {}, {}, 1, 200);
}

FrameWnd* PlayerStrategyLinks::ShowPicture(UnitData& unit, const std::string& scene, std::int32_t x,
                                           std::int32_t y) {
  // The name is checked before the static picture settings are touched, so a unit without a
  // picture for this scene returns null and leaves them as they were.
  const std::string picture = unit.GetPicture(scene);
  if (picture.empty()) return nullptr;
  // The portrait fades in over 30 percent of the fade and stays on screen.
  PictureWnd::fadeSpeed = 30;
  // Both settings are static members shared by the picture windows, so they must be in place
  // before ShowPicture is called.
  PictureWnd::keepOnScreen = true;
  const std::int32_t index = player_.ShowPicture(picture, PictureWnd::kCentredAt, x, y);
  // A negative index means that no picture window was used; 0 is valid and names the first entry
  // of the table's pictures.
  if (index < 0) return nullptr;
  return &TheWindowTable().pictures[static_cast<std::size_t>(index)];
}

bool PlayerStrategyLinks::IsPowerSelection() const {
  return player_.Flow().PlayMode() == 5;
}
