// The actor phase: before the powers take their turns, the world's named
// characters act on their own. An acting troop leader recruits roamers at
// his territory, a free agent hires soldiers with his own money, and a
// disloyal or ambitious character may break away, take his troop to a
// neutral territory (or one of the player's) and fight for it.

#include <algorithm>
#include <climits>

#include "core/Random.h"
#include "core/Sjis.h"
#include "event/services/MapQueries.h"
#include "flow/com/ComPowers.h"
#include "flow/turn/GameCtrl.h"
#include "flow/turn/Rounding.h"
#include "flow/turn/TurnScreens.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// Marks a roamer who refuses the employer; as the largest cost it sorts behind the others.
constexpr std::int32_t kNoHire = INT_MAX;

// Heaviest first. The sort is stable, so territories of equal weight keep the order of the shuffle
// before it and chance decides between them.
void SortByWeight(std::vector<ComPowers::RaiseSpot>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const ComPowers::RaiseSpot& a, const ComPowers::RaiseSpot& b) {
                     return a.weight > b.weight;
                   });
}

// The scenario's own setting wins over the context's; with neither the result is 0.
std::int32_t ActorPercent(GameData& data) {
  if (data.HasProperty("scenario", "actor_per", data.ScenarioName())) {
    return data.GetProperty(data.ScenarioName(), "actor_per", "scenario").number;
  }
  return data.GetContextInt("actor_per", 0);
}

// A roaming free agent fills a troop of its own size when it has one.
std::int32_t TroopSize(const UnitData& leader) {
  const std::int32_t own = leader.IsFreeAgent() ? leader.GetUnitValue("arbeit_capacity").number : 0;
  // A capacity of 0 means none was set, so the general troop size applies.
  return own != 0 ? own : Member;
}

struct Candidate {
  UnitData* unit;
  std::int32_t cost;
  std::int32_t loyalty;
};

}  // namespace

// One more place is taken off for the leader, who is not counted among the members: size 8 with 3
// members leaves 4. An overfull troop gives a negative number, which callers must clamp or test
// for.
std::int32_t ComPowers::FreePlaces(std::int32_t size, std::size_t members) {
  return SaturateInt32(std::int64_t{size} - static_cast<std::int64_t>(members) - 1);
}

// Can be called again to go on where it stopped: the list and the cursor live in the controller. A
// step ends after the first defection or at the end of the list, and only the latter moves on to
// the next phase. An empty list that stays empty after filling ends the phase in the same call.
void ComPowers::RunActorStep(GameCtrl& ctrl) {
  Bind(ctrl);
  BeginHiring();
  GameData& data = Data();
  const std::int32_t actorPercent = ActorPercent(data);
  if (ctrl.actorList.empty()) {
    for (const auto& [id, record] : data.units) {
      UnitData* unit = record.get();
      const bool roaming = !unit->roamingSpot.empty();
      // A roamer whose enabling turn still lies ahead takes no part yet.
      if (roaming && unit->enableTurn > ctrl.turn) continue;
      if (!unit->talent || unit->master || !(unit->troopLeader || roaming) || unit->hero) continue;
      if (unit->actor) {
        ctrl.actorList.push_back(unit);
        continue;
      }
      // Free agents that do not act hire their soldiers here, while the list is built; acting ones
      // hire later, when their own turn in the list comes.
      if (unit->IsFreeAgent()) HireMercenaries(*unit);
      // The random number is drawn before the power is tested, so units outside the player's power
      // use one up as well. Swapping the tests would change the random sequence of a seeded game.
      if (RandInt(0, 100) < actorPercent && unit->IsInPlayerPower()) ctrl.actorList.push_back(unit);
    }
    ShuffleWithRand(ctrl.actorList);
  }
  // Both lists are built anew on each step, because a defection in the step before may have
  // changed who holds which territory.
  const std::vector<RaiseSpot> raise = BuildRaiseList();
  const std::vector<RaiseSpot> steal = BuildStealList();
  const bool testLoyalty = LoyaltyTestsRun();

  while (ctrl.actorCursor < static_cast<std::int32_t>(ctrl.actorList.size())) {
    // The cursor moves on before the character acts, so one whose defection ends the step is not
    // taken again on the next.
    UnitData& unit = *ctrl.actorList[static_cast<std::size_t>(ctrl.actorCursor++)];
    // Tested again here because the list may be out of date: a character hired earlier in the
    // phase, for example, no longer leads a troop.
    if (!unit.IsLeaderOrRoamer() || unit.master) continue;
    if (unit.actor && unit.money > 10) {
      EmployPersons(unit);
      if (unit.IsFreeAgent()) HireMercenaries(unit);
    }
    if (testLoyalty && CheckLoyalty(unit, raise, steal)) break;
  }
  if (ctrl.actorCursor >= static_cast<std::int32_t>(ctrl.actorList.size())) ctrl.NextPhase();
}

std::vector<ComPowers::RaiseSpot> ComPowers::BuildRaiseList() {
  std::vector<SpotData*> spots;
  Data().CollectRaisableSpots(spots);
  std::vector<RaiseSpot> list;
  for (SpotData* spot : spots) list.push_back(WeighRaiseSpot(*spot));
  ShuffleWithRand(list);
  SortByWeight(list);
  return list;
}

std::vector<ComPowers::RaiseSpot> ComPowers::BuildStealList() {
  GameData& data = Data();
  std::vector<RaiseSpot> list;
  // Stealing the player's territories is possible only where the variable exists and equals 1;
  // otherwise the empty list makes CheckLoyalty skip that part.
  if (data.playerPower == nullptr || !data.HasVar("@mode_steal") ||
      data.GetVar("@mode_steal").number != 1) {
    return list;
  }
  std::vector<SpotData*> spots = data.playerPower->GetSpots();
  ShuffleWithRand(spots);
  // The cut comes after the shuffle and before the sort, so the ten are a random choice and not
  // simply the ones with the highest gain.
  if (spots.size() > 10) spots.resize(10);
  for (SpotData* spot : spots) list.push_back({spot, spot->gain, spot->GetStrength()});
  SortByWeight(list);
  return list;
}

// Loyalty is no longer tested once one power dominates the map, which ends the defections. With no
// dominant power, or no territory shown, the tests go on; the latter also avoids a division by
// zero.
bool ComPowers::LoyaltyTestsRun() {
  GameData& data = Data();
  PowerData* dominant = Ctrl().GetDominantPower();
  if (dominant == nullptr) return true;
  WorldLinks* links = GetWorldLinks();
  std::int32_t shown = 0;
  for (const auto& [id, spot] : data.spots) {
    if (links != nullptr && links->IsSpotShown(id)) ++shown;
  }
  if (shown == 0) return true;
  // With the default of 80, a power holding 30 of 40 shown territories (0.75) still lets the tests
  // run, and one holding 36 (0.9) stops them.
  return data.GetContextInt("raise_most_power", 80) * 0.01 >
         static_cast<double>(dominant->territories.size()) / shown;
}

ComPowers::RaiseSpot ComPowers::WeighRaiseSpot(SpotData& spot) {
  const std::vector<SpotData*> near = Map().SpotsWithinHops(spot, nullptr, 2, 1);
  RaiseSpot weighed{&spot, spot.gain, spot.GetStrength()};
  // With no territory nearby the weight stays the plain gain, and the division below is avoided.
  if (!near.empty()) {
    const auto neutral =
        std::count_if(near.begin(), near.end(), [](const SpotData* s) { return s->IsNeutral(); });
    // Neutral surroundings raise the weight up to elevenfold: a gain of 100 with 2 of 4 neighbours
    // neutral gives (0.5 * 10 + 1) * 100 = 600, and with none neutral it stays 100.
    weighed.weight = RoundHalfUp(
        (static_cast<double>(neutral) / static_cast<double>(near.size()) * 10 + 1) * spot.gain);
  }
  return weighed;
}

void ComPowers::EmployPersons(UnitData& actor) {
  GameData& data = Data();
  const bool freeAgent = actor.IsFreeAgent();
  const bool roaming = !actor.roamingSpot.empty();
  // Free agents may employ wherever they are; others must lead a troop, hold a rank or be a
  // master, and not be roaming.
  if (!freeAgent && !((actor.master || actor.rank > 0) && !roaming && actor.troopLeader)) return;
  SpotData* spot = actor.GetSpotData();
  if (spot == nullptr) return;
  const std::int32_t value = actor.CalcValue(true);
  // Counted as if the troop were empty, so this is the full capacity that members.size() is
  // compared with below. The clamp to 0 must come before the cast, as a negative number would turn
  // into a huge unsigned one.
  const auto places = static_cast<std::size_t>(std::max(FreePlaces(TroopSize(actor), 0), 0));

  std::vector<UnitData*> roamers;
  data.CollectRoamers(roamers, std::string_view(spot->id), 0, true);
  std::vector<Candidate> candidates;
  const double coefficient = data.GetContextInt("employ_price_coe", 100) * 0.01;
  const std::int32_t bad = data.GetContextInt("compati_bad", 0);
  for (UnitData* roamer : roamers) {
    const std::int32_t loyalty = UnitData::GetLoyalty(*roamer, &actor);
    if (loyalty <= bad) {
      candidates.push_back({roamer, kNoHire, 0});
      continue;
    }
    const std::int32_t price = roamer->GetValue("price").number;
    // Less loyalty costs more: price 200, loyalty 70 and a coefficient of 100 percent give 200 +
    // 0.3 * 200 = 260, while loyalty 100 costs the bare price.
    const std::int64_t cost =
        std::int64_t{price} + RoundHalfUp((100 - loyalty) * 0.01 * price * coefficient);
    candidates.push_back({roamer, SaturateInt32(cost), loyalty});
  }
  // The cheapest are tried first, and equal costs keep the order in which the roamers were
  // collected.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });

  // Ordinary soldiers who can make room in a full troop; masters and talents are kept. They are
  // taken from the back, so the last in the troop goes first.
  std::vector<UnitData*> dismissable;
  for (UnitData* member : actor.GetTroop()) {
    if (member != &actor && !member->IsMasterOrTalent()) dismissable.push_back(member);
  }
  for (const Candidate& candidate : candidates) {
    if (actor.members.size() >= places && dismissable.empty()) break;
    UnitData& newcomer = *candidate.unit;
    if (newcomer.hero || !newcomer.members.empty() || candidate.cost == kNoHire) continue;
    // An acting newcomer, or one hired by a free agent, joins only an employer of clearly greater
    // value. The margin is drawn between half of yabo and the whole: a newcomer worth 1000 with a
    // draw of 40 needs an employer worth more than 1400.
    if (newcomer.actor || freeAgent) {
      const std::int32_t y = newcomer.GetPercentValue("yabo");
      const std::int32_t a = y / 2 + static_cast<std::int32_t>(Rand() / 32768.0 * (y - y / 2));
      if (value <= RoundHalfUp(newcomer.CalcValue(true) * (a * 0.01 + 1))) continue;
    }
    if (!UnitData::CanJoinTroop(newcomer, actor) || actor.money < candidate.cost) continue;

    data.RemoveRoamer(&newcomer);
    if (actor.members.size() >= places) {
      UnitData* dropped = dismissable.back();
      dismissable.pop_back();
      auto it = std::find(actor.members.begin(), actor.members.end(), dropped->id);
      if (it != actor.members.end()) actor.members.erase(it);
      // The dismissed soldier must leave the territory's list as well as the troop, or the
      // territory would go on counting him.
      spot->members.erase(dropped->id);
    }
    // The members of a roaming troop are not entered in the territory's list.
    if (!roaming) spot->members.insert(newcomer.id);
    actor.members.insert(actor.members.begin(), newcomer.id);
    actor.money = SaturateInt32(std::int64_t{actor.money} - candidate.cost);
    // The price goes to the newcomer's own purse and is not lost.
    newcomer.money = SaturateInt32(std::int64_t{newcomer.money} + candidate.cost);
    newcomer.troopLeader = false;
    newcomer.retainer = true;
    newcomer.merits = 0;
    // Loyalty starts at the value worked out towards this employer, the same one that set the
    // price.
    newcomer.loyalty = candidate.loyalty;

    Ctrl().QueueMessage(newcomer.id, newcomer.id, 2);
    Notice(actor.GetNameWithClass() + Sjis("が\n") + newcomer.GetNameWithClass() +
               Sjis("を仲間に加えました"),
           10, "decide2", newcomer.definition, newcomer.id);
    CentreOn(spot);
  }
}

// Fills up to the given places with one kind of soldier: first units of the leader's own class,
// then, if that made none, the first name in the lists that can join and be paid for. The money is
// a reference and is reduced by what was bought, so the caller chooses whose purse pays. The
// result holds the units made, already entered as members of the leader.
std::vector<UnitData*> ComPowers::HireTroopSoldiers(UnitData& leader, std::int32_t& money,
                                                    std::int32_t places, bool keepFamilyClass,
                                                    const std::vector<std::string>& extraNames,
                                                    bool withOwnLists) {
  GameData& data = Data();
  std::vector<UnitData*> made;
  if (places <= 0) return made;
  PowerData* power = leader.GetPower();
  // Places from a troop size near the 32-bit limit (the context's member, a
  // free agent's arbeit_capacity) are filled until the world holds its most
  // units.
  auto affordable = [&money, places, &data](std::int32_t price) {
    // Money 350 at a price of 100 buys 3, even with 5 places free. A price of 0 or less must not
    // be divided by, so a large fixed count stands in and the places or the units left set the
    // limit.
    const std::int32_t count = price > 0 ? money / price : 10000;
    const auto left = static_cast<std::int32_t>(std::min<std::size_t>(data.UnitsLeft(), INT_MAX));
    return std::min({count, places, left});
  };
  auto pay = [&money](std::int32_t count, std::int32_t price) {
    money = SaturateInt32(std::int64_t{money} - std::int64_t{count} * price);
  };

  if (UnitData* sample = data.PreviewSameClassCall(leader, keepFamilyClass)) {
    if (UnitData::CanJoinTroop(*sample, leader)) {
      const std::int32_t price = sample->GetValueAny("price").number;
      const std::int32_t count = affordable(price);
      for (std::int32_t i = 0; i < count; ++i) {
        UnitData* unit = data.CallSameClassUnit(leader, power, keepFamilyClass);
        if (unit == nullptr) break;
        leader.members.push_back(unit->id);
        made.push_back(unit);
      }
      // Paid by the number really made, since a call may fail partway. If none was made, nothing
      // is paid and the names below are tried.
      if (!made.empty()) {
        pay(static_cast<std::int32_t>(made.size()), price);
        return made;
      }
    }
  }

  std::vector<std::string> names;
  if (withOwnLists) {
    if (SpotData* spot = leader.GetSpotData()) names = data.GetSpotMonsters(spot->id);
    // A list of the unit's own replaces that of its class; the two are not joined.
    const bool ownList = data.HasScenarioProperty("unit", "merce", leader.definition);
    const std::vector<std::string> merce =
        ListTexts(ownList ? data.GetScenarioPropertyList("unit", leader.definition, "merce")
                          : data.GetScenarioPropertyList("class", leader.unitClass, "merce"));
    names.insert(names.end(), merce.begin(), merce.end());
    ShuffleWithRand(names);
  }
  // The leader's own names, then the extra ones (read where they lie: every
  // leader a power fills walks them); only the first that joins is hired.
  UnitData probe;
  auto hired = [&](const std::string& name) {
    if (name.empty()) return false;
    // The probe answers whether such a unit may join and what it costs, without adding a unit to
    // the world.
    data.CreateTempUnit(name, power, probe);
    if (!UnitData::CanJoinTroop(probe, leader)) return false;
    const std::int32_t price = probe.GetValueAny("price").number;
    const std::int32_t count = affordable(price);
    if (count <= 0) return false;
    for (std::int32_t i = 0; i < count; ++i) {
      UnitData* unit = data.CreateUnit(name, power, false);
      if (unit == nullptr) break;
      leader.members.push_back(unit->id);
      made.push_back(unit);
    }
    // The whole list can be charged because it was empty when this began; units from an earlier
    // source would be paid for twice.
    pay(static_cast<std::int32_t>(made.size()), price);
    return true;
  };
  const std::vector<std::string>* lists[] = {&names, &extraNames};
  for (const std::vector<std::string>* list : lists) {
    for (const std::string& name : *list) {
      // A phase past its tries hires no more.
      if (!name.empty() && !TakeHiringTry()) return made;
      if (hired(name)) return made;
    }
  }
  return made;
}

void ComPowers::HireMercenaries(UnitData& leader) {
  GameData& data = Data();
  const std::int32_t places = FreePlaces(TroopSize(leader), leader.members.size());
  if (places <= 0) return;
  // The hero keeps the family class in any case; for others the variable @mode_samecall switches
  // it off when it is not 0.
  const bool keepFamily =
      leader.hero || !data.HasVar("@mode_samecall") || data.GetVar("@mode_samecall").number == 0;
  // The leader's own money is passed by reference, so the soldiers are paid from it directly.
  HireTroopSoldiers(leader, leader.money, places, keepFamily, {}, true);
}

// The loyalty below which a member may break away. A less trusted master raises it: the default of
// 50 with a trust of 80 gives 70, and a trust of 100 leaves 50. A power without a master counts as
// fully trusted.
std::int32_t ComPowers::LoyaltyBorder(const PowerData* power) {
  const UnitData* master = power != nullptr ? power->GetMaster() : nullptr;
  const std::int32_t trust = master != nullptr && !master->id.empty() ? master->trust : 100;
  return Data().GetContextInt("loyal_border", 50) + 100 - trust;
}

bool ComPowers::CheckLoyalty(UnitData& unit, const std::vector<RaiseSpot>& raise,
                             const std::vector<RaiseSpot>& steal) {
  GameData& data = Data();
  if (Turn() == 0) return false;
  PowerData* power = unit.GetPower();
  double factor = 2.0;
  if (unit.roamingSpot.empty()) {
    const std::int32_t border = LoyaltyBorder(power);
    if (border <= 0 || unit.loyalty >= border) return false;
    // Runs from just above 1 for loyalty near the border to 2 for loyalty 0, the value roamers
    // start with: border 70 and loyalty 35 give 1.5. The test above keeps the border positive for
    // this division.
    factor = static_cast<double>(border - unit.loyalty) / border + 1.0;
  }
  const bool playerPower = power != nullptr && power == data.playerPower;
  if (!playerPower && !unit.HasRetainers()) return false;
  if (unit.IsHiredFreeAgent()) return false;
  if (power != nullptr && power->IsLoyalVassal(unit)) return false;
  const std::int32_t ambition = unit.GetPercentValue("yabo");
  if (ambition < data.GetContextInt("raise_yabo_bdr", 0)) return false;

  const std::int32_t a = RoundHalfUp(ambition * factor);
  const std::int32_t b = RoundHalfUp(a * 1.5);
  // With ambition 60 and a factor of 1.5, a is 90 and b is 135, so the roll lies between 45 and
  // 135. It is a percentage of the troop's value: a troop worth 1000 with a roll of 80 dares to
  // attack a strength of up to 800.
  const std::int32_t roll = RandInt(a / 2, b);
  const std::int32_t reach = RoundHalfUp(static_cast<double>(unit.GetTroopValue()) * roll * 0.01);
  SpotData* from = unit.GetSpotData();
  // A rising founds a power of the unit's own: none where the world holds
  // its most powers.
  if (from != nullptr && data.HasRoomForPower(RisingPowerId(unit))) {
    // The list is sorted by weight, so the first territory that is weak enough and connected is
    // also the most attractive one within reach.
    for (const RaiseSpot& candidate : raise) {
      if (candidate.strength > reach) continue;
      if (Map().IsSpotConnected(*candidate.spot, *from, false) == 0) continue;
      Defect(*candidate.spot, unit);
      return true;
    }
  }
  // Tried after no rising was possible; unlike above, the target need not be connected to the
  // unit's territory.
  if (playerPower) {
    for (const RaiseSpot& candidate : steal) {
      if (candidate.strength > reach) continue;
      Defect(*candidate.spot, unit);
      return true;
    }
  }
  return false;
}

void ComPowers::Defect(SpotData& target, UnitData& unit) {
  GameData& data = Data();
  // The army is listed under the target itself, because the unit counts as roaming there when the
  // war is started below.
  const std::vector<SortieArmy> army{{&target, {&unit}}};
  // A roamer leaves no territory behind, so moving his roaming place is enough: there are no
  // followers and no notice of departure.
  if (!unit.roamingSpot.empty()) {
    unit.roamingSpot = target.id;
    StartWar(target, army);
    return;
  }
  SpotData* from = unit.GetSpotData();
  // Read before the troop is removed, because the notice at the end still names the power that was
  // left.
  PowerData* power = from != nullptr ? from->GetPower() : nullptr;
  if (from == nullptr) return;
  // The leader flag sets out from the unit's own territory, before the
  // troop leaves it; the war starts when the flag arrives.
  const bool marching = Screens().MarchDefector(unit, target, army);

  // Named members of nearby troops of the player's power may follow.
  if (power != nullptr && power == data.playerPower) {
    const std::int32_t border = LoyaltyBorder(power);
    const std::int32_t pull =
        RoundHalfUp(unit.CalcValue(true) * unit.GetPercentValue("yabo") * 0.01);
    std::vector<SpotData*> spots = Map().SpotsWithinHops(*from, power, 0, data.support_range);
    spots.push_back(from);
    for (SpotData* spot : spots) {
      std::vector<UnitData*> leaders;
      spot->GetTroopLeaders(leaders, false, false);
      for (UnitData* leader : leaders) {
        if (leader == &unit) continue;
        // The names are copied because followers are erased from the leader's own list inside the
        // loop.
        const std::vector<std::string> names = leader->members;
        for (const std::string& name : names) {
          UnitData* member = data.FindUnit(name);
          // The border test also protects the division below: with a border of 0 or less nobody
          // follows.
          if (member == nullptr || member == leader || member->loyalty >= border ||
              !member->IsMasterOrTalent() || member->retainer || border <= 0) {
            continue;
          }
          // Loyal and valuable members are harder to win: value 500 with loyalty 35 and border 70
          // resists with 250, so a defector worth 600 with yabo 50, whose pull is 300, takes him
          // along.
          if (pull < RoundHalfUp(member->CalcValue(true) * member->loyalty /
                                 static_cast<double>(border))) {
            continue;
          }
          auto it = std::find(leader->members.begin(), leader->members.end(), name);
          if (it != leader->members.end()) leader->members.erase(it);
          // Followers join the unit's members before the troop is removed and made to roam, so
          // those steps already see the enlarged troop.
          unit.members.push_back(name);
          spot->members.erase(name);
          Notice(member->GetName() + Sjis("が離反して\n") + unit.GetName() + Sjis("に与しました"),
                 20, "decide3", member->definition);
        }
      }
    }
  }

  from->RemoveTroop(unit, false);
  data.MakeRoamer(unit, target);
  // Covers the followers won above as well as the named members the unit already had.
  for (const std::string& name : unit.members) {
    UnitData* member = data.FindUnit(name);
    if (member != nullptr && member->IsMasterOrTalent()) member->retainer = true;
  }
  Screens().ResetInputState();
  Notice(unit.GetName() + Sjis("が\n") + (power != nullptr ? power->GetName() : std::string()) +
             Sjis("から出奔しました"),
         20, "decide3", unit.definition);
  CentreOn(from);
  // Started last, when the troop has left its old territory and roams at the target; with a
  // marching flag the war waits for its arrival.
  if (!marching) StartWar(target, army);
}
