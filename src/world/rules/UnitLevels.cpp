// A unit's level, stats and experience: the starting level, the growth of
// each stat per level, the experience thresholds and the level-ups.

#include <algorithm>
#include <cmath>
#include <limits>

#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/rules/UnitStats.h"
#include "world/unit/UnitData.h"

const std::array<UnitStat, 11> kUnitStats = {{
    {"hp", "hpUp", "hpMax", &UnitData::hp},
    {"mp", "mpUp", "mpMax", &UnitData::mp},
    {"attack", "attackUp", "attackMax", &UnitData::attack},
    {"defense", "defenseUp", "defenseMax", &UnitData::defense},
    {"magic", "magicUp", "magicMax", &UnitData::magic},
    {"magdef", "magdefUp", "magdefMax", &UnitData::magdef},
    {"speed", "speedUp", "speedMax", &UnitData::speed},
    {"dext", "dextUp", "dextMax", &UnitData::dext},
    {"move", "moveUp", "moveMax", &UnitData::move},
    {"hprec", "hprecUp", "hprecMax", &UnitData::hprec},
    {"mprec", "mprecUp", "mprecMax", &UnitData::mprec},
}};

float PercentFraction(std::int32_t percent) {
  return static_cast<float>(percent * 0.01);
}

std::int32_t GrowthFromFraction(std::int32_t base, float fraction) {
  const float product = static_cast<float>(base) * fraction;
  return static_cast<std::int32_t>(std::clamp<double>(std::ceil(product), INT32_MIN, INT32_MAX));
}

std::uint32_t NextExpStep(std::uint32_t step, float factor, std::uint32_t largest) {
  const float product = static_cast<float>(step) * factor;
  std::uint32_t next = 0;
  if (product >= 4294967295.0f) {
    next = std::numeric_limits<std::uint32_t>::max();
  } else if (product > 0) {
    next = static_cast<std::uint32_t>(product);
  }
  if (largest != 0) next = std::min(next, largest);
  return next;
}

namespace {

constexpr std::uint32_t kExpLimit = std::numeric_limits<std::uint32_t>::max();

// A definition number of the unit definition, else of the class definition
// (no per-scenario form).
std::optional<std::int32_t> StatKey(const UnitData& unit, const char* key) {
  GameData& data = *unit.gameData;
  if (data.HasProperty("unit", std::string_view(key), unit.definition)) {
    return data.GetProperty(unit.definition, key, "unit").number;
  }
  if (data.HasProperty("class", std::string_view(key), unit.unitClass)) {
    return data.GetProperty(unit.unitClass, key, "class").number;
  }
  return std::nullopt;
}

// Stat key -> growth fraction: the unit's "multi" list first, then the
// class's; a name keeps its first fraction.
std::map<std::string, float> GrowthFractions(const UnitData& unit) {
  GameData& data = *unit.gameData;
  std::map<std::string, float> fractions;
  const ScriptBlock lists[] = {
      data.GetPropertyList("multi", "unit", unit.definition, ListMode::FirstHolder),
      data.GetPropertyList("multi", "class", unit.unitClass, ListMode::FirstHolder)};
  for (const ScriptBlock& list : lists) {
    std::int32_t percent = 0;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      ScriptData entry = ListItem(list, i);
      if (entry.number != 0) {
        percent = entry.number;
      } else {
        fractions.emplace(entry.text, PercentFraction(percent));
      }
    }
  }
  return fractions;
}

std::int32_t Growth(const UnitData& unit, const UnitStat& stat, std::int32_t base,
                    const std::map<std::string, float>& fractions) {
  if (std::optional<std::int32_t> growth = StatKey(unit, stat.growth)) return *growth;
  auto it = fractions.find(stat.base);
  return GrowthFromFraction(base, it == fractions.end() ? 0.0f : it->second);
}

std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

struct ExpSteps {
  std::uint32_t first = 0;
  float factor = 0;
  std::uint32_t largest = 0;

  // e(count + 1), the step after `count` levels, and whether every later
  // step equals it.
  std::uint32_t StepAfter(std::int64_t count, bool& steady) const {
    std::uint32_t step = first;
    for (std::int64_t i = 0; i < count; ++i) {
      const std::uint32_t next = NextExpStep(step, factor, largest);
      if (next == step) break;
      step = next;
    }
    steady = NextExpStep(step, factor, largest) == step;
    return step;
  }

  // e1 + ... + e(count), saturated at the 32-bit limit.
  std::uint32_t Sum(std::int64_t count) const {
    std::uint64_t sum = 0;
    std::uint32_t step = first;
    for (std::int64_t i = 0; i < count && sum < kExpLimit; ++i) {
      sum += step;
      const std::uint32_t next = NextExpStep(step, factor, largest);
      if (next == step) {
        // The steps stay the same from here on: the rest is one product.
        sum += static_cast<std::uint64_t>(step) * static_cast<std::uint64_t>(count - i - 1);
        break;
      }
      step = next;
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, kExpLimit));
  }
};

ExpSteps StepsOf(const UnitData& unit) {
  ExpSteps steps;
  steps.first = static_cast<std::uint32_t>(std::max(unit.GetValue("exp").number, 0));
  steps.factor = PercentFraction(unit.GetValue("exp_mul").number);
  steps.largest = static_cast<std::uint32_t>(std::max(unit.GetValue("exp_max").number, 0));
  return steps;
}

std::int32_t LevelLimit(const UnitData& unit) {
  std::int32_t limit = unit.GetValue("level_max").number;
  if (limit == 0) limit = unit.gameData->GetContextInt("unit_level_max", 100);
  return limit;
}

}  // namespace

void UnitData::InitLevel(PowerData* power, UnitData& unit, std::int32_t level) {
  GameData& data = *unit.gameData;
  if (level == Unset) level = data.GetProperty(unit.unitClass, "level", "class").number;
  std::int64_t start = level;
  if (power == GameData::EmptyPower()) {
    start += data.GetProperty(data.ScenarioName(), "base_level", "scenario").number;
  } else if (power) {
    start += power->baseLevel;
  }
  unit.level = Saturate(std::max<std::int64_t>(start, 1));

  const std::map<std::string, float> fractions = GrowthFractions(unit);
  for (const UnitStat& stat : kUnitStats) {
    const std::int32_t base = StatKey(unit, stat.base).value_or(0);
    const std::int64_t growth = Growth(unit, stat, base, fractions);
    std::int64_t value = growth * (static_cast<std::int64_t>(unit.level) - 1) + base;
    if (std::optional<std::int32_t> cap = StatKey(unit, stat.cap))
      value = std::min<std::int64_t>(value, *cap);
    unit.*stat.field = Saturate(value);
  }
  unit.InitExp();
  unit.UpdateNextExp();
}

void UnitData::InitExp() {
  exp = StepsOf(*this).Sum(static_cast<std::int64_t>(level) - 1);
}

void UnitData::UpdateNextExp() {
  const ExpSteps steps = StepsOf(*this);
  const std::uint32_t old = nextExp;
  nextExp = steps.Sum(level);
  const std::uint32_t reached = steps.Sum(static_cast<std::int64_t>(level) - 1);
  if (nextExp <= old && exp > reached) exp = reached;
}

void UnitData::LevelUp() {
  RaiseWhilePaid();
}

bool UnitData::RaiseWhilePaid() {
  bool quiet = false;
  while (exp >= nextExp) {
    const std::int32_t limit = LevelLimit(*this);
    if (level >= limit) break;
    quiet = RaiseLevel();
    if (quiet) RaiseLevelsWhileExperienceLasts(limit);
  }
  return quiet;
}

bool UnitData::RaiseLevel() {
  ++level;
  const std::map<std::string, float> fractions = GrowthFractions(*this);
  for (const UnitStat& stat : kUnitStats) {
    const std::int32_t base = StatKey(*this, stat.base).value_or(0);
    std::int64_t value =
        static_cast<std::int64_t>(this->*stat.field) + Growth(*this, stat, base, fractions);
    if (std::optional<std::int32_t> cap = StatKey(*this, stat.cap))
      value = std::min<std::int64_t>(value, *cap);
    this->*stat.field = Saturate(value);
  }
  const bool changed = ChangeClass();
  UpdateNextExp();
  return !changed;
}

// Up to the next class change or learned skill each level adds the same
// growth (a stat at or below its cap stays at or below it), so that many
// levels are one sum.
void UnitData::RaiseQuietly(std::int64_t levels) {
  if (levels <= 0) return;
  level = Saturate(level + levels);
  const std::map<std::string, float> fractions = GrowthFractions(*this);
  for (const UnitStat& stat : kUnitStats) {
    const std::int32_t base = StatKey(*this, stat.base).value_or(0);
    std::int64_t value = static_cast<std::int64_t>(this->*stat.field) +
                         std::int64_t{Growth(*this, stat, base, fractions)} * levels;
    if (std::optional<std::int32_t> cap = StatKey(*this, stat.cap))
      value = std::min<std::int64_t>(value, *cap);
    this->*stat.field = Saturate(value);
  }
}

std::int64_t UnitData::QuietLevelsAhead(std::int32_t limit) {
  const std::int64_t next = std::min<std::int64_t>(limit, NextChangeLevel());
  return std::max<std::int64_t>(next - 1 - level, 0);
}

// After a level that changed nothing but the numbers, the levels the
// experience still pays for, up to the next change: with steps of 0 (or the
// thresholds at the 32-bit limit) every one of them, the experience above
// the threshold cut to it as the first of them cuts it; with a steady step,
// as many as the experience reaches.
void UnitData::RaiseLevelsWhileExperienceLasts(std::int32_t limit) {
  if (exp < nextExp) return;
  const std::int64_t room = QuietLevelsAhead(limit);
  if (room < 2) return;
  const ExpSteps steps = StepsOf(*this);
  bool steady = false;
  const std::uint32_t step = steps.StepAfter(level, steady);
  if (nextExp == kExpLimit || (steady && step == 0)) {
    exp = std::min(exp, nextExp);
    RaiseQuietly(room);
    return;
  }
  if (!steady) return;
  const std::int64_t paid =
      exp == kExpLimit ? room : static_cast<std::int64_t>((exp - nextExp) / step) + 1;
  RaiseQuietly(std::min(room, paid));
  nextExp = steps.Sum(level);
}

// After a round of LevelUps that raised one quiet level: the next rounds
// each pay one level with the next threshold while the step stays the same
// and the thresholds stay below the 32-bit limit. Returns the rounds taken.
std::int64_t UnitData::RaisePaidLevels(std::int64_t rounds) {
  const std::int32_t limit = LevelLimit(*this);
  if (level >= limit || nextExp == kExpLimit) return 0;
  const ExpSteps steps = StepsOf(*this);
  bool steady = false;
  const std::uint32_t step = steps.StepAfter(level, steady);
  if (!steady || step == 0) return 0;
  const std::int64_t belowLimit = static_cast<std::int64_t>((kExpLimit - 1 - nextExp) / step);
  const std::int64_t taken = std::min({rounds, QuietLevelsAhead(limit), belowLimit});
  if (taken <= 0) return 0;
  RaiseQuietly(taken);
  exp = steps.Sum(std::int64_t{level} - 1);
  nextExp = steps.Sum(level);
  return taken;
}

void UnitData::LevelUps(std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int32_t before = level;
    exp = nextExp;
    const bool quiet = RaiseWhilePaid();
    if (level == before) break;
    if (quiet && level == before + 1) i += RaisePaidLevels(n - i - 1);
  }
}
