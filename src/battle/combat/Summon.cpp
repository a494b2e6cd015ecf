/*
 * Brings summoned units into battle. In the watched battle SummonUnits creates one unit per shot
 * together with a pooled flash; the flash flies to the unit's foot, plays its animation there and
 * finishes the unit's placing on the way. In the simulated battle SimpleSummonAt creates the units
 * of a use in one loop, with no flash. Both take the definition, the shared record and the free
 * place from the same helpers. Shot 0 must come first in a watched use, since it founds the troop
 * that later shots join.
 */
#include "battle/combat/Summon.h"

#include <algorithm>
#include <cmath>

#include "battle/combat/CombatPools.h"
#include "battle/combat/Heal.h"
#include "battle/combat/Missile.h"
#include "battle/combat/SkillLaunch.h"
#include "battle/field/FieldGeometry.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/units/BattleWeight.h"
#include "battle/units/SimpleUnit.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitSide.h"
#include "battle/units/UnitText.h"
#include "core/Random.h"
#include "core/image/ChipUV.h"
#include "core/loop/GameWindow.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/DefinitionBounds.h"
#include "world/skill/SkillData.h"

namespace {

// Frames after which a flash still on its way is put at its place.
constexpr std::int32_t kLongestTravel = 1000;

// The fallback serves only a missing key; a stored 0 is returned as 0.
std::int32_t SummonYorozu(const SkillData& skill, const char* key, std::int32_t fallback) {
  const auto found = skill.yorozu.find(key);
  return found != skill.yorozu.end() ? found->second : fallback;
}

bool Has(const SkillData& skill, const char* key) {
  return skill.yorozu.count(key) != 0;
}

// The unit definition of a summon: add, else an entry of add2 (in turn by
// the shot with next_order, else at random); empty for none.
std::string SummonName(const SkillData& skill, std::int32_t shot) {
  if (!skill.add.empty()) return skill.add;
  if (skill.add2.empty()) return {};
  const auto n = static_cast<std::int32_t>(skill.add2.size());
  // The double remainder keeps the index in range for negative shots too: with 3 entries, shot 4
  // gives 1 and shot -1 gives 2.
  const std::int32_t i = skill.nextOrder ? ((shot % n) + n) % n : RandInt(0, n);
  return skill.add2[static_cast<std::size_t>(i)];
}

// The record every summon of the name by the summoner shares.
UnitData* SummonRecord(Unit& summoner, const SkillData& skill, const std::string& name) {
  // A stored record is returned as it is, so its level is not worked out again, even if this skill
  // has another summonLevel.
  if (UnitData* cached = summoner.FindSummonRecord(name)) return cached;
  if (summoner.gameData == nullptr) return nullptr;
  UnitData made;
  summoner.gameData->CreateTempUnit(name, summoner.power, made);
  // The skill's level is a percentage, the summoner's a plain factor. A skill value of 50 with a
  // level 20 summoner makes level 10; if both are 0, UnitSummonLevel is the factor.
  double f = skill.summonLevel != 0 ? skill.summonLevel / 100.0 : summoner.summonLevel;
  if (f == 0) f = UnitSummonLevel;
  const std::int32_t level = summoner.data != nullptr ? summoner.data->level : 1;
  UnitData::InitLevel(summoner.power, made, units::RoundHalf(level * f));
  return summoner.StoreSummonRecord(made);
}

// A free place near the point, else the middle of the stage with "center";
// none otherwise.
std::optional<IntPoint> FreePlace(Unit& unit, const SkillData& skill, IntPoint point,
                                  std::int32_t facing) {
  NewGameStage* stage = unit.stage;
  NewGameModel* model = unit.model;
  if (stage != nullptr && !stage->gridMode) point = stage->ElevatePoint(point.x, point.y, true);
  if (model != nullptr) {
    if (const auto free = model->FindFreeCell(&unit, point.x, point.y, facing)) return free;
  } else {
    // Without a model there is nothing to search, so the point is taken unchecked.
    return point;
  }
  if (!Has(skill, "center") || stage == nullptr) return std::nullopt;
  const IntRect& field = stage->stageRect;
  // Half the size is added to the near edge, so a stage that doesn't start at 0 still gets its
  // true middle. This place is not tested for being free.
  IntPoint middle{field.left + (field.right - field.left) / 2,
                  field.top + (field.bottom - field.top) / 2};
  if (!stage->gridMode) middle = stage->ElevatePoint(middle.x, middle.y, true);
  return middle;
}

}  // namespace

// A missing side refuses nothing. The count must exceed the lower limit to refuse, so a side
// exactly at it is left to the room test.
bool SideRefusesSummons(const UnitSide* side) {
  return side != nullptr && (side->UnitCount() > std::min(BtlUnitmax, kMostUnitsForSummons) ||
                             !HasRoomForBattleUnit(*side));
}

// False means only that the flash pool had nothing to give. Every other outcome answers true, even
// when no unit could be made or placed.
bool SummonUnits(const SummonRequest& request) {
  if (request.skill == nullptr || request.summoner == nullptr) return true;
  SkillData& skill = *request.skill;
  Unit& summoner = *request.summoner;
  const std::string name = SummonName(skill, request.shot);
  if (name.empty()) return true;

  const double reach = skill.range != 0 ? skill.range : 96;
  double angle = (summoner.facing & 7) * kQuarterPi;
  double distance = reach;
  if (request.aim) {
    // Two equal points give no direction, so the facing's angle stays and the distance becomes 0.
    // Otherwise the reach caps the distance: with range 0, an aim 150 away is cut to 96, one 40
    // away stays 40.
    if (*request.aim == request.from) {
      distance = 0;
    } else {
      angle = units::AngleToward(request.from, *request.aim);
      distance = std::min(units::DistanceBetween(request.from, *request.aim), reach);
    }
  }
  const IntPoint point = units::StepAlong(request.from, angle, distance);

  const std::int32_t w = defbounds::Within(SummonYorozu(skill, "w", 20), defbounds::kPictureSide);
  const std::int32_t h = defbounds::Within(SummonYorozu(skill, "h", 20), defbounds::kPictureSide);
  // Later keys win over earlier ones. Mode 1 joins the summoner's troop; 2 and 3 found a new one,
  // and 3 may also rebuild the corps bar. A summoner without a troop always gets mode 0.
  std::int32_t mode = 0;
  if (Has(skill, "troop")) mode = 1;
  if (Has(skill, "troop2")) mode = 2;
  if (Has(skill, "troop3")) mode = 3;
  if (summoner.troop == nullptr) mode = 0;

  const bool pictured = !IsChipEmpty(skill.frames[0]);
  const std::int32_t fw = pictured ? w : 0;
  const std::int32_t fh = pictured ? h : 0;
  // The flash is taken before the unit is created, so a full pool leaves nothing to undo. Exits
  // below that give up must set inUse back to 0.
  SummonFlash* flash = CombatPool<SummonFlash>().Acquire(
      summoner.owner,
      {point.x - fw / 2, point.y - fh / 2, point.x - fw / 2 + fw, point.y - fh / 2 + fh});
  if (flash == nullptr) return false;
  flash->summoner = &summoner;
  flash->summonSkill = &skill;
  // A negative phase means the flash is still travelling; Act sets it to 0 on arrival.
  flash->phase = -1;
  flash->animCount = 0;
  flash->travelled = 0;
  flash->alpha = 255;
  flash->colour = static_cast<std::uint32_t>(skill.color) & 0xFFFFFF;
  flash->summoned = nullptr;

  UnitData* record = SummonRecord(summoner, skill, name);
  if (record == nullptr) {
    flash->inUse = 0;
    return true;
  }
  Troop* troop = nullptr;
  const bool playerUnit = !summoner.isSimple && summoner.isPlayerUnit;
  if ((mode == 2 || mode == 3) && request.shot == 0) {
    troop = new Troop(summoner.side);
    troop->handle = playerUnit;
  } else if (mode == 2 || mode == 3) {
    // Later shots find the troop through the unit summoned last, which is why AddSummoned must run
    // for each placed unit.
    troop = !summoner.summoned.empty() ? summoner.summoned.back()->troop : nullptr;
  } else if (mode == 1) {
    troop = summoner.troop;
  }
  auto* unit = new Unit(summoner.owner, record, summoner.power, summoner.side, troop);
  if (troop != nullptr) troop->AddUnit(unit);
  // The search is made for the unit itself, so it has to exist, and be in its troop, before a
  // place is known; failure must therefore vanish it.
  const auto place = FreePlace(*unit, skill, point, units::DirectionOfAngle(angle));
  if (!place) {
    unit->Vanish();
    flash->inUse = 0;
    return true;
  }
  // The closing 1 is the first of two placing calls; Act makes the second, with 2, when the flash
  // reaches the skill's time.
  unit->PlaceAt(place->x, place->y, summoner.facing & 7, 1);
  summoner.AddSummoned(unit);
  if (playerUnit && troop == nullptr) unit->SetCommandMode(2);

  // The flash heads for the unit's real foot, which can differ from the point it starts at because
  // FreePlace may have moved the unit.
  const IntPoint foot = unit->GetFoot();
  flash->destX = foot.x;
  flash->destY = foot.y;
  flash->summoned = unit;
  if (flash->owner != nullptr) flash->owner->AddChara(flash);
  if (mode == 3 && request.shot == 0 && troop != nullptr && troop->GetLeader() != nullptr &&
      troop->GetLeader()->IsPlayerControlled()) {
    TheUnitLinks().RebuildCorpsBar();
  }
  PlaySkillSound(skill, summoner.owner, flash->rect);
  ShakeForSkill(skill, summoner.owner, point);
  return true;
}

// One call can run through several stages: a flash that arrives also lands, and takes its first
// counted frame, in the same call.
void SummonFlash::Act() {
  if (inUse == 0 || summonSkill == nullptr) return;
  const SkillData& s = *summonSkill;
  animCount = NextAnimCount(s, animCount);
  if (phase < 0) {
    const double step = s.speed != 0 ? s.speed : 8;
    const IntPoint here{rect.left + Width() / 2, rect.bottom};
    const IntPoint dest{destX, destY};
    // Arrival needs the exact point, which truncated steps can miss. The counter ends the flight:
    // the 1000th call away from the target puts the flash there.
    if (here != dest && ++travelled < kLongestTravel) {
      const double toward = units::AngleToward(here, dest);
      // The angle is cut to whole degrees and turned by a quarter, so 0 points up the screen: at
      // step 8 it gives dx 0 and dy -8.
      const double beta =
          (static_cast<std::int32_t>(std::trunc(toward / kDegree)) % 360) * kDegree + kHalfPi;
      std::int32_t dx = static_cast<std::int32_t>(std::trunc(std::cos(beta) * step));
      std::int32_t dy = -static_cast<std::int32_t>(std::trunc(std::sin(beta) * step));
      // A step of 8 with only 3 left to go becomes 3.
      if (dx > 0) dx = std::min(dx, dest.x - here.x);
      if (dy > 0) dy = std::min(dy, dest.y - here.y);
      if (owner != nullptr) {
        owner->MoveCharaBy(this, dx, dy);
      } else {
        Offset(dx, dy);
      }
    } else if (here != dest) {
      SetBottomCenter(dest.x, dest.y);
    }
    const IntPoint now{rect.left + Width() / 2, rect.bottom};
    if (now != dest) return;
    phase = 0;
  }
  if (phase == 0) {
    // The right edge is counted from the left one, so odd widths stay whole: a width of 33 spans
    // 16 left and 17 right of the foot.
    const IntRect to{destX - s.w / 2, destY - s.h, destX - s.w / 2 + s.w, destY};
    rect = to;
    if (owner != nullptr) owner->SetCharaFoot(this, destX, destY);
    alpha = s.a;
    colour = static_cast<std::uint32_t>(s.color) & 0xFFFFFF;
    animCount = 0;
  }
  // The phase grows by one per call, so this equality holds at most once. It comes before the
  // removal test so that a skill without animation still places its unit.
  if (phase == s.time && summoned != nullptr && summoner != nullptr && !summoner->dead) {
    summoned->PlaceAt(0, 0, 0, 2);
  }
  // In 64 bits: the time and the frames are any numbers a definition gives.
  if (phase >= std::int64_t{s.time} + std::int64_t{s.anime} * std::max(s.animeInterval, 1)) {
    // With time 10, 4 frames and an interval of 3, the flash leaves at phase 22. An interval below
    // 1 counts as 1.
    if (owner != nullptr) owner->RemoveChara(this, true);
    inUse = 0;
    return;
  }
  ++phase;
}

CharaImage SummonFlash::GetChip() {
  return summonSkill != nullptr ? SkillFrame(*summonSkill, animCount) : CharaImage{};
}

std::int32_t SummonFlash::GetLayer() {
  return summonSkill != nullptr ? summonSkill->layer : 1;
}

// ---- The simulated battle ----

std::int32_t SimpleSummonAt(Unit& summoner, SkillData& skill, IntPoint point) {
  std::int32_t made = 0;
  const std::int32_t count = ShotsOfUse(skill.rush);
  for (std::int32_t i = 0; i < count; ++i) {
    // The first of a use is checked by its starter; the later ones stop
    // where the side is full.
    if (i > 0 && SideRefusesSummons(summoner.side)) return made;
    // The shot number matters only with next_order; otherwise each pass draws its own random
    // entry.
    const std::string name = skill.nextOrder ? SummonName(skill, i) : SummonName(skill, 0);
    if (name.empty()) return made;
    UnitData* record = SummonRecord(summoner, skill, name);
    if (record == nullptr) return made;
    auto* unit = new SimpleUnit(nullptr, summoner.owner, record, summoner.power, summoner.side);
    const auto place = FreePlace(*unit, skill, point, summoner.facing & 7);
    // One unit without a place ends the whole volley; those already made stay and are counted.
    if (!place) {
      unit->Vanish();
      return made;
    }
    unit->PlaceAt(place->x, place->y, summoner.facing & 7, 0);
    summoner.AddSummoned(unit);
    TheUnitLinks().AddSimulatedUnit(*unit);
    ++made;
  }
  return made;
}

void SimpleSummonUnits(Missile& missile, SkillData& skill) {
  Unit* summoner = missile.shooter;
  if (summoner == nullptr || summoner->side == nullptr) return;
  // This is the check for the first unit, which SimpleSummonAt leaves to its caller.
  if (SideRefusesSummons(summoner->side)) return;
  const std::int32_t reach = skill.range != 0 ? skill.range : 96;
  const std::int32_t f = missile.facing & 7;
  // The point lies ahead of the missile's foot, by the skill's range or 96 when that is 0.
  const IntPoint point{missile.rect.left + missile.Width() / 2 + reach * field::kDirX[f],
                       missile.rect.bottom + reach * field::kDirY[f]};
  SimpleSummonAt(*summoner, skill, point);
}
