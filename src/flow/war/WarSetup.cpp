// The first steps of a war: its set-up (the attacked spot, the armies, the
// two powers, the spot's red ring and the "support" hold), the support of
// the allies and the defender's own territories, and the raising of the
// armies (who fights on which side, what the player is told, the marches of
// the main armies and the "battle" hold).

#include <algorithm>

#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "event/services/ScreenServices.h"
#include "flow/FlowParts.h"
#include "flow/GameEvent.h"
#include "flow/UnitRegistry.h"
#include "flow/turn/GameCtrl.h"
#include "flow/war/WarScreens.h"
#include "flow/war/WarSupport.h"
#include "flow/war/WarTexts.h"
#include "script/GameData.h"
#include "ui/system/ToolWnd.h"
#include "world/power/PowerData.h"
#include "world/rules/UnitOrders.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kRedRing = 1;

// Null counts as no roamer, so the result of FindMainAttacker can be passed in unchecked, and a
// true answer proves that the pointer is set.
bool IsRoamer(const UnitData* unit) {
  return unit != nullptr && !unit->roamingSpot.empty();
}

bool HasTroopLeader(const SpotData& spot) {
  std::vector<UnitData*> leaders;
  spot.GetTroopLeaders(leaders, false, true);
  return !leaders.empty();
}

// The leaders of an army in troop order.
std::vector<UnitData*> InTroopOrder(const std::vector<UnitData*>& leaders) {
  // Null leaders are dropped before sorting, so the comparison and the callers never meet one. The
  // sort is stable: leaders that compare equal keep the order the army listed them in.
  std::vector<UnitData*> sorted;
  for (UnitData* leader : leaders) {
    if (leader != nullptr) sorted.push_back(leader);
  }
  std::stable_sort(sorted.begin(), sorted.end(), CompareUnitsByTroopOrder);
  return sorted;
}

}  // namespace

// ---- Helpers ----

void GameEvent::Tell(const std::string& text, const std::string& sound, const std::string& face,
                     const std::string& answerVariable, std::int32_t value) {
  // Only in play mode 1 does the text open as a dialog at once; in the other modes it is queued as
  // a world message. StartBattle sets mode 2, so anything told during a watched battle takes the
  // queue.
  if (playMode == 1) {
    Screen().OpenDialogEx(text, {}, 1, face, value, sound, answerVariable);
  } else {
    QueueWorldMessage(*this, text, sound, face, answerVariable, value);
  }
}

std::int32_t GameEvent::TurnPhase() const {
  // Without a turn controller the answer is 2, so the tests for phase 0 in this war code fail and
  // the phase 0 branches are not taken.
  return turnController != nullptr ? turnController->phase : 2;
}

PowerData* GameEvent::PhasePower() const {
  return turnController != nullptr ? turnController->GetCurrentPower() : nullptr;
}

void GameEvent::QueueCutIn(const std::string& tag, std::int32_t code) {
  if (turnController != nullptr) turnController->QueueMessage(tag, tag, code);
}

bool GameEvent::IsPlayersPower(const PowerData* power) const {
  // A power without an id never counts as the player's, even when data->playerPower points at it.
  return power != nullptr && !power->id.empty() && data != nullptr && power == data->playerPower;
}

// Sends the leaders' whole troops, not just the leaders, to the battle spot. The leaders must not
// be null; both callers filter them first. False means that no march is under way, so the caller
// must not count it in marchesUnderWay, or the war would wait for an arrival that never comes.
bool GameEvent::MarchToBattle(SpotData& from, const std::vector<UnitData*>& leaders,
                              const std::vector<PowerData*>& powers) {
  std::vector<UnitData*> units;
  for (UnitData* leader : leaders) {
    for (UnitData* unit : leader->GetTroop()) units.push_back(unit);
  }
  if (units.empty() || battleSpot == nullptr) return false;
  return WarMap().StartMarch(from, units, *battleSpot, powers);
}

void GameEvent::Declaration::SetupBattle(SpotData& target, const std::vector<SortieArmy>& armies) {
  flow_.SetupBattle(target, ArmyMap(armies));
}

// ---- Armies ----

UnitData* GameEvent::FindMainAttacker(const ArmyMap& map) const {
  // The main attacker is the first listed leader of the first army that has leaders and is no
  // reinforcement. The answer depends on the reinforcements recorded at the time of the call,
  // which is why the steps of the war ask again instead of keeping the pointer.
  for (const SortieArmy& army : map) {
    if (reinforcements.Contains(army.source) || army.leaders.empty()) continue;
    return army.leaders.front();
  }
  return nullptr;
}

UnitData* GameEvent::GetFirstArmyUnit(const SpotData& origin) const {
  const SortieArmy* army = armies.Find(&origin);
  if (army == nullptr || army->leaders.empty()) return nullptr;
  return army->leaders.front();
}

std::vector<UnitData*> GameEvent::GetArmyUnits(const SpotData& origin) const {
  const SortieArmy* army = armies.Find(&origin);
  return army != nullptr ? army->leaders : std::vector<UnitData*>{};
}

// ---- Set-up ----

void GameEvent::SetupBattle(SpotData& spot, const ArmyMap& given) {
  const bool castle = spot.IsCastleBattle();
  castleFlags = {castle, castle, castle || spot.GetValue("maze_battle").text == "on"};
  fieldObjects.clear();
  staticUnits.clear();
  occupiedTiles.clear();
  if (turnController != nullptr) {
    for (auto& set : turnController->supportSets) set.clear();
  }
  // DispatchReinforcements ignores an arrival while this count is 0, so a late one from an earlier
  // war does nothing until the new armies march.
  marchesUnderWay = 0;
  pendingReinforcementOrigins.clear();
  battleMapName = spot.map.empty() ? "test" : spot.map;
  backgroundName.clear();
  battleEventName.clear();
  battleSpot = &spot;
  // The reinforcements are emptied before FindMainAttacker runs below. An entry left from the last
  // war would make it pass over a main army that sets out from the same territory, and
  // attackerPower would come out wrong.
  reinforcements.Clear();
  armies = given;
  defenderPower = spot.GetPower();
  UnitData* mainAttacker = FindMainAttacker(armies);
  attackerPower = mainAttacker != nullptr ? mainAttacker->GetPower() : nullptr;

  WarMap().ShowMark(spot, kRedRing);
  if (const std::optional<IntPoint> centre = WarMap().IconCentre(spot)) {
    Screen().ScrollToCentre(centre->x, centre->y);
  }
  WarMap().SetStatusText(spot.GetName() + Sjis("へ攻め込みました"));
  WarMap().CloseStatusChildAt(spot);
  if (TurnPhase() == 0 || IsPlayersPower(PhasePower())) Parts().CloseStrategyWindows();
  // A castle without an owner loses the first flag only. WarTimeLimit then reads "btl_limit"
  // instead of "btl_limit_c", and no occupancy grid is built for the battle.
  if (defenderPower == nullptr || defenderPower->id.empty()) castleFlags[0] = false;
  // This hold lasts through the gathering of support and is released first thing in RaiseArmies.
  if (root != nullptr) root->task.TakeLock("support");

  // Allies are gathered only when the spot has a troop leader and the attack is led by someone who
  // is not a roamer. When GatherAllySupport answers false, the war goes straight on to
  // CollectSupport.
  if (HasTroopLeader(spot) && mainAttacker != nullptr && !IsRoamer(mainAttacker) &&
      Support().GatherAllySupport(spot, armies, reinforcements, defenderPower, attackerPower,
                                  false)) {
    Support().RequestSupport();
    return;
  }
  CollectSupport();
}

void GameEvent::CollectSupport() {
  if (battleSpot == nullptr) return;
  // Looked up afresh, since the armies and reinforcements may have changed since SetupBattle.
  UnitData* mainAttacker = FindMainAttacker(armies);
  bool askPlayer = false;
  if (HasTroopLeader(*battleSpot) && defenderPower != nullptr && !defenderPower->id.empty() &&
      mainAttacker != nullptr && !IsRoamer(mainAttacker)) {
    askPlayer = Support().GatherHomeDefence(*battleSpot, armies, reinforcements, defenderPower,
                                            attackerPower);
  }
  if (turnController != nullptr) {
    const auto& sets = turnController->supportSets;
    // The support sets keep their powers by id, never by address.
    for (PowerData* power : sets[1]) {
      // A power in set 1 that is also in set 0 gets no refusal notice. One missing from set 0 is
      // told as refusing, and being in set 2 as well only changes the wording to name its alliance
      // with the other side.
      if (sets[0].count(power) != 0) continue;
      const char* refusal = sets[2].count(power) != 0 ? "は\n相手国と同盟中なので援軍を拒否しました"
                                                      : "は援軍を拒否しました";
      Screen().OpenDialogEx(war::NameOf(power) + Sjis(refusal), {}, 1, {}, 500, "decide3", {});
    }
  }
  if (askPlayer) {
    Support().RequestHelp();
    return;
  }
  RaiseArmies();
}

void GameEvent::RaiseArmies() {
  // Released before the check for a battle spot, so that the early return does not leave the hold
  // in place.
  if (root != nullptr) root->task.ReleaseLock("support");
  if (battleSpot == nullptr) return;
  SpotData& spot = *battleSpot;
  UnitData* mainAttacker = FindMainAttacker(armies);
  // A lone rising is a war with exactly one army, led by a roamer who is either no free agent or a
  // free agent without an employer. With a second army, even a reinforcement, it is an ordinary
  // war.
  const bool loneRising = armies.Size() == 1 && IsRoamer(mainAttacker) &&
                          (!mainAttacker->IsFreeAgent() || mainAttacker->employer.empty());

  // The player's side: the first rule that applies.
  playerDefends = playerAttacks = false;
  const UnitData* hero = data->hero;
  auto reinforcementRule = [&] {
    // The first reinforcement sent by the player's power decides the side, and later ones are not
    // looked at. It only sets a flag and never clears one.
    for (const ReinforcementMap::Item& item : reinforcements) {
      if (!IsPlayersPower(item.entry.sender)) continue;
      (item.entry.joinsDefence ? playerDefends : playerAttacks) = true;
      return;
    }
  };
  std::vector<UnitData*> stationed;
  spot.GetUnits(stationed);
  if (IsPlayersPower(defenderPower)) {
    playerDefends = true;
  } else if (hero != nullptr &&
             std::find(stationed.begin(), stationed.end(), hero) != stationed.end()) {
    playerDefends = true;
  } else if (IsPlayersPower(attackerPower)) {
    playerAttacks = true;
    // The flag set above stays. If the player's power also sent an army to the defence, both flags
    // are true, and playerDefends takes precedence when the side numbers are chosen.
    reinforcementRule();
  } else {
    bool found = false;
    for (const SortieArmy& army : armies) {
      const ReinforcementEntry* entry = reinforcements.Find(army.source);
      const bool defends = entry != nullptr && entry->joinsDefence;
      for (const UnitData* leader : army.leaders) {
        // The hero takes part as the leader of an army or as a member under its leader. The first
        // army that has him settles the side, before any reinforcement sent by the player's power
        // is considered.
        const bool heroThere =
            hero != nullptr &&
            (leader == hero || std::find(leader->members.begin(), leader->members.end(),
                                         hero->id) != leader->members.end());
        if (heroThere) found = true;
      }
      if (found) {
        (defends ? playerDefends : playerAttacks) = true;
        break;
      }
    }
    if (!found) reinforcementRule();
  }
  // The player's side is number 1. Defending gives defender 1 and attacker 2; attacking gives
  // defender 2 and attacker 1; a war without the player gives defender 2 and attacker 4.
  defendingSide = playerDefends ? 1 : 2;
  attackingSide = playerDefends ? 2 : (playerAttacks ? 1 : 4);
  const bool playerTakesPart = playerDefends || playerAttacks;
  // The tool window's battle-watch choices: the player's own battles are
  // watched or the player is asked each time; battles between other powers
  // are offered or never watched.
  const ToolWnd& tool = TheToolWnd();
  simpleBattle = playerTakesPart ? !tool.watchOwnBattles : !tool.askOtherBattles;

  // Must follow the choice of sides, because the notices are picked by playerDefends and
  // playerAttacks.
  TellPlayerOfWar(loneRising, mainAttacker);
  for (const auto& [id, record] : data->spots) record->retreatCount = 0;

  // The main armies set out together; the reinforcements wait their turn.
  std::vector<std::pair<SpotData*, std::vector<UnitData*>>> marches;
  for (const SortieArmy& army : armies) {
    if (reinforcements.Contains(army.source)) {
      pendingReinforcementOrigins.push_back(army.source);
      continue;
    }
    std::vector<UnitData*> leaders = InTroopOrder(army.leaders);
    // Only the main armies are marked as having acted here. Among the reinforcements,
    // StartReinforcementWave marks those that the defending power sends itself.
    for (UnitData* leader : leaders) leader->SetActedTurn();
    if (!leaders.empty() && army.source != nullptr) marches.emplace_back(army.source, leaders);
  }
  if (root != nullptr) root->task.TakeLock("battle");
  // Each march that sets out adds one, and each arrival takes one off in DispatchReinforcements.
  marchesUnderWay = 0;
  for (auto& [origin, leaders] : marches) {
    if (MarchToBattle(*origin, leaders, {attackerPower})) ++marchesUnderWay;
  }
  // Without a march under way nothing would ever go on: the war goes on at
  // once (and a war without troops ends in its battle).
  if (marchesUnderWay == 0) {
    // DispatchReinforcements returns at 0 and otherwise takes one off, so it needs a count of 1 to
    // stand for an arrival. It then drops to 0 and goes on to the reinforcements or the battle.
    ++marchesUnderWay;
    DispatchReinforcements();
  }
}

// Goes through the cases from the most particular to the most general, and each early case returns
// once it has told its notice. Their order matters: a hired hero hears from his employer before
// the rules about his own master are tried. Besides telling, it sets heroInWar when the hero takes
// command under a master's order.
void GameEvent::TellPlayerOfWar(bool loneRising, UnitData* mainAttacker) {
  const std::string spotName = battleSpot->GetName();
  UnitData* hero = data->hero;
  const bool heroOnly = data->IsHeroOnly();
  auto notice = [this](const std::string& text, std::int32_t value, const UnitData* face) {
    Screen().OpenDialogEx(text, {}, 1, face != nullptr ? face->id : std::string(), value, {}, {});
  };
  auto masterOf = [](PowerData* power) { return power != nullptr ? power->GetMaster() : nullptr; };
  PowerData* heroPower = hero != nullptr ? hero->GetPower() : nullptr;
  UnitData* heroMaster = masterOf(heroPower);

  // A lone rising implies a main attacker, as IsRoamer is false for null.
  if (loneRising) {
    notice(war::NameOf(mainAttacker) + Sjis("が\n") + spotName + Sjis("で軍勢を興しました"), 50,
           mainAttacker);
    return;
  }
  if ((playerDefends || playerAttacks) && hero != nullptr && hero->IsFreeAgent() &&
      !hero->employer.empty()) {
    if (PowerData* employer = data->FindPower(hero->employer)) {
      UnitData* master = employer->GetMaster();
      notice(Sjis("契約主の") + war::NameOf(master) + Sjis("から出陣指示が出ました"), 500, master);
      return;
    }
  }
  if (heroOnly && playerAttacks && heroPower != attackerPower) {
    notice(Sjis("主君の") + war::NameOf(heroMaster) + Sjis("から出陣命令が出ました\n") + spotName +
               Sjis("への共同軍に参加します"),
           500, heroMaster);
    return;
  }
  if (heroOnly && playerAttacks) {
    const auto command = [&] {
      notice(Sjis("太守の") + war::NameOf(hero) + Sjis("が攻撃の指揮を取ります"), 500, hero);
    };
    // In phase 0 the hero is told at once that he commands, with no order from a master and
    // without setting heroInWar.
    if (TurnPhase() == 0) {
      command();
      return;
    }
    UnitData* master = masterOf(attackerPower);
    notice(Sjis("主君の") + war::NameOf(master) + Sjis("から出陣命令が出ました\n") + spotName +
               Sjis("の攻略戦に参加します"),
           500, master);
    // The hero commands an ordered attack only when a single army takes part and he is the top
    // vassal of the territory it left. With two armies he just gets the order to join.
    if (armies.Size() == 1) {
      SpotData* origin = armies.begin()->source;
      if (origin != nullptr && origin->IsTopVassal(*hero)) {
        hero->heroInWar = true;
        command();
      }
    }
    return;
  }
  if (heroOnly && playerDefends && heroPower != defenderPower) {
    notice(Sjis("主君の") + war::NameOf(heroMaster) + Sjis("から出陣命令が出ました\n") + spotName +
               Sjis("への援軍に参加します"),
           500, heroMaster);
    return;
  }
  // From here on the player defends. The notice of the attack goes out in either case; the
  // master's order follows only when the player has just the hero.
  if (!playerDefends) return;
  notice(war::NameOf(attackerPower) + Sjis("が\n") + spotName + Sjis("に攻め込みました"), 50,
         nullptr);
  if (!heroOnly) return;
  UnitData* master = masterOf(defenderPower);
  notice(Sjis("主君の") + war::NameOf(master) + Sjis("から出陣命令が出ました\n") + spotName +
             Sjis("の防衛戦に参加します"),
         500, master);
  // Unlike in the attack, the number of armies does not matter here: being top vassal of the
  // attacked spot is enough to command its defence.
  if (battleSpot->IsTopVassal(*hero)) {
    hero->heroInWar = true;
    notice(Sjis("太守の") + war::NameOf(hero) + Sjis("が防衛の指揮を取ります"), 500, hero);
  }
}
