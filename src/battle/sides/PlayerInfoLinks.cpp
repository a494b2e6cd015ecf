/*
 * Serves the information windows from the player, the window table and the strategy map. Windows
 * and map are looked up at the moment of each call, so nothing found earlier is kept. Where the
 * map table, a spot's icon or the turn link is absent, the call does nothing or gives a fallback
 * answer.
 */
#include "battle/sides/PlayerInfoLinks.h"

#include "battle/sides/Player.h"
#include "battle/sides/WindowTable.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "campaign/map/SpotMarks.h"
#include "core/loop/GameMngBase.h"
#include "event/services/TurnQueries.h"
#include "script/GameData.h"
#include "world/spot/SpotData.h"

namespace {

// Null without a map table, and also when the icon found is not a Spot; callers must test for it.
Spot* IconOf(const SpotData& spot) {
  const MapObjectMap* table = TheMapContext().table;
  if (table == nullptr) return nullptr;
  return dynamic_cast<Spot*>(FindSpotIcon(*table, spot.id));
}

}  // namespace

void PlayerInfoLinks::AskDecision(const std::string& text, const std::string& replyKey,
                                  const std::string& sound) {
  // Decisions are dialogs of kind 2 with a reply key; ShowNotice uses kind 1 and leaves the key
  // empty.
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

void PlayerInfoLinks::CloseDetails() {
  FadeWnd& detail = TheWindowTable().secondDetail;
  if (detail.IsOpen()) detail.Close(true);
}

void PlayerInfoLinks::RedrawCommandMenu() {
  TheWindowTable().commandMenu.Redraw(true);
}

void PlayerInfoLinks::ShowPowerPanel(PowerData& power) {
  MenuWnd& panel = TheWindowTable().powerPanel;
  // An unattached panel is left alone rather than given a power.
  if (panel.attached) panel.SetPower(&power, false);
}

void PlayerInfoLinks::ClosePowerPanel() {
  MenuWnd& panel = TheWindowTable().powerPanel;
  if (panel.IsOpen()) panel.Close(true);
}

void PlayerInfoLinks::ClosePersonSelect() {
  // Calling an empty std::function throws, so an unset callback is passed over.
  if (closePersonSelect) closePersonSelect();
}

void PlayerInfoLinks::ClearSpotMarks(std::int32_t kind) {
  const MapObjectMap* table = TheMapContext().table;
  if (table == nullptr) return;
  // Unset stands for marks of every kind. The leading :: is needed because this method hides the
  // free function of the same name.
  if (kind == Unset) {
    ::ClearSpotMarks(*table);
  } else {
    ClearSpotMarksOfKind(*table, kind);
  }
}

void PlayerInfoLinks::MarkSpot(const SpotData& spot, std::int32_t kind) {
  if (Spot* icon = IconOf(spot); icon != nullptr && icon->IsShown()) icon->ShowMark(kind);
}

std::optional<IntPoint> PlayerInfoLinks::SpotCentre(const SpotData& spot) {
  const Spot* icon = IconOf(spot);
  // A hidden icon counts as having no centre, just as MarkSpot puts no mark on it.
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
  const TurnQueries* turn = TheWindowTable().menuLinks.turn;
  // Phase 2 is the answer while no turn controller is linked.
  return turn != nullptr ? turn->Phase() : 2;
}

bool PlayerInfoLinks::IsGameCleared() {
  return player_.Flow().IsGameCleared();
}

std::int32_t PlayerInfoLinks::PlayMode() {
  return player_.Flow().PlayMode();
}
