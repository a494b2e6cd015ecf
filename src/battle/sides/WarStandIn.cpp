#include "battle/sides/WarStandIn.h"

#include "battle/sides/Player.h"
#include "campaign/map/ArmyMarch.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "core/Sjis.h"
#include "script/GameData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

Spot* IconOf(const SpotData* spot) {
  const MapObjectMap* table = TheMapContext().table;
  if (table == nullptr || spot == nullptr) return nullptr;
  return dynamic_cast<Spot*>(FindSpotIcon(*table, spot->id));
}

}  // namespace

void WarStandIn::SetupBattle(SpotData& target, const std::vector<SortieArmy>& armies) {
  player_.CloseStrategyWindows(false);
  Spot* destination = IconOf(&target);
  PowerData* own = data_.playerPower;
  if (own == nullptr && data_.hero != nullptr) own = data_.hero->GetPower();
  std::vector<PowerData*> powers;
  for (PowerData* power : {own, target.GetPower()}) {
    if (power != nullptr) powers.push_back(power);
  }
  for (const SortieArmy& army : armies) {
    std::vector<UnitData*> units;
    for (UnitData* leader : army.leaders) {
      for (UnitData* unit : leader->GetTroop()) units.push_back(unit);
    }
    Spot* source = IconOf(army.source);
    if (destination != nullptr && source != nullptr && !units.empty())
      StartArmyMarch(destination, units, source, powers);
  }
  player_.OpenDialog(target.GetName() + Sjis("へ攻め込みました"), {}, {}, 1, 50);
}
