/*
 * Gives map objects hit points: damage lowers hp, and the blow that brings it to 0 starts the
 * break effects and follow-up skill before Vanish swaps in a broken image or takes the object off
 * the field. Both constructors fill the unit through Build and join the side last, when its fields
 * are ready. The simulated kind has no images, life bar or break fire and sends its follow-up
 * skills through ShootSkill. Once dead is set, further hits only return true and Vanish does
 * nothing.
 */
#include "battle/units/StaticUnit.h"

#include <algorithm>
#include <cstdlib>

#include "battle/field/model/NewGameModel.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/units/SkillEffects.h"
#include "battle/units/UnitCombat.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitSide.h"
#include "battle/units/UnitWorld.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/view/ChildLink.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/skill/SkillData.h"

StaticUnit::StaticUnit(GameWindow* window, std::int32_t x, std::int32_t y,
                       const MapObjectRecord& record) {
  const bool quarter = TheUnitWorld().stage != nullptr && TheUnitWorld().stage->IsQuarter();
  Build(window, x, y, record, quarter ? 17 : 16);
  objectChip = GetChipUV(record.definition.image);
  lifeBar.Attach(*this);
  if (gameData != nullptr) {
    auto value = [&](const char* key) { return gameData->GetProperty(objectName, key, "object"); };
    breakFire = value("breakfire").text;
    onGround = value("ground").text == "on";
    brokenChip = GetChipUV(value("image2").text);
    brokenWidth = value("image2_w").number;
    brokenHeight = value("image2_h").number;
    brokenAlpha = value("image2_a").number;
  }
  // These fallbacks need the size and alpha set by Build. A missing or zero value takes that of
  // the whole object, so an image2_a of 0 does not hide the broken image.
  if (brokenWidth == 0) brokenWidth = Width();
  if (brokenHeight == 0) brokenHeight = Height();
  if (brokenAlpha == 0) brokenAlpha = alpha;
  if (side != nullptr) side->AddUnit(this);
}

StaticUnit::StaticUnit(Simple, GameWindow* window, std::int32_t x, std::int32_t y,
                       const MapObjectRecord& record) {
  isSimple = true;
  Build(window, x, y, record, 16);
  if (side != nullptr) side->AddUnit(this);
}

void StaticUnit::Build(GameWindow* window, std::int32_t x, std::int32_t y,
                       const MapObjectRecord& record, std::int32_t base) {
  const ObjectChipDef& def = record.definition;
  isStatic = true;
  isGate = def.type == ObjectType::Break2;
  // The box is centred on x and its bottom lies base pixels below y: with y 100, base 16 and
  // height 48 it runs from 68 to 116.
  Setup(window, x - def.width / 2, y + base - def.height, def.width, def.height);
  viewFilter = 0;
  // An alpha of 0 in the definition means fully opaque.
  alpha = def.alpha != 0 ? def.alpha : 255;
  radius = pressRadius = def.radius;
  footX = x;
  footY = y;
  modelPosition = {x, y};
  power = record.power;
  side = record.side;
  objectName = def.name;
  imageRecord = def;
  TakeWorld();
  // The data pointer leads to this object's own member, so the record lives exactly as long as the
  // unit.
  data = &objectData;
  objectData.gameData = gameData;
  objectData.hp = record.hp;
  troop = nullptr;
  dead = false;
  InitAbilities();
  expValue = 0;
  resistances["wall"] = 0;
}

CharaImage StaticUnit::GetChip() {
  return CharaImage::Chip(dead ? &brokenChip : &objectChip);
}

void StaticUnit::Act() {
  // The bar is detached on the one call that brings the timer from 1 to 0; a timer already at 0
  // does nothing.
  if (dead || lifeBarTimer <= 0) return;
  --lifeBarTimer;
  if (lifeBarTimer == 0 && !isSimple) DetachChild(&lifeBar);
}

void StaticUnit::OnRemove() {
  DetachChild(&lifeBar);
}

void StaticUnit::RaiseToGround() {
  if (stage == nullptr) return;
  const FieldCell* cell = stage->GetCell(modelPosition.x, modelPosition.y);
  if (cell == nullptr) return;
  // Nothing records that the lift was done, so a second call would add the altitude again.
  Offset(0, -cell->altitude);
}

void StaticUnit::Launch(const std::string& name, Unit* user, Unit* target, bool simulated) {
  if (name.empty() || gameData == nullptr) return;
  SkillData* skill = gameData->GetSkill(name);
  if (skill == nullptr) return;
  SkillShot shot;
  shot.skill = skill;
  shot.user = user;
  shot.target = target;
  if (simulated) {
    TheUnitCombat().ShootSkill(shot);
  } else {
    TheUnitCombat().LaunchSkill(shot);
  }
}

// An hp of exactly 0 is broken: 30 damage on 30 hp breaks the object, 29 leaves it standing with
// 1. The afterhit skill is for a surviving object, the afterdeath skill for a broken one.
bool StaticUnit::TakeDamage(std::int32_t damage, Unit* attacker, SkillData* skill, Missile*) {
  if (dead) return true;
  hp -= damage;
  if (hp > 0) {
    UpdateLifeBar(true);
    if (skill != nullptr) Launch(skill->afterhit, attacker, this, false);
    return false;
  }
  // A named break fire takes the place of the common flash and sound below.
  if (!breakFire.empty() && gameData != nullptr) {
    if (SkillData* fire = gameData->GetSkill(breakFire)) {
      SkillShot shot;
      shot.skill = fire;
      shot.user = this;
      if (fire->rush != 0) {
        shot.target = this;
        TheUnitCombat().StartRushMissile(shot);
      } else {
        TheUnitCombat().LaunchSkill(shot);
      }
    }
  } else {
    if (gameData != nullptr) {
      if (SkillData* effect = gameData->GetSkill("BreakFire")) {
        // The flash is twice the shorter side, so a 32 by 48 object gets a size of 64.
        ShowSkillFlash(owner, *effect, rect.left + Width() / 2, rect.bottom - 23,
                       2 * std::min(std::abs(Width()), std::abs(Height())));
      }
    }
    if (owner != nullptr && owner->owner != nullptr) owner->owner->PlaySe("break", &rect);
  }
  // Only the bit of value 2 counts: 2 and 3 launch the skill, 1 does not. The launch comes before
  // Vanish, while the target is not yet marked dead and still has its place.
  if (skill != nullptr && (skill->afterdeathNumber & 2) != 0) {
    Launch(skill->afterdeath, attacker, this, false);
  }
  Vanish();
  return true;
}

void StaticUnit::Vanish() {
  if (dead) return;
  dead = true;
  // With a broken image the object stays in the window as scenery: its task and life bar go and
  // the battle model drops it, but the chara is not removed.
  if (!IsChipEmpty(brokenChip)) {
    DetachChild(&lifeBar);
    if (owner != nullptr && owner->owner != nullptr) owner->owner->task.RemoveTask(this, false);
    const std::int32_t centreX = rect.left + Width() / 2;
    const std::int32_t bottom = rect.bottom;
    // The bottom edge and the centre are kept. The right edge is the left plus the full width, so
    // odd widths lose nothing to the halving: width 33 at centre 100 gives 84 to 117.
    const IntRect broken{centreX - brokenWidth / 2, bottom - brokenHeight,
                         centreX - brokenWidth / 2 + brokenWidth, bottom};
    if (owner != nullptr && owner->model != nullptr) {
      owner->model->MoveObject(this, broken.left + brokenWidth / 2, broken.top + brokenHeight / 2);
    }
    rect = broken;
    alpha = brokenAlpha;
    if (model != nullptr) model->RemoveUnit(this);
    return;
  }
  if (owner != nullptr) {
    owner->RemoveChara(this, false);
  } else {
    // Without a window nobody else would call OnRemove, and the life bar would stay attached.
    OnRemove();
  }
  if (model != nullptr) model->RemoveUnit(this);
}

SimpleStaticUnit::SimpleStaticUnit(GameWindow* window, std::int32_t x, std::int32_t y,
                                   const MapObjectRecord& record)
    : StaticUnit(Simple{}, window, x, y, record) {}

bool SimpleStaticUnit::TakeDamage(std::int32_t damage, Unit* attacker, SkillData* skill, Missile*) {
  if (dead) return true;
  hp -= damage;
  if (hp > 0) {
    if (skill != nullptr) Launch(skill->afterhit, attacker, this, true);
    return false;
  }
  if (skill != nullptr && (skill->afterdeathNumber & 2) != 0) {
    Launch(skill->afterdeath, attacker, this, true);
  }
  Vanish();
  return true;
}

void SimpleStaticUnit::Vanish() {
  if (dead) return;
  dead = true;
  // Only the simulation's grid and model are told; there is no window entry to remove.
  TheUnitLinks().FreeTilesAround(*this);
  if (model != nullptr) model->RemoveUnit(this);
}
