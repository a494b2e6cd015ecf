// A battle unit coming onto the field and leaving it, its ground ring,
// life bar, hit flashes and floating numbers, and its skill list.

#include <algorithm>

#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/FloatingTexts.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/units/SkillEffects.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitCombat.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitSide.h"
#include "core/loop/GameWindow.h"
#include "core/view/ChildLink.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "world/skill/SkillData.h"
#include "world/spot/SpotData.h"

// Mode 1 registers the unit in the model but leaves it dead and out of the window. Mode 2 brings a
// unit back where it already stands, ignoring the position and facing passed in. Other values
// place and show it.
void Unit::PlaceAt(std::int32_t x, std::int32_t y, std::int32_t newFacing, std::int32_t mode) {
  if (mode == 2) {
    if (owner != nullptr) owner->AddChara(this);
    // Must come before UpdateMarkColor, which does nothing for a dead unit.
    dead = false;
    if (troop != nullptr) troop->MemberRevived();
    UpdateMarkColor(Unset);
    return;
  }
  footX = x;
  footY = y;
  altitude = 0;
  if (stage != nullptr) {
    if (const FieldCell* cell = stage->GetCell(x, y)) altitude = cell->altitude;
  }
  facing = newFacing;
  SetBottomCenter(x, y - altitude);
  if (model != nullptr) model->AddUnit(this, x, y);
  AfterStep({x, y});
  if (mode == 1) {
    dead = true;
    return;
  }
  if (owner != nullptr) owner->AddChara(this);
  UpdateMarkColor(Unset);
  // Marks defenders listed as members of the castle's spot as its garrison, leaving out allied
  // powers and the player's units unless they are simple ones. IsOnOccupiedTile uses this to hold
  // them in place.
  if (gameEvent != nullptr && gameEvent->IsCastleBattle() && side != nullptr &&
      !side->IsAttacker() && !isAllyPower && (isSimple || !isPlayerUnit) && data != nullptr &&
      gameEvent->battleSpot != nullptr && gameEvent->battleSpot->members.count(data->id) != 0) {
    isGarrison = true;
  }
}

void Unit::Vanish() {
  if (dead) return;
  // Set before anything else, so that a further call, for instance through the summoned units,
  // returns at once and the troop refresh already finds this unit dead.
  dead = true;
  if (data != nullptr) data->fell = true;
  hp = 0;
  VanishSummoned(true);
  if (side != nullptr) side->OnUnitLeftField();
  if (model != nullptr) model->RemoveUnit(this);
  if (owner != nullptr) {
    owner->RemoveChara(this, false);
  } else {
    // With no window to be taken out of, the unit's marks and its mini-map dot are cleared
    // directly.
    OnRemove();
  }
}

// Each summoned unit vanishes through Vanish, which takes its own summons along in turn. Those
// whose element_lost value is "off" outlive their summoner.
void Unit::VanishSummoned(bool withEffect) {
  for (Unit* summon : summoned) {
    if (summon == nullptr || summon->dead) continue;
    if (summon->data != nullptr && summon->data->gameData != nullptr &&
        summon->data->GetValue("element_lost").text == "off") {
      continue;
    }
    if (withEffect && gameData != nullptr) {
      if (SkillData* flash = gameData->GetSkill("MissileFlash")) {
        // The foot point is read before the summon leaves the field, so the flash shows where it
        // stood.
        const IntPoint foot = summon->FootPoint();
        ShowSkillFlash(owner, *flash, foot.x, foot.y);
      }
    }
    summon->Vanish();
  }
}

void Unit::Withdraw() {
  Vanish();
  // Vanish records a withdrawn unit as fallen with no hit points, so this flag is what tells it
  // apart from one that was killed.
  escaped = true;
  if (gameData != nullptr) {
    if (SkillData* flash = gameData->GetSkill("MissileFlash")) {
      const IntPoint foot = FootPoint();
      ShowSkillFlash(owner, *flash, foot.x, foot.y);
    }
  }
  SpawnFlyText(*this, "t_retreat", false, 0);
}

// Only records the death: the unit stays in the model and the window, and its summons live on. The
// troop is refreshed once no living member is left.
void Unit::MarkDead() {
  dead = true;
  if (data != nullptr) data->fell = true;
  hp = 0;
  if (troop != nullptr && troop->FirstLiving() == nullptr) troop->Refresh();
}

// Detaches whatever the unit has on screen. The marks are members of the unit, so they are only
// unhooked and can be shown again later.
void Unit::OnRemove() {
  TheUnitLinks().RemoveMiniMapDot(*this);
  destinationMark.Hide();
  if (sickFlash.IsShown()) {
    sickFlash.shownMark = Unset;
    if (owner != nullptr) owner->RemoveChara(&sickFlash, false);
  }
  retreatVoice.Stop();
  DetachChild(&circleMark);
  // Without this reset, UpdateMarkColor would take the ring as still attached and a revived unit
  // would have none.
  circleMarkShown = false;
  DetachChild(&lifeBar);
  DetachChild(&weapon);
  DetachChild(&weapon2);
  weapon.firing = weapon2.firing = false;
  for (UnitFlash& flash : flashes) {
    if (!flash.playing) continue;
    flash.playing = false;
    DetachChild(&flash);
  }
  if (troop != nullptr) troop->Refresh();
  if (selected) TheUnitLinks().RefreshSelection();
}

// ---- Marks ----

void Unit::UpdateMarkColor(std::int32_t colour) {
  if (dead || circleMark.Width() == 0 || circleMark.Height() == 0) return;
  if (!circleMarkShown) {
    // Centres the ring on the middle of the unit's bottom edge. A 32 by 48 unit with a 40 by 20
    // ring puts it at (-4, 38).
    AttachChild(&circleMark, (Width() - circleMark.Width()) / 2,
                Height() - circleMark.Height() / 2);
    circleMarkShown = true;
  }
  // Other units keep the mode their ring already has; the choice below is for units the player
  // controls.
  if (!IsPlayerControlled()) return;
  if (colour != Unset) {
    circleMark.SetMode(colour);
    return;
  }
  // Automatic control decides first, then a commandMode of 2 or 3, then selection. An automatic
  // unit that is selected therefore shows 1, not 3.
  const bool inSelectedTroop = troop != nullptr && troop->selected;
  const bool own = commandMode == 2 || commandMode == 3;
  std::int32_t mode = 7;
  if (isAuto) {
    mode = selected || inSelectedTroop ? 1 : 8;
  } else if (own) {
    mode = selected || inSelectedTroop ? 2 : 9;
  } else if (selected) {
    mode = 3;
  } else if (inSelectedTroop) {
    mode = 0;
  }
  circleMark.SetMode(mode);
}

void Unit::UpdateLifeBar(bool show) {
  if (dead || isSimple) return;
  if (!show) {
    DetachChild(&lifeBar);
    lifeBarTimer = 0;
    return;
  }
  // Without hit points to measure against, any left show a full bar.
  std::int32_t level = hp > 0 ? 20 : 0;
  // Rounds down to steps of 5 percent: 135 of 200 gives 13 segments, and 4 of 100 gives none
  // although the unit lives.
  if (maxHp > 0) level = static_cast<std::int32_t>(static_cast<double>(hp) / maxHp / 0.05);
  lifeBar.SetSegments(std::clamp(level, 0, 20));
  // The bar may still be up from an earlier call. Then only its segments and timer are renewed, as
  // attaching it again would link it twice.
  const bool attached = std::any_of(links.begin(), links.end(), [this](const ChildLink* link) {
    return link->child == &lifeBar;
  });
  if (!attached) AttachChild(&lifeBar, (Width() - lifeBar.Width()) / 2, Height());
  lifeBarTimer = kLifeBarFrames;
}

void Unit::PlayFlash(const ChipUV* records, std::int32_t count, std::int32_t sizeStep) {
  if (dead || isStatic) return;
  // The slots are used in rotation, so when all are busy the flash started longest ago is
  // replaced.
  flashIndex = (flashIndex + 1) % kFlashes;
  flashes[flashIndex].Play(records, count, sizeStep);
}

// Keeps floating numbers from overlapping: after one appears, the next has to wait 50 calls. A
// pending value of 0 means there is nothing to show.
void Unit::ShowPendingNumber() {
  if (numberTimer > 0) --numberTimer;
  if (numberTimer > 0 || pendingNumber == 0) return;
  SpawnNumberText(pendingNumber, *this, IsAttacking());
  pendingNumber = 0;
  numberTimer = 50;
}

// ---- Skills ----

void Unit::AddSkill(SkillData* skill, bool atFront) {
  // A skill is held in three containers that have to change together: skills and skillOrder keep
  // the order, skillSet answers membership. RemoveSkill takes it out of all three.
  if (skill == nullptr) return;
  skillSet.insert(skill);
  if (atFront) {
    skills.insert(skills.begin(), skill);
    skillOrder.push_front(skill);
  } else {
    skills.push_back(skill);
    skillOrder.push_back(skill);
  }
}

void Unit::RemoveSkill(SkillData* skill) {
  const auto it = std::find(skills.begin(), skills.end(), skill);
  if (it != skills.end()) skills.erase(it);
  skillOrder.remove(skill);
  skillSet.erase(skill);
}

// Sword and charge skills swing the first weapon and all other kinds use the second. Units without
// isTkool show neither.
void Unit::SwingWeapon(const SkillData& skill) {
  if (!isTkool) return;
  if (skill.func == SkillKind::Sword || skill.func == SkillKind::Charge) {
    weapon.Fire();
  } else {
    weapon2.Fire();
  }
}

// ---- What the combat code answers ----

bool Unit::StartRetreat(bool forced) {
  // This and the methods below pass the unit to the shared combat object, so the rules for
  // retreat, damage and morale are changed there and not here.
  return TheUnitCombat().StartRetreat(*this, forced);
}

void Unit::StopRetreat() {
  TheUnitCombat().StopRetreat(*this);
}

bool Unit::TakeDamage(std::int32_t damage, Unit* attacker, SkillData* skill, Missile* missile) {
  return TheUnitCombat().TakeDamage(*this, damage, attacker, skill, missile);
}

bool Unit::FireSkill(SkillData* skill) {
  return TheUnitCombat().FireSkill(*this, skill);
}

bool Unit::CheckMorale() {
  return TheUnitCombat().CheckMorale(*this);
}

bool Unit::Flee(bool replan) {
  return TheUnitCombat().Flee(*this, replan);
}

void Unit::FallBackToCastle(Castler* castle) {
  // The combat code takes the castle by reference, so a null one has to be stopped here; the call
  // then does nothing.
  if (castle != nullptr) TheUnitCombat().FallBackToCastle(*this, *castle);
}

bool Unit::UpdateCastleFallBack() {
  return TheUnitCombat().UpdateCastleFallBack(*this);
}

void Unit::EndCastleFallBack() {
  TheUnitCombat().EndCastleFallBack(*this);
}

void Unit::RecoveryTick() {
  TheUnitCombat().RecoveryTick(*this);
}
