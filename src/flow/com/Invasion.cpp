// One invasion attempt of a computer power: the next candidate target that
// diplomacy and the power's character let through gets an army from the
// power's territories within reach, and when the army is strong enough (with
// a random factor and the power's belligerence) the war starts.

#include <algorithm>

#include "core/Random.h"
#include "core/Unset.h"
#include "event/services/MapQueries.h"
#include "flow/com/ComPowers.h"
#include "flow/com/SpotWork.h"
#include "flow/turn/GameCtrl.h"
#include "flow/turn/Rounding.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// A null unit counts as stationed nowhere, so callers may pass a hero that does not exist;
// membership is looked up by id.
bool Stationed(const SpotData& spot, const UnitData* unit) {
  return unit != nullptr && spot.members.count(unit->id) != 0;
}

// Keeps one army per origin, so all leaders of a territory march together. The returned reference
// lasts only until the next push_back into armies; the caller uses it at once.
SortieArmy& ArmyFrom(std::vector<SortieArmy>& armies, SpotData& origin) {
  for (SortieArmy& army : armies) {
    if (army.source == &origin) return army;
  }
  armies.push_back({&origin, {}});
  return armies.back();
}

}  // namespace

// True means the war has started. False has two forms: through giveUp the step state is reset and
// the candidates are finished, while a plain false leaves the cursor behind the target just tried,
// so the next call goes on with the following one.
bool ComPowers::TryInvasion(GameCtrl& ctrl) {
  Bind(ctrl);
  GameData& data = Data();
  PowerData* power = Current();
  auto giveUp = [&ctrl] {
    ctrl.stepState = Unset;
    return false;
  };
  if (ctrl.turn == 0 || power == nullptr || !power->alive || ctrl.stepState < 0 ||
      ctrl.stepState >= static_cast<std::int32_t>(ctrl.targetSpots.size()) ||
      power->fixType == FixType::On || power->fixType == FixType::Hold) {
    return giveUp();
  }
  UnitData* hero = data.hero;
  // heroCase also guarantees that hero is not null, which the later uses of hero-> behind it rely
  // on. It skips the peace and friendship tests below and makes each remaining candidate tempting.
  const bool heroCase = data.playerPower == nullptr && hero != nullptr && power->ContainsPlayer();
  const std::int32_t belligerence = std::max(25, power->GetRate("kosen"));
  const std::int32_t bestFriend = data.GetContextInt("diplo_bestfriend", 80);

  // The next candidate that is not spared.
  SpotData* target = nullptr;
  while (ctrl.stepState < static_cast<std::int32_t>(ctrl.targetSpots.size())) {
    // The cursor moves on before any test, so a spared or too strong candidate is not tried again
    // by the next call.
    SpotData* candidate = ctrl.targetSpots[static_cast<std::size_t>(ctrl.stepState++)];
    PowerData* owner = candidate->GetPower();
    std::int32_t friendship = Friendship(power, owner);
    if (!heroCase && owner != nullptr && power->IsAtPeaceWith(owner->id)) continue;
    if (!heroCase && friendship >= bestFriend) {
      // Belligerence wears friendship down: at 25 a friendship of 80 stays 80, at 100 it becomes
      // 20, and the target is spared when the draw falls below that. If it is not spared, the
      // lowered number is also what raidThreshold is compared with further down.
      friendship = RoundHalfUp((125 - belligerence) * 0.01 * friendship);
      if (RandInt(0, 100) < friendship) continue;
    }
    if (power->fixType == FixType::Home && power->GetHomeSpots().count(candidate->id) == 0)
      continue;
    if (power == data.playerPower && owner != nullptr && power->CheckBetrayal(*owner, true))
      continue;
    const bool tempting = heroCase || (owner != nullptr && owner == data.playerPower) ||
                          candidate->HoldsHero() || power->fixType == FixType::Warlike ||
                          friendship < ctrl.raidThreshold;
    if (!tempting) continue;
    target = candidate;
    break;
  }
  if (target == nullptr) return giveUp();

  const bool empty = target->members.empty() && target->value == 0;
  const std::int32_t defence = target->GetStrength();
  const std::vector<SpotData*> sorties = Map().SortieSpots(*target, power, nullptr, data.my_range);
  // With the fallback settings a belligerence of 100 gives 1.5 plus or minus 0.5, one of 25 gives
  // 0.375 plus or minus 0.5. The factor can therefore be negative, and then the army fails against
  // any positive defence.
  double factor = RandDouble(data.GetContextInt("raid_min", -50) * 0.01,
                             data.GetContextInt("raid_max", 50) * 0.01) +
                  data.GetContextInt("raid_coe", 15) * 0.001 * belligerence;
  if (power->fixType == FixType::Warlike) factor = 100.0;

  // The army, at most war_capacity troops; one troop against an empty
  // target, never the player's hero.
  std::vector<SortieArmy> armies;
  std::int32_t troops = 0;
  std::int64_t strength = 0;
  UnitData* heroTroop = nullptr;
  for (SpotData* origin : sorties) {
    if (troops >= data.war_capacity) break;
    // A territory already assigned to another target keeps its troops; one without an assignment
    // may help here.
    SpotData* assigned = spotwork::AttackTarget(*origin);
    if (assigned != nullptr && assigned != target) continue;
    std::vector<UnitData*> leaders;
    origin->GetTroopLeaders(leaders, true, true);
    bool gave = false;
    for (UnitData* leader : leaders) {
      if (troops >= data.war_capacity) break;
      if (empty && leader == hero) continue;
      ArmyFrom(armies, *origin).leaders.push_back(leader);
      strength += leader->GetTroopValue();
      ++troops;
      gave = true;
      if (leader == hero) heroTroop = leader;
      if (empty) break;
    }
    if (empty && gave) break;
  }
  if (armies.empty()) return false;
  // A hero who has already acted this turn cannot make up the whole army alone.
  if (troops == 1 && heroTroop != nullptr && hero->actedTurn >= ctrl.turn) return false;

  // The player's hero, elsewhere in the zone of an army's territory, joins.
  if (!data.ZonesOff() && !empty && heroCase && heroTroop == nullptr && hero->troopLeader) {
    std::set<const SpotData*> looked;
    for (SortieArmy& army : armies) {
      for (SpotData* zoneSpot : data.GetZoneSpots(army.source->id)) {
        if (zoneSpot == army.source || !looked.insert(zoneSpot).second) continue;
        if (!Stationed(*zoneSpot, hero)) continue;
        if (Map().IsSpotConnected(*army.source, *zoneSpot, true) == 0) continue;
        army.leaders.push_back(hero);
        heroTroop = hero;
        break;
      }
      if (heroTroop != nullptr) break;
    }
  }
  // A hero who joined from the zone adds no troop value to the sum; he counts through this factor
  // alone.
  if (heroTroop != nullptr) strength = RoundHalfUp(static_cast<double>(strength) * 1.5);
  // Equal strength is enough: 1000 with the hero becomes 1500, a factor of 0.5 makes it 750, and
  // that starts the war against a defence of 750 but not 751. An empty target needs no comparison.
  if (!empty && RoundHalfUp(static_cast<double>(strength) * factor) < defence) return false;

  StartWar(*target, armies);
  return true;
}
