/*
 * Turns one unit's record into the figures and layout of its status sheet without changing the
 * unit. ComputeStatusParameters copies the stored values, applies an optional weakening, then runs
 * the status skills of the leader, the unit and, for a leader, its members over the same
 * StatusParameters, so that each pass builds on the one before. The other functions stand apart
 * from that chain and choose text lines, icon names and the places of icons and resistance lines.
 * The parameter tables share one index order, on which skill keys, weakening and sheet rows all
 * rely.
 */
#include "campaign/windows/StatusParameters.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "core/Sjis.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace {

using Field = std::int32_t UnitData::*;

// Same order as StatusParamKeys: an index found by key there is used on values loaded through this
// table, and kWeakened and StatusRowParams hold these indices too.
constexpr std::array<Field, kStatusParamCount> kFields = {
    &UnitData::hp,    &UnitData::mp,     &UnitData::attack, &UnitData::defense,
    &UnitData::magic, &UnitData::magdef, &UnitData::speed,  &UnitData::dext,
    &UnitData::move,  &UnitData::hprec,  &UnitData::mprec};

// Indices of the parameters that weaken with a plain soldier.
constexpr std::array<std::size_t, 5> kWeakened = {2, 3, 4, 5, 7};

std::int32_t ParamRoundHalfUp(double value) {
  // The cast drops the fraction towards zero, so 4.5 gives 5 but a reduction of -4.6 gives -4.
  return static_cast<std::int32_t>(value + 0.5);
}

std::int32_t ParamIndex(const std::string& key) {
  const auto& keys = StatusParamKeys();
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (key == keys[i]) return static_cast<std::int32_t>(i);
  return -1;
}

// One status skill applied to the working values.
void ApplyStatusSkill(const SkillData& skill, StatusParameters& p) {
  std::vector<std::string> keys = skill.add2;
  if (keys.empty()) keys.push_back(skill.attr);
  for (const std::string& key : keys) {
    const auto entry = skill.yorozu.find(key);
    const std::int32_t v = entry != skill.yorozu.end() ? entry->second : skill.time;
    if (key == "summon_max") {
      p.summonEffective += v;
    } else if (key == "movetype") {
      p.movetype = skill.add;
    } else if (const std::int32_t index = ParamIndex(key); index >= 0) {
      std::int32_t& e = p.effective[static_cast<std::size_t>(index)];
      // A percentage acts on the value reached so far, so skills compound: 100 with two skills of
      // +10 becomes 110, then 121.
      e += skill.direct ? v : ParamRoundHalfUp(e * static_cast<double>(v) / 100);
    } else {
      const auto found = p.resistances.find(key);
      if (found != p.resistances.end()) {
        const std::int32_t level = found->second;
        // Level 10 changes only for a negative amount: 10 with -2 becomes 8, while 9 with 3 gives
        // 12 and is clamped back to 9.
        if (level < 10 || v < 0) found->second = ClampResistance(skill.direct ? v : level + v);
      } else {
        // An attribute without an entry counts as 5, the level that LayOutResistances leaves out.
        p.resistances[key] = ClampResistance(skill.direct ? v : v + 5);
      }
    }
  }
}

// The status skills of a list whose definition "type" passes the filter.
template <class Accept>
void ApplyPass(GameData& data, const std::vector<std::string>& names, Accept accept,
               StatusParameters& p) {
  // List order is the order of application, which matters because percentages compound and a later
  // movetype replaces an earlier one.
  for (const std::string& name : names) {
    const std::int32_t type = data.GetProperty(name, "type", "skill").number;
    if (!accept(type)) continue;
    const SkillData* skill = data.GetSkill(name);
    if (skill == nullptr || skill->func != SkillKind::Status || skill->attr == "training") continue;
    ApplyStatusSkill(*skill, p);
  }
}

// The tag in square brackets before the experience line.
std::string RankTag(const UnitData& unit, const PowerData* power) {
  if (unit.IsFreeAgent()) return Sjis("[傭兵]");
  if (!unit.roamingSpot.empty()) return Sjis("[浪人]");
  if (unit.retainer) return Sjis("[陪臣]");
  if (power != nullptr && power->IsLoyalVassal(unit)) return Sjis("[宿将]");
  static const char* const tags[] = {"[一般]", "[上士]", "[重臣]", "[宿将]", "[ﾏｽﾀｰ]"};
  const std::int32_t rank = unit.GetRank();
  return rank >= 0 && rank <= 4 ? Sjis(tags[rank]) : std::string();
}

}  // namespace

StatusFigures ComputeStatusFigures(GameData& data, const UnitData& unit) {
  StatusFigures f;
  PowerData* power = unit.GetPower();
  if (power == nullptr) power = data.neutralPower.get();
  if (unit.IsMasterOrTalent()) f.rankTag = {RankTag(unit, power), ColorOrange};
  f.experience = {"EXP " + std::to_string(unit.exp) + "/" + std::to_string(unit.nextExp),
                  ColorCyan};
  f.money = {Sjis("所持金 ") + std::to_string(unit.money),
             unit.money < 0 ? ColorMagenta : ColorYellow};
  if (power != nullptr && !power->id.empty()) {
    if (!unit.master) {
      f.merit = {Sjis("戦功値 ") + std::to_string(unit.merits), ColorYellow};
      if (unit.talent) {
        const bool low = unit.loyalty < data.GetContextInt("loyal_border", 50);
        f.loyalty = {Sjis("忠誠 ") + std::to_string(unit.loyalty),
                     low ? ColorMagenta : ColorYellow};
      }
    } else {
      f.loyalty = {Sjis("信用度 ") + std::to_string(unit.trust),
                   unit.trust < 50 ? ColorMagenta : ColorYellow};
    }
  } else if (!unit.roamingSpot.empty()) {
    f.loyalty = {Sjis("陪臣 ") + std::to_string(unit.members.size()) + Sjis("人"), ColorYellow};
  }
  if (!unit.master) {
    const std::int64_t cost = unit.GetValue("cost").number;
    if (cost > 0) f.upkeep = {Sjis("維持費 ") + std::to_string(cost), ColorCyan};
    if (cost < 0) f.upkeep = {Sjis("財政力 ") + std::to_string(-cost), ColorYellow};
  }
  return f;
}

const std::array<const char*, kStatusParamCount>& StatusParamKeys() {
  static const std::array<const char*, kStatusParamCount> keys = {
      "hp",    "mp",   "attack", "defense", "magic", "magdef",
      "speed", "dext", "move",   "hprec",   "mprec"};
  return keys;
}

const std::array<std::size_t, kStatusParamCount>& StatusRowParams() {
  // Movement is stored at index 8 but shown last: row 9 takes index 9 and row 11 index 8.
  static const std::array<std::size_t, kStatusParamCount> rows = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 8};
  return rows;
}

std::int32_t ClampResistance(std::int32_t level) {
  // The hundreds are tested before the tens, since 10 is reached only from 100 up: 12 gives 9 but
  // 105 gives 10.
  if (level >= 100) return 10;
  if (level <= -100) return 0;
  if (level >= 10) return 9;
  if (level < 1) return 1;
  return level;
}

StatusParameters ComputeStatusParameters(GameData& data, const UnitData& unit) {
  StatusParameters p;
  for (std::size_t i = 0; i < kStatusParamCount; ++i) p.base[i] = unit.*kFields[i];
  p.effective = p.base;
  p.summonBase = unit.GetValue("summon_max").number;
  // Zero counts as not set and takes the context's minimum, 1 by default; a negative result then
  // becomes 0.
  if (p.summonBase == 0) p.summonBase = data.GetContextInt("unit_summon_min", 1);
  p.summonBase = std::max(p.summonBase, 0);
  p.summonEffective = p.summonBase;
  p.summonLevel = unit.GetValue("summon_level").number;
  p.movetype = unit.movetype;
  p.resistances = unit.resistances;

  const UnitData* leader = unit.FindLeader();
  // Without a leader no skill is applied, not even the unit's own, and effective stays equal to
  // base.
  if (leader == nullptr) return p;
  const bool self = leader == &unit;

  // Plain soldiers of a plain leader fight weaker in this mode.
  const double q = data.GetContextInt("notalent_down", 100) / 100.0;
  const bool mode = data.HasVar("@mode_sdown") && data.GetVar("@mode_sdown").number == 1;
  // The weakening comes before the skills so that their percentages act on the reduced value. With
  // notalent_down at 80, an attack of 53 becomes 42.4 and is stored as 42.
  if (mode && q != 1 && !unit.troopLeader && unit.roamingSpot.empty() && !unit.IsMasterOrTalent() &&
      !leader->IsMasterOrTalent()) {
    for (std::size_t i : kWeakened) p.effective[i] = ParamRoundHalfUp(p.effective[i] * q);
  }

  // A follower takes its leader's skills except types 1 and 3; a leader skips this, as its own
  // list comes next.
  if (!self) {
    ApplyPass(
        data, leader->skills, [](std::int32_t t) { return t != 1 && t != 3; }, p);
  }
  // Types 0 and 3 do not act on their own bearer here, and type 2 does so only while the unit
  // leads or roams.
  const bool leads = unit.IsLeaderOrRoamer();
  ApplyPass(
      data, unit.skills, [leads](std::int32_t t) { return t != 0 && t != 3 && (t != 2 || leads); },
      p);
  if (self) {
    // The set makes a skill shared by several members count once, and hands the skills over in
    // name order, not member order.
    std::set<std::string> names;
    for (const std::string& id : unit.members) {
      if (const UnitData* member = data.FindUnit(id)) {
        names.insert(member->skills.begin(), member->skills.end());
      }
    }
    ApplyPass(
        data, std::vector<std::string>(names.begin(), names.end()),
        [](std::int32_t t) { return t == 3; }, p);
  }
  return p;
}

std::vector<std::string> StatusSkillIcons(GameData& data, const UnitData& unit) {
  std::vector<std::string> list = unit.skills;
  const UnitData* leader = unit.FindLeader();
  if (!unit.troopLeader && unit.roamingSpot.empty() && leader != nullptr && leader != &unit) {
    // The number beside a granted skill says two things: its absolute value is the level the unit
    // needs, and a negative sign puts the icon ahead of the unit's own.
    const std::map<std::string, std::int32_t> granted = leader->GetLeaderSkills();
    std::size_t front = 0;
    for (const std::string& name : leader->skills) {
      const auto found = granted.find(name);
      if (found == granted.end() || std::abs(found->second) > unit.level) continue;
      if (std::find(list.begin(), list.end(), name) != list.end()) continue;
      if (found->second >= 0) {
        list.push_back(name);
      } else {
        // The counter keeps the icons placed ahead in the leader's order: own skill A with B at
        // -3, C at 5 and D at -1 gives B, D, A, C at level 5.
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(front++), name);
      }
    }
  }
  data.NormalizeSkillList(list);
  return list;
}

std::vector<IntRect> StatusIconRects(std::size_t count) {
  const std::int32_t width = 24;
  // Seven icons fit in a row, since an eighth would start at 372. Four rows of 24 end at y 202 and
  // five rows of 20 at y 208, both above the resistances, which begin at 210.
  const std::int32_t height = count > 28 ? 20 : 24;
  std::vector<IntRect> rects;
  std::int32_t x = 190, y = 100;
  for (std::size_t i = 0; i < count && i < 100; ++i) {
    if (x + width > 370) {
      x = 190;
      y += height + 2;
    }
    rects.push_back({x, y, x + width, y + height});
    x += width + 2;
  }
  return rects;
}

std::vector<ResistanceLine> LayOutResistances(GameData& data,
                                              const std::map<std::string, std::int32_t>& levels) {
  std::vector<std::pair<std::string, std::int32_t>> pairs(levels.begin(), levels.end());
  const auto shown = std::count_if(pairs.begin(), pairs.end(),
                                   [](const auto& entry) { return entry.second != 5; });
  const std::int32_t lineHeight = shown < 15 ? 16 : 13;
  // A stable sort leaves attributes with the same number in the map's key order.
  std::stable_sort(pairs.begin(), pairs.end(), [&data](const auto& a, const auto& b) {
    return data.GetAttributeValue(a.first) < data.GetAttributeValue(b.first);
  });
  std::vector<ResistanceLine> lines;
  IntRect rect{190, 210, 280, 210 + lineHeight};
  for (const auto& [attribute, level] : pairs) {
    if (level == 5) continue;
    lines.push_back({attribute, level, rect});
    rect.top += lineHeight;
    rect.bottom += lineHeight;
    // A column holds 13 lines of 16 px or 16 lines of 13 px; either way the last one ends at y
    // 418.
    if (rect.bottom > 420) {
      rect = {rect.left + 95, 210, rect.right + 95, 210 + lineHeight};
    }
  }
  return lines;
}

const std::string& ResistanceSuffix(std::int32_t level) {
  static const std::array<const char*, 11> suffixes = {"に致命", "に激弱", "に弱い", "に弱い",
                                                       "に微弱", "に普通", "に微強", "に強い",
                                                       "に強い", "に超強", "に無敵"};
  static const std::string none;
  if (level < 0 || level > 10) return none;
  return Sjis(suffixes[static_cast<std::size_t>(level)]);
}
