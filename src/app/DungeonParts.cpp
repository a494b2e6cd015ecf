/*
 * Connects dungeon floors to the running game in both directions. Install registers this object
 * with the game event as the source of floors and with the dungeon objects as their way back to
 * the dialog, sound, player and map. BuildFloor fills the shared current floor, and ShowBackdrop
 * later reads its colours from there, so a floor has to be built before its backdrop is shown. The
 * player is set separately and may be null.
 */
#include "app/DungeonParts.h"

#include "app/GameManager.h"
#include "battle/field/dungeon/DungeonFloor.h"
#include "battle/field/dungeon/DungeonMaze.h"
#include "battle/field/dungeon/DungeonObjectStore.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/player/Player.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "event/services/ScreenServices.h"
#include "ui/sheet/SheetSkins.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

DungeonParts::DungeonParts(GameManager& manager) : manager_(manager) {}

DungeonParts::~DungeonParts() {
  SetDungeonObjectLinks(nullptr);
  // The pointer is cleared only while it still leads here, so floors registered by another object
  // stay in place.
  if (manager_.gameEvent.dungeon.floors == this) manager_.gameEvent.dungeon.floors = nullptr;
}

void DungeonParts::Install() {
  // Without a stage there is nothing to hook the objects into, but the floors and links are
  // registered all the same.
  if (manager_.stage != nullptr) TheDungeonObjects().Install(*manager_.stage);
  manager_.gameEvent.dungeon.floors = this;
  SetDungeonObjectLinks(this);
}

// ---- DungeonFloors ----

std::vector<std::uint8_t> DungeonParts::BuildFloor(const std::string& dungeon,
                                                   std::int32_t floorIndex) {
  DungeonFloor& floor = CurrentDungeonFloor();
  ReadDungeonFloor(manager_.gameData, floorIndex, floor, dungeon);
  // The limits are copied to the game event, where the flow reads them, and must follow the read
  // that fills the floor.
  manager_.gameEvent.dungeon.timeLimit = floor.timeLimit;
  manager_.gameEvent.dungeon.blind = floor.blind;
  return BuildDungeonFloorMap(manager_.gameData, floor);
}

void DungeonParts::RemoveFloorObjects() {
  if (manager_.stage != nullptr) TheDungeonObjects().RemoveFloorObjects(*manager_.stage);
}

// ---- The floor's backdrop ----

void DungeonParts::ShowBackdrop() {
  // The old backdrop goes before the colours are looked at, so a floor with an empty list shows
  // none instead of the last floor's.
  backdrop_.reset();
  const std::vector<std::int32_t>& colours = CurrentDungeonFloor().colours;
  if (colours.empty()) return;
  // These defaults stand for entries the list leaves out. A list of 2 and 15 replaces the first
  // two values and keeps 0, 0, 255 and 100; entries after the sixth are ignored.
  std::int32_t values[6] = {4, 0, 0, 0, 255, 100};
  for (std::size_t i = 0; i < 6 && i < colours.size(); ++i) values[i] = colours[i];
  auto view = std::make_unique<DungeonSheetSkin>(DigitColour(values[1]), values[3], values[4],
                                                 &manager_.window, values[0],
                                                 DigitColour(values[2]), values[5]);
  view->rect = {0, 0, ScreenWidth, ScreenHeight};
  // The window's view gets a plain pointer while backdrop_ keeps ownership. Moving the unique_ptr
  // afterwards does not move the object, so that pointer stays good.
  if (manager_.window.view != nullptr) manager_.window.view->AddFrontView(view.get());
  backdrop_ = std::move(view);
}

// ---- DungeonObjectLinks ----

bool DungeonParts::IsBattleRunning() const {
  return manager_.gameEvent.battleRunning;
}

void DungeonParts::SetFloorCleared() {
  manager_.gameEvent.dungeon.goalReached = true;
}

void DungeonParts::Notice(const std::string& text, std::int32_t value) {
  manager_.gameEvent.Screen().OpenDialog(text, "", 1, value);
}

void DungeonParts::Talk(const UnitData& speaker, const std::string& text) {
  manager_.gameEvent.Screen().ShowTalk(text, "", speaker.id);
}

void DungeonParts::ScrollToCentre(IntPoint point) {
  if (player_ != nullptr) player_->ScrollToCenter(point.x, point.y);
}

void DungeonParts::PlaySe(const std::string& name) {
  manager_.PlaySe(name, nullptr);
}

SpotData* DungeonParts::NearestSpotWithRoom(SpotData& from) {
  const MapContext& context = TheMapContext();
  if (context.table == nullptr || context.data == nullptr) return nullptr;
  // The cast also accepts a null icon, so an unknown id and an icon of another type both end in
  // the null return below.
  auto* icon = dynamic_cast<Spot*>(FindSpotIcon(*context.table, from.id));
  if (icon == nullptr) return nullptr;
  return RoadSearch(*context.table, *context.data).FindNearestSpotFrom(icon);
}
