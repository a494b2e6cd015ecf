/*
 * Searches the graph of territory icons and roads, walking outward from a start through each
 * node's neighbours with a queue. Records are matched to icons through the object table, and
 * ownership is asked of the records. The walks charge the work meter as they go and mark what they
 * have met in a ReachedNodes of their own, except FindRoute, which keeps distances. FindRoomFrom
 * can also move a troop; the other searches change no territory. GetReachableSpots and FindRoute
 * return references to members that their next call overwrites, so a caller that needs the result
 * longer must copy it.
 */
#include "campaign/map/RoadSearch.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <set>
#include <utility>

#include "campaign/map/ReachedNodes.h"
#include "campaign/map/Spot.h"
#include "core/Random.h"
#include "core/WorkMeter.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// Null and roads of either sort give null, so one test on the result covers them all.
Spot* AsIcon(SpotElm* node) {
  return node != nullptr && node->IsTerritory() ? dynamic_cast<Spot*>(node) : nullptr;
}

// A power without an id is treated as no power at all, so it can't match as an owner where this is
// asked first.
bool HasId(const PowerData* power) {
  return power != nullptr && !power->id.empty();
}

// What a walk costs a running script: each node taken from its queue and
// each node looked at from there, so that a search's charge grows with the
// map it visits. Free outside a script's run (the computer powers and the
// windows search the same map).
void ChargeNodes(std::size_t nodes) {
  WorkMeter::Charge(static_cast<std::int64_t>(nodes));
}

// The allowed records of a walk; empty allows every icon.
using RecordSet = std::set<const SpotData*>;

// A null power adds nothing. If no other power adds anything either, the set stays empty, and an
// empty set allows every icon.
void AddSpotsOf(const PowerData* power, RecordSet& into) {
  if (power == nullptr) return;
  const std::vector<SpotData*> spots = power->GetSpots();
  ChargeNodes(spots.size());
  for (SpotData* spot : spots) into.insert(spot);
}

bool Allowed(const RecordSet& allowed, const Spot* icon) {
  return allowed.empty() || allowed.count(icon->spot) != 0;
}

// From the start through roads (never escape roads) into allowed icons:
// the icon depth at which the goal is found, or -1.
std::int32_t HopsTo(Spot* start, Spot* goal, const RecordSet& allowed) {
  std::deque<std::pair<SpotElm*, std::int32_t>> queue{{start, 0}};
  ReachedNodes visited(start);
  while (!queue.empty()) {
    auto [node, depth] = queue.front();
    queue.pop_front();
    // The goal is recognised only once it leaves the queue, so it has to pass the allowed test
    // first: a set that isn't empty must hold the goal's record.
    if (node == goal) return depth;
    ChargeNodes(1 + node->neighbours.size());
    for (SpotElm* next : node->neighbours) {
      // Marking comes before the tests, so an escape road or a barred icon is judged once however
      // many nodes lead to it.
      if (!visited.Add(next)) continue;
      if (next->IsEscapeRoad()) continue;
      if (next->IsRoad()) {
        // A road keeps the depth of the icon before it; two icons joined by one road are 1 hop
        // apart, not 2.
        queue.emplace_back(next, depth);
      } else if (Spot* icon = AsIcon(next); icon && Allowed(allowed, icon)) {
        queue.emplace_back(next, depth + 1);
      }
    }
  }
  return -1;
}

}  // namespace

// The lookup is charged before it is made. The bit width stands for the steps of a search in a
// sorted set: 200 territories give 8 for each power.
PowerData* OwnerOf(const Spot& icon) {
  if (icon.spot == nullptr) return nullptr;
  // The record asks each power in turn whether its set of territories holds
  // the territory.
  if (const GameData* data = icon.spot->gameData)
    WorkMeter::ChargeEach(data->powers.size(), std::bit_width(data->spots.size()));
  return icon.spot->GetPower();
}

Spot* RoadSearch::IconOf(const SpotData* record) const {
  return record != nullptr ? AsIcon(FindSpotIcon(table_, record->id)) : nullptr;
}

bool RoadSearch::ZonesOff() const {
  return data_.ZonesOff();
}

// Mode 0 keeps the power's own icons, mode 1 those it does not own, and any other value keeps all.
// The mode filters only the result: the walk itself passes through everyone's land. The start is
// never in the list.
std::vector<Spot*> RoadSearch::GetSpotsWithinHops(Spot* start, const PowerData* power,
                                                  std::int32_t mode, std::int32_t limit) const {
  std::vector<Spot*> result;
  if (start == nullptr) return result;
  std::deque<std::pair<SpotElm*, std::int32_t>> queue{{start, 0}};
  ReachedNodes visited(start);
  while (!queue.empty()) {
    auto [node, depth] = queue.front();
    queue.pop_front();
    ChargeNodes(1);
    if (node->IsEscapeRoad()) continue;
    if (Spot* icon = AsIcon(node)) {
      // The owner is asked only when the mode keeps by it.
      if (icon != start) {
        const bool keep = mode == 0   ? (HasId(power) && OwnerOf(*icon) == power)
                          : mode == 1 ? (HasId(power) && OwnerOf(*icon) != power)
                                      : true;
        if (keep) result.push_back(icon);
      }
      // The depth rises on leaving an icon. With a limit of 1 the start passes on depth 1, its
      // neighbours across a road are kept at 1, and their own depth of 2 then ends the walk. A
      // limit of 0 finds nothing.
      ++depth;
    }
    // A breadth-first walk meets every node first at its least depth: what
    // lies past the limit would be neither kept nor walked through.
    if (depth > limit) continue;
    ChargeNodes(node->neighbours.size());
    for (SpotElm* next : node->neighbours) {
      if (visited.Add(next)) queue.emplace_back(next, depth);
    }
  }
  return result;
}

// Lists the power's territories that hold troops and can march to the target within the limit. The
// first search ignores who owns the land between, so each candidate is walked again through
// permitted territories alone.
std::vector<Spot*> RoadSearch::GetSortieSpots(Spot* target, PowerData* power, PowerData* ally,
                                              std::int32_t limit) const {
  std::vector<Spot*> result;
  if (target == nullptr) return result;
  for (Spot* spot : GetSpotsWithinHops(target, power, 0, limit)) {
    if (spot->spot == nullptr || spot->spot->CountTroops() == 0) continue;
    RecordSet allowed;
    AddSpotsOf(power, allowed);
    // Without an ally this adds the power's own territories a second time, which a set ignores.
    AddSpotsOf(ally != nullptr ? ally : OwnerOf(*spot), allowed);
    // The target usually belongs to someone else; left out of the set, it could not be reached.
    allowed.insert(target->spot);
    const std::int32_t hops = HopsTo(spot, target, allowed);
    // The permitted way may be longer than the one first found. With a limit of 2, a spot 2 hops
    // away through foreign land but 4 through its own is dropped.
    if (hops >= 0 && hops <= limit) result.push_back(spot);
  }
  return result;
}

// Returns the first territory of the power with room for a troop, walking outward from the start.
// Escape roads are walked like any other road here. With evict, a full territory can also serve,
// after one of its troops has been moved elsewhere; the call then changes the world even though it
// is const.
SpotData* RoadSearch::FindRoomFrom(Spot* start, PowerData* power, bool startCounts,
                                   bool countRetreats, bool evict) const {
  if (start == nullptr) return nullptr;
  std::deque<SpotElm*> queue{start};
  ReachedNodes visited(start);
  while (!queue.empty()) {
    SpotElm* node = queue.front();
    queue.pop_front();
    ChargeNodes(1 + node->neighbours.size());
    Spot* icon = AsIcon(node);
    if (icon != nullptr && (icon != start || startCounts) && icon->spot != nullptr) {
      SpotData& record = *icon->spot;
      // Another owner's territory is neither returned nor walked through, since its neighbours are
      // skipped too. The start escapes this test when startCounts is false, so a search can set
      // out from land the power does not hold.
      if (record.GetPower() != power) continue;
      if (record.HasRoomForTroop(countRetreats ? record.retreatCount : 0)) return &record;
      if (evict) {
        std::vector<UnitData*> leaders;
        record.GetTroopLeaders(leaders, false, false);
        // Only a troop whose leader is neither a master nor a talent may be moved out.
        auto plain = std::find_if(leaders.begin(), leaders.end(),
                                  [](UnitData* unit) { return !unit->IsMasterOrTalent(); });
        if (plain != leaders.end()) {
          // The troop moved out needs a place of its own first.
          if (SpotData* refuge = FindRoomFrom(icon, power, false, true, false)) {
            record.RemoveTroop(**plain, false);
            refuge->AddTroop(**plain);
            return &record;
          }
        }
      }
    }
    // Shuffling a copy leaves the node's own neighbour order alone, which other searches depend on
    // for their ties. Each entry swaps with one at or before it, so equally near territories come
    // up in random order. Every node expanded draws from Rand once per neighbour after the first.
    std::vector<SpotElm*> next = node->neighbours;
    for (std::size_t i = 1; i < next.size(); ++i) {
      std::swap(next[i], next[static_cast<std::size_t>(Rand()) % (i + 1)]);
    }
    for (SpotElm* near : next) {
      if (visited.Add(near)) queue.push_back(near);
    }
  }
  return nullptr;
}

// The start itself is never the answer, and each territory's retreatCount goes into the room test.
SpotData* RoadSearch::FindNearestFriendlySpot(Spot* start, PowerData* power, bool evict) const {
  if (!HasId(power)) return nullptr;
  return FindRoomFrom(start, power, false, true, evict);
}

// The start is tested first and is the answer if it has room. When its owner is null, the walk
// keeps to territories whose owner is null as well.
SpotData* RoadSearch::FindNearestSpotFrom(Spot* start) const {
  if (start == nullptr) return nullptr;
  return FindRoomFrom(start, OwnerOf(*start), true, false, false);
}

// Finds how far a march gets in one move along the route through its owner's land. The first step
// costs 1 whatever the zones, and each later step costs 1 only when it enters another zone. With a
// budget of 1 the march goes to the next territory and on through that zone, stopping before the
// first border after it. The start must not be null.
SpotData* RoadSearch::GetMoveStopSpot(SpotData* start, SpotData* target) {
  const std::vector<Spot*> route = FindRoute({start->GetPower()}, start, target, nullptr);
  if (route.empty()) return start;
  const std::int32_t budget = data_.GetContextInt("movement_num", 1);
  std::int32_t steps = 0;
  for (std::size_t j = 0; j + 1 < route.size(); ++j) {
    ChargeNodes(1);
    SpotData* here = route[j]->spot;
    if (here == target) return target;
    if (j == 0 || !data_.IsSameZone(here->id, route[j + 1]->spot->id)) ++steps;
    // The step just counted leads out of this territory and can't be paid for, so the march stops
    // here, short of it.
    if (steps > budget) return here;
  }
  return route.back()->spot;
}

// Collects the owner's territories that can be reached through its own land within the budget. The
// queue carries the cost so far, and an owner that is null or has no id reaches nothing.
const std::vector<SpotData*>& RoadSearch::GetReachableSpots(Spot* start, bool employment,
                                                            bool firstStepZone) {
  reachable_.clear();
  if (start == nullptr) return reachable_;
  const bool off = ZonesOff();
  const std::int32_t budget = off          ? 1000
                              : employment ? data_.GetContextInt("employ_range", 1)
                                           : data_.GetContextInt("movement_num", 1);
  const PowerData* owner = OwnerOf(*start);
  std::deque<std::pair<Spot*, std::int32_t>> queue{{start, 0}};
  ReachedNodes visited(start);
  while (!queue.empty()) {
    auto [node, cost] = queue.front();
    queue.pop_front();
    ChargeNodes(1 + node->neighbours.size());
    // Every step costs at least 1, so a cost of 0 marks the start, which is left out.
    if (cost > 0) reachable_.push_back(node->spot);
    std::vector<Spot*> inZone, outOfZone;
    for (SpotElm* near : node->neighbours) {
      Spot* candidate = nullptr;
      if (near->IsEscapeRoad()) continue;
      if (near->IsRoad()) {
        ChargeNodes(near->neighbours.size());
        for (SpotElm* end : near->neighbours) {
          // The road's end that isn't this node is the territory across it.
          if (end != node) {
            candidate = AsIcon(end);
            break;
          }
        }
      } else {
        candidate = AsIcon(near);
      }
      if (candidate == nullptr || candidate->spot == nullptr) continue;
      const bool same = node->spot && data_.IsSameZone(node->spot->id, candidate->spot->id);
      (same ? inZone : outOfZone).push_back(candidate);
    }
    // Steps within the zone go first because they can be free. A territory is settled by the first
    // arrival, so the order of the queue bears on the cost it gets.
    inZone.insert(inZone.end(), outOfZone.begin(), outOfZone.end());
    ChargeNodes(inZone.size());
    for (Spot* next : inZone) {
      if (!visited.Add(next)) continue;
      if (!HasId(owner) || OwnerOf(*next) != owner) continue;
      const bool crosses = !(node->spot && data_.IsSameZone(node->spot->id, next->spot->id));
      std::int32_t step;
      if (off) {
        // The cost stays at 1 however far the walk goes, so with zones off the budget never stops
        // it.
        step = 1;
      } else if (!firstStepZone) {
        // The first step costs 1 even across a zone border, and after that only borders cost. With
        // a budget of 1, each neighbour is in reach, and so is the land beyond it in the same
        // zone.
        step = cost == 0 ? 1 : cost + (crosses ? 1 : 0);
      } else {
        // Here a border costs extra on the first step too: crossing at once costs 2, so a budget
        // of 1 stays within the start's zone.
        step = (cost == 0 ? 1 : cost) + (crosses ? 1 : 0);
      }
      if (step <= budget) queue.emplace_back(next, step);
    }
  }
  return reachable_;
}

bool RoadSearch::BordersPower(Spot* start, const PowerData* power) const {
  if (start == nullptr || !HasId(power)) return false;
  const auto owned = [start, power](SpotElm* node) {
    const Spot* icon = AsIcon(node);
    // A road's neighbours include the start, which must not count as its own border.
    return icon != nullptr && icon != start && OwnerOf(*icon) == power;
  };
  // An icon's neighbours are roads, a road's its two ends: one hop is a
  // road's other end. Escape roads lead nowhere here.
  ChargeNodes(1 + start->neighbours.size());
  for (SpotElm* near : start->neighbours) {
    if (near->IsEscapeRoad()) continue;
    if (!near->IsRoad()) {
      if (owned(near)) return true;
      continue;
    }
    ChargeNodes(near->neighbours.size());
    if (std::any_of(near->neighbours.begin(), near->neighbours.end(), owned)) return true;
  }
  return false;
}

std::int32_t RoadSearch::IsSpotConnected(Spot* start, Spot* goal, bool ownOnly) const {
  if (start == goal) return -1;
  if (start == nullptr || goal == nullptr) return 0;
  // An owner without territories leaves the list empty, which allows every
  // territory.
  RecordSet allowed;
  // The goal must belong to the start's owner as well, or it is barred from the walk and the
  // answer is 0.
  if (ownOnly) AddSpotsOf(OwnerOf(*start), allowed);
  return HopsTo(start, goal, allowed) >= 0 ? 1 : 0;
}

// Without ownOnly the list of powers stays empty and the route may cross anyone's land.
const std::vector<Spot*>& RoadSearch::GetRoute(SpotData* start, SpotData* goal, bool ownOnly) {
  std::vector<PowerData*> powers;
  if (ownOnly && start != nullptr) powers.push_back(start->GetPower());
  return FindRoute(powers, start, goal, nullptr);
}

// Finds a shortest route in two passes: distances outward from the start, then a trace back from
// the goal. Roads count as nodes, so neighbouring territories are 2 apart. The route is empty when
// an icon is missing or no way exists, and holds one icon when start and goal are the same.
const std::vector<Spot*>& RoadSearch::FindRoute(const std::vector<PowerData*>& powers,
                                                SpotData* start, SpotData* goal, SpotData* extra) {
  route_.clear();
  Spot* from = IconOf(start);
  Spot* to = IconOf(goal);
  if (from == nullptr || to == nullptr) return route_;
  RecordSet allowed;
  for (const PowerData* power : powers) AddSpotsOf(power, allowed);
  // Adding a record to an empty set turns "every territory" into "this one only".
  if (extra != nullptr) allowed.insert(extra);
  // Powers without territories leave the list empty, which allows every
  // territory.

  std::map<const SpotElm*, std::int32_t> dist{{from, 0}};
  std::deque<SpotElm*> queue{from};
  std::int32_t best = 2147483647;
  bool found = false;
  while (!queue.empty()) {
    SpotElm* node = queue.front();
    queue.pop_front();
    ChargeNodes(1 + node->neighbours.size());
    const std::int32_t d = dist[node];
    // Once the goal has been met, nodes at its distance or beyond can't shorten the way.
    if (d >= best) continue;
    if (node == to) {
      best = d;
      found = true;
      continue;
    }
    for (SpotElm* next : node->neighbours) {
      if (next->IsEscapeRoad()) continue;
      if (Spot* icon = AsIcon(next); icon && !Allowed(allowed, icon)) continue;
      auto it = dist.find(next);
      if (it == dist.end()) {
        dist.emplace(next, d + 1);
        queue.push_back(next);
      } else if (d + 1 < it->second) {
        it->second = d + 1;
        queue.push_back(next);
      }
    }
  }
  if (!found) return route_;

  std::vector<SpotElm*> back{to};
  SpotElm* here = to;
  std::int32_t edge = dist[to];
  while (here != from) {
    ChargeNodes(1 + here->neighbours.size());
    SpotElm* nearest = nullptr;
    // Only a strictly smaller distance is accepted, so the trace comes nearer the start each time
    // and must end. From a goal at 4 it passes a road at 3, an icon at 2 and a road at 1 to the
    // start at 0. On a tie the first neighbour wins.
    std::int32_t nearestDist = edge;
    for (SpotElm* next : here->neighbours) {
      auto it = dist.find(next);
      if (it != dist.end() && it->second < nearestDist) {
        nearest = next;
        nearestDist = it->second;
      }
    }
    // The trace follows the neighbours of the far node, so a link known only to its near end can't
    // be followed back, and the route stays empty.
    if (nearest == nullptr) return route_;
    back.push_back(nearest);
    here = nearest;
    edge = nearestDist;
  }
  // The trace ran from goal to start: reading it backwards puts the start first, and the roads
  // drop out.
  for (auto it = back.rbegin(); it != back.rend(); ++it) {
    if (Spot* icon = AsIcon(*it)) route_.push_back(icon);
  }
  return route_;
}
