// Definition numbers at any value: the keys that give a unit's or a skill's
// size, range, speed or position are held to what the field and the screen
// hold as they are read (world/DefinitionBounds.h), so a definition at the
// 32-bit limits reaches the battle clamped, and a battle of such units and
// skills plays on; every ordinary value passes unchanged.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CombatFixture.h"
#include "DrawnScreen.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/units/Troop.h"
#include "core/view/GameView.h"
#include "world/DefinitionBounds.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace battletest {
namespace {

using defbounds::kFieldCellReach;
using defbounds::kFieldReach;
using defbounds::kFieldSpeed;
using defbounds::kPictureSide;

// Only the fog answer differs from RecordingLinks, so a unit placed under these links goes through
// the fog-on reading of its sight while its other calls are still handled by the base.
class FoggyLinks : public RecordingLinks {
 public:
  bool IsFogOn() const override { return true; }
};

class DefinitionBoundsTest : public CombatTest {
 protected:
  // A unit of a class of its own whose one key is set to the value.
  Unit* UnitWith(const std::string& key, std::int32_t value) {
    // The counter is raised before use, so the first name is probe1. UnitWith and SkillWith share
    // it, so within a test no probe reuses the name of an earlier class or skill and reads its
    // value back.
    const std::string name = "probe" + std::to_string(++probes_);
    // The value travels as definition text, so the ordinary reading path does the clamping. For w
    // and 48 the body is "w = 48"; INT_MIN is written out as -2147483648, sign and all ten digits.
    Define("class " + name + " : fighter {\n  " + key + " = " + std::to_string(value) + "\n}\n");
    // The probes of a table all stand at the same point. The checks only read values from them, so
    // the overlap does not matter as long as no frame is run.
    return Place(*red_, redPower_, name, 400, 300);
  }
  // The compiled skill whose one key (besides its kind) is set to the value.
  SkillData* SkillWith(const std::string& key, std::int32_t value) {
    const std::string name = "probe" + std::to_string(++probes_);
    // The kind comes first and is the same for every probe, so two probes differ only in their
    // name and in the key under test.
    Define("skill " + name + " {\n  func = missile\n  " + key + " = " + std::to_string(value) +
           "\n}\n");
    return Skill(name);
  }

  // GoogleTest builds a new fixture object for each test, so the count starts again at 0 in each.
  std::int32_t probes_ = 0;
};

TEST_F(DefinitionBoundsTest, TheFieldBoundIsTheBattleModelsWorld) {
  // The bounds and the battle model each name their own constant. If one is changed alone,
  // definitions would be held to a field of another size than the one fought on; these two checks
  // tie the pairs together.
  EXPECT_EQ(defbounds::kFieldSide, NewGameModel::kWorldExtent);
  EXPECT_EQ(defbounds::kFieldCells, NewGameModel::kGridCells);
}

TEST_F(DefinitionBoundsTest, UnitKeysAtTheLimitsReachTheBattleUnitClamped) {
  struct Case {
    const char* key;
    std::int32_t value;
    // One loop can serve fields and methods alike because each row brings its own reader, whose
    // result is turned into a 32-bit integer.
    std::function<std::int32_t(const Unit&)> read;
    std::int32_t expected;
  };
  const auto width = [](const Unit& u) { return u.Width(); };
  const auto height = [](const Unit& u) { return u.Height(); };
  // Rows come in up to three kinds: the top limit, the bottom limit and an ordinary value that
  // must pass unchanged. A unit's w and h at INT_MIN are expected at the positive kPictureSide,
  // unlike a skill's, which keep their sign. The hasexp rows expect no clamping at either end, and
  // the radius rows take their bounds from Unit, not from defbounds.
  const std::vector<Case> cases = {
      {"w", INT_MAX, width, kPictureSide},
      {"w", INT_MIN, width, kPictureSide},
      {"w", 48, width, 48},
      {"h", INT_MAX, height, kPictureSide},
      {"h", INT_MIN, height, kPictureSide},
      {"h", 64, height, 64},
      {"a", INT_MAX, [](const Unit& u) { return u.alpha; }, 255},
      {"a", INT_MIN, [](const Unit& u) { return u.alpha; }, 0},
      {"a", 128, [](const Unit& u) { return u.alpha; }, 128},
      {"attack_range", INT_MAX, [](const Unit& u) { return u.attackRange; }, kFieldReach},
      {"attack_range", 250, [](const Unit& u) { return u.attackRange; }, 250},
      {"escape_range", INT_MIN, [](const Unit& u) { return u.escapeRange; }, -kFieldReach},
      {"escape_run", INT_MAX, [](const Unit& u) { return u.escapeRun; }, kFieldReach},
      {"escape_run", INT_MIN, [](const Unit& u) { return u.escapeRun; }, -kFieldReach},
      {"hand_range", INT_MAX, [](const Unit& u) { return u.handRange; }, kFieldReach},
      {"cavalry_range", INT_MAX, [](const Unit& u) { return u.cavalryRange; }, kFieldReach},
      {"cavalry_range", 120, [](const Unit& u) { return u.cavalryRange; }, 120},
      {"wake_range", INT_MIN, [](const Unit& u) { return u.wakeRange; }, -kFieldReach},
      {"free_move", INT_MAX, [](const Unit& u) { return u.freeMove; }, kFieldReach},
      {"free_move", INT_MIN, [](const Unit& u) { return u.freeMove; }, -kFieldReach},
      {"hasexp", INT_MAX, [](const Unit& u) { return u.expValue; }, INT_MAX},
      {"hasexp", INT_MIN, [](const Unit& u) { return u.expValue; }, INT_MIN},
      {"radius", INT_MAX, [](const Unit& u) { return u.radius; }, Unit::kRadiusMax},
      {"radius_press", INT_MIN, [](const Unit& u) { return u.pressRadius; }, Unit::kRadiusMin},
  };
  for (const Case& c : cases) {
    // The key and value are added to the message of any failure below, since the line number alone
    // would not tell which row failed.
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.value));
    const Unit* unit = UnitWith(c.key, c.value);
    // A null unit must end the test here, because the reader on the next line dereferences it.
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(c.read(*unit), c.expected);
  }
  // The satellite's distance is read only for a member of a troop.
  Define("class moon : fighter {\n  satellite = 2147483647\n}\n");
  // The moon is listed second, so it is members[1]; the plain fighter ahead of it makes the troop
  // in which the moon is a follower.
  Troop* troop = MakeTroop(*blue_, bluePower_, {"fighter", "moon"});
  EXPECT_EQ(troop->members[1]->satelliteDistance, kFieldReach);
  // The sight is read only while the battle's fog is on.
  FoggyLinks fog;
  // The links must be in place before the two units below are placed, or their view_range would
  // not be read.
  SetUnitLinks(&fog);
  Define(R"(
class far_eye : fighter {
  view_range = 2147483647
  force_view_unit = on
}
class near_eye : fighter {
  view_range = 20
  force_view_unit = on
}
)");
  // Sight is held to kFieldCellReach, a different constant from the kFieldReach that bounds the
  // other ranges.
  EXPECT_EQ(Place(*red_, redPower_, "far_eye", 400, 300)->viewRange, kFieldCellReach);
  EXPECT_EQ(Place(*red_, redPower_, "near_eye", 400, 300)->viewRange, 20);
  // The fog object is local to this test, so the fixture's own links go back before it is
  // destroyed. The checks above are EXPECTs, which do not leave the function on failure, so this
  // line is still reached.
  SetUnitLinks(&links_);
}

TEST_F(DefinitionBoundsTest, SkillKeysAtTheLimitsAreCompiledClamped) {
  struct Case {
    const char* key;
    std::int32_t value;
    // Readers give a double because a speed can hold a fraction; 32-bit integer fields convert to
    // it exactly.
    std::function<double(const SkillData&)> read;
    double expected;
  };
  // A speed is read in hundredths: 900 becomes 9.0, while the limits stop at plus or minus
  // kFieldSpeed. Sizes keep their sign here, so w at INT_MIN gives -kPictureSide. The key resize_h
  // fills the field resizeY, and resize_a_min may go down to -255, where a unit's own alpha stops
  // at 0.
  const std::vector<Case> cases = {
      {"w", INT_MAX, [](const SkillData& s) { return s.w; }, kPictureSide},
      {"w", INT_MIN, [](const SkillData& s) { return s.w; }, -kPictureSide},
      {"w", 32, [](const SkillData& s) { return s.w; }, 32},
      {"h", INT_MAX, [](const SkillData& s) { return s.h; }, kPictureSide},
      {"speed", INT_MAX, [](const SkillData& s) { return s.speed; }, kFieldSpeed},
      {"speed", INT_MIN, [](const SkillData& s) { return s.speed; }, -kFieldSpeed},
      {"speed", 900, [](const SkillData& s) { return s.speed; }, 9.0},
      {"range", INT_MAX, [](const SkillData& s) { return s.range; }, kFieldReach},
      {"range", 360, [](const SkillData& s) { return s.range; }, 360},
      {"check", INT_MIN, [](const SkillData& s) { return s.check; }, -kFieldReach},
      {"range_min", INT_MAX, [](const SkillData& s) { return s.rangeMin; }, kFieldReach},
      {"height", INT_MAX, [](const SkillData& s) { return s.height; }, kFieldReach},
      {"height", 96, [](const SkillData& s) { return s.height; }, 96},
      {"slide", INT_MAX, [](const SkillData& s) { return s.slide; }, kFieldReach},
      {"slide_speed", INT_MIN, [](const SkillData& s) { return s.slideSpeed; }, -kFieldSpeed},
      {"knock", INT_MIN, [](const SkillData& s) { return s.knock; }, -kFieldReach},
      {"knock_speed", INT_MAX, [](const SkillData& s) { return s.knockSpeed; }, kFieldSpeed},
      {"random_space", INT_MAX, [](const SkillData& s) { return s.randomSpace; }, kFieldReach},
      {"random_space_min", INT_MIN, [](const SkillData& s) { return s.randomSpaceMin; },
       -kFieldReach},
      {"resize_x", INT_MAX, [](const SkillData& s) { return s.resizeX; }, kPictureSide},
      {"resize_h", INT_MIN, [](const SkillData& s) { return s.resizeY; }, -kPictureSide},
      {"resize_a", INT_MAX, [](const SkillData& s) { return s.resizeA; }, 255},
      {"resize_s", INT_MAX, [](const SkillData& s) { return s.resizeS; }, kFieldSpeed},
      {"resize_x_max", INT_MAX, [](const SkillData& s) { return s.resizeXMax; }, kPictureSide},
      {"resize_y_min", INT_MIN, [](const SkillData& s) { return s.resizeYMin; }, -kPictureSide},
      {"resize_a_min", INT_MIN, [](const SkillData& s) { return s.resizeAMin; }, -255},
      {"resize_s_max", INT_MAX, [](const SkillData& s) { return s.resizeSMax; }, kFieldSpeed},
      {"resize_s_min", INT_MIN, [](const SkillData& s) { return s.resizeSMin; }, -kFieldSpeed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.value));
    const SkillData* skill = SkillWith(c.key, c.value);
    ASSERT_NE(skill, nullptr);
    // The comparison allows a few units in the last place, so a scaled speed need not match to the
    // last bit.
    EXPECT_DOUBLE_EQ(c.read(*skill), c.expected);
  }
}

// A battle drawn by the renderer with the default scenario's images, as
// the game draws one.
class DrawnBoundsTest : public DefinitionBoundsTest {
 protected:
  void SetUp() override {
    DefinitionBoundsTest::SetUp();
    screen_ = std::make_unique<DrawnScreen>(manager_, kW, kH);
    // A fatal failure in SetUp skips the test body, so no battle is run without a working screen;
    // TearDown still runs.
    ASSERT_TRUE(screen_->Ready());
  }

  void TearDown() override {
    // The order matters: tasks go before the units they may refer to, and the screen goes while
    // the manager it was built on is still set up. The base fixture is taken down last, the
    // reverse of SetUp.
    manager_.task.ClearTasks();
    red_->ReleaseUnits();
    blue_->ReleaseUnits();
    screen_.reset();
    DefinitionBoundsTest::TearDown();
  }

  static constexpr std::int32_t kW = 800;
  static constexpr std::int32_t kH = 600;
  std::unique_ptr<DrawnScreen> screen_;
};

// The cases of a downloaded scenario: an archer as tall as the 32-bit
// limit (its height reached the drawing unclamped and crashed it) shooting
// arrows as wide and tall (the battle's search over the arrow's rectangle
// never ended), and their mirror at the lowest numbers, fight and are
// drawn frame after frame.
TEST_F(DrawnBoundsTest, UnitsAndSkillsAtTheLimitsFightAndAreDrawn) {
  // The huge arrow keeps an ordinary range and speed so that it can fly and strike, while the wild
  // arrow has nearly every number at a limit. The guards have no extreme keys and give the archers
  // ordinary opponents.
  Define(R"(
skill huge_arrow {
  func = missile
  str = fix*5
  range = 360
  speed = 900
  movetype = arc
  image = m_arrow
  direct = on
  w = 2147483647
  h = 2147483647
}
skill wild_arrow {
  func = missile
  str = fix*5
  range = 2147483647
  speed = 2147483647
  image = m_arrow
  w = -2147483648
  h = -2147483648
  knock = 2147483647
  knock_speed = 2147483647
  slide = -2147483648
  slide_speed = 2147483647
  random_space = 2147483647
  resize = on
  resize_x = 2147483647
  resize_y = -2147483648
  resize_a = 2147483647
  resize_s = 2147483647
  resize_x_max = 2147483647
  resize_s_max = 2147483647
}
class tall_archer : fighter {
  image = archer
  tkool = on
  h = 2147483647
  w = 2147483647
  attack_range = 2147483647
  escape_run = 2147483647
  cavalry_range = 2147483647
  free_move = 2147483647
  hasexp = 2147483647
  skill = huge_arrow
}
class low_archer : fighter {
  image = archer
  tkool = on
  h = -2147483648
  w = -2147483648
  attack_range = -2147483648
  escape_run = -2147483648
  wake_range = -2147483648
  free_move = -2147483648
  hasexp = -2147483648
  skill = wild_arrow
}
class guard : fighter {
  image = soldier
  tkool = on
}
)");
  stage_.fieldChips["g"].image = "grass";
  stage_.quarterViewSetting = true;
  LoadMap(40, 30);
  manager_.window.ResetForMode(GameView::kBattleFloor, &stage_);
  Troop* reds = MakeTroop(*red_, redPower_, {"tall_archer", "low_archer", "tall_archer"});
  Troop* blues = MakeTroop(*blue_, bluePower_, {"low_archer", "guard", "tall_archer", "guard"});
  // In map pixels the sides start at (320, 480) and (704, 480), 384 apart. The points go through
  // ToStage because the quarter view is on.
  const IntPoint left = stage_.ToStage({10 * 32, 15 * 32});
  const IntPoint right = stage_.ToStage({22 * 32, 15 * 32});
  reds->ArrangeFormation(left.x, left.y, 3 * kHalfPi);
  blues->ArrangeFormation(right.x, right.y, kHalfPi);
  red_->mode = blue_->mode = 3;
  // The x of 16 * 32 = 512 lies midway between 320 and 704; taking off half the screen, 400 by
  // 300, puts the fight in the middle of the picture.
  const IntPoint centre = stage_.ToStage({16 * 32, 15 * 32});
  manager_.window.view->SetScroll(centre.x - kW / 2, centre.y - kH / 2);

  // This counts a wounded unit once in every frame it is seen wounded, so it is not a number of
  // units or hits; only zero or more than zero has a meaning.
  std::int32_t hurt = 0;
  for (std::int32_t frame = 0; frame < 900; ++frame) {
    RunFrames(1);
    // Drawing falls on frames 0, 30 and so on to 870, 30 pictures in all, which keeps the test
    // short while the battle itself is stepped 900 times.
    if (frame % 30 == 0) manager_.window.view->Render();
    // The casts give both sides one common pointer type, which the braced list needs for its
    // elements.
    for (Person* side : {static_cast<Person*>(red_.get()), static_cast<Person*>(blue_.get())}) {
      for (const Unit* unit : side->units) {
        // Every sprite stays within what the screen and the field hold.
        ASSERT_LE(unit->Height(), kPictureSide);
        ASSERT_LE(unit->Width(), kPictureSide);
        if (unit->hp < unit->maxHp) ++hurt;
      }
    }
  }
  // The arrows flew and struck.
  EXPECT_GT(hurt, 0);
}

}  // namespace
}  // namespace battletest
