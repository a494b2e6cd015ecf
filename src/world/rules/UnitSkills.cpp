// A unit's class changes, learned skills, skill list, resistances and
// movetype, and the normal form of every skill list.

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>
#include <set>
#include <string_view>
#include <unordered_set>

#include "core/Random.h"
#include "core/WorkMeter.h"
#include "script/GameData.h"
#include "world/rules/UnitOrders.h"
#include "world/rules/UnitStats.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace {

// Names looked up in an ordered set of `held`: a unit for each, and one for
// each comparison its place takes. A unit's equipped items stay in its
// lists however often the same one is equipped, so the lists a rebuild
// walks may be long.
void ChargeNameSet(std::size_t names, std::size_t held) {
  WorkMeter::ChargeEach(names, 1 + static_cast<std::int64_t>(std::bit_width(held)));
}

void AppendValid(GameData& data, const ScriptBlock& list, std::vector<std::string>& skills) {
  for (const std::string& name : ListTexts(list)) {
    if (!data.CheckSkillName(name)) continue;
    for (std::string& member : data.GetSkillListNames(name)) skills.push_back(std::move(member));
  }
}

std::int64_t Magnitude(std::int32_t level) {
  return std::abs(static_cast<std::int64_t>(level));
}

// Calls visit(name, level) for each name of a "learn" list: a number sets
// the level of the names after it (from 1), its sign where they go.
template <class Visit>
void ForEachLearned(const ScriptBlock& learn, Visit visit) {
  std::int32_t running = 1;
  for (std::size_t i = 0; i < learn.items.size(); ++i) {
    ScriptData entry = ListItem(learn, i);
    if (entry.number != 0) {
      running = entry.number;
    } else {
      visit(entry.text, running);
    }
  }
}

void EraseFirst(std::vector<std::string>& list, const std::string& name) {
  auto it = std::find(list.begin(), list.end(), name);
  if (it != list.end()) list.erase(it);
}

}  // namespace

namespace {

// The "learn" list of the unit's definition, else of its class.
ScriptBlock LearnList(GameData& data, const UnitData& unit) {
  ScriptBlock learn = data.GetScenarioPropertyList("unit", unit.definition, "learn");
  if (learn.items.empty())
    learn = data.GetPropertyList("learn", "class", unit.unitClass, ListMode::FirstHolder);
  return learn;
}

}  // namespace

bool UnitData::ChangeClass() {
  GameData& data = Data();
  bool changed = false;
  // A class that changes back into one already passed would never end the
  // chain; each class is entered once per call. The class the unit has is
  // noted only when it changes (a level-up of a class that does not
  // change copies nothing).
  std::set<std::string> passed;
  for (;;) {
    ScriptData change = data.GetOwnProperty(unitClass, "change", "class");
    if (change.text.empty() || level < change.number) break;
    if (passed.empty()) passed.insert(unitClass);
    if (!passed.insert(change.text).second) break;
    unitClass = change.text;
    changed = true;
    InitSkillsAndConsti(false);
    if (data.ClassHasFriend(unitClass)) {
      friends.clear();
      GetFriends();
    }
  }

  const ScriptBlock learn = LearnList(data, *this);
  if (learn.items.empty()) return changed;

  std::map<std::string, std::int32_t> reached;
  std::int64_t highest = 0;
  ForEachLearned(learn, [&](const std::string& name, std::int32_t at) {
    const std::int64_t magnitude = Magnitude(at);
    if (magnitude > level) return;
    reached[name] = at;
    highest = std::max(highest, magnitude);
  });
  bool missing = false;
  for (const auto& [name, at] : reached) {
    if (Magnitude(at) != highest) continue;
    if (std::find(skills.begin(), skills.end(), name) == skills.end()) missing = true;
  }
  if (!missing) return changed;

  // A learned name that never stays in the list (no skill of that name, or
  // one the unit's delskill2 takes away) is missing again at every level:
  // a rebuild that gives the list it replaced changes nothing, so that the
  // levels up to the next change are taken at once.
  const std::vector<std::string> had = skills;
  InitSkillsAndConsti(true);
  std::size_t front = 0;
  ForEachLearned(learn, [&](const std::string& name, std::int32_t at) {
    auto it = reached.find(name);
    if (Magnitude(at) != highest || it == reached.end() || Magnitude(it->second) != highest) return;
    for (std::string& member : data.GetSkillListNames(name)) {
      if (it->second > 0) {
        skills.push_back(std::move(member));
      } else {
        skills.insert(skills.begin() + static_cast<std::ptrdiff_t>(front++), std::move(member));
      }
    }
  });
  for (const std::string& name :
       data.GetScenarioPropertySet(definition, "unit", "delskill2").names) {
    EraseFirst(skills, name);
  }
  data.NormalizeSkillList(skills);
  return changed || skills != had;
}

// A class change waits for its level (one due already comes at the next
// level; a class that changes into itself never does). A skill is learned,
// or the list rebuilt, only when a new level of the list is reached: below
// it ChangeClass finds what it found at this level.
std::int64_t UnitData::NextChangeLevel() {
  GameData& data = Data();
  std::int64_t next = std::numeric_limits<std::int64_t>::max();
  const ScriptData change = data.GetOwnProperty(unitClass, "change", "class");
  if (!change.text.empty() && change.text != unitClass) {
    next = std::max<std::int64_t>(change.number, std::int64_t{level} + 1);
  }
  ForEachLearned(LearnList(data, *this), [&](const std::string&, std::int32_t at) {
    if (Magnitude(at) > level) next = std::min(next, Magnitude(at));
  });
  return next;
}

void UnitData::InitSkillsAndConsti(bool skillsOnly) {
  GameData& data = Data();
  ChargeNameSet(skills.size(), skills.size());
  // The items go back in the list, which is put in order again below.
  WorkMeter::ChargeEach(frontItems.size() + backItems.size(), 1);
  const std::set<std::string> had(skills.begin(), skills.end());
  skills.clear();

  const ScriptBlock classSkills =
      data.GetPropertyList("skill", "class", unitClass, ListMode::FirstHolder);
  const ScriptBlock draw =
      data.GetPropertyList("skill2", "class", unitClass, ListMode::FirstHolder);
  const std::int32_t drawNumber = draw.items.empty() ? 0 : ListItem(draw, 0).number;
  if (drawNumber >= 0) AppendValid(data, classSkills, skills);

  if (!draw.items.empty()) {
    std::int64_t count = std::abs(static_cast<std::int64_t>(drawNumber));
    std::vector<std::string> candidates = ListTexts(draw);
    candidates.erase(candidates.begin());
    for (std::size_t i = candidates.size(); i > 1; --i) {
      auto j = static_cast<std::size_t>(RandInt(0, static_cast<std::int32_t>(i)));
      std::swap(candidates[i - 1], candidates[j]);
    }
    // 0 open, 1 taken, 2 dropped. Skills the unit had are taken first, so a
    // rebuild keeps an earlier draw.
    std::vector<int> state(candidates.size(), 0);
    auto take = [&](std::size_t i) {
      for (std::string& member : data.GetSkillListNames(candidates[i]))
        skills.push_back(std::move(member));
      state[i] = 1;
      --count;
    };
    for (std::size_t i = 0; i < candidates.size() && count > 0; ++i) {
      if (!data.CheckSkillName(candidates[i])) {
        state[i] = 2;
        continue;
      }
      std::vector<std::string> members = data.GetSkillListNames(candidates[i]);
      bool known = std::any_of(members.begin(), members.end(),
                               [&had](const std::string& name) { return had.count(name) > 0; });
      if (known) take(i);
    }
    for (std::size_t i = 0; i < candidates.size() && count > 0; ++i) {
      if (state[i] == 0 && data.CheckSkillName(candidates[i])) take(i);
    }
  }
  if (drawNumber < 0) AppendValid(data, classSkills, skills);

  AppendValid(data, data.GetScenarioPropertyList("unit", definition, "skill"), skills);
  const ScriptBlock ownDraw = data.GetScenarioPropertyList("unit", definition, "skill2");
  for (std::size_t k = 0; k < ownDraw.items.size(); ++k) {
    for (std::string& member : data.GetSkillListNames(ListItem(ownDraw, k).text)) {
      const std::size_t at = std::min(k, skills.size());
      skills.insert(skills.begin() + static_cast<std::ptrdiff_t>(at), std::move(member));
    }
  }

  if (!IsMasterOrTalent()) {
    std::vector<std::string> kept;
    for (const std::string& name : skills) {
      const std::string& talentOf = data.GetSkill(name)->talent;
      if (talentOf == "on") continue;
      kept.push_back(talentOf.empty() ? name : talentOf);
    }
    skills = std::move(kept);
  }
  for (const std::string& name :
       data.GetScenarioPropertySet(definition, "unit", "delskill").names) {
    for (const std::string& member : data.GetSkillListNames(name)) EraseFirst(skills, member);
  }
  skills.insert(skills.end(), backItems.begin(), backItems.end());
  skills.insert(skills.begin(), frontItems.begin(), frontItems.end());
  data.NormalizeSkillList(skills);
  if (skillsOnly) return;

  resistances.clear();
  const ScriptBlock lists[] = {
      data.GetScenarioPropertyList("unit", definition, "consti"),
      data.GetPropertyList("consti", "class", unitClass, ListMode::FirstHolder),
      data.GetPropertyList("consti", "race", race, ListMode::FirstHolder)};
  for (const ScriptBlock& list : lists) {
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      ScriptData entry = ListItem(list, i);
      resistances.emplace(entry.text, entry.number);
    }
  }

  if (UnitHas("movetype")) {
    movetype = GetUnitValue("movetype").text;
  } else if (data.HasProperty("class", std::string_view("movetype"), unitClass)) {
    movetype = data.GetProperty(unitClass, "movetype", "class").text;
  } else {
    movetype = data.GetProperty(race, "movetype", "race").text;
  }

  for (const UnitStat& stat : kUnitStats) {
    if (!data.HasOwnProperty("class", std::string_view(stat.base), unitClass)) continue;
    this->*stat.field =
        std::max(this->*stat.field, data.GetOwnProperty(unitClass, stat.base, "class").number);
  }
}

void GameData::NormalizeSkillList(std::vector<std::string>& names) {
  // The names move, never copied: a list of long names costs what it
  // compares, whatever their length.
  std::vector<char> first(names.size(), 0);
  std::unordered_set<std::string_view> seen;
  for (std::size_t i = 0; i < names.size(); ++i) {
    WorkMeter::ChargeText(names[i]);
    first[i] = seen.insert(names[i]).second;
  }
  ChargeNameSet(names.size(), seen.size());
  std::vector<std::string> unique;
  unique.reserve(seen.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (first[i]) unique.push_back(std::move(names[i]));
  }

  // One skill per "fkey" group: the first seen, until a later one carries a
  // strictly higher number.
  std::vector<ScriptData> groups;
  groups.reserve(unique.size());
  for (const std::string& name : unique) groups.push_back(GetProperty(name, "fkey", "skill"));
  std::map<std::string_view, std::pair<std::size_t, std::int32_t>> winners;
  for (std::size_t i = 0; i < unique.size(); ++i) {
    const ScriptData& group = groups[i];
    if (group.text.empty()) continue;
    auto [it, fresh] = winners.emplace(group.text, std::make_pair(i, group.number));
    if (!fresh && group.number > it->second.second) it->second = {i, group.number};
  }
  std::vector<std::pair<SkillData*, std::size_t>> records;
  records.reserve(unique.size());
  for (std::size_t i = 0; i < unique.size(); ++i) {
    const ScriptData& group = groups[i];
    if (!group.text.empty() && winners.find(group.text)->second.first != i) continue;
    SkillData* record = GetSkill(unique[i]);
    record->rankJitter = static_cast<std::int32_t>(records.size());
    records.emplace_back(record, i);
  }
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
    return CompareSkillsBySortKey(a.first, b.first);
  });
  names.clear();
  // A compiled record carries the name it was compiled for.
  for (const auto& [record, i] : records) names.push_back(std::move(unique[i]));
}
