// The dungeon expedition of the game flow: entering a floor, the floor's
// end test every frame of its battle, and what follows a floor's end (the
// next floor, the last one cleared, or the way out).

#include "flow/dungeon/DungeonExpedition.h"

#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/Options.h"
#include "event/services/BattleQueries.h"
#include "event/services/ScreenServices.h"
#include "flow/GameEvent.h"
#include "flow/dungeon/DungeonFloorName.h"
#include "flow/war/BattleFight.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kFadeFrames = 10;
constexpr std::int32_t kNotice = 1;
constexpr std::int32_t kBattleScene = 2;

}  // namespace

// Falls back to one shared default object when no floors are installed, so callers such as
// EnterDungeonFloor and RunDungeonFloor need no null test: BuildFloor then gives an empty map and
// RemoveFloorObjects does nothing.
DungeonFloors& DungeonExpedition::Floors() const {
  static DungeonFloors none;
  return floors != nullptr ? *floors : none;
}

// Clears name and party as well, so a caller that still needs them for a message must copy them
// first, as RunDungeonFloor does. With floorMapSet false, the next battle scene is no longer set
// up as a dungeon floor.
void DungeonExpedition::End() {
  name.clear();
  floorIndex = 0;
  floorMapSet = false;
  floorMap.clear();
  goalReached = false;
  timeLimit = 0;
  blind = 0;
  party.clear();
  cadence = 0;
  frames = 0;
}

void GameEvent::EnterDungeonFloor(const std::string& name, std::int32_t floor) {
  UnitData* hero = data != nullptr ? data->hero : nullptr;
  if (hero != nullptr && !DebugMode) hero->SetActedTurn();
  if (root != nullptr) root->PlaySe("army", nullptr);
  // An empty battleEventName also keeps EnterBattleScene from running an event script on the
  // floor.
  battleMapName.clear();
  backgroundName.clear();
  battleEventName.clear();
  battleConditions.clear();
  PowerData* neutral = data != nullptr ? data->neutralPower.get() : nullptr;
  defenderPower = neutral;
  attackerPower = neutral;
  // The party is the one army, from the blank territory; the player takes
  // part as its attacker.
  battleSpot = &BlankSpot();
  castleFlags = {};
  playerAttacks = true;
  playerDefends = false;
  armies.Clear();
  reinforcements.Clear();
  if (hero != nullptr) armies.AddLeader(battleSpot, hero);
  dungeon.party = hero != nullptr ? hero->id : std::string();
  dungeon.goalReached = false;
  dungeon.cadence = 0;
  dungeon.frames = 0;
  dungeon.name = name;
  dungeon.floorIndex = floor;
  // The name and index are already stored when the floor is built, since BuildFloor also fills in
  // the expedition's time limit and fog. If it throws, neither the sides nor the fade below are
  // reached.
  dungeon.floorMap = dungeon.Floors().BuildFloor(name, floor);
  dungeon.floorMapSet = true;
  defendingSide = 2;
  attackingSide = 1;
  Screen().StartFadeOut(kBattleScene, kFadeFrames);
}

// Frames and battle time count every step that is not held, while the clock and the end tests run
// on every tenth: cadence 1 to 9 returns early, 10 goes on, then 20, 30 and so forth.
void GameEvent::UpdateDungeonBattle() {
  if (IsBattleHeld()) return;
  if (root != nullptr && root->task.IsLocked()) Screen().EndMessage(true);
  ++dungeon.frames;
  ++battleTime;
  if (++dungeon.cadence % 10 != 0) return;
  clock.Tick();
  if (!battleConditions.empty()) {
    CheckBattleEvents();
    // Pending battle events put off the end tests, which are tried again ten steps later.
    if (!battleEvents.empty()) return;
  }
  // The order decides when several ends fall on one step: a party that is defeated or out of time
  // fails even if the goal was reached.
  if (Battle().IsSideDefeated(attackingSide)) {
    Screen().OpenDialog(Sjis("全ユニットが撤収しました"), "", kNotice, 100);
    RunDungeonFloor(false);
  } else if (Battle().RemainingTime() < 1) {
    Screen().OpenDialog(Sjis("時間切れです"), "", kNotice, 100);
    RunDungeonFloor(false);
  } else if (dungeon.goalReached) {
    // The floor name is made before RunDungeonFloor, which moves floorIndex on to the next floor.
    Screen().OpenDialog(
        GetDungeonFloorName(*data, dungeon.name, dungeon.floorIndex) + Sjis("をクリアしました"), "",
        kNotice, 100);
    RunDungeonFloor(true);
  }
}

void GameEvent::RunDungeonFloor(bool success) {
  battleRunning = false;
  openingCounter = 0;
  castleFlags = {};
  battleEvents.clear();
  firedConditions.clear();
  battleConditions.clear();
  Fight().EndSides();
  if (root != nullptr) root->task.SetFps(25);
  dungeon.Floors().RemoveFloorObjects();

  // The monsters made for the floor go.
  for (UnitData* unit : temporaryUnits) {
    if (data != nullptr && unit != nullptr) data->DeleteUnit(unit);
  }
  // The pointers must not outlive the units deleted above.
  temporaryUnits.clear();

  // Members of the party who fell leave their troop and their spot.
  UnitData* leader = data != nullptr ? data->FindUnit(dungeon.party) : nullptr;
  if (leader != nullptr) {
    std::vector<std::string> kept;
    // The loop runs over a copy, so it does not depend on what settling a fallen member's fate
    // does to the leader's own list. The survivors are written back in one go afterwards.
    const std::vector<std::string> members = leader->members;
    for (const std::string& id : members) {
      UnitData* member = data->FindUnit(id);
      // An id without a unit is kept too; only a unit known to be dead is dropped.
      if (member == nullptr || !member->dead) {
        kept.push_back(id);
        continue;
      }
      SpotData* spot = member->GetSpotData();
      if (spot != nullptr) spot->members.erase(id);
      ResolveUnitFates(*member, defenderPower, true, spot, nullptr);
    }
    leader->members = kept;
  }

  // Taken before dungeon.End() can clear the name.
  const std::string shown = data->GetProperty(dungeon.name, "name", "dungeon").text;
  const std::string face = leader != nullptr ? leader->definition : std::string();
  if (!success) {
    Screen().OpenDialogEx(Sjis("探索に失敗しました$") + shown + Sjis("から脱出します"), "", kNotice,
                          "", 500, "army", "");
    dungeon.End();
    return;
  }
  const std::int32_t reached = dungeon.FloorNumber();
  const std::string progress = "@dun_" + dungeon.name;
  // The progress variable only rises: replaying floor 3 after reaching floor 5 leaves it at 5.
  if (data->GetVar(progress).number < reached) data->SetVar(progress, reached, true);
  // Both sides count from 1: with a max of 5, floorIndex 4 gives reached 5 and ends the
  // expedition.
  if (data->GetProperty(dungeon.name, "max", "dungeon").number <= reached) {
    Screen().OpenDialogEx(shown + Sjis("の全フロアを踏破しました$帰還します"), "", kNotice, face,
                          500, "army", "");
    dungeon.End();
    return;
  }
  Screen().OpenDialogEx(Sjis("次のフロアへ進みます"), "", kNotice, face, 500, "army", "");
  // The name is passed by reference to dungeon.name itself, so EnterDungeonFloor must not clear
  // that field before its last use of the parameter.
  EnterDungeonFloor(dungeon.name, dungeon.floorIndex + 1);
}
