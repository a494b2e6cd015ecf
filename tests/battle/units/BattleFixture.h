#pragma once

// A small headless battle for the battle-unit tests: a scenario written by
// the test (two powers, a few classes), a flat map of grass, water, mud and
// hills built from bytes, the battle world model, two side controllers and
// stand-ins that record what the units ask of the combat code and of the
// screen. Images are atlas chips given by name and size without an atlas.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "battle/field/model/NewGameModel.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/commander/Enemy.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitCombat.h"
#include "battle/units/UnitLinks.h"
#include "core/loop/GameMngBase.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "script/vars/TurnSource.h"

namespace battletest {

class Manager : public GameMngBase {
 public:
  std::int32_t Run() override { return 0; }
  void ClearScene() override {}
  void PlaySe(const std::string& name, const IntRect*) override { sounds.push_back(name); }
  std::vector<std::string> sounds;
};

class FirstTurn : public TurnSource {
 public:
  std::int32_t CurrentTurn() const override { return 0; }
};

// Records the calls the units make into the combat code.
class RecordingCombat : public UnitCombat {
 public:
  void UseSkills(Unit& unit) override;
  void LaunchSkill(const SkillShot& shot) override;
  void StartRushMissile(const SkillShot& shot) override;
  void ShootSkill(const SkillShot& shot) override;

  std::vector<const Unit*> skillTicks;
  // "launch name", "rush name" or "shoot name" of every launched skill.
  std::vector<std::string> launches;
  // Whether the skill tick resets the action meter as the real one does.
  bool resetsActionMeter = true;
};

class RecordingLinks : public UnitLinks {
 public:
  void OpenDialog(const std::string& text, const std::string& sound) override {
    dialogs.push_back({text, sound});
  }
  struct Dialog {
    std::string text;
    std::string sound;
  };
  std::vector<Dialog> dialogs;
};

// One side of the fixture battle.
class Side : public Enemy {
 public:
  using Enemy::Enemy;
};

class BattleTest : public ::testing::Test {
 protected:
  // The scenario every test starts from; tests add definitions with Define.
  static const char* const kScenario;

  void SetUp() override;
  void TearDown() override;

  // Parses script text (UTF-8) into the database.
  void Define(std::string_view utf8);
  // A width x height map of grass; cells listed in `special` (column, row,
  // floor name) get another floor; markers are (column, row, kind, name).
  struct Cell {
    std::int32_t column;
    std::int32_t row;
    std::string floor;
  };
  struct Marker {
    std::int32_t column;
    std::int32_t row;
    std::uint8_t kind;
    std::string name;
  };
  void LoadMap(std::int32_t width, std::int32_t height, const std::vector<Cell>& special = {},
               const std::vector<Marker>& markers = {}, bool gridMode = false);
  // The bytes of such a map, as a map file holds them.
  static std::vector<std::uint8_t> MapBytes(std::int32_t width, std::int32_t height,
                                            const std::vector<Cell>& special = {},
                                            const std::vector<Marker>& markers = {});
  // A chip of the atlas stand-in: its pixel size and some texture area.
  static void AddChip(const std::string& name, std::int32_t width, std::int32_t height);

  // A record of the unit or class definition for the power.
  UnitData* Record(const std::string& definition, PowerData* power);
  // A troop of the side whose members are made from the definitions (the
  // first leads), placed nowhere yet.
  Troop* MakeTroop(Person& side, PowerData* power, const std::vector<std::string>& definitions);
  // A unit of the side on the field at the point, in a troop of its own.
  Unit* Place(Person& side, PowerData* power, const std::string& definition, std::int32_t x,
              std::int32_t y);
  // Runs the task list for n frames.
  void RunFrames(std::int32_t n);

  Manager manager_;
  FirstTurn turn_;
  GameData data_;
  GameEvent flow_;
  NewGameStage stage_;
  NewGameModel* model_ = nullptr;
  std::unique_ptr<Side> red_;   // side 1, attacking
  std::unique_ptr<Side> blue_;  // side 2, defending
  PowerData* redPower_ = nullptr;
  PowerData* bluePower_ = nullptr;
  RecordingCombat combat_;
  RecordingLinks links_;
};

}  // namespace battletest
