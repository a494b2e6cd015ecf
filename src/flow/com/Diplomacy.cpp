// The diplomacy of a computer power at the start of its turn: within a
// budget it buys friendship, alliances and joint fronts from the partners it
// ranks as useful. A computer addressee decides at once by a scored random
// test; the player's power is asked, and its answer comes back through the
// player's dialog replies.

#include <algorithm>
#include <string>

#include "core/Random.h"
#include "core/Sjis.h"
#include "flow/com/ComPowers.h"
#include "flow/turn/GameCtrl.h"
#include "flow/turn/Rounding.h"
#include "flow/turn/TurnScreens.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace {

// The price moves from one treasury to the other; neither overflows (the
// payer may go below 0).
void Pay(PowerData& from, PowerData& to, std::int32_t price) {
  // The subtraction runs in 64 bits and is narrowed only afterwards, so the clamp sees the true
  // result. A payer with 100 and a price of 300 ends at -200; no balance is checked here.
  from.money = SaturateInt32(std::int64_t{from.money} - price);
  to.money = SaturateInt32(std::int64_t{to.money} + price);
}

// The player's yes to a power's envoy: the power pays, and its panel, shown
// through the question, shows the money it has left.
void PayThePlayer(TurnScreens& screens, PowerData& power, PowerData& player) {
  // The price is the player's own diplomacy cost, the same figure the question quoted, because the
  // addressee's cost sets the price in every proposal.
  Pay(power, player, player.GetDiplomacyCost());
  screens.RefreshComPanel();
}

bool Contains(const std::set<PowerData*>& set, PowerData* power) {
  return set.count(power) != 0;
}

bool Contains(const std::vector<PowerData*>& list, const PowerData* power) {
  return std::find(list.begin(), list.end(), power) != list.end();
}

std::string MasterFace(const PowerData& power) {
  // The master is dereferenced without a test, so a power passed here must have one.
  return power.GetMaster()->id;
}

// The score of a proposal as the addressee weighs it: friendship and the
// masters' affinity, the proposer's strength against its own (a strength
// of 0 counts as 1), the proposer's trust and a stance-3 addressee's
// eagerness.
double ProposalScore(PowerData& addressee, PowerData& proposer, std::int32_t friendship) {
  // Both powers must have a master, since both are read at once for affinity, temper and trust.
  UnitData& addresseeMaster = *addressee.GetMaster();
  UnitData& proposerMaster = *proposer.GetMaster();
  const double affinity = UnitData::GetAffinity(proposerMaster, addresseeMaster);
  // A high kosen and yabo in the addressee's master make it discount the proposer's strength: 80
  // and 60 give 50 - 70 = -20, a factor of 0.8, while 20 and 20 give 30, a factor of 1.3.
  const std::int32_t temper =
      50 - (addresseeMaster.GetPercentValue("kosen") + addresseeMaster.GetPercentValue("yabo")) / 2;
  const double humility = temper * 0.01 + 1;
  const double trust = proposerMaster.trust * 0.01;
  const double eager = addressee.stance == 3 ? 1.5 : 1.0;
  const double strength = RoundHalfUp(proposer.SumSpotStrength() * humility);
  const double theirs = std::max(addressee.SumSpotStrength(), 1);
  // With affinity 10, friendship 50, equal strengths after the temper factor and trust 100 the
  // score is 100 + 500 + 500 = 1100, or 1650 for a stance-3 addressee. Trust multiplies the whole
  // sum, so a proposer with trust 0 scores 0 however strong it is.
  return ((10 * affinity + 10.0 * friendship) + strength / theirs * 500) * trust * eager;
}

}  // namespace

// Takes a percentage of the treasury and cuts it by a random share below the power's kosen rate.
// With money 3000 and 33 percent the base is 990; a k of 50 leaves 495. The draw happens on each
// call, so an extra call shifts the random sequence of a seeded game.
std::int32_t ComPowers::DiplomacyBudget(PowerData& power) {
  GameData& data = Data();
  const auto k = static_cast<std::int32_t>(Rand() / 32768.0 * power.GetRate("kosen"));
  std::int32_t budget = RoundHalfUp(data.GetContextInt("diplo_budget_per", 33) * 0.01 *
                                    power.money * ((100 - k) * 0.01));
  if (data.IsHeroOnly() && power.ContainsPlayer()) budget /= 2;
  return budget;
}

std::vector<PowerData*> ComPowers::JointTargetsInOrder(PowerData& power, bool adjacentOnly) {
  const std::vector<PowerData*> enemies = Ctrl().ListWarEnemies(power, adjacentOnly);
  const std::set<PowerData*> picked = Ctrl().PickJointTargets(power, enemies, 1.0);
  std::vector<PowerData*> targets;
  // The picked set is ordered by pointer, which can differ between runs. Walking the enemy list
  // and using the set only for membership keeps the order repeatable.
  for (PowerData* enemy : enemies) {
    if (Contains(picked, enemy)) targets.push_back(enemy);
  }
  return targets;
}

// Works as a ladder in which the first matching rung ends the call: friendship up to the
// best-friend mark, then an alliance, then perhaps more friendship, and only then joint fronts. A
// rung whose proposal would split the partner's land still returns, so the power does not fall
// through to a later one.
void ComPowers::ProposeByRelation(PowerData& power, PowerData& partner, bool toPlayer) {
  GameData& data = Data();
  const std::int32_t bestFriend = data.GetContextInt("diplo_bestfriend", 80);
  const std::int32_t ambition = power.GetRate("yabo");
  const std::int32_t friendship = Friendship(&power, &partner);
  // Proposals of friendship and alliance to a computer power are not made
  // when they would split its land; the player's partner was checked
  // before it was chosen.
  auto splits = [&] { return !toPlayer && Ctrl().SplitsTerritory(partner, power); };
  if (friendship < bestFriend) {
    if (!splits()) ProposeFriendship(partner, power);
    return;
  }
  // The limit of 1 takes in both no alliance (0) and one in its last turn, so a running alliance
  // is renewed before it lapses.
  if (AllianceLeft(&power, &partner) <= 1) {
    if (!splits()) ProposeAlliance(partner, power);
    return;
  }
  // Stance 3 passes without drawing a number, and friendship of 95 or more skips the test
  // entirely. Swapping the operands would change how many numbers are drawn. The higher the
  // ambition, the rarer this rung, and the more often the power goes on to joint fronts.
  if (friendship < 95 && (power.stance == 3 || RandInt(0, 100) > ambition)) {
    if (!splits()) ProposeFriendship(partner, power);
    return;
  }
  switch (power.stance) {
    case 0:
      // Stance 0 considers enemies that are not adjacent too, hence the reach test on each; stance
      // 1 below lists only adjacent ones and goes without it.
      for (PowerData* target : JointTargetsInOrder(power, false)) {
        if (!Ctrl().CanReachPower(partner, power, *target)) continue;
        ProposeJointFront(power, partner, *target);
        // The player is offered one front at most, because pendingJointTarget can hold only a
        // single target for the answer. A computer partner is tried with each target in turn.
        if (toPlayer) break;
      }
      break;
    case 1:
      for (PowerData* target : JointTargetsInOrder(power, true)) {
        ProposeJointFront(power, partner, *target);
        if (toPlayer) break;
      }
      break;
    case 2: {
      // Stance 2 takes the first adjacent enemy as listed, without the selection by
      // PickJointTargets. Any stance beyond these proposes no joint front.
      const std::vector<PowerData*> enemies = Ctrl().ListWarEnemies(power, true);
      if (!enemies.empty()) ProposeJointFront(power, partner, *enemies.front());
      break;
    }
    default:
      break;
  }
}

// Returns true only when the player's power was chosen as a partner and its proposal step was run;
// that step may still have opened no question. Dealings with computer powers are settled within
// the call.
bool ComPowers::RunDiplomacy(GameCtrl& ctrl) {
  Bind(ctrl);
  GameData& data = Data();
  ctrl.stepState = -1;
  PowerData* power = Current();
  if (power == nullptr) return false;
  // The floor of 1 keeps the modulo below from dividing by zero. With an interval of 12 the stance
  // is rolled on turns 12, 24 and so on, even for a power that then leaves because its master is a
  // hero or its diplomacy is off.
  const std::int32_t interval = std::max(1, data.GetContextInt("diplo_mode_itv", 12));
  if (ctrl.turn % interval == 0) power->RollStance();
  UnitData* master = power->GetMaster();
  if ((master != nullptr && master->hero) || !power->IsDiplomacyOn()) return false;

  std::int32_t budget = DiplomacyBudget(*power);
  const std::vector<PowerData*> partners = ctrl.ListDiplomacyPartners(*power);
  PowerData* playerPartner = nullptr;
  for (PowerData* partner : partners) {
    // A mark that reaches this turn or later means the partner was dealt with recently, and it is
    // passed over without touching the budget.
    auto mark = power->turnMarks.find(partner->id);
    if (mark != power->turnMarks.end() && mark->second >= ctrl.turn) continue;
    const std::int32_t price = partner->GetDiplomacyCost();
    // A partner too dear does not end the walk. A budget of 500 against prices 400, 200 and 100
    // takes the first, skips the second and takes the third.
    if (budget < price) continue;
    // Budget and mark are spent on the attempt, before its outcome is known, so a refused or
    // withheld proposal still counts. The treasury itself changes only on acceptance.
    budget -= price;
    power->SetTurnMark(partner->id);
    if (partner == data.playerPower) {
      // The player is held back until the loop is over, so the computer partners are settled
      // before a question opens. The split test is made here because ProposeByRelation skips it
      // for the player.
      if (!ctrl.SplitsTerritory(*partner, *power)) playerPartner = partner;
      continue;
    }
    ProposeByRelation(*power, *partner, false);
  }
  if (playerPartner == nullptr) return false;
  ProposeByRelation(*power, *playerPartner, true);
  return true;
}

// For the player as addressee this only opens the question and returns false; AnswerFriendship
// does the paying and the raising later. True therefore means a computer addressee accepted at
// once.
bool ComPowers::ProposeFriendship(PowerData& addressee, PowerData& proposer) {
  GameData& data = Data();
  const std::int32_t price = addressee.GetDiplomacyCost();
  if (&addressee == data.playerPower) {
    if (!addressee.IsDiplomacyOn()) return false;
    Ask(proposer.GetName() + Sjis("から金") + std::to_string(price) +
            Sjis("を持った使者が参りました\n友好を深めますか？"),
        "diplo_friendly_test");
    CentreOn(addressee.GetHomeSpot());
    return false;
  }
  const std::int32_t s = data.GetContextInt("diplo_success_frd", 2000);
  // The lower quarter of s is fixed and the rest random: with 2000 the roll lies from 500 to 1999,
  // so a score of 500 or less always fails.
  const std::int32_t roll = s / 4 + static_cast<std::int32_t>(Rand() / 32768.0 * (s - s / 4));
  const std::int32_t friendship = Friendship(&proposer, &addressee);
  const std::int32_t affinity =
      UnitData::GetAffinity(*proposer.GetMaster(), *addressee.GetMaster());
  // Held in 64 bits so that doubling it for allies cannot overflow.
  std::int64_t score = RoundHalfUp(ProposalScore(addressee, proposer, friendship));
  if (AllianceLeft(&proposer, &addressee) > 0) score *= 2;
  // The addressee is wary when the proposer is among the targets it would pick for itself. Being a
  // lambda placed last in the condition, the search runs only once the cheaper tests have passed,
  // and not at all for stance 3.
  auto wary = [&] {
    const std::vector<PowerData*> enemies = Ctrl().ListWarEnemies(addressee, addressee.stance <= 1);
    return Contains(Ctrl().PickJointTargets(addressee, enemies, 1.0), &proposer);
  };
  // Peace with the proposer accepts by itself, whatever the score and even with diplomacy off.
  // Otherwise all the tests must hold, and a friendship of 0 is refused.
  const bool accepts = (addressee.IsDiplomacyOn() && friendship > 0 &&
                        affinity > data.GetContextInt("compati_bad", 0) && score > roll &&
                        (addressee.stance == 3 || !wary())) ||
                       addressee.IsAtPeaceWith(proposer.id);
  if (!accepts) {
    if (&proposer == data.playerPower) {
      Notice(addressee.GetName() + Sjis("は親睦を拒否しました"), 500, "decide3");
    }
    // ChangeFriendship clamps to 1 and leaves 0 alone, so a refusal at friendship 8 with a drop of
    // 10 ends at 1 and never reaches 0.
    ChangeFriendship(proposer, addressee, -data.GetContextInt("diplo_frd_down", 10));
    return false;
  }
  Pay(proposer, addressee, price);
  proposer.SetPeaceTurn(addressee);
  if (&proposer == data.playerPower) {
    Notice(addressee.GetName() + Sjis("との友好が深まりました"), 500, "decide2",
           MasterFace(addressee));
  } else {
    Screens().PushPowerNews(proposer.GetName() + Sjis("と") + addressee.GetName() +
                                Sjis("\nが友好を深めているようです"),
                            &proposer, &addressee, nullptr, 41);
  }
  // Set directly, since ChangeFriendship would ignore a friendship of 0, which can get here
  // through peace. With a rise of 20, 0 becomes 20 and 90 stops at 100.
  data.SetFriendship(&proposer, &addressee,
                     std::min(100, friendship + data.GetContextInt("diplo_frd_up", 20)));
  return true;
}

bool ComPowers::ProposeAlliance(PowerData& addressee, PowerData& proposer) {
  GameData& data = Data();
  const std::int32_t price = addressee.GetDiplomacyCost();
  if (&addressee == data.playerPower) {
    if (!addressee.IsDiplomacyOn()) return false;
    Ask(proposer.GetName() + Sjis("が金") + std::to_string(price) +
            Sjis("で同盟を求めてきました\n承諾しますか？"),
        "diplo_league_test");
    CentreOn(addressee.GetHomeSpot());
    return false;
  }
  const std::int32_t s = data.GetContextInt("diplo_success_leg", 2000);
  // Half of s is fixed here against a quarter for friendship, so with 2000 the roll runs from 1000
  // to 1999 and an alliance needs a higher score.
  const std::int32_t roll = s / 2 + static_cast<std::int32_t>(Rand() / 32768.0 * (s - s / 2));
  // The floor of 1 keeps a friendship of 0 from ever passing the test, even if the context sets
  // the mark to 0.
  const std::int32_t bestFriend = std::max(1, data.GetContextInt("diplo_bestfriend", 80));
  const std::int32_t friendship = Friendship(&proposer, &addressee);
  const std::int32_t affinity =
      UnitData::GetAffinity(*proposer.GetMaster(), *addressee.GetMaster());
  const std::int32_t score = RoundHalfUp(ProposalScore(addressee, proposer, friendship));
  // A stance-3 addressee is free only while it has no sole rival; the others are free unless the
  // proposer is one of their own picked targets.
  auto free = [&] {
    if (addressee.stance == 3) return Ctrl().FindSoleRival(addressee) == nullptr;
    const std::vector<PowerData*> enemies = Ctrl().ListWarEnemies(addressee, addressee.stance <= 1);
    return !Contains(Ctrl().PickJointTargets(addressee, enemies, 1.0), &proposer);
  };
  const bool accepts = addressee.IsDiplomacyOn() && friendship >= bestFriend &&
                       affinity > data.GetContextInt("compati_bad", 0) && score > roll && free();
  // Unlike a refused friendship, a refused alliance costs no friendship.
  if (!accepts) {
    if (&proposer == data.playerPower) {
      Notice(addressee.GetName() + Sjis("は同盟を拒否しました"), 500, "decide3");
    }
    return false;
  }
  Pay(proposer, addressee, price);
  if (&proposer == data.playerPower) {
    Notice(addressee.GetName() + Sjis("と同盟しました"), 500, "decide2", MasterFace(addressee));
  } else {
    Screens().PushPowerNews(
        proposer.GetName() + Sjis("と\n") + addressee.GetName() + Sjis("が\n同盟したようです"),
        &proposer, &addressee, nullptr, 61);
  }
  // An alliance without end must not be replaced by one with a date. Otherwise the end is counted
  // from now, not from the old end: on turn 10 with a length of 6 it becomes 16.
  if (AllianceLeft(&proposer, &addressee) != kNoEndTurnsLeft) {
    data.SetLeague(&proposer, &addressee, Turn() + data.GetContextInt("diplo_league_up", 6));
  }
  return true;
}

bool ComPowers::ProposeJointFront(PowerData& proposer, PowerData& addressee, PowerData& target) {
  GameData& data = Data();
  // A proposer still allied with the target cannot call others against it; this comes before the
  // player is asked.
  if (AllianceLeft(&proposer, &target) > 0) return false;
  const std::int32_t price = addressee.GetDiplomacyCost();
  const std::int32_t length = data.GetContextInt("diplo_sup_up", 6);
  const bool alreadyFacing = Contains(data.GetJointFrontPowers(&addressee), &target);
  if (&addressee == data.playerPower) {
    if (!addressee.IsDiplomacyOn() || alreadyFacing ||
        !Ctrl().CanReachPower(proposer, addressee, target)) {
      return false;
    }
    Ask(proposer.GetName() + Sjis("が金") + std::to_string(price) + Sjis("で\n") +
            target.GetName() + Sjis("に共同で当たる事を求めてきました\n承諾しますか？"),
        "diplo_common_test");
    CentreOn(addressee.GetHomeSpot());
    Screens().RingPowerSpots(&target, 1);
    // The answer comes back as a bare yes or no, so the target is kept on the controller for
    // AnswerJointFront to read.
    Ctrl().pendingJointTarget = &target;
    return false;
  }
  const std::int32_t toTarget = Friendship(&addressee, &target);
  // No score is rolled here. The addressee must be allied with the proposer, not allied with the
  // target, and able to act on the front, and the target must be among those it would pick itself.
  auto refuses = [&] {
    if (AllianceLeft(&proposer, &addressee) <= 0 || !addressee.IsDiplomacyOn() ||
        AllianceLeft(&addressee, &target) > 0) {
      return true;
    }
    // Close friendship with the target wins ties: at 85 toward the target the addressee refuses a
    // proposer at 85 or below, but goes on with one at 90.
    if (toTarget >= data.GetContextInt("diplo_bestfriend", 80) &&
        toTarget >= Friendship(&addressee, &proposer)) {
      return true;
    }
    if (alreadyFacing || !Ctrl().CanReachPower(proposer, addressee, target)) return true;
    const std::vector<PowerData*> enemies = Ctrl().ListWarEnemies(addressee, false);
    const double factor = addressee.stance == 3 ? 1.5 : 5.0;
    return !Contains(Ctrl().PickJointTargets(addressee, enemies, factor), &target);
  };
  if (refuses()) {
    if (&proposer == data.playerPower) {
      Notice(addressee.GetName() + Sjis("は共同戦線を拒否しました"), 500, "decide3");
    }
    return false;
  }
  Pay(proposer, addressee, price);
  if (&proposer == data.playerPower) {
    Notice(addressee.GetName() + Sjis("は共同して\n") + target.GetName() +
               Sjis("に当たる事を承諾しました"),
           500, "decide2", MasterFace(addressee));
    Notice(Sjis("期間は") + std::to_string(length) + Sjis("ターンです"), 500);
  } else {
    Screens().PushPowerNews(
        proposer.GetName() + Sjis("と\n") + addressee.GetName() + Sjis("が\n共同戦線を結びました"),
        &proposer, &addressee, &target, 62);
    Screens().PushPowerNews(target.GetName() + Sjis("に\n共同して当たるようです"), &proposer,
                            &addressee, &target, 63);
  }
  const std::int32_t end = Turn() + length;
  // Stored once for each partner with the same end turn, so both hold the front against the target
  // and it lapses for both together.
  data.SetJointFront(&proposer, &target, &addressee, end);
  data.SetJointFront(&addressee, &target, &proposer, end);
  return true;
}

bool ComPowers::ProposeFriendship(GameCtrl& ctrl, PowerData& addressee, PowerData& proposer) {
  // The two-power overload reads the world through ctrl_, so the controller has to be bound before
  // it is called.
  Bind(ctrl);
  return ProposeFriendship(addressee, proposer);
}

bool ComPowers::ProposeAlliance(GameCtrl& ctrl, PowerData& addressee, PowerData& proposer) {
  Bind(ctrl);
  return ProposeAlliance(addressee, proposer);
}

bool ComPowers::ProposeJointFront(GameCtrl& ctrl, PowerData& proposer, PowerData& addressee,
                                  PowerData& target) {
  Bind(ctrl);
  return ProposeJointFront(proposer, addressee, target);
}

void ComPowers::AnswerFriendship(GameCtrl& ctrl, bool yes) {
  Bind(ctrl);
  GameData& data = Data();
  // The asking power is not passed along; it is taken to be the current one, so the answer must
  // arrive while that power's turn is still running.
  PowerData* power = Current();
  PowerData* player = data.playerPower;
  if (power == nullptr || player == nullptr) return;
  const std::int32_t friendship = Friendship(player, power);
  if (!yes) {
    Notice(power->GetName() + Sjis("との親睦を拒否しました"), 500, "decide3");
    // The player's no costs the same friendship as a computer addressee's refusal, with the same
    // floor of 1.
    ChangeFriendship(*player, *power, -data.GetContextInt("diplo_frd_down", 10));
    return;
  }
  PayThePlayer(Screens(), *power, *player);
  power->SetPeaceTurn(*player);
  Notice(power->GetName() + Sjis("との友好を深めました"), 500, "decide2", MasterFace(*power));
  data.SetFriendship(player, power,
                     std::min(100, friendship + data.GetContextInt("diplo_frd_up", 20)));
}

void ComPowers::AnswerAlliance(GameCtrl& ctrl, bool yes) {
  Bind(ctrl);
  GameData& data = Data();
  PowerData* power = Current();
  PowerData* player = data.playerPower;
  if (power == nullptr || player == nullptr) return;
  if (!yes) {
    Notice(power->GetName() + Sjis("との同盟を拒否しました"), 500, "decide3");
    return;
  }
  PayThePlayer(Screens(), *power, *player);
  Notice(power->GetName() + Sjis("と同盟しました"), 500, "decide2", MasterFace(*power));
  // Same rule as in ProposeAlliance: an endless alliance is left as it is, though the price has
  // been paid.
  if (AllianceLeft(player, power) != kNoEndTurnsLeft) {
    data.SetLeague(player, power, Turn() + data.GetContextInt("diplo_league_up", 6));
  }
}

void ComPowers::AnswerJointFront(GameCtrl& ctrl, bool yes) {
  Bind(ctrl);
  GameData& data = Data();
  PowerData* power = Current();
  PowerData* player = data.playerPower;
  PowerData* target = ctrl.pendingJointTarget;
  if (power == nullptr || player == nullptr) return;
  if (!yes) {
    Notice(power->GetName() + Sjis("の共同戦線の申し出を拒否しました"), 500, "decide3");
    return;
  }
  PayThePlayer(Screens(), *power, *player);
  const std::int32_t length = data.GetContextInt("diplo_sup_up", 6);
  Notice(power->GetName() + Sjis("の共同戦線の申し出を受諾しました"), 500, "decide2",
         MasterFace(*power));
  Notice(
      Sjis("期間は") + std::to_string(length) + Sjis("ターンです。\n（ただし同盟解消で自動消滅）"),
      500);
  if (target == nullptr) return;
  const std::int32_t end = Turn() + length;
  // Both directions are stored, matching what ProposeJointFront does between computer powers.
  data.SetJointFront(power, target, player, end);
  data.SetJointFront(player, target, power, end);
}
