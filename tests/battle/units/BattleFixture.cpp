/*
 * Builds a complete battle around each test and takes it apart again. SetUp parses the scenario
 * into the game data, ties stage, model and window together, and points the process-wide unit
 * world, combat and link hooks at the fixture's own members. LoadMap then turns a generated byte
 * map into a stage the model is bound to, and MakeTroop and Place put units on it through the two
 * sides. Because so much of this state is global, TearDown has to undo it all, in an order that
 * keeps what the units use alive until they are released.
 */
#include "BattleFixture.h"

#include "battle/field/map/MapFile.h"
#include "battle/field/objects/Block.h"
#include "battle/field/objects/FloatingTexts.h"
#include "battle/units/SkillEffects.h"
#include "battle/units/UnitWorld.h"
#include "battle/units/Weapon.h"
#include "core/Random.h"
#include "core/image/AtlasChips.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/Options.h"
#include "core/view/ChildLink.h"
#include "platform/sys/TextCodec.h"
#include "script/reader/ScriptFileReader.h"
#include "support/EndedTasks.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"

namespace battletest {

// Tests rely on these values, so a change here moves their expected numbers: btl_wingmax = 60, for
// one, ends a deployment line around 640 at 700 and 580. The text is UTF-8 and goes through Define
// like the tests' own additions.
const char* const BattleTest::kScenario = R"(
scenario test {
  name = テスト
}
context {
  unit_summon_min = 1
  btl_wingmax = 60
}
race human {
  brave = 50
}
movetype walk {
  consti = grass*5, mud*0, road*8, swamp*3
}
skill cut {
  func = sword
}
skill lance {
  func = charge
}
skill shoot {
  func = missile
}
skill fire {
  func = missile
  mp = 10
}
skill cure {
  func = heal
}
class fighter {
  name = 剣士
  race = human
  sex = male
  image = fighter
  hp = 100
  mp = 10
  attack = 20
  defense = 10
  magic = 5
  magdef = 5
  speed = 100
  dext = 10
  move = 100
  hprec = 1
  mprec = 1
  skill = cut
  movetype = walk
  exp = 100
  exp_mul = 110
  level_max = 50
}
class archer : fighter {
  name = 弓兵
  image = archer
  skill = shoot
}
unit redking {
  name = 赤王
  class = fighter
  talent = on
}
unit blueking {
  name = 青王
  class = fighter
  talent = on
}
power red {
  name = 赤
  master = redking
}
power blue {
  name = 青
  master = blueking
}
)";

// Adds one entry a call, so the list's size counts the skill ticks of all units together and its
// order is the order of the calls.
void RecordingCombat::UseSkills(Unit& unit) {
  skillTicks.push_back(&unit);
  if (resetsActionMeter) unit.actionMeter = 0;
}

// A shot without a skill is still recorded, as the verb with nothing after it; the other two
// recorders do the same.
void RecordingCombat::LaunchSkill(const SkillShot& shot) {
  launches.push_back("launch " + (shot.skill != nullptr ? shot.skill->name : std::string()));
}

void RecordingCombat::StartRushMissile(const SkillShot& shot) {
  launches.push_back("rush " + (shot.skill != nullptr ? shot.skill->name : std::string()));
}

void RecordingCombat::ShootSkill(const SkillShot& shot) {
  launches.push_back("shoot " + (shot.skill != nullptr ? shot.skill->name : std::string()));
}

void BattleTest::SetUp() {
  ResetOptions();
  ResetContextSettings();
  // A fixed seed gives each test the same run of random numbers, whichever tests ran before it.
  SeedRand(1);
  SetCurrentGameData(&data_);
  data_.SetTurnSource(&turn_);
  data_.InitRecordTables();
  Define(kScenario);
  data_.SetScenarioName("test");
  CreateBlockPool();
  for (const char* name : {"fighter", "archer", "t_circle", "o_dest1", "o_dest2", "t_retreat"})
    AddChip(name, 32, 32);
  // Makes 21 steps for each of the three bar prefixes, 0 and 20 included, from t_life0 to
  // t_lifeN20.
  for (int n = 0; n <= 20; ++n) {
    for (const char* prefix : {"t_life", "t_lifeE", "t_lifeN"})
      AddChip(prefix + std::to_string(n), 24, 4);
  }

  // The fixture owns the model through a plain pointer: it is made anew for each test and deleted
  // in TearDown.
  model_ = new NewGameModel();
  manager_.window.owner = &manager_;
  manager_.window.model = model_;
  manager_.window.screen = {0, 0, 800, 600};
  model_->Reset(&manager_.window);
  manager_.task.SetOwner(&manager_);
  stage_.window = &manager_.window;
  stage_.model = model_;
  FieldChipDef grass;
  // The one-letter name is also the key in fieldChips and the floor name that MapBytes writes into
  // a cell; the three must agree for a cell to find its chip.
  grass.name = grass.image = grass.id = "g";
  grass.attr = "grass";
  stage_.fieldChips["g"] = grass;
  FieldChipDef mud = grass;
  mud.name = mud.image = mud.id = "m";
  mud.attr = "mud";
  stage_.fieldChips["m"] = mud;
  FieldChipDef road = grass;
  road.name = road.image = road.id = "r";
  road.attr = "road";
  stage_.fieldChips["r"] = road;
  FieldChipDef swamp = grass;
  swamp.name = swamp.image = swamp.id = "s";
  swamp.attr = "swamp";
  stage_.fieldChips["s"] = swamp;
  // Keeps the grass attribute it was copied with and differs in height alone, so a test can look
  // at altitude without a change of terrain.
  FieldChipDef hill = grass;
  hill.name = hill.image = hill.id = "h";
  hill.alt = 300;
  stage_.fieldChips["h"] = hill;
  FieldChipDef water = grass;
  water.name = water.image = water.id = "w";
  water.type = ObjectType::Coll;
  water.attr = "water";
  stage_.fieldChips["w"] = water;

  flow_.root = &manager_;
  flow_.data = &data_;
  flow_.playMode = 2;
  flow_.battleRunning = true;
  flow_.attackingLeaders = 1;

  // The world is one shared object that now holds the addresses of this fixture's members, so it
  // must be filled before units are made and reset before the fixture goes.
  UnitWorld& world = TheUnitWorld();
  world.root = &manager_;
  world.data = &data_;
  world.flow = &flow_;
  world.stage = &stage_;
  world.model = model_;
  SetUnitCombat(&combat_);
  SetUnitLinks(&links_);

  data_.CreateUnit("redking", nullptr, false);
  data_.CreateUnit("blueking", nullptr, false);
  redPower_ = data_.GetOrCreatePower("red");
  bluePower_ = data_.GetOrCreatePower("blue");
  // Both sides have to exist before either SetSide call, since each is handed a pointer to the
  // other.
  red_ = std::make_unique<Side>(&manager_, 1);
  blue_ = std::make_unique<Side>(&manager_, 2);
  red_->Reset();
  blue_->Reset();
  red_->SetSide(redPower_, true, blue_.get());
  blue_->SetSide(bluePower_, false, red_.get());
}

void BattleTest::TearDown() {
  // Sprites that let themselves go in the test's last frame wait for the
  // scene's end to be deleted.
  testsupport::DeleteEndedTasks(manager_.task);
  // Units go while the world, the hooks and the model are all still in place, since releasing them
  // may reach any of these.
  red_->ReleaseUnits();
  blue_->ReleaseUnits();
  ResetChildLinkPool();
  ClearFloatingTextPools();
  ClearSkillEffects();
  ClearWeaponFrames();
  ResetUnitImages();
  // combat_ and links_ end with the fixture, so the global hooks must not keep their addresses.
  SetUnitCombat(nullptr);
  SetUnitLinks(nullptr);
  ResetUnitWorld();
  // Cleared before the delete, so that the window never holds a pointer to a deleted model.
  manager_.window.model = nullptr;
  delete model_;
  ResetBlockPool();
  DestroyBlockPool();
  data_.Reset();
  SetCurrentGameData(nullptr);
  ResetImageAtlas();
  ResetAtlasChips();
  ResetContextSettings();
  ResetOptions();
}

// The reader is given CP932, so the text is converted first. Tests may call this repeatedly to add
// definitions to those already parsed.
void BattleTest::Define(std::string_view utf8) {
  ScriptFileReader reader(data_.Database());
  reader.BeginPass(false);
  const std::string text = platform::Utf8ToCp932(std::string(utf8));
  const ParseMessage message = reader.ParseText(text, "test.dat");
  // The parser returns a message only on an error. The assertion leaves this method alone: the
  // caller goes on, with the failure recorded.
  ASSERT_FALSE(message.has_value()) << *message;
}

// Size and texture area are kept in two separate tables, and both need the name. The area is the
// same for each chip, with extents that match its edges: 0.3 - 0.1 and 0.4 - 0.2 are both 0.2.
void BattleTest::AddChip(const std::string& name, std::int32_t width, std::int32_t height) {
  ChipRects()[name] = ChipRect{0, 0, width, height};
  ChipUV uv;
  uv.left = 0.1f;
  uv.top = 0.2f;
  uv.right = 0.3f;
  uv.bottom = 0.4f;
  uv.uExtent = 0.2f;
  uv.vExtent = 0.2f;
  SetChipUV(name, uv);
}

// Writes width and height as one byte each, so neither may pass 255, and then the cells row by
// row. A cell is a 0, its floor name, its markers and an end byte. A 1 x 1 map with marker {0, 0,
// 2, "@"} becomes 1, 1, 0, 'g', kNext, 2, '@', kEnd.
std::vector<std::uint8_t> BattleTest::MapBytes(std::int32_t width, std::int32_t height,
                                               const std::vector<Cell>& special,
                                               const std::vector<Marker>& markers) {
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(width),
                                  static_cast<std::uint8_t>(height)};
  for (std::int32_t row = 0; row < height; ++row) {
    for (std::int32_t column = 0; column < width; ++column) {
      std::string floor = "g";
      for (const Cell& cell : special) {
        // There is no break, so when a cell is listed twice the later entry decides its floor.
        if (cell.column == column && cell.row == row) floor = cell.floor;
      }
      bytes.push_back(0);
      bytes.insert(bytes.end(), floor.begin(), floor.end());
      for (const Marker& marker : markers) {
        // A cell may carry several markers; they are written in the order of the list.
        if (marker.column != column || marker.row != row) continue;
        bytes.push_back(MapFileLimits::kNext);
        bytes.push_back(marker.kind);
        bytes.insert(bytes.end(), marker.name.begin(), marker.name.end());
      }
      bytes.push_back(MapFileLimits::kEnd);
    }
  }
  return bytes;
}

void BattleTest::LoadMap(std::int32_t width, std::int32_t height, const std::vector<Cell>& special,
                         const std::vector<Marker>& markers, bool gridMode) {
  // The request holds only a pointer to these bytes, so they have to stay alive until the stage
  // has loaded.
  const std::vector<std::uint8_t> bytes = MapBytes(width, height, special, markers);
  // Lets a test load a second map without the blocks of the first.
  ResetBlockPool();
  MapLoadRequest request;
  request.memory = &bytes;
  request.gridMode = gridMode;
  stage_.gridMode = gridMode ? 1 : 0;
  stage_.LoadMap(request);
  model_->BindStage(gridMode, &stage_);
  for (Chara* object : stage_.mapObjects) {
    // Only objects that block movement are handed to the model here; the others stay in the
    // stage's list.
    if (object->battleFlags[BattleFlag::BlocksMovement] != 0) model_->AddObject(object);
  }
  flow_.fieldRect = stage_.stageRect;
}

UnitData* BattleTest::Record(const std::string& definition, PowerData* power) {
  return data_.CreateUnit(definition, power, false);
}

Troop* BattleTest::MakeTroop(Person& side, PowerData* power,
                             const std::vector<std::string>& definitions) {
  // The troop comes before its units, because each unit is constructed with a pointer to it.
  // Nothing here deletes either; TearDown lets them go through their side.
  auto* troop = new Troop(&side);
  for (const std::string& definition : definitions) {
    auto* unit = new Unit(&manager_.window, Record(definition, power), power, &side, troop);
    troop->AddUnit(unit);
  }
  return troop;
}

Unit* BattleTest::Place(Person& side, PowerData* power, const std::string& definition,
                        std::int32_t x, std::int32_t y) {
  Troop* troop = MakeTroop(side, power, {definition});
  Unit* unit = troop->members.front();
  unit->PlaceAt(x, y, 4, 0);
  return unit;
}

void BattleTest::RunFrames(std::int32_t n) {
  // Runs the tasks without drawing, so a test that wants a picture has to render it itself.
  for (std::int32_t i = 0; i < n; ++i) manager_.task.RunTasks();
}

}  // namespace battletest
