// The computer commander's decision cycle: once every decision interval the
// strength of both sides is measured and the side holds, sends its troops
// at chosen enemy troops, pairs them with the nearest ones, charges or
// retreats.

#include <algorithm>
#include <cmath>
#include <map>

#include "battle/sides/commander/CommanderLinks.h"
#include "battle/sides/commander/CommanderRolls.h"
#include "battle/sides/commander/Enemy.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "core/Random.h"
#include "core/Unset.h"
#include "world/skill/SkillData.h"

using commander::IsPlayerHeld;
using commander::Percent;
using commander::Round;

namespace {

// The first member that is not dead (and, for an own troop, not retreating).
Unit* FrontOf(const Troop& troop, bool skipRetreating) {
  return troop.NextLivingMember(skipRetreating);
}

double Distance(const Unit& a, const Unit& b) {
  const double dx = static_cast<double>(a.footX) - b.footX;
  const double dy = static_cast<double>(a.footY) - b.footY;
  return std::sqrt(dx * dx + dy * dy);
}

template <typename T>
void Shuffle(std::vector<T>& items) {
  for (std::size_t i = items.size(); i > 1; --i) {
    const auto j = static_cast<std::size_t>(RandInt(0, static_cast<std::int32_t>(i)));
    std::swap(items[i - 1], items[j]);
  }
}

}  // namespace

void Enemy::Measure(Strength& own, Strength& opp) {
  own = SumMemberStrength();
  opp = opponent != nullptr ? opponent->SumMemberStrength() : Strength{};
  strengthNow = own.all;
  if (own.all == 0) own.all = strength.all = 1;
}

double Enemy::TimeLimit() const {
  return Links().IsCastleBattle() ? Setting("btl_limit_c", 500) : Setting("btl_limit", 500);
}

// Curers with a running cure order keep it, because AssignHealers counts them as still serving it.
// In mode 0 the healers also keep the preference for healing that StartBattle gave them.
void Enemy::FreeChoiceForAll() {
  for (Unit* unit : units) {
    if (unit->dead || assignedCurers.Contains(unit)) continue;
    if (mode == 0 && healers.Contains(unit)) continue;
    ReleaseUnitOrder(unit);
  }
}

void Enemy::TargetNone() {
  for (Troop* troop : troops) {
    if (!troop->ended) troop->SetTargetUnit(nullptr, false);
  }
}

// Needs StartBattle first, since prepared_ is set there. Calls that get past the early checks
// advance frameCounter by one; the step for the mode runs on the first pass and then whenever the
// counter is a multiple of decisionInterval.
void Enemy::Act() {
  CommanderLinks& links = Links();
  if (!prepared_ || power == nullptr) return;
  if (!IsDemo()) {
    if (!links.IsBattleRunning()) return;
    if (links.IsDungeonExpedition()) mode = 3;
    if (allHandControlled) {
      if (mode == 4) return;
      if (mode != 5) mode = 3;
      if (frameCounter % 320 == 0) {
        if (opponent != nullptr) opponent->TallyMemberAttributes();
        RankSkills();
        for (Unit* unit : units) ReleaseUnitOrder(unit);
      }
      const std::int32_t old = frameCounter++;
      if (old % decisionInterval != 0) return;
      std::int32_t own = SumUnitValue();
      if (own == 0) own = 1;
      const double r =
          (opponent != nullptr ? opponent->SumUnitValue() : 0) / static_cast<double>(own);
      // With the fallback settings and a Kosen() of 50, c1 is 33 * 50 / 10000 = 0.165, so tAttack
      // is 1.165 and tCharge 0.415. A ratio of 0.3 then asks for call-out 3, 0.8 for 1, 1.3 for 7
      // and 2.0 for 8.
      const double c1 = Setting("btl_mode_coe", 33) * Kosen() / 10000;
      const double tAttack = Setting("btl_attackmode", 100) / 100.0 + c1;
      const double tCharge = Setting("btl_chargemode", 25) / 100.0 + c1;
      CallOut(r < tCharge ? 3 : r < tAttack ? 1 : r <= tCharge + 1 ? 7 : 8);
      return;
    }
  }
  if (firstPass && noCastle) {
    noCastle = false;
    links.BreakStaticUnits();
    if (!IsDemo()) {
      const double run = Setting("unit_escape_run", 100);
      for (Unit* unit : units) {
        if (unit->dead || unit->nearestObject == nullptr) continue;
        const double sign = unit->attackStyle == 0 ? 1 : -1;
        if (auto point = commander::PointOnFoeLine(*unit, *unit->nearestObject, run, sign)) {
          unit->evadeX = point->x;
          unit->evadeY = point->y;
        }
      }
    }
  }
  // The tally has to come before RankSkills, which reads the opponent's attributeTally. The count
  // of 320 runs apart from decisionInterval, so a call that decides nothing can still refresh the
  // ranks.
  if (firstPass || frameCounter % 320 == 0) {
    if (opponent != nullptr) opponent->TallyMemberAttributes();
    RankSkills();
    FreeChoiceForAll();
  }
  // The first pass decides whatever the counter says. A side starting at -40 therefore decides at
  // once and again forty calls later, when the counter is 0; one starting at 0 waits a full
  // interval for its second decision.
  if (!firstPass && frameCounter % decisionInterval != 0) {
    ++frameCounter;
    return;
  }
  ++frameCounter;
  if (disperse && mode == 1) mode = 2;
  switch (mode) {
    case 0:
      StepHoldMode(links.ElapsedTime());
      // Once the hold ends, targets are set in the same pass instead of one interval later. The
      // call-outs are switched off because StepHoldMode makes its own.
      if (mode != 0 && !IsDemo()) StepTargetMode(false);
      break;
    case 1:
      if (IsDemo()) {
        StepChargeMode();
      } else {
        StepTargetMode(true);
      }
      break;
    case 2:
      if (IsDemo()) {
        StepChargeMode();
      } else {
        StepEngageMode(true);
      }
      break;
    case 3:
      StepChargeMode();
      break;
    default:
      break;
  }
  DecideLooseFormation();
  firstPass = false;
}

void Enemy::StepHoldMode(std::int32_t elapsed) {
  Strength own, opp;
  Measure(own, opp);
  if (static_cast<double>(opp.inTroops) / own.all > retreatRatio) {
    Retreat();
    return;
  }
  const double m = Setting("btl_mode_coe", 33);
  const double k = Kosen();
  // With the fallbacks and a Kosen() of 50 this is 100 - Round(41.25) = 59, and a Percent() below
  // it picks mode 1. A higher Kosen() lowers it and makes mode 2 more likely.
  const std::int32_t bm = Setting("btl_battlemode", 100) - Round(m * 0.025 * k);
  const double standby = Setting("btl_standby", 25) / 100.0;
  const bool castle = Links().IsCastleBattle();
  bool attack = false;
  if (attacking || (!castle && prepareTimer > 0)) {
    attack = HaveAllActed() || elapsed > prepareTimer || IsEngaged(standby);
    if (!attack) {
      CallOut(0);
      return;
    }
  } else {
    if (!castle && EscapeFlanked()) {
      attack = true;
    } else {
      // The truncated term adds whole steps only: 0.165 + 0.5 becomes 0, so i is 0.5 and bar 0.25.
      // The side then attacks only if the opposing troop strength is under a quarter of its own. A
      // run-out timer doubles the bar to i, and contact lifts it to 10000.
      const double i = Setting("btl_intercept", 50) / 100.0 + std::trunc(m * k / 10000 + 0.5);
      double bar = i / 2;
      if (IsEngaged(standby)) {
        bar = 10000;
      } else if (HaveAllActed() || elapsed > std::abs(prepareTimer)) {
        // StartBattle may have negated prepareTimer, hence the abs() for its length.
        bar = i;
      }
      // Without troop value of its own no bar exceeds the ratio.
      attack = own.inTroops > 0 && bar > static_cast<double>(opp.inTroops) / own.inTroops;
      if (!attack) {
        if (castle) {
          if (IsDemo()) {
            AssignHealers();
          } else {
            StepEngageMode(false);
          }
        }
        CallOut(0);
        return;
      }
    }
  }
  mode = Percent() < bm ? 1 : 2;
  // StartBattle bound the healers to healing for mode 0, so they are freed here, except those
  // still serving a cure order.
  for (Unit* unit : healers) {
    if (!unit->dead && !assignedCurers.Contains(unit)) ReleaseUnitOrder(unit);
  }
  CallOut(6);
}

// Sends the free troops at one opposing troop, the strongest or the weakest by summed valueCache,
// then lets the strength ratio choose the next mode. Troops in the player's hand, inactive ones
// and those with a goal of their own keep their present target.
void Enemy::StepTargetMode(bool shout) {
  AssignHealers();
  const double m = Setting("btl_mode_coe", 33);
  const double k = Kosen();
  const std::int32_t bm2 = Setting("btl_battlemode", 100) - Round(m * 0.02 * k);
  const bool strongest = Percent() > bm2;
  Troop* target = nullptr;
  Troop* casterTarget = nullptr;
  std::int64_t best = strongest ? 0 : 2147483647;
  std::int64_t bestCasters = best;
  auto better = [strongest](std::int64_t value, std::int64_t bestSoFar) {
    return strongest ? value > bestSoFar : value < bestSoFar;
  };
  if (opponent != nullptr) {
    for (Troop* troop : opponent->troops) {
      if (troop->ended) continue;
      std::int64_t value = 0, casters = 0;
      for (const Unit* unit : troop->members) {
        if (unit->dead || unit->data == nullptr) continue;
        value += unit->data->valueCache;
        if (unit->attackStyle == 2) casters += unit->data->valueCache;
      }
      // The comparison is strict, so among equal troops the earliest stays chosen, and a troop
      // worth 0 can never be picked as the strongest.
      if (better(value, best)) {
        best = value;
        target = troop;
      }
      if (raidBack && better(casters, bestCasters)) {
        bestCasters = casters;
        casterTarget = troop;
      }
    }
  }
  for (Troop* troop : troops) {
    Unit* first = troop->FirstLiving();
    if (first == nullptr || IsPlayerHeld(*troop) || !troop->active || troop->goalX != Unset)
      continue;
    if (first->attackStyle == 0 && casterTarget != nullptr) {
      troop->SetTargetUnit(casterTarget->FirstLiving(), shout);
    } else if (target != nullptr) {
      troop->SetTargetUnit(target->FirstLiving(), shout);
    }
  }
  if (target == nullptr) {
    if (Links().HasArmies()) {
      mode = 3;
      TargetNone();
    }
    return;
  }
  Strength own, opp;
  Measure(own, opp);
  const double c1 = m * k / 10000;
  const double r = static_cast<double>(opp.all) / own.all;
  const double tAttack = Setting("btl_attackmode", 100) / 100.0 + c1;
  const double tCharge = Setting("btl_chargemode", 25) / 100.0 + c1;
  if (static_cast<double>(opp.inTroops) / own.all > retreatRatio) {
    Retreat();
  } else if (r < tCharge) {
    mode = 3;
    TargetNone();
    if (!attacking && !playerAffiliated) Links().BreakStaticUnits();
    if (shout) CallOut(3);
  } else if (r < tAttack) {
    mode = 2;
    if (shout) CallOut(1);
  } else if (shout) {
    CallOut(r <= tCharge + 1 ? 7 : 8);
  }
}

// Pairs the free troops with opposing troops, nearest first. With reevaluate false the strength
// ratios are skipped, though a side with nobody to fight or nobody to command can still go over to
// mode 3.
void Enemy::StepEngageMode(bool reevaluate) {
  AssignHealers();
  struct Front {
    Troop* troop;
    Unit* unit;
    std::multimap<double, std::size_t> candidates;
  };
  std::vector<Front> enemies;
  if (opponent != nullptr) {
    for (Troop* troop : opponent->troops) {
      if (Unit* front = FrontOf(*troop, false)) enemies.push_back({troop, front, {}});
    }
  }
  if (enemies.empty()) {
    if (Links().HasArmies()) {
      mode = 3;
      TargetNone();
    }
    return;
  }
  std::vector<Front> commanded;
  bool busy = false;
  for (Troop* troop : troops) {
    Unit* front = FrontOf(*troop, true);
    if (front == nullptr || IsPlayerHeld(*troop)) continue;
    if (!troop->active || troop->goalX != Unset) {
      // A busy troop may come free later, so the mode is kept while there is one.
      busy = true;
    } else {
      commanded.push_back({troop, front, {}});
    }
  }
  if (commanded.empty()) {
    if (!busy) mode = 3;
    return;
  }
  for (std::size_t a = 0; a < commanded.size(); ++a) {
    for (std::size_t e = 0; e < enemies.size(); ++e) {
      const double d = Distance(*commanded[a].unit, *enemies[e].unit);
      commanded[a].candidates.emplace(d, e);
      if (raidBack && commanded[a].unit->attackStyle == 0 && enemies[e].unit->attackStyle == 2) {
        enemies[e].candidates.emplace(d, a);
      }
    }
  }
  std::vector<bool> inPool(commanded.size(), true);
  // An opposing front of style 2 draws the nearest style 0 troop within 640. Only the nearest is
  // looked at: if it is already taken, that foe gets no raider. Raiders leave the pool, but their
  // foe stays open to the pairing below.
  if (raidBack) {
    std::vector<std::size_t> order(enemies.size());
    for (std::size_t e = 0; e < order.size(); ++e) order[e] = e;
    Shuffle(order);
    for (std::size_t e : order) {
      if (enemies[e].candidates.empty()) continue;
      const auto& [d, a] = *enemies[e].candidates.begin();
      if (d > 640 || !inPool[a]) continue;
      commanded[a].troop->SetTargetUnit(enemies[e].unit, true);
      inPool[a] = false;
    }
  }
  std::vector<std::size_t> order;
  for (std::size_t a = 0; a < commanded.size(); ++a) {
    if (inPool[a]) order.push_back(a);
  }
  Shuffle(order);
  std::vector<bool> left(enemies.size(), true);
  std::size_t leftCount = enemies.size();
  for (std::size_t a : order) {
    for (const auto& [d, e] : commanded[a].candidates) {
      if (!left[e]) continue;
      commanded[a].troop->SetTargetUnit(enemies[e].unit, true);
      left[e] = false;
      // Once the last foe is taken the list is refilled, so the next troop finds one as well. With
      // five troops and two foes, the foes end up with three and two.
      if (--leftCount == 0) {
        left.assign(enemies.size(), true);
        leftCount = enemies.size();
      }
      break;
    }
  }
  if (!reevaluate) return;
  Strength own, opp;
  Measure(own, opp);
  const double c1 = Setting("btl_mode_coe", 33) * Kosen() / 10000;
  const double r = static_cast<double>(opp.all) / own.all;
  // Twice c1 here against once in StepTargetMode leaves a gap between the two switches. With the
  // fallbacks and a Kosen() of 50, mode 1 drops to 2 below 1.165 but mode 2 returns to 1 only
  // above 1.33, so a ratio of 1.25 changes neither.
  const double tAttack2 = Setting("btl_attackmode", 100) / 100.0 + 2 * c1;
  const double tCharge = Setting("btl_chargemode", 25) / 100.0 + c1;
  if (static_cast<double>(opp.inTroops) / own.all > retreatRatio) {
    Retreat();
  } else if (r < tCharge) {
    mode = 3;
    TargetNone();
    if (!attacking && !playerAffiliated) Links().BreakStaticUnits();
    CallOut(3);
  } else if (r > tAttack2) {
    mode = 1;
    CallOut(8);
  } else if (r < tAttack2) {
    CallOut(2);
  } else {
    CallOut(7);
  }
}

void Enemy::StepChargeMode() {
  const double c1 = Setting("btl_mode_coe", 33) * Kosen() / 10000;
  const double tCharge = Setting("btl_chargemode", 25) / 100.0 + c1;
  if (IsDemo()) {
    if (!attacking && mode != 3) {
      Strength own, opp;
      Measure(own, opp);
      if (static_cast<double>(opp.all) / own.all < tCharge) {
        mode = 3;
        Links().BreakStaticUnits();
      }
    }
  } else if (!attacking && !playerAffiliated) {
    Links().BreakStaticUnits();
  }
  AssignHealers();
  Strength own, opp;
  Measure(own, opp);
  const double r = static_cast<double>(opp.all) / own.all;
  if (static_cast<double>(opp.inTroops) / own.all > retreatRatio) {
    Retreat();
  } else if (r > tCharge) {
    mode = 2;
    CallOut(1);
  } else {
    CallOut(3);
  }
}

// A player-affiliated side keeps its mode, so its later decisions go on and can order the retreat
// again. Troops led by a player unit are left out.
void Enemy::Retreat() {
  if (!playerAffiliated) {
    mode = 4;
    if (!attacking) Links().BreakStaticUnits();
  }
  for (Troop* troop : troops) {
    const Unit* leader = troop->GetLeader();
    if (leader != nullptr && !leader->isSimple && leader->isPlayerUnit) continue;
    for (Unit* unit : troop->members) {
      if (!unit->dead && unit->troop != nullptr && !unit->isWild) unit->StartRetreat(true);
    }
  }
}
