// What the selection screens ask of the game: the title entries, the
// scenario discs and prologue, the opening map's territories and panels.

#include "app/GameFlowParts.h"

#include "app/GameManager.h"
#include "battle/field/input/NewGameMouse.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/sides/player/WindowTable.h"
#include "battle/ui/BattleWnd.h"
#include "battle/ui/screen/ScreenUnitLinks.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "campaign/map/SpotAt.h"
#include "campaign/map/SpotMarks.h"
#include "campaign/select/DiscLayout.h"
#include "campaign/select/ScenarioOrder.h"
#include "core/Unset.h"
#include "core/image/PictureCache.h"
#include "core/loop/Options.h"
#include "core/loop/SceneFlow.h"
#include "core/texture/TextureGrid.h"
#include "core/view/GameView.h"
#include "flow/turn/ComDecisions.h"
#include "flow/war/WarSupport.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/frame/ScreenPlacement.h"
#include "ui/sheet/FadeSheet.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

// ---- SelectionScreens ----

bool GameFlowParts::HitTitleEntry(std::int32_t index, std::int32_t x, std::int32_t y) const {
  // The index is not checked here or in the three methods below, so the caller must pass that of
  // an existing entry.
  return entries_[index].Hit(x, y);
}

void GameFlowParts::PointTitleEntry(std::int32_t index, bool on) {
  entries_[index].SetPointed(on);
}

std::string GameFlowParts::TitleEntryHelp(std::int32_t index) const {
  return entries_[index].help;
}

void GameFlowParts::ClickTitleEntry(std::int32_t index) {
  // Starts the entry's pulse and nothing more; what the entry leads to is up to the caller.
  entries_[index].StartPulse();
}

void GameFlowParts::SetGameMode(std::int32_t difficulty) {
  manager_.gameData.difficulty = difficulty;
}

void GameFlowParts::OpenLoadWindow(std::int32_t x, std::int32_t y) {
  TheWindowTable().load.Open({x, y});
}

bool GameFlowParts::IsLoadWindowOpen() const {
  return TheWindowTable().load.IsOpen(true);
}

void GameFlowParts::OpenToolWindow(std::int32_t x, std::int32_t y, bool centred) {
  // A start point needs both coordinates: x = 120 with y Unset counts as none, and the window then
  // gets only the centring flag.
  const std::optional<IntPoint> from =
      x == Unset || y == Unset ? std::nullopt : std::optional<IntPoint>(IntPoint{x, y});
  TheWindowTable().tool.Open(centred, from);
}

void GameFlowParts::HideFlash() {
  HideButtonFlash(&manager_.window);
}

bool GameFlowParts::IsHelpOpen() const {
  return TheWindowTable().help.IsOpen();
}

void GameFlowParts::ShowHelp(const std::string& text) {
  TheWindowTable().help.ShowText(text);
}

void GameFlowParts::CloseHelp() {
  TheWindowTable().help.Close(true);
}

std::int32_t GameFlowParts::DiscCount() const {
  // The disc methods below index the list unchecked, so a valid index runs from 0 to this count
  // minus one.
  return static_cast<std::int32_t>(discs_.size());
}

bool GameFlowParts::HitDisc(std::int32_t index, std::int32_t x, std::int32_t y) const {
  return discs_[index]->HitTest(x, y);
}

void GameFlowParts::SetDiscHover(std::int32_t index, bool on) {
  discs_[index]->SetHover(on);
}

void GameFlowParts::ChooseDisc(std::int32_t index) {
  discs_[index]->Select();
}

// Settled means open with no fade running. The cast only allows the window's queries to be called
// from a const method; nothing is changed.
bool GameFlowParts::IsPrologueSettled() const {
  auto& band = const_cast<ScenarioText2Wnd&>(prologueBand_);
  return band.IsOpen() && !band.IsFading();
}

void GameFlowParts::WheelPrologue(std::int32_t delta) {
  prologueBand_.OnWheel(delta);
}

void GameFlowParts::ScrollPrologue(std::int32_t pixels) {
  prologueBand_.ScrollBy(pixels);
}

namespace {

// A key counts when it is either held or newly pressed. If the window's mouse object is not a
// NewGameMouse, no key is reported as down.
bool KeyDown(const GameWindow& window, NewGameMouse::KeyIndex key) {
  const auto* keys = dynamic_cast<const NewGameMouse*>(window.mouse);
  return keys != nullptr && (keys->Held(key) || keys->Pressed(key));
}

}  // namespace

bool GameFlowParts::UpKey() const {
  return KeyDown(manager_.window, NewGameMouse::kUp);
}

bool GameFlowParts::DownKey() const {
  return KeyDown(manager_.window, NewGameMouse::kDown);
}

// Looks the icon up by the territory's id. An unknown id gives null, and so does a map object that
// is not a Spot, so callers must check the result.
Spot* GameFlowParts::FindIcon(const std::string& spotId) const {
  const auto& objects = manager_.gameEvent.mapObjects;
  const auto found = objects.find(spotId);
  return found == objects.end() ? nullptr : dynamic_cast<Spot*>(found->second.get());
}

SpotData* GameFlowParts::SpotAt(std::int32_t x, std::int32_t y) const {
  Spot* icon = FindSpotIconAt(manager_.gameEvent.mapObjects, x, y);
  // Turns the icon under the point into its territory; null where no icon is hit.
  return icon != nullptr ? icon->spot : nullptr;
}

void GameFlowParts::HoverSpot(SpotData& spot, bool on) {
  Spot* icon = FindIcon(spot.id);
  if (icon == nullptr) return;
  // A hovered icon is drawn at about half opacity, 128 of 255, and returns to full opacity when
  // the hover ends.
  icon->alpha = on ? 128 : 255;
  // The bounce is set back to 0 only when the hover begins; its end leaves the value as it stands.
  if (on) icon->bounce = 0;
  // The hover's marks of the power's territories go with it.
  if (!on) ClearSpotMarksOfKind(manager_.gameEvent.mapObjects, Unset);
}

// The marks stay until they are cleared, which HoverSpot does when a hover ends.
void GameFlowParts::MarkPowerSpots(PowerData& power) {
  ::MarkPowerSpots(manager_.gameEvent.mapObjects, manager_.gameData, &power);
}

void GameFlowParts::PulseSpot(SpotData& spot) {
  // Setting the counter to 0 acts on the icon alone; a territory without an icon is passed over.
  if (Spot* icon = FindIcon(spot.id)) icon->pulse = 0;
}

void GameFlowParts::ShowSpotInfo(SpotData& spot) {
  TheWindowTable().help.ShowSpotInfo(spot);
}

void GameFlowParts::OpenSpotDetail(SpotData& spot, std::int32_t, std::int32_t) {
  // The screens pass the mouse's map point; the window is placed by where
  // the mouse stands on the screen.
  if (player_ == nullptr) return;
  TheWindowTable().detail.OpenSpotDetail(spot, player_->mouseScreenX, player_->mouseScreenY);
}

void GameFlowParts::CloseDetails() {
  TheWindowTable().CloseDetails();
}

// Open and no longer fading, the same test as for the prologue, the person list and the powers
// list.
bool GameFlowParts::IsPowerPanelSettled() const {
  auto& panel = const_cast<PowerSelectWnd&>(powerPanel_);
  return panel.IsOpen() && !panel.IsFading();
}

void GameFlowParts::ShowPowerPanel(PowerData& power) {
  // A panel not yet attached ignores the call. The power chosen in this panel is what StartNewGame
  // reads later.
  if (powerPanel_.attached) powerPanel_.ShowPower(power);
}

void GameFlowParts::OpenPersonList(PowerData* power) {
  // The power is handed on unchecked and may be null. The person picked in this list becomes the
  // unit of StartNewGame's choice 1.
  if (personList_.attached) personList_.OpenFor(power);
}

bool GameFlowParts::IsPersonListSettled() const {
  auto& list = const_cast<PersonSelectWnd&>(personList_);
  return list.IsOpen() && !list.IsFading();
}

void GameFlowParts::ClosePersonList() {
  // Closing is asked for only when the list is open, so repeated calls do nothing more.
  if (personList_.IsOpen()) personList_.Close(true);
}

void GameFlowParts::OpenPowersList() {
  // This list belongs to the window table, unlike the power panel and the person list, which are
  // members here.
  PowersInfoWnd& list = TheWindowTable().powersList;
  if (list.attached) list.Open(true);
}

bool GameFlowParts::IsPowersListSettled() const {
  PowersInfoWnd& list = TheWindowTable().powersList;
  return list.IsOpen() && !list.IsFading();
}

void GameFlowParts::ClosePowersList() {
  PowersInfoWnd& list = TheWindowTable().powersList;
  if (list.IsOpen()) list.Close(true);
}

void GameFlowParts::OpenSpotHiring(SpotData& spot) {
  // Only the territory is given: the first argument is null and no position is passed.
  TheWindowTable().spotHiring.Open(nullptr, &spot, std::nullopt);
}
