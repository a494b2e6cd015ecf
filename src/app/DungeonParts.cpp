#include "app/DungeonParts.h"

#include <algorithm>

#include "app/GameManager.h"
#include "battle/field/FieldActors.h"
#include "battle/field/dungeon/DungeonFloor.h"
#include "battle/field/dungeon/DungeonMaze.h"
#include "battle/field/dungeon/DungeonObjectStore.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Castler.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/Player.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "event/EventStack.h"
#include "event/services/ScreenServices.h"
#include "ui/sheet/FadeSheet.h"
#include "ui/sheet/SheetSkins.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kFadeFrames = 10;
constexpr std::int32_t kBattleMode = 2;

}  // namespace

DungeonParts::DungeonParts(GameManager& manager) : manager_(manager) {}

DungeonParts::~DungeonParts() {
  SetDungeonObjectLinks(nullptr);
  if (manager_.gameEvent.dungeon.floors == this) manager_.gameEvent.dungeon.floors = nullptr;
}

void DungeonParts::Install() {
  if (manager_.stage != nullptr) TheDungeonObjects().Install(*manager_.stage);
  manager_.gameEvent.dungeon.floors = this;
  SetDungeonObjectLinks(this);
}

// ---- DungeonFloors ----

std::vector<std::uint8_t> DungeonParts::BuildFloor(const std::string& dungeon,
                                                   std::int32_t floorIndex) {
  DungeonFloor& floor = CurrentDungeonFloor();
  ReadDungeonFloor(manager_.gameData, floorIndex, floor, dungeon);
  return BuildDungeonFloorMap(manager_.gameData, floor);
}

void DungeonParts::RemoveFloorObjects() {
  if (manager_.stage != nullptr) TheDungeonObjects().RemoveFloorObjects(*manager_.stage);
}

// ---- The floor's battle scene ----

void DungeonParts::EnterFloorScene() {
  GameEvent& flow = manager_.gameEvent;
  auto* model = dynamic_cast<NewGameModel*>(manager_.window.model);
  if (manager_.stage == nullptr || model == nullptr) return;
  NewGameStage& stage = *manager_.stage;
  GameWindow& window = manager_.window;

  manager_.task.Reset();
  manager_.task.AddTask(&flow);
  if (player_ != nullptr) {
    player_->Reset();
    manager_.task.AddTask(player_);
  }

  // The objects of the floor before went with its scene.
  TheDungeonObjects().Clear();
  MapLoadRequest request;
  request.memory = &flow.dungeon.floorMap;
  stage.LoadMap(request);
  flow.sceneArea = stage.stageRect;
  flow.fieldRect = stage.stageRect;
  window.ResetForMode(GameView::kBattleFloor, &stage);
  model->BindStage(false, &stage);
  for (Chara* object : stage.mapObjects) {
    window.AddChara(object);
    if (object->battleFlags[BattleFlag::BlocksMovement] != 0) model->AddObject(object);
  }
  const std::int32_t lot = manager_.gameData.GetContextInt("btl_castle_lot", 200);
  for (const auto& castle : stage.castles) castle->Init(lot, *model, stage, true);
  ShowBackdrop();

  // The entrance in the middle of the screen, the stage kept in view.
  const IntPoint home = stage.home1.stage;
  const std::int32_t x =
      std::clamp(home.x - ScreenWidth / 2, 0, std::max(stage.stageRect.right - ScreenWidth, 0));
  const std::int32_t y =
      std::clamp(home.y - ScreenHeight / 2, 0, std::max(stage.stageRect.bottom - ScreenHeight, 0));
  if (player_ != nullptr) {
    player_->JumpTo(x, y);
  } else if (window.view != nullptr) {
    window.view->SetScroll(x, y);
  }

  // The floor's battle starts at once; an empty battle frame on the event
  // stack leads back to the strategy map when the expedition ends.
  flow.stack.Push({}, kBattleMode, FrameKind::Block);
  flow.battleRunning = true;
  flow.SelectBgm();
  (new FadeInSheet(manager_))->Start(kFadeFrames);
}

void DungeonParts::ShowBackdrop() {
  backdrop_.reset();
  const std::vector<std::int32_t>& colours = CurrentDungeonFloor().colours;
  if (colours.empty()) return;
  std::int32_t values[6] = {4, 0, 0, 0, 255, 100};
  for (std::size_t i = 0; i < 6 && i < colours.size(); ++i) values[i] = colours[i];
  auto view = std::make_unique<DungeonSheetSkin>(DigitColour(values[1]), values[3], values[4],
                                                 &manager_.window, values[0],
                                                 DigitColour(values[2]), values[5]);
  view->rect = {0, 0, ScreenWidth, ScreenHeight};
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
  auto* icon = dynamic_cast<Spot*>(FindSpotIcon(*context.table, from.id));
  if (icon == nullptr) return nullptr;
  return RoadSearch(*context.table, *context.data).FindNearestSpotFrom(icon);
}
