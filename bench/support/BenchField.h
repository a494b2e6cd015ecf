#pragma once

// What the battle benchmarks share: a game manager that runs nothing, the
// game data read from one script, and a battle field of grass cells with
// its model bound to the manager's window.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/field/model/NewGameModel.h"
#include "battle/field/stage/NewGameStage.h"
#include "core/loop/GameMngBase.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"

namespace benchfield {

class Manager : public GameMngBase {
 public:
  std::int32_t Run() override { return 0; }
  void ClearScene() override {}
  void PlaySe(const std::string&, const IntRect*) override {}
};

// The data of the script (UTF-8, scenario "bench"), made the current data.
inline void ReadScript(GameData& data, const char* script) {
  SetCurrentGameData(&data);
  data.InitRecordTables();
  ScriptFileReader reader(data.Database());
  reader.BeginPass(false);
  reader.ParseText(platform::Utf8ToCp932(script), "bench.dat");
  data.SetScenarioName("bench");
}

// A field of columns x rows grass cells ("g", attribute "grass") loaded
// into the stage, in grid mode or not, with a new model bound to it and to
// the manager's 960 x 720 window. The caller deletes the model.
inline NewGameModel* LoadGrassField(Manager& manager, NewGameStage& stage, std::int32_t columns,
                                    std::int32_t rows, bool grid) {
  auto* model = new NewGameModel();
  manager.window.owner = &manager;
  manager.window.model = model;
  manager.window.screen = {0, 0, 960, 720};
  model->Reset(&manager.window);
  manager.task.SetOwner(&manager);
  stage.window = &manager.window;
  stage.model = model;
  FieldChipDef grass;
  grass.name = grass.image = grass.id = "g";
  grass.attr = "grass";
  stage.fieldChips["g"] = grass;
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(columns),
                                  static_cast<std::uint8_t>(rows)};
  for (std::int32_t i = 0; i < columns * rows; ++i) bytes.insert(bytes.end(), {0, 'g', 0xFF});
  MapLoadRequest request;
  request.memory = &bytes;
  request.gridMode = grid;
  if (grid) stage.gridMode = 1;
  stage.LoadMap(request);
  model->BindStage(grid, &stage);
  return model;
}

}  // namespace benchfield
