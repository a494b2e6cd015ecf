#include "BattleMapOption.h"

#include "BattleTroops.h"

#include <algorithm>
#include <cstdio>

#include "app/GameManager.h"
#include "battle/field/FieldActors.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Block.h"
#include "battle/field/objects/Castler.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/Person.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"

namespace {

// Walls, gates and dungeon objects belong to the battle units and the
// dungeons; the field is shown with their pictures standing still.
Chara* StandIn(NewGameStage& stage, const ObjectChipDef& definition, IntPoint point) {
  ObjectChipDef still = definition;
  still.type = ObjectType::None;
  return PlaceBlock(still, stage.window, point.x, point.y, stage.IsQuarter());
}

}  // namespace

bool ParseBattleMapOption(const std::string& arg, const std::string& value,
                          BattleMapOptions& options, bool& ok) {
  if (arg == "--battle-map") {
    options.name = value;
    ok = !value.empty();
    return true;
  }
  if (arg == "--battle-view") {
    options.view = value;
    ok = value == "flat" || value == "quarter";
    return true;
  }
  if (arg == "--battle-troops") {
    const auto comma = value.find(',');
    ok = comma != std::string::npos && comma > 0 && comma + 1 < value.size();
    if (ok) {
      options.attacker = value.substr(0, comma);
      options.defender = value.substr(comma + 1);
    }
    return true;
  }
  return false;
}

void ShowBattleMap(const BattleMapOptions& options) {
  if (options.name.empty()) return;
  GameManager& manager = TheGameManager();
  GameWindow& window = manager.window;
  auto* model = dynamic_cast<NewGameModel*>(window.model);
  if (manager.stage == nullptr || model == nullptr) {
    std::fprintf(stderr, "driver: no battle stage to show %s on\n", options.name.c_str());
    return;
  }
  NewGameStage& stage = *manager.stage;
  // The field stays the scene: code 3 has no set-up, so the main loop does
  // not put the title over it.
  manager.gameEvent.sceneCode = 3;
  if (!options.view.empty()) stage.quarterViewSetting = options.view == "quarter";
  BattleSides sides;
  const bool troops = !options.attacker.empty();
  if (troops) {
    std::string error;
    if (!PrepareBattleSides(options, sides, error)) {
      std::fprintf(stderr, "driver: battle troops: %s\n", error.c_str());
      return;
    }
  } else {
    // Without sides to hold them, walls and gates are pictures.
    stage.hooks.makeStaticUnit = [&stage](const ObjectChipDef& def, IntPoint point,
                                          const MapLoadRequest&) {
      return StandIn(stage, def, point);
    };
  }
  stage.hooks.makeDungeonObject = [&stage](const ObjectChipDef& def, IntPoint point) {
    return StandIn(stage, def, point);
  };
  MapLoadRequest request;
  request.mapName = options.name;
  if (troops) {
    request.side = sides.defender;
    request.power = sides.defenderPower;
    request.castleValue = kWallHitPoints;
  }
  stage.LoadMap(request);
  if (!stage.lastLoadError.empty()) {
    std::fprintf(stderr, "driver: battle map %s: %s\n", options.name.c_str(),
                 stage.lastLoadError.c_str());
  }
  model->BindStage(false, &stage);
  window.ResetForMode(GameView::kBattleFloor, &stage);
  for (Chara* object : stage.mapObjects) {
    window.AddChara(object);
    if (object->battleFlags[BattleFlag::BlocksMovement] != 0 || AsFieldUnit(object) != nullptr)
      model->AddObject(object);
  }
  const std::int32_t lot = manager.gameData.GetContextInt("btl_castle_lot", 200);
  for (const auto& castle : stage.castles) castle->Init(lot, *model, stage, true);
  // The first home point in the middle of the screen, the stage kept in
  // view; with troops the point between the two sides.
  IntPoint home = stage.home1.stage;
  if (troops) home = DeployBattleSides(sides, stage);
  const std::int32_t x =
      std::clamp(home.x - ScreenWidth / 2, 0, std::max(stage.stageRect.right - ScreenWidth, 0));
  const std::int32_t y =
      std::clamp(home.y - ScreenHeight / 2, 0, std::max(stage.stageRect.bottom - ScreenHeight, 0));
  window.view->SetScroll(x, y);
}
