// The unit value that the computer powers weigh troops by, the troop
// helpers, and what becomes of a named unit that fell in battle.

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "core/WorkMeter.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace {

// trunc(amount × weight), the product in single precision.
std::int64_t Weighted(std::int64_t amount, double weight) {
  // Each group of stats is cut to a whole number on its own before the groups are added, so two
  // products of 1.5 count as 1 + 1 = 2, not 3.
  return static_cast<std::int64_t>(
      std::trunc(static_cast<float>(amount) * static_cast<float>(weight)));
}

std::int32_t SaturateValue(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

bool VarOn(GameData& data, std::string_view name) {
  return data.HasVar(name) && data.GetVar(name).number == 1;
}

}  // namespace

// Without recompute the last stored value comes back, however much the unit has changed since.
// With it, stats, level and resistances are read afresh, and ReadValueSettings supplies the skill
// and definition parts.
std::int32_t UnitData::CalcValue(bool recompute) {
  if (!recompute) return valueCache;
  GameData& data = Data();
  const std::int64_t statPart =
      Weighted(std::int64_t{attack} + defense + magic + magdef + dext, FvAttackPer) +
      Weighted(std::int64_t{hprec} + mprec, FvHprecPer) + Weighted(move, FvMovePer) +
      Weighted(speed, FvSpeedPer) + Weighted(mp, FvMpPer) + Weighted(hp, FvHpPer);
  const ValueSettings& settings = ReadValueSettings();
  std::int64_t resistancePart = 0;
  // A resistance counts by its distance from 5: 7 adds twice FvConstiMul, 3 takes twice away, and
  // an attribute without an entry weighs nothing.
  for (const auto& [attribute, count] : resistances) {
    resistancePart += (static_cast<std::int64_t>(count) - 5) * FvConstiMul;
  }
  const std::int64_t summonMin = data.GetContextInt("unit_summon_min", 1);
  const std::int64_t elements = settings.elementMax;
  const std::int64_t summonPart = elements > summonMin ? (elements - summonMin) * FvSummonMul : 0;

  // Stats, resistances and summons count a tenth, the skill values and the unit's own value in
  // full: 1000 and 50 give a base of 150.
  const float base = static_cast<float>(statPart + resistancePart + summonPart) * 0.1f +
                     static_cast<float>(settings.skillValues + settings.value);
  const float growth = static_cast<float>(level) * static_cast<float>(FvLevelPer) + 1.0f;
  // The added half makes the later trunc round a positive value to the nearest: a base of 150 with
  // a growth of 1.25 gives 187.5, then 188.
  const float value = base * growth + 0.5f;
  // The clamp comes before the cast because turning a float beyond the 64-bit range into an
  // integer is undefined.
  valueCache = SaturateValue(
      static_cast<std::int64_t>(std::clamp<double>(std::trunc(value), -9.0e18, 9.0e18)));
  return valueCache;
}

const UnitData::ValueSettings& UnitData::ReadValueSettings() {
  // Read again only when what they come from may have changed: the
  // computer's turn weighs every unit of the world several times.
  GameData& data = Data();
  ValueSettings& settings = valueSettings;
  const LookupStamp stamp = data.CurrentLookupStamp();
  // The skills are compared with those read last, a unit each: a unit
  // equipped again and again keeps every copy of the item in its list.
  // The names are compared by what the lookups read of them: a name of
  // nothing weighs nothing, however long, and is neither compared nor kept.
  WorkMeter::ChargeEach(skills.size(), 1);
  auto sameSkills = [&] {
    if (settings.skills.size() != skills.size()) return false;
    for (std::size_t i = 0; i < skills.size(); ++i) {
      if (settings.skills[i] != data.LookupPart(skills[i])) return false;
    }
    return true;
  };
  // The skill list is compared last, so it is walked only when the flag, stamp, definition and
  // class already match. Its order counts as well as its content.
  if (settings.read && settings.stamp == stamp &&
      settings.definition == data.LookupPart(definition) &&
      settings.unitClass == data.LookupPart(unitClass) && sameSkills())
    return settings;
  // Read again: each skill's value looked up and the list kept.
  WorkMeter::ChargeEach(skills.size(), 2);
  settings.skillValues = 0;
  settings.skills.clear();
  for (const std::string& skill : skills) {
    settings.skillValues += data.GetProperty(skill, "value", "skill").number;
    settings.skills.emplace_back(data.LookupPart(skill));
  }
  settings.elementMax = GetValue("element_max").number;
  settings.value = GetValue("value").number;
  settings.stamp = stamp;
  settings.definition = data.LookupPart(definition);
  settings.unitClass = data.LookupPart(unitClass);
  settings.read = true;
  return settings;
}

// The unit itself is always first and ids that FindUnit does not resolve are left out, so the
// result is never empty. HasRetainers relies on this to skip the first entry.
std::vector<UnitData*> UnitData::GetTroop() const {
  std::vector<UnitData*> troop{const_cast<UnitData*>(this)};
  for (const std::string& memberId : members) {
    if (UnitData* member = Data().FindUnit(memberId)) troop.push_back(member);
  }
  return troop;
}

std::int32_t UnitData::GetTroopValue() {
  std::int64_t sum = 0;
  for (UnitData* unit : GetTroop()) sum += unit->CalcValue(true);
  return SaturateValue(sum);
}

bool UnitData::HasRetainers() const {
  const std::vector<UnitData*> troop = GetTroop();
  return std::any_of(troop.begin() + 1, troop.end(),
                     [](const UnitData* unit) { return unit->retainer; });
}

void UnitData::SetActedTurn() {
  const std::int32_t turn = Data().CurrentTurn();
  for (UnitData* unit : GetTroop()) unit->actedTurn = turn;
}

void UnitData::SetTroopLine(UnitData& leader, bool front) {
  for (UnitData* unit : leader.GetTroop()) unit->frontLine = front;
}

// A unit that is neither master nor talent is decided by battle.spared alone, with no cost or
// roll. For the others the experience loss and the medical cost apply even when the result is then
// false.
bool UnitData::ResolveBattleLoss(PowerData* power, UnitData& unit, const BattleLoss& battle) {
  if (!unit.IsMasterOrTalent()) return !battle.spared;
  GameData& data = unit.Data();
  unit.LevelUp();

  // The unit keeps dead_penalty percent of its experience, rounded half up.
  const float keep = static_cast<float>(data.GetContextInt("dead_penalty", 50) * 0.01);
  const float kept = static_cast<float>(unit.exp) * keep + 0.5f;
  // The range is tested before the cast, since a float outside the unsigned range has no defined
  // conversion. With dead_penalty 50, 101 points become 50.5 + 0.5 = 51.
  unit.exp = kept <= 0               ? 0u
             : kept >= 4294967295.0f ? 4294967295u
                                     : static_cast<std::uint32_t>(kept);

  const std::int64_t cost = static_cast<std::int64_t>(unit.GetValue("medical").number) * unit.level;
  UnitData* leader = battle.troopLeader;
  // A troop leader who is a free agent pays from its own money, otherwise the power pays, and with
  // neither the cost is dropped. The purse may go below zero.
  std::int32_t* purse = leader && leader->IsFreeAgent() ? &leader->money
                        : power                         ? &power->money
                                                        : nullptr;
  if (purse) *purse = SaturateValue(static_cast<std::int64_t>(*purse) - cost);

  bool rolls = false;
  const bool modeDead = VarOn(data, "@mode_dead");
  const bool modeDead2 = VarOn(data, "@mode_dead2");
  if (unit.master) {
    rolls = modeDead2 || (modeDead && unit.hero);
  } else {
    rolls = modeDead || modeDead2;
  }
  if (!rolls) return false;
  const std::int32_t roll = RandInt(0, 100);
  // The roll runs from 0 to 99, so alive_per 30 gives false for rolls 0 to 29, and 100 always
  // gives false.
  return unit.GetUnitValue("alive_per").number <= roll;
}

// The text of "loyal" names whom the unit follows and its number is the chance in percent. A
// master must name itself; another unit needs a power whose master is the one named, and that lord
// must be dead or not found.
bool UnitData::RollFollowMaster() const {
  const ScriptData loyal = GetUnitValue("loyal");
  if (loyal.text.empty() || loyal.number == 0) return false;
  if (master) {
    if (loyal.text != id) return false;
  } else {
    PowerData* power = GetPower();
    if (!power || power->master != loyal.text) return false;
    if (hero && power->joinTurn != Unset) return false;
    const UnitData* lord = Data().FindUnit(loyal.text);
    if (lord && !lord->dead) return false;
  }
  return loyal.number > RandInt(0, 100);
}

std::string UnitData::GetScreamSound() const {
  std::string scream = GetValue("scream").text;
  if (!scream.empty()) return scream;
  if (sex == 2) return UnitScreamF.empty() ? "scream_f" : UnitScreamF;
  if (sex == 1) return UnitScreamM.empty() ? "scream" : UnitScreamM;
  return UnitScreamN.empty() ? "scream_n" : UnitScreamN;
}

std::string UnitData::PickRetreatMessage() const {
  const std::int32_t digit = RandInt(0, 10);
  return (sex == 2 ? "t_retmsgf" : "t_retmsg") + std::to_string(digit);
}
