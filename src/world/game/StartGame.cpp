// The start of play once the player has chosen: the player's power or
// person, the units that act on their own, the neutral monsters and the
// turn controller.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Random.h"
#include "core/Sjis.h"
#include "script/GameData.h"
#include "world/game/GameFlowLinks.h"
#include "world/power/PowerData.h"
#include "world/rules/UnitOrders.h"
#include "world/unit/UnitData.h"

namespace {

void MakeHero(UnitData& unit) {
  unit.hero = true;
  unit.enableTurn = 0;
}

// The share of the candidates that act on their own: the scenario's
// "actor_per" when it has one, else the context's.
double ActorShare(GameData& data) {
  const std::string& scenario = data.ScenarioName();
  const std::int32_t percent = data.HasProperty("scenario", "actor_per", scenario)
                                   ? data.GetProperty(scenario, "actor_per", "scenario").number
                                   : data.GetContextInt("actor_per", 0);
  return percent * 0.01;
}

void ChooseActors(GameData& data) {
  std::vector<UnitData*> candidates;
  for (const auto& [id, unit] : data.units) {
    if (unit->hero || !unit->IsMasterOrTalent()) continue;
    if (unit->GetUnitValue("actor").text == "on") unit->actor = true;
    candidates.push_back(unit.get());
  }
  std::stable_sort(candidates.begin(), candidates.end(), CompareUnitsByYabo);
  auto quota = static_cast<std::int64_t>(
      std::floor(static_cast<double>(candidates.size()) * ActorShare(data) + 0.5));
  for (UnitData* unit : candidates) {
    if (quota <= 0) break;
    if (unit->actor) {
      --quota;
      continue;
    }
    const std::string own = unit->GetUnitValue("actor").text;
    if (own == "off") continue;
    if (own == "on") {
      unit->actor = true;
      --quota;
      continue;
    }
    const std::int32_t roll = RandInt(0, 100);
    std::int32_t yabo = unit->GetPercentValue("yabo");
    if (unit->master) yabo *= 2;
    if (roll < yabo) {
      unit->actor = true;
      --quota;
    }
  }
}

}  // namespace

void GameData::StartGame(UnitData* heroUnit, PowerData* power) {
  playerPower = power;
  hero = heroUnit;
  if (power) {
    power->player = true;
    // A power without a master hands over the shared empty record, which
    // becomes the hero like any master.
    if (UnitData* master = power->GetMaster()) {
      MakeHero(*master);
      hero = master;
    }
  }
  if (hero) {
    if (hero->master) {
      playerPower = hero->GetPower();
      if (playerPower) {
        playerPower->player = true;
        if (UnitData* master = playerPower->GetMaster()) MakeHero(*master);
      }
    } else {
      MakeHero(*hero);
    }
  }
  ChooseActors(*this);
  PlaceNeutralMonsters();
  GameFlowLinks& links = FlowLinks();
  links.RequestMapRebuild();
  links.ResetEventStack();
  // No event runs any more: the values the new game erased go.
  Variables().ReleaseErased();
  links.StartTurns();
  RecountRecordBytes();
  if (IsWatching()) {
    links.QueueWorldMessage(
        {Sjis("デモ中はスペースキーか中央クリックを押し続ける事で\nポーズできます"), "", "", ""},
        100);
  }
}
