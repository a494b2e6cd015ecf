// Who may follow whom: a unit's friend list, the affinity of two units, a
// unit's loyalty toward a master or a power, and whether a unit may join a
// leader's troop or be taken on by an employer.

#include <algorithm>
#include <cstdlib>

#include "core/Random.h"
#include "core/WorldLimits.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/rules/RuleLinks.h"
#include "world/rules/UnitOrders.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// Loyalty at or above this value lets a unit follow or be hired; 50 applies when the context sets
// nothing.
std::int32_t VassalBorder(GameData& data) {
  return data.GetContextInt("compati_vassal_bdr", 50);
}

// The result can be empty, so callers that compare two keys first test that one is non-empty;
// otherwise two classes without a key would count as one family.
std::string FamilyKey(const GameData& data, const std::string& unitClass) {
  return data.GetProperty(unitClass, "fkey", "class").text;
}

}  // namespace

std::set<std::string> UnitData::GetFriends() {
  return Friends();
}

// The set is drawn on the first call and kept in the unit, so a random choice stays the same
// afterwards. An empty result is not remembered and is worked out again on the next call.
const std::set<std::string>& UnitData::Friends() {
  if (!friends.empty()) return friends;
  GameData& data = Data();
  // The unit definition speaks when it names friends itself, else the class.
  const bool own = UnitHas("friend");
  const std::string& source = own ? definition : unitClass;
  const char* kind = own ? "unit" : "class";
  std::set<std::string> drawn = data.GetScenarioPropertySet(source, kind, "friend").names;

  // A count of 0 or less, or one not below the size of the set, keeps every name.
  const std::int32_t keep = data.GetScenarioProperty(source, "friend_num", kind).number;
  if (keep > 0 && static_cast<std::size_t>(keep) < drawn.size()) {
    std::vector<std::string> order(drawn.begin(), drawn.end());
    // Shuffles from the back, so the first names are a random choice. j has to stay below i,
    // because in the first round order[i] would lie past the end.
    for (std::size_t i = order.size(); i > 1; --i) {
      auto j = static_cast<std::size_t>(RandInt(0, static_cast<std::int32_t>(i)));
      std::swap(order[i - 1], order[j]);
    }
    drawn = std::set<std::string>(order.begin(), order.begin() + keep);
  }
  // Added after the draw, so friend_num cannot drop it: 3 kept of 8 names can end as a set of 4.
  std::string append = data.GetScenarioProperty(source, "friend_append", kind).text;
  // The set stays within its bound (the definition's set was read to it).
  if (!append.empty() && drawn.size() < kMostFriends) drawn.insert(append);
  friends = std::move(drawn);
  return friends;
}

// Not symmetric: only a's enemy list is read, and only b's trust counts. An enemy gives 0, which
// GetLoyalty callers can compare against compati_bad.
std::int32_t UnitData::GetAffinity(const UnitData& a, const UnitData& b) {
  GameData& data = a.Data();
  if (data.GetScenarioPropertySet(a.definition, "unit", "enemy").names.count(b.id)) return 0;

  auto raceAlign = [&data](const UnitData& unit) -> std::optional<std::int32_t> {
    if (!data.HasProperty("race", std::string_view("align"), unit.race)) return std::nullopt;
    return data.GetProperty(unit.race, "align", "race").number;
  };
  std::int32_t alignA = 50;
  std::int32_t alignB = 50;
  if (a.UnitHas("align") && b.UnitHas("align")) {
    alignA = a.GetUnitValue("align").number;
    alignB = b.GetUnitValue("align").number;
  } else {
    // Race alignments stand in unless both units have their own. If either race lacks one, both
    // sides end up equal, which gives the full affinity of 100.
    std::optional<std::int32_t> raceA = raceAlign(a);
    std::optional<std::int32_t> raceB = raceAlign(b);
    alignA = raceA.value_or(50);
    alignB = raceA && raceB ? *raceB : alignA;
  }
  alignA = std::clamp(alignA, 0, 100);
  alignB = std::clamp(alignB, 0, 100);
  // Alignment is circular: 0 and 100 meet, 50 apart is the far side.
  const std::int32_t distance = 50 - std::abs(std::abs(alignA - alignB) - 50);
  // Distance runs from 0 to 50, so this runs from 100 down to 0. Alignments 10 and 90 differ by
  // 80, lie 20 apart on the circle and give 60.
  std::int32_t affinity = 2 * (50 - distance);
  // Trust below 100 lowers the affinity toward a hero, but never to 0: 60 with trust 70 becomes
  // 30, with trust 20 it becomes 1. An affinity of 0 stays 0.
  if (b.hero && affinity > 0) affinity = std::max(affinity + b.trust - 100, 1);
  return affinity;
}

std::int32_t UnitData::GetLoyalty(const UnitData& unit, const UnitData* master) {
  // No master record at all; a power without a master hands over the shared
  // empty record, for which the rules below hold.
  if (!master) return 100;
  // A hero's "loyal" value is not consulted; the enemy check still happens inside GetAffinity.
  if (unit.hero) return GetAffinity(unit, *master);
  GameData& data = unit.Data();
  if (data.GetScenarioPropertySet(unit.definition, "unit", "enemy").names.count(master->id)) {
    return 0;
  }
  const std::string lord = unit.GetUnitValue("loyal").text;
  const bool earlyPhase = CurrentTurnPhase() <= 1;
  if (lord.empty()) return GetAffinity(unit, *master);
  if (lord == unit.id) return earlyPhase ? 0 : GetAffinity(unit, *master);

  // From here the unit has a lord other than itself. The lord in person gets 100; any other master
  // must belong to the lord's power, and in phases 0 and 1 also share his leader, before affinity
  // counts.
  const UnitData* served = data.FindUnit(lord);
  if (!served) return GetAffinity(unit, *master);
  if (served == master) return 100;
  PowerData* masterPower = master->GetPower();
  if (!masterPower || masterPower->id.empty()) return 0;
  if (served->GetPower() != masterPower) return 0;
  if (earlyPhase && served->FindLeader() != master->FindLeader()) return 0;
  return GetAffinity(unit, *master);
}

// A hero is refused with 0 while the power's joinTurn is recent. With joinTurn 10 and the default
// period of 5, turns 10 to 14 give 0 and turn 15 is judged normally. The 64-bit subtraction cannot
// overflow.
std::int32_t PowerData::GetLoyaltyOf(const UnitData& unit) const {
  if (unit.hero && joinTurn != Unset) {
    const std::int64_t since = static_cast<std::int64_t>(Data().CurrentTurn()) - joinTurn;
    if (since < Data().GetContextInt("leave_period", 5)) return 0;
  }
  return UnitData::GetLoyalty(unit, GetMaster());
}

bool SpotData::IsTopVassal(const UnitData& unit) const {
  if (unit.master || unit.rank == 0) return false;
  std::vector<UnitData*> leaders;
  GetTroopLeaders(leaders, false, false);
  if (leaders.empty()) return false;
  // Only the first in rank order matters: a minimum search, no sort.
  UnitData* first = leaders.front();
  // On a tie the earlier leader in the list stays first, since the comparison is false for equal
  // units.
  for (UnitData* leader : leaders) {
    if (CompareUnitsByRank(leader, first)) first = leader;
  }
  return first == &unit;
}

// The tests run from strict to general, and the order matters: the sex limits refuse even a unit
// the list names by id, while a named unit skips all later rules.
bool UnitData::CanJoinTroop(const UnitData& member, UnitData& leader) {
  GameData& data = leader.Data();
  const std::set<std::string>& friendList = leader.Friends();
  auto has = [&friendList](const std::string& name) { return friendList.count(name) > 0; };

  if (has("male") && member.sex != 1) return false;
  if (has("female") && member.sex != 2) return false;
  if (has("neuter") && member.sex != 0) return false;
  if (has(member.id)) return true;

  const std::int32_t phase = CurrentTurnPhase();
  const std::string memberLord = member.GetUnitValue("loyal").text;
  // At most one of these three branches is entered. A branch that does not return falls through to
  // the race and class rules below.
  if (phase == 0 && leader.hero) {
    if (member.race == leader.race || memberLord == leader.id) return true;
  } else if (phase == 1 && leader.actor && data.GetHero() != &leader) {
    PowerData* power = leader.GetPower();
    if (!leader.IsFreeAgent() && power &&
        power->GetLoyaltyOf(member) <= data.GetContextInt("compati_bad", 0)) {
      return false;
    }
    SpotData* spot = leader.GetSpotData();
    const bool playerSpot = spot && spot->GetPower() == data.playerPower;
    // A leader without a spot counts as not being on the player's land, so the loyalty rule
    // applies to him too.
    if (!playerSpot && member.IsMasterOrTalent() &&
        GetLoyalty(member, &leader) >= VassalBorder(data)) {
      return true;
    }
    if (memberLord == leader.id) return true;
  } else if (member.hero && GetLoyalty(member, &leader) >= VassalBorder(data)) {
    return true;
  }

  // Any value but "off", including an empty one, leaves the rule on.
  const bool sameFriend = leader.GetValue("same_friend").text != "off";
  const std::string leaderKey = FamilyKey(data, leader.unitClass);
  const std::string memberKey = FamilyKey(data, member.unitClass);
  if (sameFriend && member.race == leader.race &&
      (member.unitClass == leader.unitClass || (!leaderKey.empty() && memberKey == leaderKey))) {
    return true;
  }
  if (friendList.empty()) return false;
  if (has("allclass")) {
    return sameFriend ? member.race == leader.race || has(member.race) : has(member.race);
  }
  // Class and race must both fit. With same_friend on, the leader's own class or race can replace
  // a list entry: a human knight whose list holds only "elf" accepts an elf knight but not an elf
  // mage of another family.
  const bool classFits = has(member.unitClass) || has(memberKey);
  if (!sameFriend) return classFits && has(member.race);
  return (member.unitClass == leader.unitClass || classFits) &&
         (member.race == leader.race || has(member.race));
}

// Wider than CanJoinTroop: whoever may join may also be hired. Beyond that, loyal free agents
// qualify, and units of the employer's race and class or family unless same_call is "off".
bool UnitData::CanEmploy(const UnitData& candidate, UnitData& employer) {
  GameData& data = employer.Data();
  if (CanJoinTroop(candidate, employer)) return true;
  if (candidate.IsFreeAgent() && GetLoyalty(candidate, &employer) >= VassalBorder(data)) {
    return true;
  }
  if (employer.GetValue("same_call").text == "off") return false;
  if (candidate.race != employer.race) return false;
  if (candidate.unitClass == employer.unitClass) return true;
  const std::string key = FamilyKey(data, employer.unitClass);
  return !key.empty() && key == FamilyKey(data, candidate.unitClass);
}
