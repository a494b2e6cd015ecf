// How the computer powers judge one another: enemies, partners, joint
// targets, the dominant power, the sole rival, adjacency, split territory
// and reach. Nothing here changes the world beyond the powers' two work
// integers (strength and score).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <vector>

#include "core/Random.h"
#include "event/services/MapQueries.h"
#include "event/services/ScreenServices.h"
#include "flow/GameEvent.h"
#include "flow/turn/GameCtrl.h"
#include "flow/turn/Rounding.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// Without world links no spot counts as shown, so ArePowersAdjacent and SplitsTerritory both
// answer false.
bool IsRankShown(const SpotData& spot) {
  WorldLinks* links = GetWorldLinks();
  return links != nullptr && links->IsSpotShown(spot.id);
}

bool RankContains(const std::vector<PowerData*>& list, const PowerData* power) {
  return std::find(list.begin(), list.end(), power) != list.end();
}

// The strength weight 1000 / strongest; a world whose strengths are all 0
// weighs strength as nothing instead of dividing by zero.
double StrengthWeight(const std::vector<PowerData*>& list) {
  std::int32_t strongest = 0;
  for (const PowerData* power : list) strongest = std::max(strongest, power->workStrength);
  return strongest > 0 ? 1000.0 / strongest : 0.0;
}

bool IsPermanentlyAllied(GameData& data, const PowerData& a, const PowerData& b) {
  return data.GetLeagueTurnsLeft(&a, &b) == kNoEndTurnsLeft;
}

double CautionFactor(GameData& data) {
  if (!data.HasVar("@mode_hostil") || data.GetVar("@mode_hostil").number != 1) return 1.0;
  // A caution_adjust of 30 gives 1 - 30 x 0.01 x 0.5 = 0.85. The factor scales a whole score, so
  // above 200 it turns negative and reverses the ranking.
  return 1.0 - data.GetContextInt("caution_adjust", 30) * 0.01 * 0.5;
}

}  // namespace

// Sorted by rising score, the first entry being the preferred enemy. A sole rival or a dominant
// power is returned alone and unscored, even if adjacentOnly is set and it is not adjacent. The
// reference is to enemies_, which the next call overwrites: copy the list to keep it.
const std::vector<PowerData*>& GameCtrl::ListWarEnemies(PowerData& power, bool adjacentOnly) {
  GameData& data = Data();
  std::vector<PowerData*> result;
  if (PowerData* rival = FindSoleRival(power)) {
    result.push_back(rival);
  } else if (PowerData* dominant = GetDominantPower();
             dominant != nullptr && dominant != &power &&
             !IsPermanentlyAllied(data, power, *dominant)) {
    result.push_back(dominant);
  } else {
    for (const auto& [id, record] : data.powers) {
      PowerData* other = record.get();
      if (other == &power || id.empty() || !other->HasVisibleSpot()) continue;
      if (adjacentOnly && !ArePowersAdjacent(power, *other)) continue;
      if (IsPermanentlyAllied(data, power, *other)) continue;
      // ScoreRelations and StrengthWeight read workStrength and do not compute it, so it has to be
      // set on every entry before line-up and scoring.
      other->workStrength = other->SumSpotStrength();
      result.push_back(other);
    }
    ScoreRelations(power, result, 10, 10, StrengthWeight(result), CautionFactor(data), false);
    // Stable, so that powers of equal score keep the order in which data.powers lists them.
    std::stable_sort(result.begin(), result.end(), [](const PowerData* a, const PowerData* b) {
      return a->workScore < b->workScore;
    });
  }
  enemies_ = std::move(result);
  return enemies_;
}

// The score is (strength + affinity + friendship) x d, with k, b and a as their weights. For
// stance 0 with a = b = 10, friendship 50, affinity 20 and the strongest power (k x strength =
// 1000) it is 2000 + 200 + 500 = 2700. Enemies are taken from the low end, partners from the high
// end.
void GameCtrl::ScoreRelations(PowerData& power, const std::vector<PowerData*>& list, double a,
                              double b, double k, double d, bool inversion) {
  GameData& data = Data();
  for (PowerData* other : list) {
    if (IsPermanentlyAllied(data, power, *other)) {
      // ListWarEnemies leaves permanent allies out beforehand, but the partner list can hold them,
      // and there this fixed score decides their place.
      other->workScore = kNoEndTurnsLeft;
      continue;
    }
    const double f = data.GetFriendship(&power, other);
    const double g = UnitData::GetAffinity(*other->GetMaster(), *power.GetMaster());
    double l = k * other->workStrength;
    double m = b * g;
    if (power.stance == 2) {
      // Friendship works as a percentage of the strength term here: at 50 it halves it, at 0
      // strength no longer counts.
      l = f * l * 0.01;
    } else if (!inversion && power.stance == 3) {
      // Turns the scale round, so that the strongest power scores 0 here and comes first among
      // enemies. With inversion set the term stays as it is, and a strong partner still ranks
      // high.
      l = 1000 - l;
    }
    double r = a * f;
    switch (power.stance) {
      case 0:
        l *= 2;
        break;
      case 1:
        m *= 0.5;
        break;
      case 2:
        r *= 2;
        break;
      default:
        break;
    }
    other->workScore = RoundHalfUp((l + m + r) * d);
  }
}

// Takes powers from the front of the list until their strengths use up its own; the one that
// crosses zero is included, so a list that is not empty yields at least one. A strength of 500
// against 300, 250 and 100 goes to 200, then -50, and picks two. The order of the list therefore
// decides the result.
std::set<PowerData*> GameCtrl::PickJointTargets(PowerData& power,
                                                const std::vector<PowerData*>& list,
                                                double factor) {
  std::int64_t strength = power.SumSpotStrength();
  if (power.stance == 0) {
    // With a rate of 50 and a draw of one half, q is 25 and a strength of 400 counts as 500. Each
    // call draws anew, so two calls on the same list can pick different targets.
    const auto q = static_cast<std::int32_t>(Rand() / 32768.0 * power.GetRate("kosen"));
    strength = RoundHalfUp((q * 0.01 + 1) * static_cast<double>(strength));
  }
  strength = RoundHalfUp(static_cast<double>(strength) * factor);
  std::set<PowerData*> result;
  for (PowerData* other : list) {
    result.insert(other);
    strength -= other->SumSpotStrength();
    // Stance 3 stops after the first power, whatever strength is left.
    if (strength <= 0 || power.stance == 3) break;
  }
  return result;
}

// Sorted by falling score, the best partner first. Besides partners_ it overwrites enemies_, which
// is left holding the list made without the adjacency test, and the work integers of the powers it
// ranks.
const std::vector<PowerData*>& GameCtrl::ListDiplomacyPartners(PowerData& power) {
  GameData& data = Data();
  // Copied, because the second call replaces the contents of enemies_.
  std::vector<PowerData*> near = ListWarEnemies(power, true);
  const std::vector<PowerData*> all = ListWarEnemies(power, false);
  if (near.empty()) near = all;
  std::vector<PowerData*> result;
  if (near.empty()) {
    partners_ = std::move(result);
    return partners_;
  }

  const std::int32_t stance = power.stance;
  // A rate of 60 gives a bound of 30, which the draw from 0 to 99 must stay below. Only stance 1
  // uses the answer, but the draw is made for all, so moving it changes the random sequence.
  const bool aggressive = static_cast<std::int32_t>(Rand() / 32768.0 * 100) <
                          static_cast<std::int32_t>(power.GetRate("yabo") * 0.5 + 0.5);
  const std::int32_t bestFriend = data.GetContextInt("diplo_bestfriend", 80);
  const std::int32_t badAffinity = data.GetContextInt("compati_bad", 0);
  const std::set<PowerData*> nearTargets = PickJointTargets(power, near, 1.0);
  const std::set<PowerData*> allTargets = PickJointTargets(power, all, 1.0);
  const std::size_t enemies = near.size();

  // Stance 0 turns down the targets of both lists, stances 1 and 2 just the near ones, other
  // stances none. Affinity must be strictly above the bound, and a friendship of exactly 0 rules a
  // power out.
  auto qualifies = [&](PowerData* other) {
    if (other == nullptr || other->id.empty() || other == &power) return false;
    const bool inNear = nearTargets.count(other) != 0;
    const bool inAll = allTargets.count(other) != 0;
    if (stance == 0 && (inNear || inAll)) return false;
    if ((stance == 1 || stance == 2) && inNear) return false;
    return UnitData::GetAffinity(*other->GetMaster(), *power.GetMaster()) > badAffinity &&
           data.GetFriendship(&power, other) != 0;
  };
  auto add = [&result](PowerData* other) {
    if (!RankContains(result, other)) result.push_back(other);
  };

  // Neighbours of the enemies it would take on, in the enemies' order.
  std::set<const SpotData*> seen;
  for (PowerData* enemy : near) {
    // An enemy whose friendship has reached diplo_bestfriend is no reason to look for partners
    // against it.
    if (nearTargets.count(enemy) == 0 || data.GetFriendship(&power, enemy) >= bestFriend) continue;
    // Not a given: near can hold a distant power when it is a sole rival, a dominant power or the
    // fallback to the full list.
    const bool enemyAdjacent = ArePowersAdjacent(*enemy, power);
    for (SpotData* spot : enemy->GetSpots()) {
      for (SpotData* next : ForeignNeighbours(*spot, *enemy)) {
        // A spot bordering two enemies is judged under the first of them only, with that enemy's
        // enemyAdjacent.
        if (!seen.insert(next).second) continue;
        PowerData* other = next->GetPower();
        if (!qualifies(other)) continue;
        const bool otherAdjacent = ArePowersAdjacent(*other, power);
        bool wanted = false;
        switch (stance) {
          case 0:
            // With several enemies it wants powers behind the enemy that do not touch its own
            // land; with one, any neighbour of an adjacent enemy will do.
            wanted = enemies >= 2 ? !otherAdjacent && enemyAdjacent : enemyAdjacent;
            break;
          case 1:
            wanted = enemies == 1 || aggressive ? enemyAdjacent : otherAdjacent;
            break;
          case 2:
            wanted = enemies >= 2 ? otherAdjacent : enemyAdjacent;
            break;
          default:
            wanted = otherAdjacent;
            break;
        }
        if (wanted) add(other);
      }
    }
  }
  // Its own neighbours.
  seen.clear();
  // Stance 0 with two or more enemies wants distant partners only, so its own neighbours are
  // passed over.
  if (!(stance == 0 && enemies >= 2)) {
    for (SpotData* spot : power.GetSpots()) {
      for (SpotData* next : ForeignNeighbours(*spot, power)) {
        // The set was emptied first so that spots turned down in the enemy search get another
        // chance here; add keeps a power from entering twice.
        if (!seen.insert(next).second) continue;
        PowerData* other = next->GetPower();
        if (qualifies(other)) add(other);
      }
    }
  }

  // Needed even after ListWarEnemies, which sets no strengths when a sole rival settles its
  // answer.
  for (PowerData* other : result) other->workStrength = other->SumSpotStrength();
  ScoreRelations(power, result, 10, 10, StrengthWeight(result), CautionFactor(data), true);
  std::stable_sort(result.begin(), result.end(), [](const PowerData* a, const PowerData* b) {
    return a->workScore > b->workScore;
  });
  partners_ = std::move(result);
  return partners_;
}

// Refreshes workStrength of every power with a visible spot as it goes. A power that is alone in
// having one is dominant whatever its strength.
PowerData* GameCtrl::GetDominantPower() {
  GameData& data = Data();
  std::vector<PowerData*> shown;
  for (const auto& [id, record] : data.powers) {
    PowerData* power = record.get();
    if (id.empty() || !power->HasVisibleSpot()) continue;
    power->workStrength = power->SumSpotStrength();
    shown.push_back(power);
  }
  if (shown.empty()) return nullptr;
  if (shown.size() == 1) return shown.front();
  // Only the two strongest are put in order; which of two equals comes first is not fixed.
  std::partial_sort(
      shown.begin(), shown.begin() + 2, shown.end(),
      [](const PowerData* a, const PowerData* b) { return a->workStrength > b->workStrength; });
  PowerData* strongest = shown[0];
  const std::int64_t top = strongest->workStrength;
  const std::int64_t second = shown[1]->workStrength;
  // A runner-up of strength 0 leaves a stronger power dominant, and nobody
  // when both are 0.
  if (second <= 0) return top > 0 ? strongest : nullptr;
  // top / second >= t / 100 (squared for a computer power over a player's),
  // in integers: 1.1 x 50 in floating point is a little above 55, and 55
  // against 50 at 110 percent would miss its threshold. With a, b, c whole
  // and c > 0, a >= b x c exactly when floor(a / c) >= b, which no product
  // can overflow.
  const std::int64_t percent = data.GetContextInt("diplo_most_power", 200);
  // At 200 percent, 300 against 100 gives 300 >= 200 and is dominant. Squared, it gives 30000
  // against 40000 and is not: the lead must be fourfold. This applies whenever a player power
  // exists and is not the strongest, whoever the runner-up is.
  const bool squared = data.playerPower != nullptr && strongest != data.playerPower;
  const std::int64_t scale = squared ? 10000 : 100;
  const std::int64_t threshold = squared ? percent * percent : percent;
  return top * scale / second >= threshold ? strongest : nullptr;
}

// Permanent allies do not count, so a rival can be the sole one while other powers still stand.
// Null means either no candidate or more than one.
PowerData* GameCtrl::FindSoleRival(PowerData& power) {
  GameData& data = Data();
  PowerData* rival = nullptr;
  for (const auto& [id, record] : data.powers) {
    PowerData* other = record.get();
    if (other == &power || id.empty() || !other->HasVisibleSpot()) continue;
    if (IsPermanentlyAllied(data, power, *other)) continue;
    if (rival != nullptr) return nullptr;
    rival = other;
  }
  return rival;
}

// Only the spots of a are tested for being shown, so swapping the arguments can change the answer.
bool GameCtrl::ArePowersAdjacent(const PowerData& a, const PowerData& b) const {
  for (SpotData* spot : a.GetSpots()) {
    if (IsRankShown(*spot) && !Flow().Map().SpotsWithinHops(*spot, &b, 0, 1).empty()) return true;
  }
  return false;
}

bool GameCtrl::SplitsTerritory(const PowerData& q, const PowerData& p) const {
  for (SpotData* spot : q.GetSpots()) {
    if (!IsRankShown(*spot)) continue;
    const std::vector<SpotData*> near = Flow().Map().SpotsWithinHops(*spot, &p, 0, 1);
    // Comparing each spot with the first is enough: if all connect to it, they connect through it.
    // Fewer than two spots cannot be split.
    for (std::size_t i = 1; i < near.size(); ++i) {
      if (Flow().Map().IsSpotConnected(*near[0], *near[i], true) == 0) return true;
    }
  }
  return false;
}

// Searches outward from the home spot of b. Leaving a spot of b is free, leaving any other costs
// 1, so the cost of a spot is the number of foreign spots crossed before it. With a support_range
// of 1 the limit is 2: a target behind two foreign spots is reached, behind three it is not.
bool GameCtrl::CanReachPower(const PowerData& /*a*/, const PowerData& b,
                             const PowerData& target) const {
  SpotData* home = b.GetHomeSpot();
  if (home == nullptr) return false;
  const std::int32_t limit = Data().support_range + 1;
  std::map<const SpotData*, std::int32_t> best{{home, 0}};
  std::deque<std::pair<SpotData*, std::int32_t>> queue{{home, 0}};
  while (!queue.empty()) {
    auto [spot, cost] = queue.front();
    queue.pop_front();
    // Free and paid steps share one queue, so a spot can be queued again at a lower cost; the
    // older entry no longer matches best and is dropped. Entries past the limit are dropped here
    // too, before the target test.
    if (cost != best[spot] || cost > limit) continue;
    if (spot->GetPower() == &target) return true;
    const std::int32_t step = spot->GetPower() == &b ? 0 : 1;
    for (SpotData* next : Flow().Map().SpotsWithinHops(*spot, nullptr, 2, 1)) {
      const std::int32_t nextCost = cost + step;
      auto it = best.find(next);
      // Requiring a strictly lower cost ends the search, since free steps between the spots of b
      // could otherwise circle forever.
      if (it != best.end() && it->second <= nextCost) continue;
      best[next] = nextCost;
      queue.emplace_back(next, nextCost);
    }
  }
  return false;
}
