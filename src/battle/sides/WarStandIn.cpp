/*
 * Marches the sortied armies to the target and tells the player about wars that concern its power.
 * The powers are settled first, since they decide whether windows close, whom the march is given
 * and which notice appears.
 */
#include "battle/sides/WarStandIn.h"

#include "battle/sides/Player.h"
#include "campaign/map/ArmyMarch.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "core/Sjis.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

Spot* IconOf(const SpotData* spot) {
  const MapObjectMap* table = TheMapContext().table;
  if (table == nullptr || spot == nullptr) return nullptr;
  // The cast gives null when the map object found is not a Spot, so callers handle that like a
  // missing icon.
  return dynamic_cast<Spot*>(FindSpotIcon(*table, spot->id));
}

// The power of the first troop leader of the first army that has one.
PowerData* AttackerOf(const std::vector<SortieArmy>& armies) {
  for (const SortieArmy& army : armies) {
    for (UnitData* leader : army.leaders) {
      if (leader != nullptr) return leader->GetPower();
    }
  }
  return nullptr;
}

}  // namespace

void WarStandIn::SetupBattle(SpotData& target, const std::vector<SortieArmy>& armies) {
  PowerData* own = data_.playerPower;
  // Without a player power, the power of the hero stands in for it.
  if (own == nullptr && data_.hero != nullptr) own = data_.hero->GetPower();
  PowerData* attacker = AttackerOf(armies);
  PowerData* defender = target.GetPower();
  // The null check matters: without it, a missing own power would equal a missing attacker and
  // count as the player's attack.
  const bool playerAttacks = own != nullptr && attacker == own;
  if (playerAttacks) player_.CloseStrategyWindows(false);

  Spot* destination = IconOf(&target);
  std::vector<PowerData*> powers;
  for (PowerData* power : {attacker, defender}) {
    if (power != nullptr) powers.push_back(power);
  }
  for (const SortieArmy& army : armies) {
    std::vector<UnitData*> units;
    for (UnitData* leader : army.leaders) {
      if (leader == nullptr) continue;
      // Leaders are stamped even if no march can start below.
      leader->SetActedTurn();
      for (UnitData* unit : leader->GetTroop()) units.push_back(unit);
    }
    Spot* source = IconOf(army.source);
    if (destination != nullptr && source != nullptr && !units.empty())
      StartArmyMarch(destination, units, source, powers);
  }
  // A war between two other powers shows no notice.
  if (playerAttacks) {
    player_.OpenDialog(target.GetName() + Sjis("へ攻め込みました"), {}, {}, 1, 50);
  } else if (own != nullptr && defender == own && attacker != nullptr) {
    player_.OpenDialog(
        attacker->GetName() + Sjis("が\n") + target.GetName() + Sjis("に攻め込みました"), {}, {}, 1,
        50);
  }
}
