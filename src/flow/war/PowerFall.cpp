// The fall of a power that no longer stands, and the fate of a unit whose
// side lost or whose power fell: death, death following its fallen
// master, going free as a roamer or a mercenary, or the plain deletion of a
// generic soldier. The player is told, with the unit's picture where the
// notice shows pictures.
//
// Fallen powers stay among the records (only no longer alive) and deleted
// units are retired by the game data, so that nothing that still points to
// them is left dangling until the scene ends.

#include "core/Random.h"
#include "core/Sjis.h"
#include "flow/GameEvent.h"
#include "flow/war/WarScreens.h"
#include "flow/war/WarTexts.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kFallCutIn = 6;
constexpr std::int32_t kFateCutIn = 7;

}  // namespace

void GameEvent::DestroyPower(PowerData& power) {
  std::string name = power.GetName();
  if (name.empty()) name = power.id;
  data->CancelMercenaryContracts(&power);
  if (&power == data->playerPower && !power.id.empty()) data->ClearPlayerPower();
  power.alive = false;
  Tell(name + Sjis("のマスターが失われた為\n全ての領地は消滅します"), "decide3", {}, {}, 30);

  const std::set<std::string> territories = power.territories;
  power.territories.clear();
  for (const std::string& id : territories) {
    SpotData* spot = data->FindSpot(id);
    if (spot == nullptr) continue;
    std::vector<UnitData*> units;
    spot->GetUnits(units);
    for (UnitData* unit : units) {
      if (unit->retainer || data->FindUnit(unit->id) != unit) continue;
      unit->dead = false;
      ResolveUnitFates(*unit, &power, false, spot, nullptr);
    }
    spot->members.clear();
    WarMap().RefreshFlag(*spot);
    if (playMode == 1) {
      WarMap().StartBattleEffect(*spot, true);
    } else {
      capturedSpots.push_back(spot->id);
    }
  }
  data->PlaceNeutralMonsters();
  QueueCutIn(power.id, kFallCutIn);
  Tell(name + Sjis("が滅亡しました"), "decide3", {}, power.id, 50);
}

void GameEvent::ResolveUnitFates(UnitData& unit, PowerData* sidePower, bool afterBattle,
                                 SpotData* spot, std::vector<UnitData*>* deletionList) {
  const auto remove = [&] {
    if (deletionList != nullptr) {
      deletionList->push_back(&unit);
    } else if (data->FindUnit(unit.id) == &unit) {
      data->DeleteUnit(&unit);
    }
  };
  if (!unit.master && !unit.talent) {
    remove();
    return;
  }
  const bool hero = &unit == data->hero;
  const std::int32_t value = hero ? 500 : IsPlayersPower(sidePower) ? 25 : 10;
  const std::string sound = hero ? "decide3" : "decide11";
  const std::string tag = unit.id;
  const auto tell = [&](const std::string& text, const std::string& ownSound,
                        std::int32_t ownValue) {
    QueueCutIn(tag, kFateCutIn);
    Tell(text, ownSound, unit.id, tag, ownValue);
  };
  // The hero's death leaves the player without a hero, under no power.
  const auto heroDies = [&] {
    if (!hero) return;
    unit.hero = false;
    data->hero = nullptr;
    data->playerPower = data->neutralPower.get();
  };
  const std::string withClass = unit.GetNameWithClass();
  const std::string name = unit.GetName();
  if (!unit.master) {
    if (unit.dead || unit.RollFollowMaster()) {
      tell(withClass + Sjis(unit.dead ? "が死亡しました" : "は殉死しました"), "scream", 25);
      heroDies();
      remove();
      return;
    }
    tell(withClass + Sjis("は放浪しました"), sound, value);
    if (!afterBattle && unit.troopLeader) {
      std::vector<std::string> retainers;
      for (const std::string& member : unit.members) {
        const UnitData* record = data->FindUnit(member);
        if (record != nullptr && record->retainer) retainers.push_back(member);
      }
      unit.members = retainers;
    } else {
      unit.members.clear();
    }
  } else {
    if (unit.dead || unit.RollFollowMaster()) {
      tell(name + Sjis(unit.dead ? "が死亡しました" : "は野に下るのを潔しとせず\n自決しました"),
           "scream", 50);
      heroDies();
      remove();
      return;
    }
    tell(name + Sjis("は野に下りました"), sound, value);
    unit.members.clear();
  }
  const bool wasMaster = unit.master;
  if (!hero) {
    const ScriptData arbeit = unit.GetUnitValue("arbeit");
    if (arbeit.text.empty() || arbeit.number != 0) unit.arbeit = RandInt(0, 100) < arbeit.number;
  }
  if (spot != nullptr) data->MakeRoamer(unit, *spot);
  // A roamer that works for hire is a mercenary now.
  if (!hero && unit.IsFreeAgent()) {
    QueueCutIn(tag, kFateCutIn);
    Tell(withClass + Sjis("は傭兵になりました"), sound, unit.id, tag, value);
  }
  if (hero && wasMaster) data->ClearPlayerPower();
}
