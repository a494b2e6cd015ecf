#include "battle/units/StaticUnitHooks.h"

#include "battle/field/stage/NewGameStage.h"
#include "battle/units/StaticUnit.h"
#include "battle/units/UnitSide.h"
#include "flow/GameEvent.h"

void InstallStaticUnitHooks(NewGameStage& stage, GameEvent& flow) {
  stage.hooks.makeStaticUnit = [&stage](const ObjectChipDef& def, IntPoint point,
                                        const MapLoadRequest& request) -> Chara* {
    // The side owns (and at the battle's end deletes) the objects it
    // holds; without a side there is nobody to hold them.
    auto* side = dynamic_cast<UnitSide*>(request.side);
    if (side == nullptr) return nullptr;
    MapObjectRecord record;
    record.definition = def;
    record.hp = request.castleValue;
    record.power = static_cast<PowerData*>(const_cast<void*>(request.power));
    record.side = side;
    if (stage.gridMode != 0) return new SimpleStaticUnit(stage.window, point.x, point.y, record);
    return new StaticUnit(stage.window, point.x, point.y, record);
  };
  stage.hooks.raiseStaticUnit = [](Chara* chara) {
    if (auto* unit = dynamic_cast<StaticUnit*>(chara)) unit->RaiseToGround();
  };
  // Installed here alone: the game and the driver both load through here
  // before any map is loaded.
  stage.hooks.addFieldObject = [&flow](Chara* chara) { flow.AddFieldObject(chara); };
  stage.hooks.addStaticUnit = [&flow](Chara* chara) { flow.AddStaticUnit(chara); };
}
