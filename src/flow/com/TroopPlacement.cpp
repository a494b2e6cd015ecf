// The troop moves of a computer power that do not follow zones: without
// zones every troop is taken out and placed again, troop by troop, in the
// territories facing the targets until each holds enough strength; at the
// end of the phase the master's troop may leave an exposed home.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Random.h"
#include "event/services/MapQueries.h"
#include "flow/com/ComPowers.h"
#include "flow/com/SpotWork.h"
#include "flow/com/TroopQueue.h"
#include "flow/turn/GameCtrl.h"
#include "flow/turn/Rounding.h"
#include "script/GameData.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// Without world links nothing counts as shown. The placement then finds an empty pool and puts
// every troop back where it stood.
bool IsShown(const SpotData& spot) {
  WorldLinks* links = GetWorldLinks();
  return links != nullptr && links->IsSpotShown(spot.id);
}

// Which parts of the power's own land the territories lie in, learnt as the
// placement asks.
class OwnRegions {
 public:
  // Holds a reference to the map queries, which must outlive this object. The numbers are kept for
  // one placement only and would be out of date after a change of land.
  explicit OwnRegions(MapQueries& map) : map_(map) {}
  bool Same(SpotData& a, SpotData& b) {
    if (&a == &b) return true;
    auto ia = region_.find(&a), ib = region_.find(&b);
    // Two numbered territories are compared by number alone, which spares a connection search for
    // each troop in the queue.
    if (ia != region_.end() && ib != region_.end()) return ia->second == ib->second;
    if (map_.IsSpotConnected(a, b, true) != 0) {
      // A known number is passed on: if a has 2 and b none, b gets 2. A new number is drawn only
      // when neither has one.
      const std::int32_t number = ia != region_.end()   ? ia->second
                                  : ib != region_.end() ? ib->second
                                                        : next_++;
      region_[&a] = region_[&b] = number;
      return true;
    }
    if (ia == region_.end()) region_[&a] = next_++;
    if (ib == region_.end()) region_[&b] = next_++;
    return false;
  }

 private:
  MapQueries& map_;
  std::map<const SpotData*, std::int32_t> region_;
  std::int32_t next_ = 0;
};

// Returns a list of its own, so the placement can strike territories from its pool without
// touching the power's land.
std::vector<SpotData*> ShownSpots(const PowerData& power) {
  std::vector<SpotData*> shown;
  for (SpotData* spot : power.GetSpots()) {
    if (IsShown(*spot)) shown.push_back(spot);
  }
  return shown;
}

void Erase(std::vector<SpotData*>& list, const SpotData* spot) {
  list.erase(std::remove(list.begin(), list.end(), spot), list.end());
}

// The troops and the strength of the territories a placement looks at,
// counted once each and followed as it places troops there.
class PlacedTroops {
 public:
  explicit PlacedTroops(GameData& data) : data_(data) {}
  // Counts on the first question and answers from memory afterwards. Troops that join later must
  // therefore come through Add, or the number goes stale.
  std::int32_t Troops(const SpotData& spot) {
    auto [at, fresh] = troops_.try_emplace(&spot, 0);
    if (fresh) at->second = spot.CountTroops();
    return at->second;
  }
  std::int32_t Strength(const SpotData& spot) {
    auto [at, fresh] = strength_.try_emplace(&spot, 0);
    if (fresh) at->second = spot.GetStrength();
    return at->second;
  }
  // The troop joins the territory: its troop leaders not there yet count.
  void Add(SpotData& spot, const UnitData& leader) {
    // Must be read before the troop joins: a first count taken afterwards would already include
    // the newcomers, and they would be added a second time.
    std::int32_t leaders = Troops(spot);
    std::set<std::string_view> seen;
    auto counts = [&](const std::string& id) {
      // Units already in the territory are in the count, and the set keeps an id that is listed
      // twice from counting twice. This test also needs the members as they were before AddTroop.
      if (spot.members.count(id) != 0 || !seen.insert(id).second) return;
      const UnitData* unit = data_.FindUnit(id);
      if (unit != nullptr && unit->troopLeader) ++leaders;
    };
    counts(leader.id);
    for (const std::string& id : leader.members) counts(id);
    spot.AddTroop(leader);
    troops_[&spot] = leaders;
    // Unlike the troop count, the strength is not carried forward but dropped, and is counted
    // afresh when next asked for.
    strength_.erase(&spot);
  }

 private:
  GameData& data_;
  std::map<const SpotData*, std::int32_t> troops_;
  std::map<const SpotData*, std::int32_t> strength_;
};

}  // namespace

// With 12 leaders the quarter is 3: a hero at index 7 changes places with a leader drawn from the
// front, one at index 3 stays. With fewer than 4 leaders the quarter is 0 and nothing happens.
void ComPowers::PutHeroForward(std::vector<UnitData*>& leaders, const UnitData* hero) {
  const auto quarter = static_cast<std::int32_t>(static_cast<double>(leaders.size()) * 0.25);
  auto at = std::find(leaders.begin(), leaders.end(), hero);
  if (quarter > 0 && at != leaders.end() && at - leaders.begin() > quarter) {
    std::swap(*at, leaders[static_cast<std::size_t>(RandInt(0, quarter))]);
  }
}

void ComPowers::RunNoZoneStep(GameCtrl& ctrl) {
  Bind(ctrl);
  GameData& data = Data();
  PowerData* power = Current();
  // The list of targets must not be empty, because the loop below takes its index modulo the
  // list's size.
  if (power == nullptr || ctrl.targetSpots.empty() || power->fixType == FixType::Hold) return;
  if (power == data.playerPower && ctrl.commissioned && ctrl.commissionNoMoves) return;
  const std::int32_t ambition = power->GetRate("yabo");

  // The troops in order, the player's hero among the first quarter.
  std::vector<UnitData*> leaders = power->GetTroopLeaders();
  const bool holdsPlayer = power->ContainsPlayer();
  if (holdsPlayer && power->stance >= 2) {
    ShuffleWithRand(leaders);
  } else {
    std::stable_sort(leaders.begin(), leaders.end(), [](const UnitData* a, const UnitData* b) {
      return a->planningValue > b->planningValue;
    });
  }
  if (holdsPlayer) PutHeroForward(leaders, data.hero);
  std::vector<UnitData*> frontLine, backLine, order;
  for (UnitData* leader : leaders) (leader->frontLine ? frontLine : backLine).push_back(leader);
  // Front and back troops alternate until one kind runs out: F1, F2, F3 and B1 become F1, B1, F2,
  // F3. Each kind keeps its own order.
  for (std::size_t i = 0; i < std::max(frontLine.size(), backLine.size()); ++i) {
    if (i < frontLine.size()) order.push_back(frontLine[i]);
    if (i < backLine.size()) order.push_back(backLine[i]);
  }

  // Only the troops leave: units outside a troop stay where they are.
  for (UnitData* leader : order) leader->planningSpot->RemoveTroop(*leader, false);
  // The troops have left their territories, but planningSpot still tells where each stood; the
  // queue's remainder is sent back by it at the end.
  TroopQueue queue(order);
  std::vector<SpotData*> pool = ShownSpots(*power);
  bool unlimited = false;
  OwnRegions regions(Map());
  // What the territories hold is counted once and followed as troops come:
  // a territory may hold thousands.
  PlacedTroops placed(data);

  // The targets in turn, round and round, until every troop stands. When
  // the pool, once without limits, runs out again with nothing placed since
  // it was refilled, the troops left belong to land that joins no territory
  // of the pool; they go back where they stood.
  bool placedSinceRefill = false;
  // Each round either places a troop or strikes a territory from the pool, so the loop comes to an
  // end.
  for (std::size_t t = 0; !queue.Empty(); ++t) {
    SpotData& target = *ctrl.targetSpots[t % ctrl.targetSpots.size()];
    if (pool.empty()) {
      if (unlimited && !placedSinceRefill) break;
      pool = ShownSpots(*power);
      unlimited = true;
      placedSinceRefill = false;
      if (pool.empty()) break;
    }
    std::vector<SpotData*> facing = Map().SpotsWithinHops(target, power, 0, 1);
    double share = target.GetPower() == data.playerPower && data.playerPower != nullptr ? 1.0 : 0.5;
    // For a target of strength 1000 that is not the player's, an ambition of 50 and a middle draw
    // give 0.5 + 0.25, a need of 750. A recent failed attack raises that to 3000.
    share += Rand() / 32768.0 * ambition * 0.01;
    std::int32_t need = RoundHalfUp(placed.Strength(target) * share);
    if (spotwork::FailedLately(*power, target, ctrl.turn)) need = RoundHalfUp(need * 4.0);
    if (ambition > RandInt(0, 100)) {
      // The ambitious power splits the need among the facing territories, for example 3000 among 3
      // as 1000 each. All of them count, even those no longer in the pool, and the lower bound of
      // 1 avoids a division by zero.
      need /= std::max<std::int32_t>(1, static_cast<std::int32_t>(facing.size()));
    }
    facing.erase(std::remove_if(facing.begin(), facing.end(),
                                [&pool](SpotData* s) {
                                  return std::find(pool.begin(), pool.end(), s) == pool.end();
                                }),
                 facing.end());
    // When no facing territory is left in the pool, the whole pool takes its place, the highest
    // gain first, so the remaining troops are still placed somewhere.
    if (facing.empty()) {
      facing = pool;
      std::stable_sort(facing.begin(), facing.end(),
                       [](const SpotData* a, const SpotData* b) { return a->gain > b->gain; });
    }

    for (SpotData* spot : facing) {
      if (queue.Empty()) break;
      std::int32_t placedHere = 0;
      std::int64_t rest = need;
      const std::int32_t limit = unlimited ? INT_MAX : spot->capacity;
      // The strength is tested only after a troop has been placed, so even a need of 0 draws one.
      // With a need of 750 and troops of 400, 300 and 200, the third brings the rest to -150 and
      // ends the loop.
      while (placed.Troops(*spot) < limit && !queue.Empty()) {
        bool moved = false;
        // Troops that stood here before are preferred, since staying does not cost them their
        // turn. Only then comes the first in the queue from the same connected land, which is
        // marked as having acted.
        UnitData* leader = queue.TakeFrom(*spot);
        if (leader == nullptr) {
          leader = queue.TakeFirstFrom(
              [&regions, spot](SpotData& stood) { return regions.Same(stood, *spot); });
          moved = true;
        }
        if (leader == nullptr) break;
        if (moved) leader->SetActedTurn();
        placed.Add(*spot, *leader);
        rest -= leader->planningValue;
        ++placedHere;
        if (rest < 1) break;
      }
      placedSinceRefill = placedSinceRefill || placedHere > 0;
      // facing is a list of its own, so striking from the pool does not disturb this loop. A
      // territory that met its need but has room stays in the pool for later targets.
      if (placed.Troops(*spot) >= limit || placedHere == 0) Erase(pool, spot);
    }
  }
  // These troops return without having moved, so their turn is not spent.
  for (UnitData* leader : queue.Left()) leader->planningSpot->AddTroop(*leader);
}

// Moves the master only when his home is thinly held and threatened, and either gives him a free
// place elsewhere or exchanges him with another leader. The player's own power is left alone.
void ComPowers::RelocateMaster(GameCtrl& ctrl) {
  Bind(ctrl);
  GameData& data = Data();
  PowerData* power = Current();
  if (power == nullptr || power == data.playerPower) return;
  UnitData* master = power->GetMaster();
  if (master == nullptr || master->id.empty()) return;
  SpotData* home = power->GetHomeSpot();
  if (home == nullptr) return;
  const std::int32_t troops = home->CountTroops();
  const std::vector<SpotData*> near = Map().SpotsWithinHops(*home, power, 0, 1);
  // Both conditions must hold for him to stay without further checks: a home with many troops but
  // no second territory near it is still examined.
  if (near.size() >= 2 && troops >= 2) return;
  const bool danger = std::any_of(near.begin(), near.end(), [&](SpotData* spot) {
    const std::vector<SpotData*> foreign = Map().SpotsWithinHops(*spot, power, 1, 1);
    // Neighbouring territories without members are no danger, so a home surrounded by empty land
    // is not left.
    return std::any_of(foreign.begin(), foreign.end(),
                       [](const SpotData* f) { return !f->members.empty(); });
  });
  if (!danger) return;

  struct Candidate {
    SpotData* spot;
    std::int32_t border;
    std::int32_t strength;
  };
  const bool zones = !data.ZonesOff();
  const std::vector<SpotData*> spots =
      zones ? Map().ReachableSpots(*home, false, false) : power->GetSpots();
  std::vector<Candidate> kept;
  for (SpotData* spot : spots) {
    // Home competes with the others only if another troop stands there. A master alone in it
    // leaves as soon as any other territory qualifies.
    if (spot == home && troops <= 1) continue;
    const auto ownNear =
        static_cast<std::int32_t>(Map().SpotsWithinHops(*spot, power, 0, 1).size());
    if (spot->CountTroops() == 0 && ownNear < 2) continue;
    if (zones) {
      // A master who has already acted this turn may still change places within his zone, but not
      // leave it.
      if (master->actedTurn >= ctrl.turn && !data.IsSameZone(spot->id, home->id)) continue;
    } else if (Map().IsSpotConnected(*home, *spot, true) == 0) {
      continue;
    }
    std::int32_t border = 0;
    if (data.playerPower != nullptr) {
      const auto playerNear =
          static_cast<std::int32_t>(Map().SpotsWithinHops(*spot, data.playerPower, 0, 1).size());
      // The border value is 0 at best and falls where the player's land outweighs the power's own:
      // 3 own and 2 of the player's give 3 - 4 = -1, while 4 own give 0.
      if (playerNear > 0) border = std::min(0, ownNear - 2 * playerNear);
    }
    kept.push_back({spot, border, spot->GetStrength()});
  }
  if (kept.empty()) return;
  // The border value outranks strength: a territory with 0 and strength 200 is preferred to one
  // with -1 and strength 900.
  std::stable_sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) {
    if (a.border != b.border) return a.border > b.border;
    return a.strength > b.strength;
  });
  SpotData* best = kept.front().spot;
  if (best == home) return;

  // With a place free the master simply moves in, and no other troop loses its turn.
  if (best->CountTroops() < best->capacity) {
    home->RemoveTroop(*master, false);
    best->AddTroop(*master);
    master->SetActedTurn();
    return;
  }
  std::vector<UnitData*> leaders;
  best->GetTroopLeaders(leaders, false, false);
  // In a full territory someone must make room, and only a leader who has not acted this turn can
  // be exchanged. If there is none, the master stays and keeps his turn.
  auto idle = std::find_if(leaders.begin(), leaders.end(),
                           [&ctrl](const UnitData* u) { return u->actedTurn < ctrl.turn; });
  if (idle == leaders.end()) return;
  UnitData* other = *idle;
  // Both troops are taken out before either is put in, so neither territory holds both at once.
  // The exchange costs both leaders their turn.
  home->RemoveTroop(*master, false);
  best->RemoveTroop(*other, false);
  best->AddTroop(*master);
  home->AddTroop(*other);
  master->SetActedTurn();
  other->SetActedTurn();
}
