// Recruiting of a computer power, paid from its treasury: its named
// characters win roamers within reach (vassals who lead a troop of their
// own, or mercenaries under contract), its leaders' troops are filled with
// hired soldiers, and new troop leaders ("staff") come where its
// territories have room. The player's roaming hero is asked instead.

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "core/Random.h"
#include "core/Sjis.h"
#include "core/WorldLimits.h"
#include "event/services/MapQueries.h"
#include "flow/GameEvent.h"
#include "flow/com/ComPowers.h"
#include "flow/com/SpotWork.h"
#include "flow/turn/GameCtrl.h"
#include "flow/turn/Rounding.h"
#include "flow/turn/TurnScreens.h"
#include "script/GameData.h"
#include "script/ListItems.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// Leaders nearer the front first, then the stronger.
bool CompareHireOrder(const UnitData* a, const UnitData* b) {
  // Leaders who face no target carry kNoFront, 1000000, and so sort to the end. Full ties compare
  // false both ways, and the stable sort then keeps their earlier order.
  if (a->planningIndex != b->planningIndex) return a->planningIndex < b->planningIndex;
  return a->planningValue > b->planningValue;
}

// Remembers where the roamer was found, since a vassal joins that territory and not the
// recruiter's own.
struct Roamer {
  UnitData* unit;
  SpotData* spot;
};

// The enabled roamers of each territory, hired free agents left out, each
// territory's in the order they began to roam.
using RoamersBySpot = std::map<std::string_view, std::vector<UnitData*>>;
// The keys are views of each unit's roamingSpot and not copies, so the map must not be consulted
// once a roamer has moved. EmployRoamers copies its candidates out first and builds a new map for
// each recruiter.
RoamersBySpot EnabledRoamersBySpot(const GameData& data) {
  RoamersBySpot bySpot;
  for (UnitData* unit : data.roamers) {
    if (unit->IsHiredFreeAgent() || !unit->IsEnabled()) continue;
    bySpot[unit->roamingSpot].push_back(unit);
  }
  return bySpot;
}

// A variable that is absent counts the same as one set to zero.
bool FreeToCall(GameData& data) {
  return !data.HasVar("@mode_samecall") || data.GetVar("@mode_samecall").number == 0;
}

}  // namespace

// Low loyalty makes a roamer dearer: a price of 1000 at loyalty 60 and a coefficient of 100 costs
// 1000 + 400 = 1400. A free agent then pays only a share of that, at 33 percent 462. Loyalty above
// 100 would lower the cost below the price.
std::int32_t ComPowers::EmploymentCost(const UnitData& roamer, const PowerData& power,
                                       std::int32_t price) {
  GameData& data = Data();
  const std::int32_t loyalty = power.GetLoyaltyOf(roamer);
  std::int32_t cost = SaturateInt32(
      std::int64_t{price} + RoundHalfUp(static_cast<double>(price) * (100 - loyalty) * 0.01 *
                                        data.GetContextInt("employ_price_coe", 100) * 0.01));
  if (roamer.IsFreeAgent()) {
    cost =
        RoundHalfUp(data.GetContextInt("arbeit_price_coe", 33) * static_cast<double>(cost) * 0.01);
  }
  return cost;
}

// Spends one try from a budget shared by the whole hiring pass. Both the search for staff names
// and the hiring of staff draw on it, so long lists cannot keep the pass running without end.
bool ComPowers::TakeHiringTry() {
  if (hiringTriesLeft_ == 0) return false;
  --hiringTriesLeft_;
  return true;
}

// True only when the player's hero has been asked, in which case the remaining hiring of this call
// is left out. The count of free places is handed on by reference, so vassals, soldiers and staff
// all draw on the same max_unit limit.
bool ComPowers::RecruitForPower(GameCtrl& ctrl) {
  Bind(ctrl);
  BeginHiring();
  GameData& data = Data();
  PowerData* power = Current();
  if (power == nullptr) return false;
  std::int32_t free = data.max_unit - power->CountSpotMembers();
  if (free <= 0) return false;
  std::vector<UnitData*> leaders = power->GetTroopLeaders();
  // New vassals are appended to leaders here, so they take part in the sorting and the hiring that
  // follow.
  if (EmployRoamers(free, leaders)) return true;

  // The front order is read anew for every leader, because the comparison below sorts by it and it
  // is valid only within the current step.
  for (UnitData* leader : leaders) {
    leader->planningIndex = leader->planningSpot != nullptr
                                ? spotwork::FrontOrder(*leader->planningSpot)
                                : spotwork::kNoFront;
  }
  std::stable_sort(leaders.begin(), leaders.end(), CompareHireOrder);

  // The power's own list, then every hiring name of its territories once.
  // The territories' lists are read where they lie, their first entries up
  // to a hiring list's bound in all: a power holding hundreds of
  // territories with long lists reads no more each phase.
  std::vector<std::string> hiring = power->GetMerceList();
  std::set<std::string> local;
  std::size_t read = 0;
  for (SpotData* spot : power->GetSpots()) {
    for (const char* key : {"merce", "monster"}) {
      const ScriptBlock* list = data.FindScenarioPropertyList("spot", spot->id, key);
      if (list == nullptr) continue;
      for (std::size_t i = 0; i < list->items.size() && read < kMostMercenaries; ++i, ++read) {
        local.insert(ListItemText(list->items[i].get()));
      }
    }
  }
  // Only the territories' names are unique among themselves. A name that also stands in the
  // power's own list is entered twice and so comes up more often after the shuffle.
  hiring.insert(hiring.end(), local.begin(), local.end());
  hiring.erase(std::remove(hiring.begin(), hiring.end(), std::string()), hiring.end());
  ShuffleWithRand(hiring);

  // The master's troop is filled first, while money and places last. The swap sends the former
  // first leader to the master's old place; the others keep their order.
  UnitData* master = power->GetMaster();
  auto first = std::find(leaders.begin(), leaders.end(), master);
  if (first != leaders.end()) std::iter_swap(first, leaders.begin());
  // Existing troops are filled before new ones are founded, so staff get only the places and the
  // money that remain.
  HirePowerMercenaries(free, leaders, hiring);
  HireStaffUnits(free, hiring, leaders);
  return false;
}

// Each recruiter wins at most one roamer per call, as a success leaves his candidate loop. Returns
// true only when the hero was asked; other successes change free, leaders and the treasury
// directly.
bool ComPowers::EmployRoamers(std::int32_t& free, std::vector<UnitData*>& leaders) {
  GameData& data = Data();
  PowerData* power = Current();
  if (power == nullptr) return false;
  const bool diplomacy = power->IsDiplomacyOn();
  bool dominanceKnown = false;
  bool dominant = false;
  // The dominant power is worked out at most once per call, and only when a free agent's ambition
  // draw makes the answer matter.
  auto isDominant = [&] {
    if (!dominanceKnown) dominant = Ctrl().GetDominantPower() == power;
    dominanceKnown = true;
    return dominant;
  };
  const std::int32_t bad = data.GetContextInt("compati_bad", 0);
  const std::int32_t contract = data.GetContextInt("arbeit_turn", 3);

  // A separate list is needed because leaders grows inside the loop, which could invalidate an
  // iteration over it. It also means that a vassal won here does not recruit in the same call.
  std::vector<UnitData*> recruiters;
  for (UnitData* leader : leaders) {
    if (leader->IsMasterOrTalent()) recruiters.push_back(leader);
  }
  for (UnitData* recruiter : recruiters) {
    if (free <= 0) break;
    SpotData* home = recruiter->planningSpot;
    if (home == nullptr) continue;
    // The recruiter's own territory comes first, so roamers at home are tried before those farther
    // away; the loop below keeps it from being listed twice.
    std::vector<SpotData*> spots{home};
    for (SpotData* spot : Map().ReachableSpots(*home, true, false)) {
      if (spot != home) spots.push_back(spot);
    }
    std::vector<Roamer> candidates;
    // A free agent under a running contract serves its employer and is no
    // candidate: it stays a roamer, so every recruiter of this call would
    // otherwise find it again and the power would pay and record the same
    // contract once per recruiter (and its employer's wars would raise one
    // army per recorded contract). The roamers are walked once for the
    // recruiter, not once for each territory it reaches.
    const RoamersBySpot roaming = EnabledRoamersBySpot(data);
    for (SpotData* spot : spots) {
      auto at = roaming.find(spot->id);
      if (at == roaming.end()) continue;
      for (UnitData* unit : at->second) candidates.push_back({unit, spot});
    }

    for (const Roamer& candidate : candidates) {
      if (free <= 0) break;
      UnitData& roamer = *candidate.unit;
      const bool hero = roamer.hero;
      const bool freeAgent = roamer.IsFreeAgent();
      if (hero && roamer.actedTurn >= Turn()) continue;
      if (freeAgent && !hero) {
        // With a power rate of 30 a draw of 31 or more sends the agent away. An agent whose own
        // value exceeds the second draw also refuses, but only if this power is the dominant one.
        if (!diplomacy || RandInt(0, 100) > power->GetRate("yabo") ||
            (roamer.GetPercentValue("yabo") > RandInt(0, 100) && isDominant())) {
          data.MoveRoamerAway(*power, roamer);
          continue;
        }
      } else if (freeAgent && !diplomacy) {
        continue;
      }
      const std::int32_t loyalty = power->GetLoyaltyOf(roamer);
      if (loyalty <= bad) {
        // Spending the hero's turn keeps later recruiters of this turn from weighing him again.
        if (hero) roamer.actedTurn = Turn();
        continue;
      }
      // A vassal brings a troop and needs a place for it in the territory where he roams. A free
      // agent stays a roamer and takes none.
      if (!freeAgent && candidate.spot->CountTroops() >= candidate.spot->capacity) continue;
      const std::int32_t cost = EmploymentCost(roamer, *power, roamer.GetValueAny("price").number);
      // The hero is asked whatever the treasury holds, since his payment is made only in
      // AcceptEmployOffer. Another free agent the power cannot pay is moved away, while a would-be
      // vassal stays where he is.
      if (power->money < cost && !hero) {
        if (freeAgent) data.MoveRoamerAway(*power, roamer);
        continue;
      }
      if (!UnitData::CanEmploy(roamer, *recruiter)) continue;

      if (hero) {
        // The turn is marked before the question, so the hero gets no second offer this turn
        // whatever he answers. offerUnit and offerSpot carry the offer over to AcceptEmployOffer;
        // no money changes hands yet.
        roamer.actedTurn = Turn();
        Ctrl().offerUnit = &roamer;
        Ctrl().offerSpot = candidate.spot;
        Screens().ResetInputState();
        Ask(power->GetName() + (freeAgent ? Sjis("から傭兵契約を求められました。\n応じますか？")
                                          : Sjis("から仕官を求められました。\n応じますか？")),
            "employ_hero");
        return true;
      }
      if (freeAgent) {
        // The agent joins neither leaders nor a territory, so free stays as it is. The recorded
        // contract is what bars him from the candidates of the next recruiter.
        data.AddMercenaryContract(power, roamer.id, contract);
        roamer.rank = 0;
        power->money = SaturateInt32(std::int64_t{power->money} - cost);
        Ctrl().QueueMessage(roamer.id, roamer.id, 2);
        Notice(power->GetName() + Sjis("が") + roamer.GetName() + Sjis("\nと傭兵契約を結びました"),
               30, "decide2", roamer.definition, roamer.id);
        CentreOn(candidate.spot);
        break;
      }
      SpotData& spot = *candidate.spot;
      // He must leave the roamers before his troop joins the territory, or he would stand in both
      // places.
      data.RemoveRoamer(&roamer);
      spot.AddTroop(roamer);
      roamer.troopLeader = true;
      roamer.retainer = false;
      roamer.merits = 0;
      roamer.loyalty = loyalty;
      roamer.money = SaturateInt32(std::int64_t{roamer.money} + cost);
      // The later hiring steps treat him like any other leader, so the planning fields are filled
      // at once: planningSpot in particular decides where his soldiers are entered and where staff
      // is sought.
      roamer.planningIndex = spotwork::FrontOrder(spot);
      roamer.planningValue = roamer.GetTroopValue();
      roamer.planningSpot = &spot;
      roamer.actedTurn = Turn();
      power->money = SaturateInt32(std::int64_t{power->money} - cost);
      leaders.push_back(&roamer);
      Ctrl().QueueMessage(roamer.id, roamer.id, 2);
      Notice(power->GetName() + Sjis("の\n") + recruiter->GetNameWithClass() + Sjis("が\n") +
                 roamer.GetNameWithClass() + Sjis("を登用しました"),
             10, "decide2", roamer.definition, roamer.id);
      CentreOn(&spot);
      --free;
      break;
    }
  }
  return false;
}

// Fills the troops in the order of leaders, so whoever stands first has first claim on money and
// places. HireStaffUnits calls it again with a single leader for each new troop.
void ComPowers::HirePowerMercenaries(std::int32_t& free, const std::vector<UnitData*>& leaders,
                                     const std::vector<std::string>& hiring) {
  GameData& data = Data();
  PowerData* power = Current();
  if (power == nullptr) return;
  const UnitData* master = power->GetMaster();
  const bool keepFamily =
      power == data.playerPower || (master != nullptr && master->hero) || FreeToCall(data);
  for (UnitData* leader : leaders) {
    if (free <= 0 || power->money < 10) break;
    // With 5 places open in the troop but only 3 left to the power, 3 soldiers are asked for. A
    // full troop is passed over without ending the loop.
    const std::int32_t places = std::min(FreePlaces(Member, leader->members.size()), free);
    if (places <= 0) continue;
    SpotData* spot = leader->planningSpot;
    for (UnitData* unit :
         HireTroopSoldiers(*leader, power->money, places, keepFamily, hiring, true)) {
      unit->actedTurn = Turn();
      // The soldiers must be members of the territory as well as of the troop. A leader without a
      // planning territory still gets them, but they are entered nowhere.
      if (spot != nullptr) spot->members.insert(unit->id);
      --free;
    }
  }
}

// Works in two passes: a scratch unit is made from each hiring name to learn which names can lead
// a troop, then each leader's territory, or a reachable one with room, is filled with new leaders
// drawn from those names.
void ComPowers::HireStaffUnits(std::int32_t& free, const std::vector<std::string>& hiring,
                               const std::vector<UnitData*>& leaders) {
  GameData& data = Data();
  PowerData* power = Current();
  if (power == nullptr) return;
  std::vector<std::string> staff;
  UnitData probe;
  for (const std::string& name : hiring) {
    // Running out of tries here keeps the names found so far. As the hiring list was shuffled, the
    // cut does not favour its beginning.
    if (!TakeHiringTry()) break;
    data.CreateTempUnit(name, power, probe);
    if (power->IsStaffCandidate(probe)) staff.push_back(name);
  }
  if (staff.empty()) return;

  // Remembers territories found without room, so that several leaders in the same one cause only
  // one search of its surroundings.
  std::set<const SpotData*> full;
  for (UnitData* leader : leaders) {
    if (free < 1 || power->money < 10) break;
    SpotData* spot = leader->planningSpot;
    if (spot == nullptr || full.count(spot) != 0) continue;
    std::int32_t room = spot->FreeRoom();
    if (room < 1) {
      full.insert(spot);
      std::vector<SpotData*> others = Map().ReachableSpots(*spot, true, false);
      // The first territory with room in a random order is taken, which spreads new troops instead
      // of filling the same neighbour each time.
      ShuffleWithRand(others);
      SpotData* roomy = nullptr;
      for (SpotData* other : others) {
        if (other->FreeRoom() >= 1) {
          roomy = other;
          break;
        }
      }
      if (roomy == nullptr) continue;
      spot = roomy;
      room = spot->FreeRoom();
    }
    room = std::min(room, free);
    ShuffleWithRand(staff);
    // The marks hold for one leader's territory and are cleared for the next. Counting them ends
    // the loop once no name is left to try; without that it would circle for ever while room and
    // money for nothing remained.
    std::vector<bool> unaffordable(staff.size(), false);
    std::size_t marked = 0;
    for (std::size_t i = 0;
         room >= 1 && free >= 1 && marked < staff.size() && data.HasRoomForUnit(); ++i) {
      // The names are gone through in a circle: with 3 names, i = 4 is the second one again, so
      // the same name can be hired several times. Marked names are passed without spending a try.
      const std::size_t at = i % staff.size();
      if (unaffordable[at]) continue;
      // Leaves the whole method, since the next leaders would find the shared budget empty too.
      if (!TakeHiringTry()) return;
      // The price is read from the scratch unit first, so that no real unit exists yet if the
      // treasury falls short.
      data.CreateTempUnit(staff[at], power, probe);
      const std::int32_t price = probe.GetValueAny("price").number;
      if (power->money < price) {
        unaffordable[at] = true;
        ++marked;
        continue;
      }
      UnitData* unit = data.CreateUnit(staff[at], power, false);
      // A failed creation marks the name like an unaffordable one, otherwise the loop would return
      // to it again and again.
      if (unit == nullptr) {
        unaffordable[at] = true;
        ++marked;
        continue;
      }
      unit->troopLeader = true;
      unit->actedTurn = Turn();
      // Must be set before the soldiers are hired below, as HirePowerMercenaries reads it to enter
      // them in the territory.
      unit->planningSpot = spot;
      spot->AddTroop(*unit);
      power->money = SaturateInt32(std::int64_t{power->money} - price);
      --free;
      --room;
      // The soldiers are paid from what the leader's price left over. They lower free but not
      // room, which is why the loop checks both.
      HirePowerMercenaries(free, {unit}, hiring);
    }
  }
}

// Completes the offer that EmployRoamers stored, and does nothing if there is none. The paying
// power is not stored with the offer: the current power must still be the one that asked. The cost
// is worked out again here.
void ComPowers::AcceptEmployOffer(GameCtrl& ctrl) {
  Bind(ctrl);
  GameData& data = Data();
  PowerData* power = Current();
  UnitData* hero = ctrl.offerUnit;
  SpotData* spot = ctrl.offerSpot;
  if (power == nullptr || hero == nullptr || spot == nullptr) return;
  const std::int32_t cost = EmploymentCost(*hero, *power, hero->GetValue("price").number);
  power->money = SaturateInt32(std::int64_t{power->money} - cost);
  std::string text;
  // Under a contract the hero stays among the roamers and keeps no place in a territory. Unlike
  // the other free agents, he is credited with the money.
  if (hero->IsFreeAgent()) {
    data.AddMercenaryContract(power, hero->id, data.GetContextInt("arbeit_turn", 3));
    hero->money = SaturateInt32(std::int64_t{hero->money} + cost);
    hero->rank = 0;
    text = power->GetName() + Sjis("と傭兵契約を結びました。\n契約金") + std::to_string(cost) +
           Sjis("を受け取りました。");
  } else {
    data.RemoveRoamer(hero);
    hero->money = SaturateInt32(std::int64_t{hero->money} + cost);
    hero->troopLeader = true;
    hero->retainer = false;
    hero->merits = 0;
    // The hero starts with full loyalty, where other vassals start with the loyalty the power
    // worked out for them.
    hero->loyalty = 100;
    hero->rank = 0;
    spot->AddTroop(*hero);
    hero->SetActedTurn();
    power->RollStance();
    text = power->GetName() + Sjis("に仕官しました。\n支度金") + std::to_string(cost) +
           Sjis("を受け取りました。");
  }
  const std::string join = hero->GetUnitValue("join").text;
  if (!join.empty()) ctrl.Flow().ShowWorldTalk(join, hero);
  Notice(text, 500, "decide2");
  CentreOn(spot);
}
