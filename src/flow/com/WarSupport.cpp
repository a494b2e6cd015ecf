// Support in a war that is being set up: allies of the defender come to its
// aid, allies of the attacker with a joint front against the defender join
// the attack, the defender's nearby territories send help and contracted
// mercenaries march with their employer. The player is asked when its power
// is involved, and loses trust for a broken or stingy promise.

#include <algorithm>
#include <deque>
#include <map>

#include "core/Random.h"
#include "core/Sjis.h"
#include "event/services/MapQueries.h"
#include "flow/com/ComPowers.h"
#include "flow/com/SpotWork.h"
#include "flow/turn/GameCtrl.h"
#include "flow/turn/Rounding.h"
#include "flow/turn/TurnScreens.h"
#include "flow/turn/WarArmies.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// These values index ctrl.supportSets. AcceptSupportRequest puts a supporter in kAgreed when it
// says yes, and in kToReport when it refuses a defending player. kForAlliance is filled together
// with kToReport when the supporter is allied to both sides. kPenalised remembers whose refusal
// has already been charged.
enum SupportSet { kAgreed = 0, kToReport = 1, kForAlliance = 2, kPenalised = 3 };

// The sum is 64 bits wide, so the strengths of many large troops add up without overflow.
std::int64_t TroopValues(const std::vector<UnitData*>& leaders) {
  std::int64_t sum = 0;
  for (UnitData* leader : leaders) sum += leader->GetTroopValue();
  return sum;
}

std::vector<UnitData*> LeadersAt(const SpotData& spot, bool skipActed) {
  std::vector<UnitData*> leaders;
  spot.GetTroopLeaders(leaders, skipActed, false);
  return leaders;
}

// Searches the leaders of the armies gathered so far, so a unit added a moment ago by the same
// loop is found too.
bool InAnyArmy(const WarArmies& armies, const UnitData* unit) {
  for (const WarArmy& army : armies.List()) {
    if (std::find(army.leaders.begin(), army.leaders.end(), unit) != army.leaders.end())
      return true;
  }
  return false;
}

// True when the power has a joint front against the target. This is what lets an ally of the
// attacker join in, and what lets an ally of the defender come without being persuaded.
bool Faces(GameData& data, PowerData& power, const PowerData* target) {
  const std::vector<PowerData*>& fronts = data.GetJointFrontPowers(&power);
  return std::find(fronts.begin(), fronts.end(), target) != fronts.end();
}

}  // namespace

// The garrison counts in full, acted troops included, plus the reinforcements already gathered for
// the defence. The result therefore grows while support is being collected, and later supporters
// are weighed against the new total.
std::int64_t ComPowers::DefenceStrength(const SpotData& battleSpot, const WarArmies& armies) const {
  std::int64_t sum = TroopValues(LeadersAt(battleSpot, false));
  for (const WarArmy& army : armies.List()) {
    if (army.reinforcement && army.joinsDefence) sum += TroopValues(army.leaders);
  }
  return sum;
}

// The exact complement of the armies in DefenceStrength: an army counts here unless it is both a
// reinforcement and on the defending side. No army is counted on both sides.
std::int64_t ComPowers::AttackStrength(const WarArmies& armies) const {
  std::int64_t sum = 0;
  for (const WarArmy& army : armies.List()) {
    if (!(army.reinforcement && army.joinsDefence)) sum += TroopValues(army.leaders);
  }
  return sum;
}

// A breadth-first search, so the first time the battle territory leaves the queue its step count
// is the shortest. It returns 0 when source and battle territory are the same and -1 when there is
// no way within the limit. An empty list of powers lets the way lead through any land.
std::int32_t ComPowers::StepsTo(SpotData& source, SpotData& battleSpot,
                                const std::vector<const PowerData*>& powers) const {
  // The larger of the two ranges bounds the search for both kinds of caller, so each caller still
  // has to compare the result with its own range.
  const std::int32_t limit = std::max(Data().support_range, Data().myhelp_range);
  std::map<const SpotData*, std::int32_t> steps{{&source, 0}};
  std::deque<SpotData*> queue{&source};
  while (!queue.empty()) {
    SpotData* spot = queue.front();
    queue.pop_front();
    const std::int32_t here = steps[spot];
    if (spot == &battleSpot) return here;
    // This comes after the test for the battle territory: with a limit of 3, a battle territory 3
    // steps away is still found, but nothing beyond it is explored.
    if (here >= limit) continue;
    for (SpotData* next : Map().SpotsWithinHops(*spot, nullptr, 2, 1)) {
      if (steps.count(next) != 0) continue;
      // The battle territory is exempt from the owner filter, since it may belong to none of the
      // listed powers and could then never be reached.
      if (!powers.empty() && next != &battleSpot &&
          std::find(powers.begin(), powers.end(), next->GetPower()) == powers.end()) {
        continue;
      }
      steps[next] = here + 1;
      queue.push_back(next);
    }
  }
  return -1;
}

// Each hired unit marches as an army of its own, on whichever side its employer fights. Units
// without a territory or out of support_range stay away, and the way may cross any power's land.
void ComPowers::AddMercenaries(PowerData* employer, SpotData& battleSpot, WarArmies& armies,
                               bool joinsDefence) {
  GameData& data = Data();
  if (employer == nullptr || employer->id.empty()) return;
  const std::vector<UnitData*> hired = data.GetMercenaries(employer);
  for (UnitData* unit : hired) {
    // One unit marches in one army: a contract recorded more than once (a
    // game saved before a contracted free agent stopped being a recruiting
    // candidate), or a unit under contract with both sides, adds no second
    // army for it.
    if (InAnyArmy(armies, unit)) continue;
    SpotData* from = unit->GetSpotData();
    if (from == nullptr) continue;
    const std::int32_t steps = StepsTo(*from, battleSpot, {});
    if (steps < 0 || steps > data.support_range) continue;
    // The spare territory serves as the army's origin in place of the one the unit stands in. It
    // is requested after the range check, so a unit too far away uses none up. When none is spare,
    // the unit is passed over.
    SpotData* origin = data.NextSpareSpot();
    if (origin == nullptr) continue;
    spotwork::FrontOrder(*origin) = spotwork::kNoFront;
    // With the empty power as sender, mercenaries do not count against the employer's own limit in
    // SendSupport, which adds up armies by sender.
    armies.Add(*origin, {unit}, GameData::EmptyPower(), joinsDefence);
  }
}

// Returns whether the player has to be asked. With asked false, requests that the player would
// make as defender or attacker are left open; with asked true, they are carried out. Support
// between computer powers is sent at once in either case.
bool ComPowers::GatherAllySupport(GameCtrl& ctrl, SpotData& battleSpot, WarArmies& armies,
                                  PowerData* defender, PowerData* attacker, bool asked) {
  Bind(ctrl);
  GameData& data = Data();
  PowerData* player = data.playerPower;
  const std::int32_t range = data.support_range;
  bool askPlayer = false;
  std::vector<SpotData*> candidates = Map().SpotsWithinHops(battleSpot, defender, 1, range);
  // The order matters because each army sent changes the strengths the next supporter weighs.
  // Shuffling keeps the same territories from going first each time.
  ShuffleWithRand(candidates);
  for (SpotData* source : candidates) {
    if (source->CountTroops() == 0) continue;
    PowerData* supporter = source->GetPower();
    if (supporter == nullptr || supporter->id.empty() || supporter == attacker) continue;
    const bool withAttacker = AllianceLeft(attacker, supporter) >= 1;
    const bool withDefender = AllianceLeft(supporter, defender) >= 1;
    // An ally of the defender alone. Its troops may pass through its own land and the defender's,
    // and a way through a third power does not count.
    if (!withAttacker && withDefender) {
      const std::int32_t steps = StepsTo(*source, battleSpot, {defender, supporter});
      if (steps < 0 || steps > range) continue;
      if ((defender != nullptr && defender == player && !asked) ||
          (supporter == player && player != nullptr)) {
        askPlayer = true;
      } else {
        SendSupport(battleSpot, *source, *supporter, armies, defender, attacker);
      }
    } else if (withAttacker) {
      const bool attackerIsPlayer = attacker != nullptr && attacker == player;
      // A power allied to both sides stays out, unless the player attacks: then it is kept so that
      // its refusal can be reported below.
      if (withDefender && !attackerIsPlayer) continue;
      const std::int32_t steps = StepsTo(*source, battleSpot, {attacker, supporter});
      if (steps < 0 || steps > range || !Faces(data, *supporter, defender)) continue;
      if (attackerIsPlayer && !asked) {
        // The player has asked, but this ally is also bound to the defender. It sends nothing and
        // is recorded as refusing for the sake of that alliance.
        askPlayer = true;
      } else if (asked && attackerIsPlayer && withDefender) {
        ctrl.supportSets[kToReport].insert(supporter);
        ctrl.supportSets[kForAlliance].insert(supporter);
      } else if (supporter == player && player != nullptr) {
        askPlayer = true;
      } else {
        SendSupport(battleSpot, *source, *supporter, armies, defender, attacker);
      }
    }
  }
  // Mercenaries follow their contract without being asked, so they are added on the pass before
  // the player's answer and not looked up again after it.
  if (!asked) AddMercenaries(attacker, battleSpot, armies, false);
  return askPlayer;
}

// Works like GatherAllySupport for the defender's own land, with myhelp_range as the limit and a
// way through its own territories. A defending player is merely flagged to be asked. The
// defender's mercenaries are added in both cases, but a missing defender ends the method before
// that.
bool ComPowers::GatherHomeDefence(GameCtrl& ctrl, SpotData& battleSpot, WarArmies& armies,
                                  PowerData* defender, PowerData* attacker) {
  Bind(ctrl);
  GameData& data = Data();
  if (defender == nullptr) return false;
  const std::int32_t range = data.myhelp_range;
  bool askPlayer = false;
  std::vector<SpotData*> candidates = Map().SpotsWithinHops(battleSpot, defender, 0, range);
  ShuffleWithRand(candidates);
  for (SpotData* source : candidates) {
    if (source->CountTroops() == 0) continue;
    const std::int32_t steps = StepsTo(*source, battleSpot, {defender});
    if (steps < 0 || steps > range) continue;
    if (defender == data.playerPower) {
      askPlayer = true;
    } else {
      SendSupport(battleSpot, *source, *defender, armies, defender, attacker);
    }
  }
  AddMercenaries(defender, battleSpot, armies, true);
  return askPlayer;
}

// Sends troops from one territory as one army, or none. Own territories send what the defence
// still lacks, while allies send as many as the limit allows. The caller has already checked the
// distance.
void ComPowers::SendSupport(SpotData& battleSpot, SpotData& source, PowerData& supporter,
                            WarArmies& armies, PowerData* defender, PowerData* attacker) {
  GameData& data = Data();
  const bool own = &supporter == defender;
  const bool joinsDefence = own || AllianceLeft(&supporter, defender) > 0;
  // An ally of the defender that has no joint front against the attacker must first be won over.
  // The defender's own land, joint-front partners and helpers of the attacker skip that test.
  if (joinsDefence && !own && !Faces(data, supporter, attacker) &&
      !AcceptSupportRequest(defender, supporter, attacker, battleSpot, source, armies)) {
    return;
  }
  // A need of -1 means no target strength, so an ally's loop below is stopped by the limit alone.
  std::int64_t need = -1;
  if (own) {
    // The defender aims above the attack by 4 percent per point of r, and r ranges wider the lower
    // its kosen. With kosen 50 and a middle roll, r is 25 and the factor 2: an attack of 3000
    // against a defence of 4000 leaves a need of 2000. A negative need means the defence already
    // suffices.
    const auto r = static_cast<std::int32_t>(Rand() / 32768.0 * (100 - defender->GetRate("kosen")));
    need = RoundHalfUp((r * 0.04 + 1) * static_cast<double>(AttackStrength(armies))) -
           DefenceStrength(battleSpot, armies);
    if (need < 0) return;
  }
  if (!supporter.IsSupportable()) return;
  // The limit holds per supporter, not per territory. With a war_capacity of 10, a garrison of 4
  // and 3 troops already sent from other own territories, 3 more may go. Allies do not have the
  // garrison deducted.
  std::int64_t limit = data.war_capacity - (own ? battleSpot.CountTroops() : 0);
  for (const WarArmy& army : armies.List()) {
    if (army.reinforcement && army.sender == &supporter) limit -= army.leaders.size();
  }
  if (limit < 1) return;
  limit = std::min<std::int64_t>(limit, 1000);

  // Own troops that have already acted stay behind, while an ally's are taken regardless.
  std::vector<UnitData*> leaders = LeadersAt(source, own);
  ShuffleWithRand(leaders);
  std::vector<UnitData*> taken;
  std::int64_t sum = 0;
  for (UnitData* leader : leaders) {
    if (static_cast<std::int64_t>(taken.size()) >= limit) break;
    taken.push_back(leader);
    sum += leader->GetTroopValue();
    // The troop that passes the need is still sent, so even a need of 0 brings one troop.
    if (need >= 0 && sum > need) break;
  }
  if (taken.empty()) return;
  // A territory that has sent support no longer counts as a front of its power.
  spotwork::FrontOrder(source) = spotwork::kNoFront;
  armies.Add(source, taken, &supporter, joinsDefence);
}

// Decides whether an ally of the defender comes. It is asked once per source territory, so one
// power may be rolled for several times, and its answers may differ.
bool ComPowers::AcceptSupportRequest(PowerData* defender, PowerData& supporter, PowerData* attacker,
                                     SpotData& battleSpot, SpotData& source, WarArmies& armies) {
  GameData& data = Data();
  GameCtrl& ctrl = Ctrl();
  const bool playerDefends = defender != nullptr && defender == data.playerPower;
  if (AllianceLeft(&supporter, attacker) > 0) {
    if (playerDefends) {
      ctrl.supportSets[kToReport].insert(&supporter);
      ctrl.supportSets[kForAlliance].insert(&supporter);
    }
    return false;
  }
  const double defence = static_cast<double>(DefenceStrength(battleSpot, armies));
  const double attack = static_cast<double>(AttackStrength(armies));
  // A computer defender asks for help only against a serious attack. With kosen 40 the share runs
  // from 10 percent towards 30; a middle roll gives 20, so against a defence of 5000 an attack
  // below 1000 brings no request. Leaving here marks no set and costs no friendship.
  if (!playerDefends && defender != nullptr) {
    const std::int32_t k = defender->GetRate("kosen");
    const std::int32_t lo = RoundHalfUp(k * 0.25), hi = RoundHalfUp(k * 0.75);
    const double share = (lo + static_cast<std::int32_t>(Rand() / 32768.0 * (hi - lo))) * defence;
    if (attack < RoundHalfUp(share * 0.01)) return false;
  }
  const double own = static_cast<double>(TroopValues(LeadersAt(source, false)));
  const std::int32_t s = data.GetContextInt("diplo_success_sup", 2000);
  // The bar to reach lies between a quarter of s and s itself: with 2000, from 500 up to nearly
  // 2000.
  const std::int32_t roll = s / 4 + static_cast<std::int32_t>(Rand() / 32768.0 * (s - s / 4));
  const double zeal = (100 - supporter.GetRate("yabo")) * 0.1 + 1;
  // Equal friendship to both sides gives 75. Preferring the defender raises it, preferring the
  // attacker lowers it.
  const std::int32_t leaning =
      (Friendship(defender, &supporter) - Friendship(attacker, &supporter) + 150) / 2;
  const double weight = RoundHalfUp((own + defence) * zeal);
  const UnitData* master = defender != nullptr ? defender->GetMaster() : nullptr;
  const double trust = (master != nullptr ? master->trust : 100) * 0.01;
  // Attackers without strength weigh as strength 1 instead of dividing by 0.
  const std::int32_t score =
      RoundHalfUp((10.0 * leaning + weight / std::max(attack, 1.0) * 1000) * trust);
  if (score >= roll) {
    ctrl.supportSets[kAgreed].insert(&supporter);
    return true;
  }
  if (playerDefends) ctrl.supportSets[kToReport].insert(&supporter);
  // The insert succeeds once per supporter, so refusals from several of its territories lower the
  // friendship a single time, by 5 with the default of 10.
  if (ctrl.supportSets[kPenalised].insert(&supporter).second && defender != nullptr) {
    ChangeFriendship(*defender, supporter, -(data.GetContextInt("diplo_frd_down", 10) / 2));
  }
  return false;
}

// Opens the dialogs that fit the player's role: defender, attacker or the one being asked. The
// troops chosen later are added by PenalizeBrokenSupport.
void ComPowers::RequestSupport(GameCtrl& ctrl, SpotData& battleSpot, WarArmies& armies,
                               PowerData* defender, PowerData* attacker) {
  Bind(ctrl);
  GameData& data = Data();
  PowerData* player = data.playerPower;
  // The pointer is kept beyond this call and used once the player has chosen, so the armies must
  // live until PenalizeBrokenSupport clears it.
  pendingArmies_ = &armies;
  if (player == nullptr) return;
  if (defender == player) {
    Ask(battleSpot.GetName() + Sjis("が侵攻されました。\n周辺の同盟国に援軍を要請しますか？"),
        "diplo_ask_test");
    return;
  }
  if (attacker == player) {
    Ask(Sjis("周辺の共同作戦国に援軍を要請しますか？"), "diplo_ask_test");
    return;
  }
  // Mode 2 joins the attack, 1 helps an ally against a common enemy, and 3 helps an ally without a
  // joint front. PenalizeBrokenSupport reads the mode back to pick the side and the penalty.
  std::int32_t mode = 2;
  if (AllianceLeft(player, defender) > 0) mode = Faces(data, *player, attacker) ? 1 : 3;
  Screens().SetSupportMode(mode);
  if (mode == 2) {
    std::vector<SpotData*> reinforcements, origins;
    for (const WarArmy& army : armies.List()) {
      origins.push_back(army.origin);
      if (army.reinforcement) reinforcements.push_back(army.origin);
    }
    Screens().CollectSupportSpots(battleSpot, &reinforcements, &origins);
  } else {
    Screens().CollectSupportSpots(battleSpot, nullptr, nullptr);
  }
  auto name = [](PowerData* power) { return power != nullptr ? power->GetName() : std::string(); };
  auto face = [](PowerData* power) {
    return power != nullptr ? power->GetMaster()->id : std::string();
  };
  TurnDialog notice;
  notice.kind = 1;
  // Without a joint front the player gets a question after the notice. In modes 1 and 2 the notice
  // carries the reply key instead.
  if (mode == 3) {
    notice.value = 100;
    notice.face = face(defender);
    notice.text =
        name(defender) + Sjis("が") + battleSpot.GetName() + Sjis("への\n援軍を求めてきました。");
    Screens().OpenDialog(notice);
    Ask(name(defender) + Sjis("に援軍を出しますか？"), "diplo_support_test");
    return;
  }
  notice.value = 500;
  notice.replyKey = "prewar";
  notice.face = face(mode == 1 ? defender : attacker);
  notice.text = mode == 1 ? name(defender) + Sjis("から\n援軍の要請が来ました。")
                          : name(attacker) + Sjis("から\n共同作戦の要請が来ました。");
  Screens().OpenDialog(notice);
}

// Mode 4 marks help from the player's own land, which never costs trust in PenalizeBrokenSupport.
void ComPowers::RequestHelp(GameCtrl& ctrl, SpotData& battleSpot, WarArmies& armies) {
  Bind(ctrl);
  pendingArmies_ = &armies;
  Screens().SetSupportMode(4);
  Screens().CollectSupportSpots(battleSpot, nullptr, nullptr);
  Ask(battleSpot.GetName() + Sjis("が侵攻されました。\n周辺領地から援軍を出しますか？"),
      "diplo_help_test");
}

// Finishes the player's choice: first the chosen troops become armies, then what was sent is
// weighed against what could have been sent, and last the selection state is cleared.
void ComPowers::PenalizeBrokenSupport(GameCtrl& ctrl) {
  Bind(ctrl);
  GameData& data = Data();
  const std::int32_t mode = Screens().SupportMode();
  std::int64_t sent = 0;
  std::int32_t count = 0;
  for (const SortieArmy& group : Screens().ChosenSupport()) {
    if (group.source == nullptr || group.leaders.empty()) continue;
    sent += TroopValues(group.leaders);
    count += static_cast<std::int32_t>(group.leaders.size());
    spotwork::FrontOrder(*group.source) = spotwork::kNoFront;
    if (pendingArmies_ != nullptr) {
      pendingArmies_->Add(*group.source, group.leaders, data.playerPower, mode != 2);
    }
  }
  if (mode != 4 && data.playerPower != nullptr) {
    std::int64_t available = 0;
    for (SpotData* spot : Screens().SupportSpots()) {
      if (spot != nullptr) available += TroopValues(LeadersAt(*spot, false));
    }
    // Without troops in the offered territories there is nothing to weigh.
    if (available > 0) {
      const double kept = (100 - data.GetContextInt("support_trust_bdr", 75)) * 0.01;
      // With the defaults kept is 0.25. Sending nothing costs 0.75 * 40 = 30 trust, sending half
      // the strength costs 10, and from three quarters on the result is not positive and nothing
      // is lost.
      std::int32_t penalty =
          RoundHalfUp((1 - (kept + static_cast<double>(sent) / static_cast<double>(available))) *
                      data.GetContextInt("trust_down_support", 40));
      if (mode == 3) penalty /= 2;
      UnitData* master = data.playerPower->GetMaster();
      // Sending close to a full army excuses the player whatever the share: with a war_capacity of
      // 10, 8 troops are enough.
      if (penalty > 0 && count < data.war_capacity - 2 && master != nullptr &&
          !master->id.empty()) {
        master->trust -= penalty;
        Notice(count == 0 ? Sjis("共闘約束を反故にしたので信用度が下がりました。")
                          : Sjis("援軍の出し惜しみをしたと見られ信用度が下がりました。"),
               500, "decide3");
      }
    }
  }
  // The mode is reset after its last use above, and the pointer is dropped so that no later call
  // reaches armies that may be gone.
  Screens().SetSupportMode(0);
  Screens().CloseWarWindow();
  pendingArmies_ = nullptr;
}

// The caller sets the size and sign of the change. Without a player power nothing happens.
void ComPowers::DeclineSupportRequest(GameCtrl& ctrl, PowerData& defender, std::int32_t change) {
  Bind(ctrl);
  if (PowerData* player = Data().playerPower) ChangeFriendship(defender, *player, change);
}
