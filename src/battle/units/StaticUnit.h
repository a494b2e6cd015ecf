#pragma once

// Walls, gates and breakable objects of a battle map: units that cannot
// move. They have hit points, take damage, may fire skills when hit or
// broken, and leave a broken image or vanish when their hit points run out.
// StaticUnit stands in the watched battle, SimpleStaticUnit in the grid of
// the simulated one.

#include <cstdint>
#include <string>

#include "battle/field/stage/ChipDefinitions.h"
#include "battle/units/Unit.h"

// What the map loader tells of the object a unit is made for.
struct MapObjectRecord {
  ObjectChipDef definition;  // name, type, size, alpha, radius, image
  std::int32_t hp = 0;
  PowerData* power = nullptr;
  UnitSide* side = nullptr;
};

class StaticUnit : public Unit {
 public:
  StaticUnit(GameWindow* window, std::int32_t x, std::int32_t y, const MapObjectRecord& record);

  void Act() override;
  std::int32_t BuildVertices(platform::CharaVertex* out) override {
    return Chara::BuildVertices(out);
  }
  CharaImage GetChip() override;
  void OnRemove() override;
  std::int32_t GetLayer() override { return dead && onGround ? -1 : 0; }
  void Vanish() override;
  // True when the object is broken (or already was).
  bool TakeDamage(std::int32_t damage, Unit* attacker, SkillData* skill, Missile* missile) override;
  // Lifts the object by the altitude of its cell (after the map is built).
  void RaiseToGround();
  bool IsBroken() const { return dead; }

  ChipUV objectChip;
  std::string objectName;
  ObjectChipDef imageRecord;
  UnitData objectData;
  std::string breakFire;
  bool onGround = false;
  ChipUV brokenChip;
  std::int32_t brokenWidth = 0;
  std::int32_t brokenHeight = 0;
  std::int32_t brokenAlpha = 0;

 protected:
  // The simulated battle's object: no images, no life bar.
  struct Simple {};
  StaticUnit(Simple, GameWindow* window, std::int32_t x, std::int32_t y,
             const MapObjectRecord& record);
  // The skill of the name launched by the user at the target (through the
  // simulated battle's launcher when asked).
  void Launch(const std::string& skill, Unit* user, Unit* target, bool simulated);

 private:
  void Build(GameWindow* window, std::int32_t x, std::int32_t y, const MapObjectRecord& record,
             std::int32_t base);
};

class SimpleStaticUnit : public StaticUnit {
 public:
  SimpleStaticUnit(GameWindow* window, std::int32_t x, std::int32_t y,
                   const MapObjectRecord& record);
  void Vanish() override;
  bool TakeDamage(std::int32_t damage, Unit* attacker, SkillData* skill, Missile* missile) override;
};
