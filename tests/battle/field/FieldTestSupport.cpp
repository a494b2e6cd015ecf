/*
 * Prepares what the field tests run on: texture coordinates, parsed definitions, map bytes and a
 * stage joined to a model. The rig fills the stage's chip tables once, and each load then empties
 * the block pool, builds the map and binds the result to the model. Map cells refer to chips by
 * key, so a test's extra chips must be in the tables before it loads. The block pool is global and
 * outlives a single map, which is why it is reset between loads.
 */
#include "FieldTestSupport.h"

#include <gtest/gtest.h>

#include "core/image/ImageAtlas.h"

namespace fieldtest {

// Every name gets the same coordinates, so a test that must tell images apart has to register its
// own.
void SetChip(const std::string& name) {
  ChipUV uv;
  uv.left = 0.1f;
  uv.top = 0.1f;
  uv.right = 0.2f;
  uv.bottom = 0.2f;
  uv.uExtent = 0.1f;
  uv.vExtent = 0.1f;
  SetChipUV(name, uv);
}

void ReadDefinitions(GameData& data, std::string_view utf8) {
  ScriptFileReader reader(data.Database());
  reader.BeginPass(false);
  const std::string text = platform::Utf8ToCp932(std::string(utf8));
  const ParseMessage message = reader.ParseText(text, "test.dat");
  // A failed assertion leaves only this helper; the calling test runs on.
  ASSERT_FALSE(message.has_value()) << *message;
}

std::vector<std::uint8_t> MapBytes(std::uint8_t width, std::uint8_t height,
                                   const std::vector<std::string>& cells) {
  // The braces list two elements; parentheses would make `width` copies of `height`.
  std::vector<std::uint8_t> bytes{width, height};
  for (const std::string& cell : cells) bytes.insert(bytes.end(), cell.begin(), cell.end());
  return bytes;
}

StageRig::StageRig(bool quarter) : model(std::make_unique<NewGameModel>()) {
  CreateBlockPool();
  stage.quarterViewSetting = quarter;
  stage.model = model.get();
  for (const char* image : {"g", "w", "h", "t", "d", "b"}) {
    SetChip(image);
  }
  FieldChipDef grass;
  grass.name = grass.image = grass.id = "g";
  grass.color = 0x00FF00;
  stage.fieldChips["g"] = grass;
  FieldChipDef water = grass;
  water.name = water.image = water.id = "w";
  water.edge = 1;
  water.joint = "g";
  water.type = ObjectType::Coll;
  water.smooth = 0;
  water.color = 0x0000FF;
  stage.fieldChips["w"] = water;
  FieldChipDef hill = grass;
  hill.name = hill.image = hill.id = "h";
  hill.alt = 300;
  stage.fieldChips["h"] = hill;
  ObjectChipDef tree = ObjectChipDef::Invisible(ObjectType::Coll);
  tree.name = tree.image = "t";
  stage.objectChips["t"] = tree;
  ObjectChipDef decoration = ObjectChipDef::Invisible(ObjectType::None);
  decoration.name = decoration.image = "d";
  stage.objectChips["d"] = decoration;
  ObjectChipDef house = ObjectChipDef::Invisible(ObjectType::Wall);
  house.name = house.image = "b";
  house.blk = 1;
  house.width = 64;
  house.height = 64;
  stage.objectChips["b"] = house;
}

StageRig::~StageRig() {
  ResetBlockPool();
}

void StageRig::Load(const std::vector<std::uint8_t>& bytes, bool gridMode, bool graphInGrid) {
  ResetBlockPool();
  MapLoadRequest request;
  request.memory = &bytes;
  request.gridMode = gridMode;
  request.buildGraphInGridMode = graphInGrid;
  stage.LoadMap(request);
  // Binding comes after loading, so the model is given the finished map.
  model->BindStage(gridMode, &stage);
}

}  // namespace fieldtest
