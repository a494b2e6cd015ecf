// A battle unit's skills and abilities read from its record: the skills it
// fires, its ability values with their caps, and the passive skills that
// raise them.

#include "battle/units/Unit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/units/SkillModes.h"
#include "battle/units/Troop.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitText.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"
#include "world/spot/SpotData.h"

namespace {
using units::RoundHalf;

// The order must match the pointer table in ApplyPassiveSkill: the index at which a name is found
// here picks the field that is raised.
constexpr const char* kAbilityNames[11] = {"hp",    "mp",   "attack", "defense", "magic", "magdef",
                                           "speed", "dext", "move",   "hprec",   "mprec"};
}  // namespace

// Rebuilds the skill data from the record, so everything it fills is cleared first. The list's
// order matters: the first usable skill decides the fighting style. Skill pointers come from the
// game data and are not owned here.
void Unit::ReadSkills() {
  const UnitData& record = *data;
  GameData& game = *record.gameData;
  chargeSkill = nullptr;
  hasSword = hasArrow = hasMagicMissile = hasHeal = hasSummon = hasSpecial = false;
  skills.clear();
  skillSet.clear();

  std::vector<std::string> names = record.skills;
  // Only followers borrow from the leader; a troop's leader has leaderData equal to data and keeps
  // just its own list.
  if (!record.IsLeaderOrRoamer() && troop != nullptr && leaderData != nullptr &&
      leaderData != data) {
    std::vector<std::string> front;
    std::vector<std::string> back;
    for (const auto& [name, number] : leaderData->GetLeaderSkills()) {
      // The number holds two things: its size is the level needed, its sign the place. With -5 a
      // follower of level 5 gets the skill ahead of its own, with 5 behind them; at level 4 it
      // gets neither.
      if (std::abs(number) > record.level) continue;
      if (std::find(names.begin(), names.end(), name) != names.end()) continue;
      (number < 0 ? front : back).push_back(name);
    }
    names.insert(names.begin(), front.begin(), front.end());
    names.insert(names.end(), back.begin(), back.end());
    game.NormalizeSkillList(names);
  }
  for (const std::string& name : names) {
    SkillData* skill = game.GetSkill(name);
    // Status skills are passive and never fired; ApplyPassiveSkills reads them from the record
    // instead.
    if (skill == nullptr || skill->func == SkillKind::Status) continue;
    if (skill->func == SkillKind::Charge) {
      // The first charge skill wins. Charge skills stay out of the list, so they affect neither
      // the flags nor the fighting style.
      if (chargeSkill == nullptr) chargeSkill = skill;
      continue;
    }
    // A repeated name keeps its first position.
    if (skillSet.count(skill) != 0) continue;
    skills.push_back(skill);
    skillSet.insert(skill);
    switch (skill->func) {
      case SkillKind::Sword:
        hasSword = true;
        break;
      case SkillKind::Missile:
        (skill->mp > 0 ? hasMagicMissile : hasArrow) = true;
        break;
      case SkillKind::Heal:
        hasHeal = true;
        break;
      case SkillKind::Summon:
        hasSummon = true;
        break;
      default:
        break;
    }
    if (skill->special > 0) hasSpecial = true;
  }
  // An empty list leaves 1, ranged. The forward test comes before the others, so a forward missile
  // that costs mp still counts as close combat, not as caster.
  attackStyle = 1;
  if (!skills.empty()) {
    const SkillData& first = *skills.front();
    if (first.func == SkillKind::Sword || first.forward) {
      attackStyle = 0;
    } else if (first.func == SkillKind::Heal || first.func == SkillKind::Summon ||
               (first.func == SkillKind::Missile && first.mp > 0)) {
      attackStyle = 2;
    }
  }
  skillOrder.assign(skills.begin(), skills.end());
  currentSkill = game.GetSkill("");
  chosenSkill = SkillModes().selectors[0];
  previousSkill = nullptr;
}

// The order of steps matters: the record's values are copied, scaled down, then raised by passive
// skills, and only the result sets the maxima, caps and floors.
void Unit::InitAbilities() {
  if (data == nullptr) return;
  const UnitData& record = *data;
  std::int32_t* own[11] = {&hp,    &mp,   &attack, &defense, &magic, &magdef,
                           &speed, &dext, &move,   &hprec,   &mprec};
  const std::int32_t UnitData::*from[11] = {&UnitData::hp,      &UnitData::mp,    &UnitData::attack,
                                            &UnitData::defense, &UnitData::magic, &UnitData::magdef,
                                            &UnitData::speed,   &UnitData::dext,  &UnitData::move,
                                            &UnitData::hprec,   &UnitData::mprec};
  for (int i = 0; i < 11; ++i) *own[i] = record.*from[i];

  GameData* game = record.gameData;
  if (game != nullptr && troop != nullptr && leaderData != nullptr) {
    const double f = game->GetContextInt("notalent_down", 100) / 100.0;
    // Applies when neither the unit nor its leader is a master or talent. At 70 percent an attack
    // of 50 becomes 35; hp, mp, speed, move and both recoveries keep their values.
    if (units::VarIsOne(*game, "@mode_sdown") && f != 1.0 && !record.IsLeaderOrRoamer() &&
        !record.IsMasterOrTalent() && !leaderData->IsMasterOrTalent()) {
      for (std::int32_t* value : {&attack, &defense, &magic, &magdef, &dext})
        *value = RoundHalf(*value * f);
    }
    // Needs the game data and the leader record, both tested above; a unit without a troop
    // therefore gets no passive skills, not even its own.
    ApplyPassiveSkills();
  }

  std::int32_t healMax = record.gameData != nullptr ? record.GetValue("heal_max").number : 0;
  // A percentage of the raised hp: 120 on 200 hp gives 240. A result of zero, as when nothing is
  // set, falls back to the hp itself.
  healCap = RoundHalf(healMax * static_cast<double>(hp) / 100.0);
  if (healCap == 0) healCap = hp;
  maxHp = hp;
  maxMp = mp;
  statusGaugeMax = UnitStatusHp;

  static constexpr const char* kCapKeys[9] = {"attack_max", "defense_max", "magic_max",
                                              "magdef_max", "speed_max",   "dext_max",
                                              "move_max",   "hprec_max",   "mprec_max"};
  std::int32_t* capped[9] = {&attack, &defense, &magic, &magdef, &speed,
                             &dext,   &move,    &hprec, &mprec};
  for (int i = 0; i < 9; ++i) {
    const std::int32_t percent =
        record.gameData != nullptr ? record.GetValue(kCapKeys[i]).number : 0;
    // 150 percent on an ability of 80 gives a cap of 120; zero means no room above the ability.
    abilityCap[i] =
        percent != 0 ? RoundHalf(percent * static_cast<double>(*capped[i]) / 100.0) : *capped[i];
  }
  baseMove = move;
  for (int i = 0; i < 9; ++i) {
    // The floor lies as far below the ability as the cap lies above it: 80 with a cap of 120 gives
    // 40, and with a cap of 200 it stops at 0.
    std::int32_t floor = std::max(2 * *capped[i] - abilityCap[i], 0);
    // Speed and move stay at 10 at least, but never above the ability.
    if (i == 4 || i == 6) floor = std::min(std::max(floor, 10), *capped[i]);
    abilityFloor[i] = floor;
  }
  // HasStatus looks for a gauge below zero; each one starts at the same value as statusGaugeMax.
  statusGauge.fill(UnitStatusHp);
}

// The skill's type says whom it raises: 0 the leader's followers but not the leader, 1 its holder,
// 2 a leader or roamer and his followers, 3 the holder's leader. Percentages build on the current
// value, so the order of the three passes can change the result.
void Unit::ApplyPassiveSkills() {
  GameData& game = *data->gameData;
  auto typeOf = [&](const SkillData& skill) {
    return game.GetProperty(skill.name, "type", "skill").number;
  };
  auto passive = [&](const std::string& name) -> SkillData* {
    SkillData* skill = game.GetSkill(name);
    if (skill == nullptr || skill->func != SkillKind::Status || skill->attr == "training")
      return nullptr;
    return skill;
  };
  const bool isLeader = data == leaderData;
  if (!isLeader) {
    for (const std::string& name : leaderData->skills) {
      SkillData* skill = passive(name);
      if (skill == nullptr) continue;
      const std::int32_t type = typeOf(*skill);
      if (type != 1 && type != 3) ApplyPassiveSkill(*skill);
    }
  }
  const bool leaderOrRoamer = data->IsLeaderOrRoamer();
  for (const std::string& name : data->skills) {
    SkillData* skill = passive(name);
    if (skill == nullptr) continue;
    const std::int32_t type = typeOf(*skill);
    if (type == 0 || type == 3) continue;
    if (type == 2 && !leaderOrRoamer) continue;
    ApplyPassiveSkill(*skill);
  }
  if (isLeader) {
    // Members come from the leader's record, not from the troop; an id without a unit is skipped.
    for (const std::string& memberId : leaderData->members) {
      const UnitData* member = game.FindUnit(memberId);
      if (member == nullptr) continue;
      for (const std::string& name : member->skills) {
        SkillData* skill = passive(name);
        if (skill != nullptr && typeOf(*skill) == 3) ApplyPassiveSkill(*skill);
      }
    }
  }
}

// One skill can raise several things: the names in add2, or attr alone when that is empty. A name
// without its own amount in yorozu uses the skill's time.
void Unit::ApplyPassiveSkill(const SkillData& skill) {
  std::vector<std::string> names = skill.add2;
  if (names.empty()) names.push_back(skill.attr);
  for (const std::string& name : names) {
    const auto given = skill.yorozu.find(name);
    const std::int32_t v = given != skill.yorozu.end() ? given->second : skill.time;
    if (name == "summon_max") {
      // A skill's amounts are any 32-bit numbers: the sums saturate.
      summonMax = SaturateInt32(std::int64_t{summonMax} + v);
      continue;
    }
    if (name == "movetype") {
      movetype = skill.add;
      continue;
    }
    std::int32_t* abilities[11] = {&hp,    &mp,   &attack, &defense, &magic, &magdef,
                                   &speed, &dext, &move,   &hprec,   &mprec};
    const auto* ability = std::find(std::begin(kAbilityNames), std::end(kAbilityNames), name);
    if (ability != std::end(kAbilityNames)) {
      std::int32_t& value = *abilities[ability - std::begin(kAbilityNames)];
      // Direct amounts are added as they are, others are a percentage of the current value, so
      // they compound: two of 10 percent take 100 to 110, then 121.
      value = SaturateInt32(std::int64_t{value} +
                            (skill.direct ? v : RoundHalf(value * static_cast<double>(v) / 100.0)));
      continue;
    }
    // A name that matched nothing above is a resistance. Here direct replaces the level instead of
    // adding; otherwise a missing entry counts as 5, so 3 gives 8.
    const auto it = resistances.find(name);
    std::int32_t level = 0;
    if (it == resistances.end()) {
      level = skill.direct ? v : SaturateInt32(std::int64_t{5} + v);
    } else {
      // A level of 10 or more ignores further gains, even direct ones, but a negative amount still
      // applies.
      if (it->second >= 10 && v >= 0) continue;
      level = skill.direct ? v : SaturateInt32(std::int64_t{it->second} + v);
    }
    resistances[name] = units::ClampResistance(level);
  }
}
