// Feeds arbitrary bytes to the battle-map loader as a map in memory, in the
// flat and the quarter view: the file reader, the cells, objects, markers,
// edge tiles, the quarter-view preparation, the path graph, and the
// model's walks over a rectangle of any size taken from the input's end.
//
// The chips are the default scenario's own (a_default/script/main/field.dat,
// so that its map names mean what they mean in the game: water edges, hills,
// forests placing trees, walls, gates, houses covering several cells) and a
// few of shapes it has none of (a step, a deep pit, a wide house). They are
// read once at the start, with everything else that does not depend on the
// input. A map the reader refuses loads as the same empty 60 x 60 map
// whatever its bytes, so that load is checked once at the start too and an
// input that is refused ends after the reader. Every other input is loaded
// from the same state: the generator seeded alike for each view, the block
// pool emptied, and everything of the previous map replaced by the load.
//
// Seeds (fuzz/map_corpus): windows of 8 x 6 cells (7 x 7 for the bridge) cut
// from the default scenario's maps, named after the map and the window's
// first column and row, chosen so that every floor, object and kind of
// marker of those maps is in one of them; own_chips.map uses the chips
// above; records.map and tiny.map are the smallest maps. A whole map of
// 40 x 36 cells takes about 50 ms here (a_default/stage/ may be given as
// seeds too), a window about 2 ms.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/field/map/MapFile.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Block.h"
#include "battle/field/stage/NewGameStage.h"
#include "core/Random.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"

namespace {

NewGameModel* model = nullptr;
NewGameStage* views[2] = {};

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

void Load(NewGameStage& stage, const std::vector<std::uint8_t>& bytes) {
  SeedRand(1);
  ResetBlockPool();
  MapLoadRequest request;
  request.memory = &bytes;
  stage.LoadMap(request);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  GameData data;
  ScriptFileReader reader(data.Database());
  reader.BeginPass(false);
  if (const ParseMessage error =
          reader.ParseFile(ENGINE_SOURCE_DIR "/a_default/script/main/field.dat")) {
    std::fprintf(stderr, "MapLoaderFuzz: the default scenario's chips: %s\n", error->c_str());
    std::abort();
  }
  CreateBlockPool();
  model = new NewGameModel;
  for (bool quarter : {false, true}) {
    auto* stage = new NewGameStage;
    stage->LoadChipDefinitions(data, quarter, nullptr, model);
    AddChips(*stage);
    views[quarter ? 1 : 0] = stage;
  }
  // The refused map, once: the empty map of the default size.
  const std::vector<std::uint8_t> refused = {3, 3, 0xFF};
  for (NewGameStage* stage : views) {
    Load(*stage, refused);
    if (stage->mapWidth != 60 || stage->mapHeight != 60 || stage->lastLoadError.empty()) {
      std::fprintf(stderr, "MapLoaderFuzz: a refused map did not load as the empty 60 x 60 map\n");
      std::abort();
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  MapFileData parsed;
  std::string error;
  if (!ParseMapFile(bytes, parsed, error)) return 0;
  for (NewGameStage* stage : views) {
    Load(*stage, bytes);
    if (!stage->lastLoadError.empty()) std::abort();  // read once, refused the second time
    model->BindStage(false, stage);
    (void)model->FindRoute(false, nullptr, 0, 0, stage->stageRect.right - 1,
                           stage->stageRect.bottom - 1);
    (void)stage->ElevatePoint(stage->stageRect.right / 2, stage->stageRect.bottom / 2, true);
    // The input's last 16 bytes as a rectangle of any size: the model's
    // walks keep to the field.
    if (size >= 16) {
      std::int32_t edges[4];
      std::memcpy(edges, data + size - 16, sizeof edges);
      const IntRect rect{edges[0], edges[1], edges[2], edges[3]};
      for (const bool raise : {false, true}) (void)model->BucketsAround(rect, 16, raise);
      (void)model->FindUnitInRect(rect, 3, nullptr);
      (void)model->CollectGatesNear(rect.left, rect.top, rect.right, rect.bottom);
    }
  }
  return 0;
}
