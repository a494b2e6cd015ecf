// The marches of a war as they arrive, the reinforcements that follow one
// sending power at a time, and the start of the battle: skipped when nobody
// defends, fought unwatched, or fought on the battle map; the set-up of the
// unwatched battle and the battle statement that starts the battle's clock.

#include <algorithm>

#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "event/services/ScreenServices.h"
#include "flow/FlowParts.h"
#include "flow/GameEvent.h"
#include "flow/turn/GameCtrl.h"
#include "flow/war/BattleField.h"
#include "flow/war/BattleFight.h"
#include "flow/war/WarScreens.h"
#include "flow/war/WarTexts.h"
#include "script/GameData.h"
#include "ui/system/ToolWnd.h"
#include "world/power/PowerData.h"
#include "world/rules/UnitOrders.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kStartFadeFrames = 10;
constexpr std::int32_t kDefaultLimit = 500;
constexpr std::int32_t kDefenceRing = 4;
constexpr std::int32_t kAttackRing = 0;

// An army of hired troops: it comes from a spare territory, empty and off
// the map.
bool IsMercenaryOrigin(const SpotData* origin) {
  return origin != nullptr && origin->IsEmptyAndInactive();
}

}  // namespace

void GameEvent::DispatchReinforcements() {
  // Each arrival calls this once. With three marches under way the first two calls only lower the
  // count to 2 and 1; the third brings it to 0 and goes on. A call at 0 is ignored, so the battle
  // cannot begin twice from a stray arrival.
  if (marchesUnderWay == 0) return;
  if (--marchesUnderWay > 0) return;
  // A wave whose armies could not set out is passed over, so that the war
  // always goes on.
  while (!pendingReinforcementOrigins.empty()) {
    // The loop ends because a call that returns false has still removed at least one origin from
    // the list.
    if (StartReinforcementWave()) return;
  }
  BeginBattle();
}

// Sends every waiting army of one sender, except that hired armies go one to a wave. Origins that
// stay in the list wait for the next wave, which starts when this one has fully arrived. Returns
// true only if a march is really under way.
bool GameEvent::StartReinforcementWave() {
  // The sender of the first origin that still names a reinforcement army.
  const ReinforcementEntry* first = nullptr;
  SpotData* firstOrigin = nullptr;
  while (!pendingReinforcementOrigins.empty() && first == nullptr) {
    SpotData* origin = pendingReinforcementOrigins.front();
    first = reinforcements.Find(origin);
    // Origins without a reinforcement entry or without an army are dropped here, as they could
    // never set out.
    if (first == nullptr || armies.Find(origin) == nullptr) {
      first = nullptr;
      pendingReinforcementOrigins.erase(pendingReinforcementOrigins.begin());
      continue;
    }
    firstOrigin = origin;
  }
  if (first == nullptr) return false;
  PowerData* sender = first->sender;
  // Told before the marches are tried, so the notice appears even if no army finds a way.
  TellOfWave(sender, *first, firstOrigin);

  bool setOut = false;
  marchesUnderWay = 0;
  for (auto it = pendingReinforcementOrigins.begin(); it != pendingReinforcementOrigins.end();) {
    SpotData* origin = *it;
    const ReinforcementEntry* entry = reinforcements.Find(origin);
    const SortieArmy* army = armies.Find(origin);
    if (entry == nullptr || army == nullptr) {
      it = pendingReinforcementOrigins.erase(it);
      continue;
    }
    const bool mercenary = IsMercenaryOrigin(origin);
    // Hired armies may share the same sender, so once an army of this wave was taken, a further
    // hired one waits. Of two hired armies with one sender, the second gets its own wave and its
    // own notice.
    if (entry->sender != sender || (setOut && mercenary)) {
      ++it;
      continue;
    }
    // Taken off the list before the checks below, so an army without leaders or without a starting
    // place is given up and not tried again.
    it = pendingReinforcementOrigins.erase(it);
    std::vector<UnitData*> leaders;
    for (UnitData* leader : army->leaders) {
      if (leader != nullptr) leaders.push_back(leader);
    }
    std::stable_sort(leaders.begin(), leaders.end(), CompareUnitsByTroopOrder);
    if (leaders.empty()) continue;
    setOut = true;
    // A hired army's origin is off the map, so its march and ring mark start from the territory
    // where its first leader is.
    SpotData* start = mercenary ? leaders.front()->GetSpotData() : origin;
    if (start == nullptr) continue;
    if (sender == defenderPower) {
      for (UnitData* leader : leaders) leader->SetActedTurn();
      WarMap().ShowMark(*start, kDefenceRing);
    } else {
      WarMap().ShowMark(*start, entry->joinsDefence ? kDefenceRing : kAttackRing);
    }
    std::vector<PowerData*> powers;
    // Hired armies keep the empty list and may cross any territory. Others may pass only through
    // those of the side they help and of their own power.
    if (!mercenary) powers = {entry->joinsDefence ? defenderPower : attackerPower, sender};
    if (MarchToBattle(*start, leaders, powers)) ++marchesUnderWay;
  }
  return marchesUnderWay > 0;
}

void GameEvent::TellOfWave(PowerData* sender, const ReinforcementEntry& entry, SpotData* origin) {
  if (sender == defenderPower) {
    Screen().OpenDialogEx(Sjis("援軍が出陣しました"), {}, 1, {}, 10, {}, {});
    return;
  }
  if (sender == nullptr || sender->id.empty()) {
    UnitData* first = origin != nullptr ? GetFirstArmyUnit(*origin) : nullptr;
    if (!IsMercenaryOrigin(origin) || first == nullptr) return;
    PowerData* side = entry.joinsDefence ? defenderPower : attackerPower;
    Screen().OpenDialogEx(
        war::NameOf(first) + Sjis("が") + war::NameOf(side) + Sjis("陣営で\n参戦しました"), {}, 1,
        first->id, 20, {}, {});
    return;
  }
  UnitData* master = sender->GetMaster();
  QueueCutIn(master->id, 5);
  const std::string text = entry.joinsDefence
                               ? war::NameOf(sender) + Sjis("が") + war::NameOf(defenderPower) +
                                     Sjis("\nへ援軍を出しました")
                               : war::NameOf(sender) + Sjis("が") + war::NameOf(attackerPower) +
                                     Sjis("\nへ共同軍を出しました");
  Screen().OpenDialogEx(text, {}, 1, master->id, 30, {}, master->id);
}

void GameEvent::BeginBattle() {
  const bool playerTakesPart = playerDefends || playerAttacks;
  // The spot needs both no members and a value of 0 to be skipped. An ungarrisoned spot with a
  // value of 5 still goes through the choices below.
  if (battleSpot->members.empty() && battleSpot->value == 0) {
    if (!simpleBattle && playerTakesPart) {
      Screen().OpenDialog(Sjis("戦場となった領地に守備兵がいないので戦闘を省略します"), {}, 1, 50);
    }
    // This path bypasses StartWar, so the war variables are set here, and the "fight" event block
    // is not called.
    SetWarVariables();
    WarMap().ResetInputState();
    Fight().StartSimulation(true);
    return;
  }
  // A delegated turn leads to the same question as not watching one's own battles.
  const bool delegated = turnController != nullptr && turnController->commissioned;
  if (!playerTakesPart) {
    if (TheToolWnd().askOtherBattles) {
      // StandInFight does nothing when given false, so it decides nothing while the player is
      // being asked.
      Fight().StartSimulation(false);
      Screen().OpenDialog(Sjis("この戦闘を見ますか？"), "simplebattle", 2, 50);
      return;
    }
  } else if (!TheToolWnd().watchOwnBattles || delegated) {
    Fight().StartSimulation(false);
    Screen().OpenDialog(Sjis("この戦闘を操作しますか？"), "simplebattle", 2, 50);
    return;
  }
  // Reached without a question. By the choices RaiseArmies read, the player's own battle is
  // watched here and a battle between others is not.
  StartWar(simpleBattle);
}

void GameEvent::SetWarVariables() {
  data->SetVarString("@battlefield", battleSpot != nullptr ? battleSpot->id : std::string(), true);
  data->SetVarString("@battleattack", attackerPower != nullptr ? attackerPower->id : std::string(),
                     true);
  data->SetVarString("@battledefense", defenderPower != nullptr ? defenderPower->id : std::string(),
                     true);
}

void GameEvent::StartWar(bool simple) {
  simpleBattle = simple;
  // Emptied so that the conditions of an earlier battle do not keep StartBattle from taking those
  // of its own statement.
  battleConditions.clear();
  SetWarVariables();
  if (!simple) {
    // A watched battle only starts the fade here; its clock starts later, in StartBattle.
    Screen().StartFadeOut(2, kStartFadeFrames);
    return;
  }
  CallEventBlock("fight", 1, true, 2);
  WarMap().ResetInputState();
  Fight().StartSimulation(true);
}

std::int32_t GameEvent::WarTimeLimit() const {
  // A dungeon floor runs on its own clock (none at 0 or less).
  if (dungeon.floorMapSet) return dungeon.timeLimit > 0 ? dungeon.timeLimit : Unset;
  const std::int32_t limit =
      battleSpot != nullptr ? battleSpot->GetValue("limit").number : std::int32_t{0};
  // A limit of 0 on the spot means none of its own. Then the context value for castles or open
  // battles applies, with 500 when that is missing.
  if (limit != 0) return limit;
  return data->GetContextInt(castleFlags[0] ? "btl_limit_c" : "btl_limit", kDefaultLimit);
}

// Brings the battle state back to its start as StartBattle does, but leaves playMode alone and
// battleRunning false, since no battle is shown.
void GameEvent::PrepareSimulatedBattle(std::int32_t defending, std::int32_t attacking) {
  defendingSide = defending;
  attackingSide = attacking;
  battleTime = cadenceCounter = 0;
  refereeDue = false;
  battleRunning = false;
  openingCounter = 0;
  battleEvents.clear();
  firedConditions.clear();
  battleConditions.clear();
  if (castleFlags[0]) BuildOccupancyGrid();
  clock.Start(WarTimeLimit());
}

void GameEvent::StartBattle(const ScriptBattle& statement) {
  battleTime = cadenceCounter = 0;
  refereeDue = false;
  // Conditions already present are kept. Only an empty list is filled, and only with the IF
  // elements at the top level of the statement.
  if (battleConditions.empty()) {
    for (const auto& element : statement.statements) {
      if (dynamic_cast<const ScriptIF*>(element.get()) != nullptr)
        battleConditions.push_back(element);
    }
  }
  // Set before the sides start, so that Tell queues its messages from here on instead of opening
  // dialogs.
  playMode = 2;
  battleRunning = true;
  openingCounter = 0;
  battleEvents.clear();
  firedConditions.clear();
  if (castleFlags[0]) BuildOccupancyGrid();
  Fight().StartSides();
  Field().StartBattle();
  if (armies.Empty()) {
    // An event battle without a limit of its own runs without one.
    const std::int32_t limit = data->GetProperty(battleEventName, "limit", "event").number;
    clock.Start(limit > 0 ? limit : Unset);
  } else {
    clock.Start(WarTimeLimit());
  }
  Parts().StartBattleScreen();
}
