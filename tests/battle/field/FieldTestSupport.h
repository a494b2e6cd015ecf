#pragma once

// Stand-ins for the battle's units and sides, chip coordinates without an
// atlas, definitions read from a script text, and a stage bound to a model
// loading maps from bytes.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "battle/field/FieldActors.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Block.h"
#include "battle/field/stage/NewGameStage.h"
#include "core/view/Chara.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"

namespace fieldtest {

class FakeSide : public FieldSide {
 public:
  FakeSide(std::int32_t number, bool attacker) : number_(number), attacker_(attacker) {}
  std::int32_t SideNumber() const override { return number_; }
  bool IsAttacker() const override { return attacker_; }
  const std::vector<FieldUnit*>& Units() const override { return units; }
  std::vector<FieldUnit*> units;

 private:
  std::int32_t number_;
  bool attacker_;
};

class FakeTroop : public FieldTroop {
 public:
  explicit FakeTroop(std::int32_t spacing = 32) : spacing_(spacing) {}
  std::int32_t Spacing() const override { return spacing_; }

 private:
  std::int32_t spacing_;
};

// A unit standing with its foot at its position; its rect is 32 x 32 above
// the foot.
class FakeUnit : public Chara, public FieldUnit {
 public:
  FakeUnit(FieldSide* side, std::int32_t x, std::int32_t y, std::int32_t radius = 16)
      : side_(side) {
    battleFlags[BattleFlag::Unit] = 1;
    collisionRadius = allyRadius = radius;
    MoveFoot(x, y);
  }
  void MoveFoot(std::int32_t x, std::int32_t y) {
    position = {x, y};
    rect = {x - 16, y - 32, x + 16, y};
  }

  Chara& AsChara() override { return *this; }
  IntPoint CurrentPosition() const override { return position; }
  IntPoint FootPoint() const override { return position; }
  FieldSide* Side() const override { return side_; }
  const FieldTroop* Troop() const override { return troop; }
  std::int32_t Facing() const override { return facing; }
  std::int32_t CollisionRadius() const override { return collisionRadius; }
  std::int32_t AllyRadius() const override { return allyRadius; }
  std::int32_t ContactReach() const override { return contactReach; }
  IntRect HitRect() const override { return rect; }
  bool IsDead() const override { return dead; }
  bool IsStatic() const override { return isStatic; }
  bool IsGate() const override { return gate; }
  bool IsRetreating() const override { return retreating; }
  bool IsFallingBackToCastle() const override { return fallingBack; }
  bool IsHeldInPlace() const override { return held; }
  double DistanceToTarget() const override { return targetDistance; }
  FieldUnit* ContactEnemy() const override { return contact; }
  std::int32_t Confusion() const override { return confusion; }
  bool HasNoCover() const override { return noCover; }
  bool IsPlayerControlled() const override { return player; }
  std::int32_t SightRange() const override { return sight; }

  IntPoint position;
  const FieldTroop* troop = nullptr;
  std::int32_t facing = 0;
  std::int32_t collisionRadius = 16;
  std::int32_t allyRadius = 16;
  std::int32_t contactReach = 4;
  bool dead = false, isStatic = false, gate = false, retreating = false, fallingBack = false;
  bool held = false, noCover = false, player = false;
  double targetDistance = 0;
  FieldUnit* contact = nullptr;
  std::int32_t confusion = 0;
  std::int32_t sight = 3;

 private:
  FieldSide* side_;
};

class FakeMissile : public FieldMissile {
 public:
  FieldUnit* Owner() const override { return owner; }
  IntRect Box() const override { return box; }
  double Angle() const override { return angle; }
  bool IsFriendly() const override { return friendly; }
  bool HitsEveryone() const override { return everyone; }
  bool MayHitShooter() const override { return mayHitShooter; }
  bool ShooterOnly() const override { return shooterOnly; }
  std::int32_t SkillSpeed() const override { return speed; }
  const std::string& SkillMoveType() const override { return moveType; }
  const std::string& SkillCenter() const override { return center; }
  bool TurnsWithFlight() const override { return turns; }
  std::int32_t SkillAngleAdjust() const override { return 0; }
  const std::set<std::string>& SkillOffsets() const override { return offsets; }
  const std::string& SkillAttr() const override { return attr; }

  FieldUnit* owner = nullptr;
  IntRect box;
  double angle = 0;
  bool friendly = false, everyone = false, mayHitShooter = false, shooterOnly = false,
       turns = false;
  std::int32_t speed = 10;
  std::string moveType, center, attr;
  std::set<std::string> offsets;
};

// Gives an image name texture coordinates as an atlas would.
void SetChip(const std::string& name);

// Reads a UTF-8 script text into the game data's database.
void ReadDefinitions(GameData& data, std::string_view utf8);

// Map bytes: a width, a height and cells written as text, e.g.
// Bytes({2, 1}, {"\xFF", "\x00g\xFF"}).
std::vector<std::uint8_t> MapBytes(std::uint8_t width, std::uint8_t height,
                                   const std::vector<std::string>& cells);

// A stage with a model and its own chips: floor "g" (grass), "w" (water:
// edge toward "g", coll), "h" (hill); objects "t" (tree, coll), "d"
// (decoration), "b" (blk house 64 x 64, wall).
struct StageRig {
  explicit StageRig(bool quarter);
  ~StageRig();
  void Load(const std::vector<std::uint8_t>& bytes, bool gridMode = false,
            bool graphInGrid = false);

  std::unique_ptr<NewGameModel> model;
  NewGameStage stage;
};

}  // namespace fieldtest
