// What the choice windows ask of the game: questions, detail windows, a
// power's home on the map and the person preview.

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
#include "world/DefinitionBounds.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

// The home spot is matched to its map icon by id. A power without a home, or a home without an
// icon on the map, gives an empty result, so the caller has to test it before using the point.
std::optional<IntPoint> GameFlowParts::HomeIconCentre(PowerData& power) {
  const SpotData* home = power.GetHomeSpot();
  const Spot* icon = home != nullptr ? FindIcon(home->id) : nullptr;
  if (icon == nullptr) return std::nullopt;
  return IntPoint{icon->CentreX(), icon->CentreY()};
}

// The previous person's pictures are closed first, so a person who ends up without a picture does
// not keep another's on the screen. The picture comes last because its place is worked out from
// the detail window's rectangle.
void GameFlowParts::ShowPersonPreview(UnitData& unit, const IntRect& listRect) {
  ClosePictures();
  WindowTable& table = TheWindowTable();
  if (table.tempStatus.attached) {
    const IntRect& size = table.tempStatus.windowRect;
    // Only the size of the status window's rectangle counts here, not where it lies. The wished
    // top is 64 above the list's: a list at 300 asks for 236.
    const IntRect place = PlaceBeside(listRect, size.right - size.left, size.bottom - size.top,
                                      BesideSide::Right, listRect.top - 64);
    table.tempStatus.OpenAt(Unset, place.left, place.top, unit);
  }
  // Below the hover status window.
  table.detail.OpenUnitHelp(unit);
  const std::string picture = unit.GetPicture("select");
  // Both text windows are handled by now, so this return and the next one give up the picture
  // alone.
  if (FullbodyDetail || picture.empty() || player_ == nullptr) return;
  if (unit.GetValue("picture_detail").text == "on2") return;
  // The picture stands on the detail window where it comes to rest.
  const IntRect detail = table.detail.GetHomeRect();
  GameData& data = manager_.gameData;
  const std::string& floor = data.GetContextString("picture_floor", "msg");
  // Y grows downwards, so this is the lower of the two edges: a detail window that reaches below
  // the screen takes the floor down with it.
  const std::int32_t bottom = std::max(detail.bottom, ScreenHeight);
  std::int32_t y = detail.top;
  if (floor == "bottom") {
    y = bottom;
  } else if (floor == "base") {
    y = ScreenHeight;
  } else if (floor != "msg" && floor != "top") {
    // Any other text is read as a percentage of the way from the window's top to the floor. With a
    // top of 200, a floor at 600 and 25 percent, 100 is added and y becomes 300. The added 0.5
    // makes the cast round to the nearest pixel instead of cutting off.
    const std::int32_t percent = data.GetContextInt("picture_floor", 0);
    y = detail.top + static_cast<std::int32_t>(percent * (bottom - detail.top) / 100.0 + 0.5);
  }
  const std::int32_t shift =
      defbounds::Within(unit.GetValue("picture_shift").number, defbounds::kPictureSide);
  player_->ShowPicture(picture, 0, detail.left + shift, y);
}

void GameFlowParts::CloseHoverStatus() {
  TheWindowTable().CloseHoverStatus();
}

void GameFlowParts::ClosePictures() {
  if (player_ != nullptr) player_->CloseAllPictures();
}

// A question goes out as kind 2 with a reply key, under which its answer is fetched later;
// QueueNotice sends kind 1 and leaves the key empty.
void GameFlowParts::AskDecision(const std::string& text, const std::string& replyKey) {
  manager_.gameEvent.Screen().OpenDialog(text, replyKey, 2, 50);
}

void GameFlowParts::ShowPowerDetails(PowerData& power, std::int32_t x, std::int32_t y) {
  TheWindowTable().detail.OpenPowerDetail(power, x, y);
}

void GameFlowParts::ShowUnitDetails(UnitData& unit, std::int32_t x, std::int32_t y) {
  TheWindowTable().detail.OpenUnitPicture(unit, x, y);
}
