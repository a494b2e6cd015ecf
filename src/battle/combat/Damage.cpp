/*
 * Works out what a skill does to the unit it reaches. CalcDamage sets strength against defence,
 * then applies distance, resistance and the bad statuses that may follow; ApplyDamage raises or
 * lowers the target's values, one effect name at a time. Both read the skill and the shooter from
 * the Damager, whose applies flag allows changes to the target and whose shows flag allows the
 * display. Both hand their result to GainExpFromDamage, which pays the shooter once per Damager by
 * way of expGiven.
 */
#include "battle/combat/Damage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "battle/combat/Statuses.h"
#include "battle/field/objects/FloatingTexts.h"
#include "battle/units/Damager.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "core/Random.h"
#include "core/loop/GameWindow.h"
#include "world/ContextSettings.h"
#include "world/rules/SkillOrder.h"
#include "world/skill/SkillData.h"

namespace {

// exp_per "off".
constexpr double kNoExperience = -123456.0;

// The rise and fall texts of the effect names, in table order.
constexpr std::array<const char*, 19> kRiseChips = {
    "t_hpUp",       "t_mpUp",     "t_attackUp",    "t_defenseUp", "t_magicUp",
    "t_magdefUp",   "t_speedUp",  "t_dextUp",      "t_moveUp",    "t_hprecUp",
    "t_mprecUp",    "t_poisonUp", "t_paralysisUp", "t_silenceUp", "t_confusionUp",
    "t_illusionUp", "t_stoneUp",  "t_fearUp",      "t_allUp"};
// Holds the same effects in the same order as kRiseChips, since one row number indexes both. Rows
// 0 and 1 are hp and mp, 2 to 10 the nine abilities, 11 to 17 the gauges and 18 all gauges
// together, so a new row means changing both tables and the constants below.
constexpr std::array<const char*, 19> kFallChips = {
    "t_hpDown",     "t_mpDown",    "t_attackDown", "t_defenseDown", "t_magicDown",
    "t_magdefDown", "t_speedDown", "t_dextDown",   "t_moveDown",    "t_hprecDown",
    "t_mprecDown",  "t_poison",    "t_paralysis",  "t_silence",     "t_confusion",
    "t_illusion",   "t_stone",     "t_fear",       "t_allDown"};
constexpr std::size_t kHpRow = 0;
constexpr std::size_t kMpRow = 1;
constexpr std::size_t kFirstGaugeRow = 11;
constexpr std::size_t kAllRow = 18;

// RandInt's upper bound is taken as exclusive, as in the picks from add2, so this rolls 0 to 99
// and a chance of 100 always succeeds.
std::int32_t Roll() {
  return RandInt(0, 100);
}

// Converting a double outside the integer's range is undefined, so such values are held at the
// limits. The tests are negated so that a NaN, which fails every comparison, is caught by the
// first one and gives the minimum.
std::int32_t Trunc(double value) {
  if (!(value > std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  if (!(value < std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::trunc(value));
}

double ConstiOf(std::int32_t level) {
  return DamageConsti[static_cast<std::size_t>(std::clamp(level, 0, 10))];
}

// The multiplier of the status and harmful-effect resistance roll.
double StatusMultiplier(std::int32_t level) {
  if (level <= 0) return 10.0;
  if (level >= 10) return 0;
  return ConstiOf(level);
}

// The user's dexterity against the target's: true when the effect takes.
bool OvercomesDexterity(const Unit* user, const Unit& target, std::int32_t level) {
  const double userDext = user != nullptr ? user->dext : 0;
  const std::int32_t a =
      Trunc(userDext * StatusMultiplier(level) * RandDouble(DamageMin, DamageMax) + 0.5);
  const std::int32_t b = Trunc(RandDouble(DamageMin2, DamageMax2) * target.dext + 0.5);
  // The user must win by more than 10: 61 against 50 takes effect, 60 against 50 does not. Either
  // side may sit at an integer limit, so the difference is taken in 64 bits.
  return static_cast<std::int64_t>(a) - b > 10;
}

bool IsFixed(const SkillData& skill) {
  return skill.damageKind == DamageKind::Fixed;
}

// A damageRatio of 1.5 means a fixed 150, whatever the user's abilities are.
std::int32_t FixedAmount(const SkillData& skill) {
  return Trunc(skill.damageRatio * 100 + 0.5);
}

void PlaySkillFlash(const SkillData& skill, Unit& target) {
  if (skill.flash <= 0) return;
  const std::int32_t count = std::max(skill.flashAnime, 1);
  target.PlayFlash(skill.flashFrames.data(), std::min(count, kSkillFrameMax), skill.flash);
}

// The effect names of an application: one name, all of add2, or one of it.
std::vector<std::string> EffectNames(const SkillData& skill) {
  // Without add2 the list still has one name, attr before add; that name may be empty.
  if (skill.add2.empty()) return {skill.attr.empty() ? skill.add : skill.attr};
  if (skill.addAll) return skill.add2;
  const auto n = static_cast<std::int32_t>(skill.add2.size());
  return {skill.add2[static_cast<std::size_t>(RandInt(0, n))]};
}

// The value an effect row changes, with its cap and floor.
struct EffectValue {
  std::int32_t* value = nullptr;
  std::int32_t cap = 0;
  std::int32_t floor = 0;
};

// Row 2 maps to ability 0 and row 11 to gauge 0. The row for all gauges has no single value, so
// the caller must deal with kAllRow itself.
EffectValue ValueOf(Unit& unit, std::size_t row) {
  if (row == kHpRow) return {&unit.hp, unit.maxHp, 0};
  if (row == kMpRow) return {&unit.mp, unit.maxMp, 0};
  if (row < kFirstGaugeRow) {
    std::int32_t* abilities[9] = {&unit.attack, &unit.defense, &unit.magic,
                                  &unit.magdef, &unit.speed,   &unit.dext,
                                  &unit.move,   &unit.hprec,   &unit.mprec};
    const std::size_t i = row - 2;
    return {abilities[i], unit.abilityCap[i], unit.abilityFloor[i]};
  }
  return {&unit.statusGauge[row - kFirstGaugeRow], unit.statusGaugeMax, UnitStatusMin};
}

std::int32_t Add(std::int32_t value, std::int32_t amount) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      static_cast<std::int64_t>(value) + amount, std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max()));
}

// Texts of one application are stacked by their place k in the name list: the third name, k = 2,
// is shifted by -16. A text that already has an owner is moved through it, otherwise directly.
void FloatText(Unit& target, const char* chip, std::size_t k) {
  FlyText* text = SpawnFlyText(target, chip, false, 0);
  if (text == nullptr || k == 0) return;
  const std::int32_t raise = -8 * static_cast<std::int32_t>(k);
  if (text->owner != nullptr) {
    text->owner->MoveCharaBy(text, 0, raise);
  } else {
    text->Offset(0, raise);
  }
}

}  // namespace

// The two weights of a mixed kind add up to 2, so a ratio of 1 counts both abilities in full. With
// rate 0.5, ratio 0.5, magic 100 and attack 60, x is 150 + 30 = 180 and the strength 90. Fixed
// damage gets 0 here and takes its figure from FixedAmount.
std::int32_t SkillStrength(const SkillData& skill, const Unit& user) {
  const double rate = skill.damageRatio;
  const double ratio = skill.strRatio;
  double x = 0;
  switch (skill.damageKind) {
    case DamageKind::Attack:
      x = user.attack;
      break;
    case DamageKind::Magic:
      x = user.magic;
      break;
    case DamageKind::AttackMagic:
      x = (2 - ratio) * user.magic + ratio * user.attack;
      break;
    case DamageKind::AttackDext:
      x = (2 - ratio) * user.dext + ratio * user.attack;
      break;
    case DamageKind::MagicDext:
      x = (2 - ratio) * user.dext + ratio * user.magic;
      break;
    default:
      return 0;
  }
  return Trunc(rate * x + 0.5);
}

// An empty or unlisted name counts as level 5, the middle of the scale from 0 to 10, where a
// higher level resists more.
std::int32_t AttributeLevel(const Unit& unit, const std::string& name) {
  if (name.empty()) return 5;
  const auto found = unit.resistances.find(name);
  if (found == unit.resistances.end()) return 5;
  return std::clamp(found->second, 0, 10);
}

void CalcDamage(Damager& attacker, Unit& target) {
  SkillData* skill = attacker.damageSkill;
  if (skill == nullptr) return;
  Unit* shooter = attacker.shooter;
  std::int32_t damage = 0;
  if (attacker.applies) {
    const std::int32_t level = AttributeLevel(target, skill->attr);
    const double strength = shooter != nullptr ? SkillStrength(*skill, *shooter) : 0;
    const std::int32_t power =
        Trunc(strength * ConstiOf(level) * RandDouble(DamageMin, DamageMax) + 0.5);
    double defence = 0;
    switch (skill->damageKind) {
      case DamageKind::Attack:
      case DamageKind::AttackDext:
        defence = target.defense;
        break;
      case DamageKind::Magic:
      case DamageKind::MagicDext:
        defence = target.magdef;
        break;
      case DamageKind::AttackMagic:
        defence = (target.defense + target.magdef) / 2;
        break;
      default:
        break;
    }
    damage = Trunc(static_cast<double>(power) -
                   std::trunc(defence * RandDouble(DamageMin, DamageMax) + 0.5));
    // Fixed damage replaces the computed figure, so defence and the random spread do not count,
    // but the distance rule below still does.
    if (IsFixed(*skill)) damage = FixedAmount(*skill);
    const std::int32_t adjust = skill->damageRangeAdjust;
    if (adjust != 0 && shooter != nullptr) {
      const double distance = units::DistanceBetween(shooter->FootPoint(), target.FootPoint());
      double f = 0;
      // Full damage reaches as far as adjust and falls evenly to nothing at range: with range 300
      // and adjust 100, a target at distance 200 takes (300 - 200) / (300 - 100) = half.
      if (skill->range > adjust) {
        f = std::clamp((skill->range - distance) / (skill->range - adjust), 0.0, 1.0);
      } else {
        // No falling band when the full-damage reach is the whole range.
        f = distance <= adjust ? 1.0 : 0.0;
      }
      damage = Trunc(f * damage + 0.5);
    }
    // At level 10 TakeDamage is not called at all, yet the experience and the added statuses below
    // are still worked out, with a damage of 0.
    if (level >= 10) {
      damage = 0;
    } else {
      // The target is given amount, while damage stays the computed figure for experience and
      // status power. The 1000000 of level 0, the retreat factor and the BtlMinDamage minimum
      // therefore do not reach those two, and fixed damage skips all three.
      std::int32_t amount = damage;
      if (skill->damageRatio == 0) {
        amount = 0;
      } else if (IsFixed(*skill)) {
        amount = damage;
      } else if (level <= 0) {
        amount = 1000000;
      } else {
        if (target.retreating) amount = Trunc(damage * UnitRetreatDamage);
        amount = std::max(amount, BtlMinDamage);
      }
      target.TakeDamage(amount, shooter, skill, attacker.damageSource);
    }
    GainExpFromDamage(attacker, target, damage, target.data != nullptr ? target.data->hp : 0);
  }
  if (attacker.shows) PlaySkillFlash(*skill, target);
  if (!attacker.applies || target.isStatic || (skill->add.empty() && skill->add2.empty())) return;
  if (Roll() >= skill->addPer) return;
  // Even a hit that did little or no damage gives its statuses a power of 10.
  const std::int32_t power = std::max(damage, 10);
  std::vector<std::string> names;
  // Here add comes before add2, the reverse of EffectNames.
  if (!skill->add.empty()) {
    names = {skill->add};
  } else if (skill->addAll) {
    names = skill->add2;
  } else {
    const auto n = static_cast<std::int32_t>(skill->add2.size());
    names = {skill->add2[static_cast<std::size_t>(RandInt(0, n))]};
  }
  for (const std::string& name : names) {
    const std::int32_t level = AttributeLevel(target, name);
    // The square of the level is the percentage resisted: level 0 stops nothing, level 5 stops 25
    // rolls in 100 and level 10 stops all.
    if (Roll() < level * level) continue;
    if (OvercomesDexterity(shooter, target, level)) {
      ApplyBadStatus(name, power, target, attacker, damage);
    }
  }
}

void ApplyDamage(Damager& attacker, Unit& target) {
  SkillData* skill = attacker.damageSkill;
  if (skill == nullptr) return;
  // One roll decides for all the names together, and an addPer of 100 or more draws no random
  // number.
  if (skill->addPer < 100 && Roll() >= skill->addPer) return;
  Unit* shooter = attacker.shooter;
  const std::vector<std::string> names = EffectNames(*skill);
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::int32_t row = HealRow(names[k]);
    // A name without a row is skipped, but it still counts in k, so the texts after it keep their
    // height.
    if (row < 0) continue;
    const auto r = static_cast<std::size_t>(row);
    const std::int32_t amount = IsFixed(*skill)
                                    ? FixedAmount(*skill)
                                    : (shooter != nullptr ? SkillStrength(*skill, *shooter) : 0);
    // A negative amount is a fall and must get past the target's "drain" resistance. A resisted
    // roll ends the whole application, while a lost dexterity contest skips only this name.
    if (amount < 0) {
      const std::int32_t level = AttributeLevel(target, "drain");
      if (Roll() < level * level) return;
      if (!OvercomesDexterity(shooter, target, level)) continue;
    }
    bool quiet = false;
    if (attacker.applies) {
      std::int32_t cap = target.statusGaugeMax;
      std::int32_t excess = 0;
      if (r < kAllRow) {
        EffectValue v = ValueOf(target, r);
        cap = v.cap;
        // A value already at its floor cannot fall further, so no fall text is shown for it.
        quiet = amount < 0 && *v.value <= v.floor;
        *v.value = Add(*v.value, amount);
        if (*v.value > v.cap) {
          // The part above the cap is kept for healCap below: healing 30 at 90 of 100 hp leaves an
          // excess of 20, and healCap drops by only 10.
          excess = *v.value - v.cap;
          *v.value = v.cap;
        }
        if (*v.value < v.floor) *v.value = v.floor;
        // A lowered gauge shows its fall text only once it is below zero; from 50, a fall of 30
        // stays quiet.
        if (r >= kFirstGaugeRow && amount < 0 && *v.value >= 0) quiet = true;
      } else {
        // The upper bound is never let below UnitStatusMin, because std::clamp is undefined when
        // its bounds are crossed.
        for (std::int32_t& gauge : target.statusGauge) {
          gauge = std::clamp(Add(gauge, amount), UnitStatusMin,
                             std::max(UnitStatusMin, target.statusGaugeMax));
        }
      }
      if (amount >= 0) {
        RefreshSickFlash(target);
      } else if (r >= kFirstGaugeRow) {
        ApplyBadStatus("", 0, target, attacker, 0);
      }
      // The row's cap stands where CalcDamage passes the target's hp, so experience follows the
      // share of the cap that was changed. With several names only the first to get this far pays,
      // as expGiven is then set.
      GainExpFromDamage(attacker, target, amount, cap);
      if (r == kHpRow && amount >= 0) target.healCap -= amount - excess;
    }
    if (attacker.shows) {
      if (!target.dead && !target.isStatic) PlaySkillFlash(*skill, target);
      if (r == kHpRow) {
        target.UpdateLifeBar(true);
        // Hit point changes are summed for display as a number in place of a text, including any
        // part the cap cut off.
        target.pendingNumber = Add(target.pendingNumber, amount);
      } else if (amount >= 0) {
        FloatText(target, kRiseChips[r], k);
      } else if (!quiet) {
        FloatText(target, kFallChips[r], k);
      }
    }
  }
}

// Does nothing for a skill with experience turned off, a shooter without record or troop, a
// temporary shooter or a Damager that has already paid. Otherwise 10 damage on 100 hp with an
// expValue of 205 gives 20.5, rounded up to 21. An expPer of 2 makes that 42; an expPer of 0
// selects the default rules instead, where a rush of 3 cuts it to 7 and the minimum lifts it to
// 10.
void GainExpFromDamage(Damager& attacker, Unit& target, std::int32_t amount,
                       std::int32_t targetHp) {
  const SkillData* skill = attacker.damageSkill;
  Unit* shooter = attacker.shooter;
  if (skill == nullptr || shooter == nullptr || shooter->data == nullptr) return;
  if (skill->expPer == kNoExperience || shooter->troop == nullptr || shooter->isTemporary ||
      attacker.expGiven) {
    return;
  }
  attacker.expGiven = true;
  // A target hp of 0 would divide by zero, so the ratio starts at 0 and the clamps below raise it
  // to 0.01.
  double ratio = targetHp != 0 ? static_cast<double>(amount) / targetHp : 0;
  switch (skill->func) {
    case SkillKind::Heal:
      ratio = 0.02;
      break;
    case SkillKind::Summon:
      ratio = 0.01;
      break;
    case SkillKind::Charge:
      ratio = std::clamp(ratio, 0.01, 0.2);
      break;
    default:
      ratio = std::clamp(ratio, 0.01, 0.33);
  }
  std::int64_t gain = Trunc(std::ceil(ratio * target.expValue));
  if (skill->expPer != 0) {
    gain = Trunc(gain * skill->expPer + 0.5);
  } else {
    // The order matters: the flat 10 is set first, the rush then divides it, and the minimum comes
    // last, so each shot of a long volley still earns 10.
    if (skill->allfunc || skill->special > 0) gain = 10;
    if (skill->rush > 0 && skill->func != SkillKind::Sword) gain /= skill->rush;
    gain = std::max<std::int64_t>(gain, 10);
  }
  UnitData& record = *shooter->data;
  // The sum is made in 64 bits and clamped before it is stored, so experience stops at the 32-bit
  // limit and does not wrap round to a small number.
  const std::int64_t total = static_cast<std::int64_t>(record.exp) + gain;
  record.exp = static_cast<std::uint32_t>(
      std::clamp<std::int64_t>(total, 0, std::numeric_limits<std::uint32_t>::max()));
  // Only a simple shooter levels up here, and by one LevelUp call per payment even if the gain
  // would cover more.
  if (shooter->isSimple && record.exp >= record.nextExp && record.gameData != nullptr) {
    record.LevelUp();
  }
}
