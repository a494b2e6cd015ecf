// Where a computer power wants to fight: its enemy and neutral neighbours
// ranked, the strength each would take, its border territories assigned to
// them as fronts, and (with zones) the troops moved toward the fronts.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/Random.h"
#include "core/Unset.h"
#include "event/services/MapQueries.h"
#include "flow/com/ComPowers.h"
#include "flow/com/SpotWork.h"
#include "flow/turn/GameCtrl.h"
#include "flow/turn/Rounding.h"
#include "flow/turn/TurnScreens.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

using namespace spotwork;

namespace {

// The sort is stable, so targets of equal score keep the order they had, which after the shuffle
// in ChooseWarTarget is a random one.
void SortByScore(std::vector<SpotData*>& targets) {
  std::stable_sort(targets.begin(), targets.end(),
                   [](SpotData* a, SpotData* b) { return Score(*a) > Score(*b); });
}

bool Contains(const std::vector<SpotData*>& list, const SpotData* spot) {
  return std::find(list.begin(), list.end(), spot) != list.end();
}

// The variable is read only after it is known to exist; a missing one means the mode is off.
bool HostileMode(GameData& data) {
  return data.HasVar("@mode_hostil") && data.GetVar("@mode_hostil").number == 1;
}

std::vector<UnitData*> TroopLeaders(const SpotData& spot, bool skipActed, bool keepHero) {
  std::vector<UnitData*> leaders;
  spot.GetTroopLeaders(leaders, skipActed, keepHero);
  return leaders;
}

// The troop values are stored first, so the comparison need not compute them again. Callers also
// rely on the stored planningValue after the sort.
void SortByValueDescending(std::vector<UnitData*>& leaders) {
  for (UnitData* leader : leaders) leader->planningValue = leader->GetTroopValue();
  std::stable_sort(leaders.begin(), leaders.end(), [](const UnitData* a, const UnitData* b) {
    return a->planningValue > b->planningValue;
  });
}

// The moved troop is marked as having acted, so later lookups that skip acted troops leave it
// where it was put.
void MoveTroop(UnitData& leader, SpotData& from, SpotData& to) {
  from.RemoveTroop(leader, false);
  to.AddTroop(leader);
  leader.SetActedTurn();
}

}  // namespace

// Stores the straight distance from home in the score for the sort that follows: a centre 30
// across and 40 down gives 50. Without a home or a known centre the distance is 0, which sorts the
// target last.
void ComPowers::MeasureHomeDistance(std::vector<SpotData*>& targets, std::int32_t x,
                                    std::int32_t y) {
  for (SpotData* target : targets) {
    std::int32_t cx = 0, cy = 0;
    if (x == Unset || y == Unset || !Screens().SpotCentre(target->id, cx, cy)) {
      Score(*target) = 0;
      continue;
    }
    // Differences and squares are taken in 64 bits, since the squares of large coordinates would
    // not fit in 32.
    const std::int64_t dx = std::int64_t{cx} - x, dy = std::int64_t{cy} - y;
    Score(*target) =
        SaturateInt32(static_cast<std::int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy))));
  }
}

// Expects the list sorted by distance, farthest first, because the position in it is the factor.
// With a coefficient of 50, gain 100 and castle 50 give 125, and the third target gets 125 * 2 =
// 250. Without a home the order means nothing and the plain value is used.
void ComPowers::WeighRoutes(std::vector<SpotData*>& targets, bool homeSet) {
  // From home, the farther target (the earlier in the list) weighs less.
  const double way = Data().GetContextInt("target_way_coe", 50) * 0.01;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    SpotData& target = *targets[i];
    const std::int32_t value =
        SaturateInt32(std::max<std::int64_t>(10, std::int64_t{target.gain} + target.castle / 2));
    Score(target) = homeSet ? RoundHalfUp((static_cast<double>(i) * way + 1) * value) : value;
  }
}

// Scores the neighbours in several passes, each relying on the order the one before left, then
// cuts the list and hands out the fronts. RunAmbitionStep works from the fronts and marks set
// here.
void ComPowers::ChooseWarTarget(GameCtrl& ctrl) {
  Bind(ctrl);
  GameData& data = Data();
  PowerData* power = Current();
  if (power == nullptr) return;
  const std::int32_t ambition = power->GetRate("yabo");
  const std::vector<SpotData*> own = power->GetSpots();
  // Marks from an earlier run must go first: the passes below set them for fronts alone, and
  // FeedFronts reads them for other territories too.
  for (SpotData* spot : own) {
    FrontOrder(*spot) = kNoFront;
    Required(*spot) = 0;
    BeyondCut(*spot) = false;
  }
  std::vector<SpotData*>& targets = ctrl.targetSpots;
  targets.clear();
  ctrl.frontSpots.clear();
  bridgeTargets_.clear();

  // Every foreign neighbour once, unless an alliance or a truce holds.
  std::set<const SpotData*> seen;
  for (SpotData* spot : own) {
    for (SpotData* next : Map().SpotsWithinHops(*spot, power, 1, 1)) {
      // A neighbour that touches several own territories is met several times but may enter the
      // list once.
      if (!seen.insert(next).second) continue;
      PowerData* owner = next->GetPower();
      if (AllianceLeft(power, owner) <= 0 && TruceLeft(power, owner) <= 0) targets.push_back(next);
    }
  }
  if (targets.empty()) return;

  // Shuffling before the stable sorts settles ties by chance.
  ShuffleWithRand(targets);
  const auto [homeX, homeY] = power->GetHomePosition(power->stance != 0);
  const bool homeSet = homeX != Unset && homeY != Unset;
  MeasureHomeDistance(targets, homeX, homeY);
  SortByScore(targets);

  WeighRoutes(targets, homeSet);
  SortByScore(targets);

  const double playerBonus =
      HostileMode(data) ? data.GetContextInt("caution_adjust", 30) * 0.01 : 0.1;
  // Owners in this set are to be attacked in earnest, not just guarded against: the dominant
  // power, and joint-front enemies whose friendship is below 50.
  std::set<PowerData*> hostile;
  PowerData* dominant = ctrl.GetDominantPower();
  if (dominant != nullptr && dominant != power) hostile.insert(dominant);
  for (PowerData* enemy : data.GetJointFrontPowers(power)) {
    if (Friendship(power, enemy) < 50) hostile.insert(enemy);
  }

  std::int32_t strongest = 0;
  for (SpotData* target : targets) {
    // The floor of 100 also keeps strongest above 0 for the division below.
    Required(*target) = std::max(target->GetStrength(), 100);
    strongest = std::max(strongest, Required(*target));
  }
  // Strength and place are both scaled to at most 1000, so that they can be added. With four
  // targets the places are worth 1000, 750, 500 and 250.
  const double weight = 1000.0 / strongest;
  const double count = static_cast<double>(targets.size());
  const double place = 1000.0 / count;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    SpotData& target = *targets[i];
    PowerData* owner = target.GetPower();
    const double s = Required(target);
    const double t1 = s * weight;
    const double t2 = (100.0 - Friendship(power, owner)) * 10;
    const double t3 = (count - static_cast<double>(i)) * place;
    const double weaker = (strongest - s) * weight;
    double sum = 0;
    // The owner's stance picks the mix, and a neutral territory counts as stance 0. Stances 0 and
    // 1 make weak targets attractive, the others strong ones. A first-placed target with strength
    // 1000 of 4000 and friendship 50 has t1 250, t2 500, t3 1000 and weaker 750: 3000 for stance
    // 0, 3250 for stance 2.
    switch (owner != nullptr ? owner->stance : 0) {
      case 0:
        sum = t3 + t2 + 2 * weaker;
        break;
      case 1:
        sum = t3 + t2 + weaker;
        break;
      case 2:
        sum = 2 * t3 + 2 * t2 + t1;
        break;
      default:
        sum = 2 * t3 + t2 + t1;
        break;
    }
    std::int32_t score = RoundHalfUp(sum);
    // The player's land is favoured: at 0.1 a score of 3000 becomes 3300.
    if (owner != nullptr && owner == data.playerPower) {
      score = SaturateInt32(std::int64_t{score} + RoundHalfUp(score * playerBonus));
    }
    Score(target) = score;
  }

  // The best first (the first of equal scores), then the bridges lifted.
  auto best = std::max_element(targets.begin(), targets.end(),
                               [](SpotData* a, SpotData* b) { return Score(*a) < Score(*b); });
  // Just the best one moves; the rest keep their order. BoostBridgeTargets reads the top score
  // from the front and grades the others by position.
  std::rotate(targets.begin(), best, best + 1);
  bridgeTargets_ = BoostBridgeTargets(targets);
  SortByScore(targets);
  // Taken after the bridges are lifted, so the cut below is measured against the lifted score. A
  // top of 0 is replaced by 1 to keep the division defined.
  const double top = Score(*targets.front()) != 0 ? Score(*targets.front()) : 1;

  double cutRatio = 0.25;
  if (power->stance == 0) cutRatio = 0.33;
  if (power->stance == 1) cutRatio = 0.66;
  std::size_t cut = targets.size();
  for (std::size_t j = 0; j < targets.size(); ++j) {
    SpotData& target = *targets[j];
    BeyondCut(target) = false;
    // Ambition up to 50 leaves the factor at 1. At 100 a roll of 0.9 gives 1.8, so a target of
    // 1000 requires 1800, and four times that, 7200, if an attack on it failed lately.
    const double m = std::max(1.0, Rand() / 32768.0 * ambition * 0.02);
    std::int32_t needed = RoundHalfUp(m * Required(target));
    if (FailedLately(*power, target, Turn())) needed = RoundHalfUp(needed * 4.0);
    Required(target) = std::max(needed, 100);
    // The list is sorted, so the first score below the ratio marks where the cut falls. For stance
    // 1 and a top of 3000 that is the first score under 1980.
    if (cut == targets.size() && Score(target) / top < cutRatio) cut = j;
  }
  // Targets past the cut are marked as secondary. Stances 1 and 2 also ask for less strength
  // there, which may take the requirement below the floor of 100.
  for (std::size_t j = cut; j < targets.size(); ++j) {
    SpotData& target = *targets[j];
    BeyondCut(target) = true;
    if (power->stance == 1) Required(target) = RoundHalfUp(Required(target) * 0.75);
    if (power->stance == 2) Required(target) = RoundHalfUp(Required(target) * 0.66);
  }

  // The own territories next to each target in turn become its fronts.
  std::set<const SpotData*> used;
  std::int32_t order = 0;
  for (SpotData* target : targets) {
    PowerData* owner = target->GetPower();
    const bool attacks = (owner != nullptr && owner == data.playerPower) ||
                         hostile.count(owner) != 0 || bridgeTargets_.count(target) != 0;
    for (SpotData* front : Map().SpotsWithinHops(*target, power, 0, 1)) {
      // A front that borders several targets goes to the first of them, which is the one with the
      // highest score.
      if (!used.insert(front).second) continue;
      Required(*front) = Required(*target);
      FrontOrder(*front) = order;
      BeyondCut(*front) = BeyondCut(*target);
      // A null target still makes the territory a front with its required strength, but gives it
      // nothing to attack.
      SetAttackTarget(*front, attacks ? target : nullptr);
      ctrl.frontSpots.push_back(front);
      for (UnitData* leader : TroopLeaders(*front, false, false)) {
        leader->planningValue = leader->GetTroopValue();
        leader->planningSpot = front;
        leader->planningIndex = order;
      }
      // The number runs on across targets, so a front's order equals its index in ctrl.frontSpots.
      ++order;
    }
  }
}

// Lifts targets whose own neighbours are not all connected with the first of them, as taking such
// a target would join the parts. The best target must stand at the front on entry.
std::set<SpotData*> ComPowers::BoostBridgeTargets(std::vector<SpotData*>& targets) {
  std::set<SpotData*> lifted;
  PowerData* power = Current();
  if (power == nullptr || targets.empty()) return lifted;
  const std::int64_t top = Score(*targets.front());
  const std::int64_t count = static_cast<std::int64_t>(targets.size());
  for (std::int64_t i = 0; i < count; ++i) {
    SpotData& target = *targets[static_cast<std::size_t>(i)];
    const std::vector<SpotData*> near = Map().SpotsWithinHops(target, power, 0, 1);
    // Starting at 1 compares with the first neighbour, so a target with fewer than two own
    // neighbours is not lifted.
    for (std::size_t b = 1; b < near.size(); ++b) {
      if (Map().IsSpotConnected(*near[0], *near[b], true) != 0) continue;
      // Each lifted score beats the old top, and earlier targets stay ahead of later ones. With a
      // top of 3000 and five targets, the second gets 3000 + 4 * 100 = 3400.
      Score(target) = SaturateInt32(top + (count - i) * 100);
      lifted.insert(&target);
      break;
    }
  }
  return lifted;
}

// Needs the fronts from ChooseWarTarget and does nothing without them. It also leaves the troops
// alone for a holding power, and for the player's power when it is commissioned without moves.
void ComPowers::RunAmbitionStep(GameCtrl& ctrl) {
  Bind(ctrl);
  PowerData* power = Current();
  if (power == nullptr || ctrl.frontSpots.empty() || power->fixType == FixType::Hold) return;
  if (power == Data().playerPower && ctrl.commissioned && ctrl.commissionNoMoves) return;

  // Starting at 1 avoids a division by zero. With 40 troops and a total of 100, the ratio 0.4
  // counts as short-handed.
  std::int64_t capacities = 1;
  for (SpotData* front : ctrl.frontSpots) capacities += front->capacity;
  const bool shortHanded = power->CountTroopLeaders() / static_cast<double>(capacities) < 0.5;
  // The fronts are filled before the rest is fed forward: troops moved here have acted, so
  // FeedFronts does not move them again.
  FillFronts(shortHanded);
  std::set<SpotData*> mainFronts;
  for (SpotData* front : ctrl.frontSpots) {
    if (!BeyondCut(*front)) mainFronts.insert(front);
  }
  FeedFronts(*power, mainFronts);
}

// Fills the fronts in their order, so the best targets choose first. Each front gathers candidates
// from the territories it can reach, then draws them until it is full or strong enough.
void ComPowers::FillFronts(bool shortHanded) {
  GameData& data = Data();
  std::vector<SpotData*> seenMain;
  for (SpotData* front : Ctrl().frontSpots) {
    // Noted before the check for a full front, so a full main front is protected from later ones
    // as well. Fronts further down the list are not yet protected and may give up troops.
    if (!BeyondCut(*front)) seenMain.push_back(front);
    if (front->CountTroops() >= front->capacity) continue;

    std::vector<UnitData*> frontLine, backLine;
    auto pool = [&frontLine, &backLine](UnitData* leader, SpotData* source) {
      // The source is remembered in the troop itself, because the move below needs to know where
      // to take it from.
      leader->planningSpot = source;
      (leader->frontLine ? frontLine : backLine).push_back(leader);
    };
    for (SpotData* spot : Map().ReachableSpots(*front, false, false)) {
      if (spot == front) continue;
      const bool sameZone = data.IsSameZone(spot->id, front->id);
      if (!Contains(seenMain, spot)) {
        // Within the same zone even troops that have acted may be moved; from another zone only
        // those that have not.
        std::vector<UnitData*> leaders = TroopLeaders(*spot, !sameZone, false);
        SortByValueDescending(leaders);
        for (UnitData* leader : leaders) pool(leader, spot);
      } else if (shortHanded && sameZone) {
        std::int64_t strength = spot->GetStrength();
        if (Required(*spot) >= strength) continue;
        std::vector<UnitData*> leaders = TroopLeaders(*spot, false, false);
        for (UnitData* leader : leaders) leader->planningValue = leader->GetTroopValue();
        std::stable_sort(leaders.begin(), leaders.end(), [](const UnitData* a, const UnitData* b) {
          if (a->HasTroopActed() != b->HasTroopActed()) return a->HasTroopActed();
          return a->planningValue < b->planningValue;
        });
        for (UnitData* leader : leaders) {
          // With strength 1000, 700 required and troops of 100, 150 and 200, the first two go and
          // leave 750. The third would leave 550, so it stays.
          if (Required(*spot) >= strength - leader->planningValue) break;
          strength -= leader->planningValue;
          pool(leader, spot);
        }
      }
    }

    std::vector<UnitData*> present = TroopLeaders(*front, false, false);
    std::int32_t balance = 0;
    for (const UnitData* leader : present) balance += leader->frontLine ? 1 : -1;
    // A main front of a power with enough troops starts so low that the strength test does not
    // stop it, and it fills up to capacity. Otherwise filling ends once the strength exceeds the
    // requirement.
    std::int64_t gathered = shortHanded || BeyondCut(*front) ? std::int64_t{front->GetStrength()}
                                                             : std::int64_t{INT_MIN};
    std::size_t nextFront = 0, nextBack = 0;
    while (front->CountTroops() < front->capacity) {
      const bool frontLeft = nextFront < frontLine.size(), backLeft = nextBack < backLine.size();
      if (Required(*front) < gathered || (!frontLeft && !backLeft)) break;
      UnitData* leader = nullptr;
      // A balance of 0 or more calls for a back-line troop, a negative one for the front line, so
      // the two alternate. When one kind runs out the other fills in; the break above makes sure
      // that one is left.
      if ((balance >= 0 && backLeft) || !frontLeft) {
        leader = backLine[nextBack++];
        --balance;
      } else {
        leader = frontLine[nextFront++];
        ++balance;
      }
      MoveTroop(*leader, *leader->planningSpot, *front);
      gathered += leader->planningValue;
    }
  }
}

// Sends the unacted troops of each territory outside the main fronts toward the front. A territory
// picks a single destination, and when it finds none its troops stay.
void ComPowers::FeedFronts(PowerData& power, const std::set<SpotData*>& mainFronts) {
  GameData& data = Data();
  const std::vector<SpotData*>& fronts = Ctrl().frontSpots;
  std::vector<SpotData*> spots = power.GetSpots();
  ShuffleWithRand(spots);
  for (SpotData* base : spots) {
    if (mainFronts.count(base) != 0 || base->members.empty()) continue;
    std::vector<UnitData*> leaders = TroopLeaders(*base, true, true);
    if (leaders.empty()) continue;
    const std::int32_t tries = 1 + RandInt(0, 3);
    SpotData* destination = nullptr;
    // The fronts are tried from the start of the list, so the most wanted come first, and the
    // random number of tries limits how far down the search goes.
    for (std::int32_t i = 0; i < tries && i < static_cast<std::int32_t>(fronts.size()); ++i) {
      SpotData* stop = Map().MoveStopSpot(*base, *fronts[static_cast<std::size_t>(i)]);
      if (stop == nullptr || stop == base) continue;
      if (stop->FreeRoom() > 0) {
        destination = stop;
        break;
      }
      // When the full stopping place lies in the base's own zone, the search ends and the base
      // sends nobody. In another zone, a connected own territory with room is taken instead.
      if (data.IsSameZone(stop->id, base->id)) break;
      for (SpotData* other : data.GetZoneSpots(stop->id)) {
        if (other == stop || other->GetPower() != &power) continue;
        if (Map().IsSpotConnected(*base, *other, true) == 0) continue;
        if (other->FreeRoom() > 0) {
          destination = other;
          break;
        }
      }
      if (destination != nullptr) break;
    }
    if (destination == nullptr) continue;

    // The base is itself a front, but for a target past the cut. It may give troops, largest
    // first, while its requirement stays below the limit.
    const bool beyond = FrontOrder(*base) != kNoFront && BeyondCut(*base);
    std::int64_t limit = INT_MAX;
    if (beyond) {
      // With strength 1000 the limit is 900. If 400 is required and the troops are 300, 150 and
      // 100, the limit falls to 600, 450 and 350, so all three go and a fourth stays.
      limit = RoundHalfUp(base->GetStrength() * 0.9);
      SortByValueDescending(leaders);
    }
    const std::int32_t room = destination->FreeRoom();
    std::int32_t moved = 0;
    for (UnitData* leader : leaders) {
      if (moved >= room || Required(*base) >= limit) break;
      // A secondary front keeps at least one troop, however low its requirement.
      if (beyond && base->CountTroops() <= 1) break;
      // The value is read before the move, so that the limit falls by what the troop was worth in
      // the base.
      const std::int32_t value = leader->GetTroopValue();
      MoveTroop(*leader, *base, *destination);
      limit -= value;
      ++moved;
    }
  }
}
