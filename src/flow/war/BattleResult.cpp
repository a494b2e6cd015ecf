// The result of a battle written back into the world: the fallen are
// settled and their troops led on by a survivor, the spot is held or taken
// (the defenders retreat or meet their fates, the winners move in),
// loyalty rises and falls, the winners are paid, the player is told, the
// supporters are paid, powers that no longer stand fall, and the strategy
// map's "world" event goes on.

#include <algorithm>
#include <cstdint>
#include <set>

#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "event/services/ScreenServices.h"
#include "event/services/StrategyWindows.h"
#include "flow/GameEvent.h"
#include "flow/UnitRegistry.h"
#include "flow/turn/Rounding.h"
#include "flow/war/BattleFight.h"
#include "flow/war/WarScreens.h"
#include "flow/war/WarTexts.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/rules/UnitOrders.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// The state of one resolution.
struct Resolution {
  GameEvent& flow;
  GameData& data;
  SpotData& spot;
  // Troop leaders by name; a fallen leader's entry names its successor,
  // or is empty when its troop is gone.
  std::vector<std::string> attackers;
  std::vector<std::string> defenders;
  // The leaders and members of every reinforcement army.
  std::set<const UnitData*> reinforcementUnits;
  std::vector<UnitData*> deletions;
  // A lone rising, and its leader while he stands.
  bool rising = false;
  std::string risingLeader;

  UnitData* Find(const std::string& name) const {
    return name.empty() ? nullptr : data.FindUnit(name);
  }
  bool IsReinforcement(const UnitData* unit) const { return reinforcementUnits.count(unit) != 0; }
};

// The lone rising: one army whose first leader roams without serving.
bool IsLoneRising(GameEvent& flow, const ArmyMap& armies) {
  UnitData* leader = flow.FindMainAttacker(armies);
  return armies.Size() == 1 && leader != nullptr && !leader->roamingSpot.empty() &&
         (!leader->IsFreeAgent() || leader->employer.empty());
}

void BuildLists(Resolution& r, const ArmyMap& armies) {
  for (const SortieArmy& army : armies) {
    std::vector<UnitData*> leaders;
    for (UnitData* leader : army.leaders) {
      if (leader != nullptr) leaders.push_back(leader);
    }
    std::stable_sort(leaders.begin(), leaders.end(), CompareUnitsByTroopOrder);
    const bool reinforcement = r.flow.reinforcements.Contains(army.source);
    for (UnitData* leader : leaders) {
      r.attackers.push_back(leader->id);
      if (!reinforcement) continue;
      for (UnitData* unit : leader->GetTroop()) r.reinforcementUnits.insert(unit);
    }
  }
  std::vector<UnitData*> defenders;
  r.spot.GetTroopLeaders(defenders, false, true);
  std::stable_sort(defenders.begin(), defenders.end(), CompareUnitsByRank);
  for (UnitData* defender : defenders) r.defenders.push_back(defender->id);
}

// The fallen members, then the fallen leaders of the list.
void SettleFallen(Resolution& r, std::vector<std::string>& list, PowerData* side) {
  for (const std::string& name : list) {
    UnitData* leader = r.Find(name);
    if (leader == nullptr) continue;
    SpotData* stood = leader->GetSpotData();
    std::vector<std::string> living;
    for (const std::string& memberName : std::vector<std::string>(leader->members)) {
      UnitData* member = r.Find(memberName);
      if (member == nullptr || !member->dead) {
        living.push_back(memberName);
        continue;
      }
      if (stood != nullptr) stood->members.erase(member->id);
      leader->members = living;
      r.flow.ResolveUnitFates(*member, side, true, stood, nullptr);
    }
    leader->members = living;
  }
  for (std::string& name : list) {
    UnitData* leader = r.Find(name);
    if (leader == nullptr || !leader->dead) continue;
    SpotData* stood = leader->GetSpotData();
    UnitData* successor = nullptr;
    std::size_t at = 0;
    for (; at < leader->members.size(); ++at) {
      successor = r.Find(leader->members[at]);
      if (successor != nullptr) break;
    }
    if (successor == nullptr) {
      name.clear();
      if (stood != nullptr) stood->members.erase(leader->id);
    } else {
      successor->merits = std::max(successor->merits, leader->merits);
      successor->retreatSpot = leader->retreatSpot;
      successor->troopLeader = true;
      successor->retainer = false;
      successor->members.assign(leader->members.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                leader->members.end());
      name = successor->id;
      if (leader->roamingSpot.empty()) {
        if (stood != nullptr) stood->members.erase(leader->id);
      } else if (stood != nullptr) {
        r.data.MakeRoamer(*successor, *stood);
        successor->troopLeader = false;
      }
    }
    if (r.risingLeader == leader->id) r.risingLeader.clear();
    r.flow.ResolveUnitFates(*leader, side, true, stood, &r.deletions);
  }
}

// Named followers (not the master, not retainers, of the ranks allowed)
// of the listed troops gain or lose loyalty.
void ChangeLoyalty(Resolution& r, const std::vector<std::string>& list, std::int32_t change,
                   bool belowRank3Only) {
  for (const std::string& name : list) {
    UnitData* leader = r.Find(name);
    if (leader == nullptr || r.IsReinforcement(leader)) continue;
    for (UnitData* unit : leader->GetTroop()) {
      if (!unit->talent || unit->master || unit->retainer) continue;
      if (belowRank3Only && unit->rank >= 3) continue;
      unit->loyalty = static_cast<std::int32_t>(
          std::clamp<std::int64_t>(std::int64_t{unit->loyalty} + change, 0, 100));
    }
  }
}

// The loss of loyalty a defeat brings under the power's master.
// Saturated, and never the one 32-bit value whose negation overflows: the
// setting may be any number.
std::int32_t DefeatPenalty(GameData& data, PowerData* power) {
  std::int64_t penalty = data.GetContextInt("loyal_down", 10);
  UnitData* master = power != nullptr ? power->GetMaster() : nullptr;
  if (master != nullptr && !master->id.empty()) penalty += 100 - std::int64_t{master->trust};
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(penalty, -INT32_MAX, INT32_MAX));
}

void MarkResult(Resolution& r, bool captured) {
  if (const std::optional<IntPoint> centre = r.flow.WarMap().IconCentre(r.spot)) {
    r.flow.viewPoints.push_back({centre->x, centre->y});
  }
  (captured ? r.flow.capturedSpots : r.flow.defendedSpots).push_back(r.spot.id);
}

void AttackerLost(Resolution& r) {
  GameEvent& flow = r.flow;
  PowerData* attacker = flow.attackerPower;
  PowerData* defender = flow.defenderPower;
  ChangeLoyalty(r, r.attackers, -DefeatPenalty(r.data, attacker), true);
  if (flow.playMode == 1) {
    flow.WarMap().StartBattleEffect(r.spot, false);
    flow.WarMap().SetStatusText(war::NameOf(defender) + Sjis("に敗れました"));
  } else {
    if (flow.clock.HasLimit() && flow.clock.Remaining() <= 0)
      flow.Screen().OpenDialog(Sjis("時間切れです"), {}, 1, 50);
    flow.Screen().OpenDialog(war::NameOf(defender) + Sjis("の勝利です"), {}, 1, 50);
    MarkResult(r, false);
    QueueWorldMessage(
        flow, war::NameOf(defender) + Sjis("は") + r.spot.GetName() + Sjis("を防衛しました"), {},
        {}, {}, 50);
  }
  flow.PaySupport(false);
  if (attacker != nullptr && !attacker->id.empty())
    attacker->warTargetTurns[r.spot.id] = r.data.CurrentTurn();
}

// The defenders leave the lost spot: to the territory they chose, to the
// nearest one with room, or to their fates.
void RetreatDefenders(Resolution& r) {
  GameEvent& flow = r.flow;
  PowerData* defender = flow.defenderPower;
  for (const std::string& name : r.defenders) {
    UnitData* unit = r.Find(name);
    if (unit == nullptr || r.IsReinforcement(unit)) continue;
    SpotData* target = unit->retreatSpot;
    const bool reserved = target != nullptr;
    if (target == nullptr && defender != nullptr) {
      target = flow.WarMap().FindNearestFriendlySpot(r.spot, *defender, false);
      if (target == nullptr && unit->master)
        target = flow.WarMap().FindNearestFriendlySpot(r.spot, *defender, true);
    }
    r.spot.RemoveTroop(*unit, false);
    if (target != nullptr) {
      target->AddTroop(*unit);
      if (reserved && target->retreatCount > 0) --target->retreatCount;
      if (unit->IsMasterOrTalent() && flow.playerDefends) {
        const std::string text =
            unit->GetNameWithClass() + Sjis("は\n") + target->GetName() + Sjis("へ退却しました");
        flow.Tell(text, flow.playMode == 1 ? std::string() : std::string("decide11"), unit->id, {},
                  10);
      }
      continue;
    }
    for (UnitData* member : unit->GetTroop()) {
      if (member != unit) flow.ResolveUnitFates(*member, defender, true, &r.spot, nullptr);
    }
    flow.ResolveUnitFates(*unit, defender, true, &r.spot, &r.deletions);
  }
  r.spot.members.clear();
}

// The winners move in, as many troops as the spot holds.
void Occupy(Resolution& r) {
  std::int32_t moved = 0;
  for (const std::string& name : r.attackers) {
    if (moved >= r.spot.capacity) break;
    UnitData* unit = r.Find(name);
    if (unit == nullptr || r.IsReinforcement(unit)) continue;
    if (SpotData* old = unit->GetSpotData(); old != nullptr && old != &r.spot)
      old->RemoveTroop(*unit, false);
    r.spot.AddTroop(*unit);
    ++moved;
  }
}

void AttackerWon(Resolution& r) {
  GameEvent& flow = r.flow;
  GameData& data = r.data;
  PowerData* attacker = flow.attackerPower;
  PowerData* defender = flow.defenderPower;
  RetreatDefenders(r);
  Occupy(r);
  if (r.rising) {
    if (r.Find(r.risingLeader) != nullptr) flow.CaptureSpot(r.spot);
    return;
  }

  const std::int32_t reward =
      RoundHalfUp(data.GetContextInt("win_gain", 50) * static_cast<double>(r.spot.gain) * 0.01);
  ChangeLoyalty(r, r.defenders, -DefeatPenalty(data, defender), true);
  const std::int32_t gain = data.GetContextInt("loyal_up", 10);
  std::int64_t total = 0;
  for (const std::string& name : r.attackers) {
    UnitData* leader = r.Find(name);
    if (leader == nullptr || r.IsReinforcement(leader)) continue;
    for (UnitData* unit : leader->GetTroop()) {
      if (!unit->talent || unit->master || unit->retainer) continue;
      unit->loyalty = static_cast<std::int32_t>(
          std::min<std::int64_t>(100, std::int64_t{unit->loyalty} + gain));
      war::AddMoney(unit->money, reward);
      if (attacker != nullptr) war::AddMoney(attacker->money, -std::int64_t{reward});
      total += reward;
    }
  }
  if (defender != nullptr) defender->territories.erase(r.spot.id);
  if (attacker != nullptr && !attacker->id.empty()) attacker->territories.insert(r.spot.id);
  flow.WarMap().RefreshFlag(r.spot);

  if (flow.playMode == 1) {
    flow.WarMap().StartBattleEffect(r.spot, true);
    flow.WarMap().SetStatusText(r.spot.GetName() + Sjis("を占領しました"));
  } else {
    flow.Screen().OpenDialog(war::NameOf(attacker) + Sjis("の勝利です"), {}, 1, 50);
    MarkResult(r, true);
    QueueWorldMessage(
        flow, war::NameOf(attacker) + Sjis("が") + r.spot.GetName() + Sjis("を占領しました"), {},
        {}, {}, 50);
  }
  if (flow.playerAttacks) {
    if (flow.IsPlayersPower(attacker) && total > 0) {
      flow.Tell(Sjis("従軍した全人材に合計") + std::to_string(total) + Sjis("を支払いました"),
                flow.playMode == 1 ? std::string() : std::string("decide11"), {}, {}, 50);
    } else if (data.IsHeroOnly() && data.hero->GetPower() == attacker) {
      flow.Tell(Sjis("報酬として金") + std::to_string(reward) + Sjis("を受け取りました"), "decide2",
                {}, {}, 50);
    }
  }
  flow.PaySupport(true);
}

}  // namespace

void GameEvent::ResolveBattle(SpotData* spot, bool attackerWon, const ArmyMap& armiesOfWar) {
  if (root != nullptr) root->task.ReleaseLock("battle");
  if (spot != nullptr) WarMap().HideMark(*spot);
  if (playMode == 2) {
    Fight().EndSides();
    if (root != nullptr) root->task.SetFps(25);
  }
  if (data->IsHeroOnly() && TurnPhase() != 0) data->hero->heroInWar = false;
  battleRunning = false;
  openingCounter = 0;
  castleFlags = {};
  battleEvents.clear();
  firedConditions.clear();
  battleConditions.clear();
  if (spot == nullptr) return;

  Resolution r{*this, *data, *spot, {}, {}, {}, {}, false, {}};
  r.rising = IsLoneRising(*this, armiesOfWar);
  if (r.rising) r.risingLeader = FindMainAttacker(armiesOfWar)->id;
  BuildLists(r, armiesOfWar);

  PowerData* attacker = attackerPower;
  PowerData* defender = defenderPower;
  const bool bothNamed =
      attacker != nullptr && defender != nullptr && !attacker->id.empty() && !defender->id.empty();
  if (bothNamed) {
    if (TurnPhase() != 0) attacker->CheckBetrayal(*defender, false);
    const std::int32_t friendship = data->GetFriendship(attacker, defender);
    if (friendship > 0) {
      data->SetFriendship(attacker, defender,
                          std::max(1, friendship - data->GetContextInt("diplo_down", 10)));
    }
    defender->peaceTurns.erase(attacker->id);
    attacker->recentSpots.push_back(spot->id);
    defender->recentSpots.push_back(spot->id);
    data->SetPairVar(attacker->id, defender->id, "war", 1);
  }
  SetWarVariables();
  for (UnitData* unit : temporaryUnits) {
    if (data->FindUnit(unit->id) == unit) data->DeleteUnit(unit);
  }
  temporaryUnits.clear();
  SettleFallen(r, r.defenders, defender);
  SettleFallen(r, r.attackers, attacker);

  const bool war = !armiesOfWar.Empty();
  if (!war) {
    Screen().EndMessage(true);
    if (root != nullptr) root->task.ReleaseLock("btlevent");
  } else if (!attackerWon) {
    AttackerLost(r);
  } else {
    AttackerWon(r);
  }
  // A lone rising that won has no powers to settle and no "world" event.
  if (war && !(attackerWon && r.rising)) {
    for (PowerData* power : {attacker, defender}) {
      if (power != nullptr && !power->id.empty() && power->alive && !power->IsAlive())
        DestroyPower(*power);
    }
    if (playMode == 1) {
      // Whatever the outcome: a lost battle's fallen and their upkeep
      // leave the figures too, and the powers list beside the menu shows
      // them at once.
      if (IsPlayersPower(PhasePower())) WarMap().RedrawCommandMenu();
      CallEventBlock("world", 1, false, 1);
    }
  }
  for (UnitData* unit : r.deletions) {
    if (data->FindUnit(unit->id) == unit) data->DeleteUnit(unit);
  }
  // The war's armies outlive it until the next one: the leaders that left
  // the world leave them, so that nothing points to a freed record.
  for (SortieArmy& army : armies) {
    std::erase_if(army.leaders, [this](UnitData* leader) {
      return leader == nullptr || data->FindUnit(leader->id) != leader;
    });
  }
}
