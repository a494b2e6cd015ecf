// Feeds arbitrary bytes to the battle-map loader as a map in memory, in the
// flat and the quarter view: the file reader, the cells, objects, markers,
// edge tiles, the quarter-view preparation and the path graph.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/field/map/MapFile.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Block.h"
#include "battle/field/stage/NewGameStage.h"

namespace {

void AddChips(NewGameStage& stage) {
  FieldChipDef grass;
  grass.name = grass.image = grass.id = "g";
  grass.add2 = {"g", "g2"};
  stage.fieldChips["g"] = grass;
  FieldChipDef water = grass;
  water.name = water.id = "w";
  water.edge = 1;
  water.type = ObjectType::Coll;
  water.smooth = 0;
  stage.fieldChips["w"] = water;
  FieldChipDef hill = grass;
  hill.name = hill.id = "h";
  hill.alt = 40;
  hill.altMax = 300;
  hill.member = {"t"};
  stage.fieldChips["h"] = hill;
  FieldChipDef step = grass;
  step.name = step.id = "s";
  step.smooth = 0;
  step.step = 1;
  step.alt = -300;
  stage.fieldChips["s"] = step;
  ObjectChipDef tree = ObjectChipDef::Invisible(ObjectType::Coll);
  tree.name = "t";
  stage.objectChips["t"] = tree;
  ObjectChipDef house = ObjectChipDef::Invisible(ObjectType::Wall);
  house.name = "b";
  house.blk = 1;
  house.width = 96;
  house.height = 96;
  stage.objectChips["b"] = house;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static NewGameModel model;
  static NewGameStage flat;
  static NewGameStage quarter;
  static bool ready = false;
  if (!ready) {
    CreateBlockPool();
    flat.quarterViewSetting = false;
    quarter.quarterViewSetting = true;
    for (NewGameStage* stage : {&flat, &quarter}) {
      stage->model = &model;
      AddChips(*stage);
    }
    ready = true;
  }
  const std::vector<std::uint8_t> bytes(data, data + size);
  MapFileData parsed;
  std::string error;
  ParseMapFile(bytes, parsed, error);
  for (NewGameStage* stage : {&flat, &quarter}) {
    ResetBlockPool();
    MapLoadRequest request;
    request.memory = &bytes;
    stage->LoadMap(request);
    model.BindStage(false, stage);
    (void)model.FindRoute(false, nullptr, 0, 0, stage->stageRect.right - 1,
                          stage->stageRect.bottom - 1);
    (void)stage->ElevatePoint(stage->stageRect.right / 2, stage->stageRect.bottom / 2, true);
  }
  return 0;
}
