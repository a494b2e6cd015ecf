// A power's personnel rules: the ranks of the units that serve it, who may
// lead its troops, whom it may hire as mercenaries, the level its training
// aims at and the upkeep of its units.

#include <algorithm>
#include <cmath>

#include "core/Sjis.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/rules/UnitOrders.h"
#include "world/unit/UnitData.h"

namespace {

// Works out who ranks where, who may lead and be hired, and what the units cost, afresh from
// GetUnits and the power's lists on each call. UpdateRanks stores its result in the units, while
// GetRankStanding orders the leaders the same way and only reports. The mercenary and staff lists
// share this marker: in a power's own list it is no name, but asks for the master's entries to be
// added to the power's.
constexpr const char* kMasterMarker = "@@";

// (executive count, senior count) of n troop leaders.
std::pair<std::int32_t, std::int32_t> Borders(const PowerData& power, GameData& data,
                                              std::size_t n) {
  double executive = data.GetContextInt("executive_bdr", 10) * 0.01;
  double senior = data.GetContextInt("senior_bdr", 30) * 0.01;
  if (power.HasValue("executive_bdr")) executive = power.GetValue("executive_bdr").number * 0.01;
  if (power.HasValue("senior_bdr")) senior = power.GetValue("senior_bdr").number * 0.01;
  auto count = [n](double share) {
    // Rounds down: 25 leaders at 10 and 30 percent give 2 and 7. The clamp keeps the cast within
    // 32 bits for extreme settings.
    return static_cast<std::int32_t>(
        std::clamp(std::floor(static_cast<double>(n) * share), -2.0e9, 2.0e9));
  };
  // Both counts run from the top of the order, so the senior count includes the executives: 2 and
  // 7 leave five places for seniors.
  return {count(executive), count(senior)};
}

// The master's class family, unless its class is unique.
std::string FamilyClass(GameData& data, const UnitData& master) {
  std::string family = data.GetProperty(master.unitClass, "fkey", "class").text;
  if (family.empty() || data.GetProperty(family, "unique", "class").text == "on") return {};
  return family;
}

}  // namespace

void PowerData::UpdateRanks() {
  // The neutral power has an empty id, and its units keep the rank they have.
  if (id.empty()) return;
  GameData& data = Data();
  const UnitData* lord = GetMaster();
  std::vector<UnitData*> leaders;
  for (UnitData* unit : GetUnits()) {
    unit->rank = 0;
    if (unit->master) {
      // The master gets the top rank here and stays out of leaders, so it neither takes a place
      // nor raises the borders.
      unit->rank = 4;
    } else if (unit->troopLeader) {
      leaders.push_back(unit);
    }
  }
  for (UnitData* leader : leaders) {
    if (!leader->IsMasterOrTalent()) continue;
    // Compares records, so a "loyal" that names no unit in the world does not match.
    if (data.FindUnit(leader->GetUnitValue("loyal").text) != lord) continue;
    if (!leader->hero || joinTurn == Unset) leader->rank = 3;
  }
  std::stable_sort(leaders.begin(), leaders.end(), CompareUnitsByRank);
  const auto [executives, seniors] = Borders(*this, data, leaders.size());
  for (std::size_t i = 0; i < leaders.size(); ++i) {
    UnitData* leader = leaders[i];
    // Vassals keep rank 3 but still use up their place: with 2 executive places and a vassal
    // sorted first, one leader gets rank 2.
    if (leader->rank >= 3) continue;
    // Signed on purpose: a border can be negative, and against an unsigned index it would turn
    // into a huge number and rank everyone.
    const auto place = static_cast<std::int64_t>(i);
    if (place < executives) {
      leader->rank = 2;
    } else if (place < seniors) {
      leader->rank = 1;
    }
  }
}

const PowerData::RankStanding& PowerData::GetRankStanding(const UnitData& unit) const {
  static RankStanding standing;
  std::vector<UnitData*> leaders;
  for (UnitData* candidate : GetUnits()) {
    if (candidate->troopLeader && !candidate->master) leaders.push_back(candidate);
  }
  std::stable_sort(leaders.begin(), leaders.end(), CompareUnitsByRank);
  const auto [executives, seniors] = Borders(*this, Data(), leaders.size());
  const auto n = static_cast<std::int32_t>(leaders.size());
  auto it = std::find(leaders.begin(), leaders.end(), &unit);
  // Places count from 1. A unit that is not among the leaders, such as the master, gets the last
  // place, or 0 when there are no leaders.
  standing.place = it == leaders.end() ? n : static_cast<std::int32_t>(it - leaders.begin()) + 1;
  standing.executives = executives;
  standing.seniors = seniors;
  standing.leaders = n;
  return standing;
}

std::vector<std::string> PowerData::GetMerceList() const {
  std::vector<std::string> list = mercenaries;
  auto marker = std::find(list.begin(), list.end(), kMasterMarker);
  const bool marked = marker != list.end();
  if (marked) list.erase(marker);
  // Own names without the marker stand alone. An empty list, or one with the marker, goes on to
  // the master's entries, which follow the own names; duplicates are not removed.
  if (!list.empty() && !marked) return list;

  GameData& data = Data();
  const UnitData* lord = GetMaster();
  for (std::string& entry :
       ListTexts(data.GetScenarioPropertyList("unit", lord->definition, "merce"))) {
    list.push_back(std::move(entry));
  }
  std::string family = FamilyClass(data, *lord);
  if (!family.empty()) {
    std::string race = data.GetProperty(family, "race", "class").text;
    // The family is added only if its class has no race or the master's race.
    if (race.empty() || race == lord->race) list.push_back(family);
  }
  return list;
}

namespace {

// The races and classes that may lead a power's troops: the power's own
// staff set (without its marker) when it names any and is not marked, else
// the master's own set when it names any and the power's is not marked,
// else the power's set with the master's race and class family. The
// power's set is read where it lies: a hiring turn asks about every name
// of the power's lists, and the set may hold many names.
class StaffRule {
 public:
  StaffRule(const PowerData& power, GameData& data) : own_(power.staff) {
    const bool marked = own_.count(kMasterMarker) > 0;
    // True for an unmarked set with at least one name; extra_ then stays empty and Contains asks
    // the own set alone.
    if (own_.size() > (marked ? 1u : 0u) && !marked) return;
    const UnitData* lord = power.GetMaster();
    extra_ = data.GetScenarioPropertySet(lord->definition, "unit", "staff").names;
    if (!extra_.empty() && !marked) {
      useOwn_ = false;
      return;
    }
    // The marked case drops the master's own set too: a staff of "@@" and one class allows that
    // class plus the master's race and class family.
    extra_.clear();
    if (!lord->race.empty()) extra_.insert(lord->race);
    std::string family = FamilyClass(data, *lord);
    if (!family.empty()) extra_.insert(std::move(family));
  }

  bool Contains(const std::string& name) const {
    // The marker never matches as an own entry, so a unit cannot qualify through it.
    if (useOwn_ && name != kMasterMarker && own_.count(name) > 0) return true;
    return extra_.count(name) > 0;
  }
  // The whole set, for the help text.
  std::set<std::string> Names() const {
    std::set<std::string> names = extra_;
    if (useOwn_) names.insert(own_.begin(), own_.end());
    if (useOwn_ && extra_.count(kMasterMarker) == 0) names.erase(kMasterMarker);
    return names;
  }

 private:
  // A reference, so the rule must not outlive the power or be kept across a change of its staff.
  const std::set<std::string>& own_;
  std::set<std::string> extra_;
  bool useOwn_ = true;
};

}  // namespace

bool PowerData::IsStaffCandidate(const UnitData& unit) const {
  if (unit.IsMasterOrTalent()) return true;
  GameData& data = Data();
  const StaffRule staff(*this, data);
  const std::string family = data.GetProperty(unit.unitClass, "fkey", "class").text;
  const bool classFits = staff.Contains(unit.unitClass) || staff.Contains(family);
  // Races and classes sit in one set and both must match: a set that names classes but no race
  // admits only masters and talents.
  return classFits && staff.Contains(unit.race);
}

const std::string& PowerData::GetStaffHelpText() const {
  static std::string text;
  GameData& data = Data();
  const std::string label = data.GetContextString("race_label", Sjis("種族"));
  text = Sjis("「この勢力でリーダーに出来るユニット」\n人材であるか、以下の") + label +
         Sjis("とクラスの両方に一致してれば可能です\n");
  const std::set<std::string> staffSet = StaffRule(*this, data).Names();
  text += label + Sjis("の一覧\n");
  for (const std::string& name : staffSet) {
    // The set does not tell races from classes; a name is listed under each table that has a
    // display name for it.
    std::string shown = data.GetProperty(name, "name", "race").text;
    if (!shown.empty()) text += shown + "  ";
  }
  text += Sjis("\nクラスの一覧\n");
  for (const std::string& name : staffSet) {
    std::string shown = data.GetProperty(name, "name", "class").text;
    if (!shown.empty()) text += shown + Sjis("系  ");
  }
  return text;
}

std::int32_t PowerData::GetTrainingAverage() const {
  double sum = 0;
  std::int32_t count = 0;
  for (const UnitData* unit : GetUnits()) {
    if (!unit->IsMasterOrTalent()) continue;
    sum += unit->level;
    ++count;
  }
  // Without a master or talent the mean is 1. Levels 10 and 15 give 12.5, which at 100 percent
  // rounds to 13.
  const float mean = count == 0 ? 1.0f : static_cast<float>(sum / count);
  // A stored 0 means "not set" and falls back to the context's percentage.
  const std::int32_t percent =
      trainingAverage != 0 ? trainingAverage : Data().GetContextInt("training_average", 100);
  const float target = static_cast<float>(percent * 0.01) * mean + 0.5f;
  return static_cast<std::int32_t>(std::clamp<double>(std::trunc(target), INT32_MIN, INT32_MAX));
}

std::int32_t PowerData::GetTrainingUp() const {
  std::int32_t step = trainingStep;
  if (step == 0) step = Data().GetProperty(Data().ScenarioName(), "training_up", "scenario").number;
  if (step == 0) return 1;
  // Zero passes the choice on, from the power to the scenario and then to 1, but a negative step
  // ends it: -3 gives 0.
  return std::max(step, 0);
}

const std::pair<std::int32_t, std::int32_t>& PowerData::SumUnitCosts() const {
  static std::pair<std::int32_t, std::int32_t> sums;
  std::int64_t positive = 0;
  std::int64_t negative = 0;
  for (UnitData* unit : GetUnits()) {
    if (unit->master) continue;
    const std::int64_t cost = unit->GetCost();
    if (cost >= 0) {
      positive += cost;
    } else {
      // Kept as a positive amount: costs of 30, -10 and 20 give the pair 50 and 10. The 64-bit
      // sums are capped only at the end, so no partial sum wraps.
      negative -= cost;
    }
  }
  sums.first = static_cast<std::int32_t>(std::min<std::int64_t>(positive, INT32_MAX));
  sums.second = static_cast<std::int32_t>(std::min<std::int64_t>(negative, INT32_MAX));
  return sums;
}
