// The checks that choose the war window's target: may the player's power (or
// lone hero) attack a territory, and from which of its territories; and the
// territories that may send troops when an ally or an invaded territory asks
// for support. Every refusal is told, closes the war window and answers
// false.

#include <algorithm>

#include "campaign/map/MapContext.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "campaign/windows/RosterLinks.h"
#include "campaign/windows/WarWnd.h"
#include "core/Sjis.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

bool WarWnd::Refuse(const std::string& text, bool notice) {
  if (notice) {
    Links().ResetInputState();
    Notice(text, "error1");
  } else {
    Links().ShowError(text);
  }
  Close(true);
  return false;
}

namespace {

// The first turn of a scenario whose powers move in the normal order is
// for preparation only.
bool FirstTurnOfNormalOrder(GameData& data) {
  std::string order = data.GetScenarioSetting("power_order");
  if (order.empty()) order = "normal";
  return order == "normal" && data.CurrentTurn() == 0;
}

}  // namespace

bool WarWnd::CheckPowerWar(SpotData& spot) {
  if (data_ == nullptr) return false;
  GameData& data = *data_;
  if (FirstTurnOfNormalOrder(data)) return Refuse(Sjis("最初の１ターン目は戦争できません"), true);
  PowerData* owner = spot.GetPower();
  if (owner == data.playerPower) return Refuse(Sjis("自勢力の領地には攻め込めません"), false);
  if (data.GetLeagueTurnsLeft(owner, data.playerPower) > 0)
    return Refuse(Sjis("同盟国には攻め込めません"), false);
  const MapObjectMap* table = TheMapContext().table;
  sortieSpots.clear();
  if (table != nullptr) {
    RoadSearch search(*table, data);
    sortieSpots =
        search.GetSortieSpots(search.IconOf(&spot), data.playerPower, nullptr, data.my_range);
  }
  if (sortieSpots.empty()) return Refuse(Sjis("味方領が隣接してない領地には攻め込めません"), false);
  Close(true);
  pendingTarget = &spot;
  return true;
}

bool WarWnd::CheckHeroWar(SpotData& spot) {
  if (data_ == nullptr || data_->hero == nullptr) return false;
  GameData& data = *data_;
  PowerData* heroPower = data.hero->GetPower();
  if (FirstTurnOfNormalOrder(data)) return Refuse(Sjis("最初の１ターン目は戦争できません"), true);
  PowerData* owner = spot.GetPower();
  if (owner == data.playerPower || (owner != nullptr && owner->ContainsPlayer()))
    return Refuse(Sjis("自勢力の領地には攻め込めません"), false);
  if (data.GetLeagueTurnsLeft(owner, heroPower) > 0)
    return Refuse(Sjis("同盟国には攻め込めません"), false);
  sortieSpots.clear();
  if (const MapObjectMap* table = TheMapContext().table) {
    RoadSearch search(*table, data);
    for (Spot* near : search.GetSpotsWithinHops(search.IconOf(&spot), heroPower, 0, 1)) {
      if (near->spot != nullptr && near->spot->HoldsHero()) {
        sortieSpots.push_back(near);
        break;
      }
    }
  }
  if (sortieSpots.empty()) return Refuse(Sjis("自領地が隣接してない領地には攻め込めません"), true);
  Close(true);
  pendingTarget = &spot;
  return true;
}

bool WarWnd::CollectSupportSpots(const std::vector<SpotData*>* a, const std::vector<SpotData*>* b,
                                 SpotData& spot) {
  sortieSpots.clear();
  if (data_ == nullptr) return true;
  GameData& data = *data_;
  PowerData* ally = nullptr;
  std::int32_t limit = data.support_range;
  if (b == nullptr) {
    ally = spot.GetPower();
    if (Links().SupportMode() == 4) limit = data.myhelp_range;
  } else {
    ally = data.playerPower;
    for (SpotData* each : *b) {
      const bool inA = a != nullptr && std::find(a->begin(), a->end(), each) != a->end();
      if (!inA && each != nullptr) {
        ally = each->GetPower();
        break;
      }
    }
  }
  if (const MapObjectMap* table = TheMapContext().table) {
    RoadSearch search(*table, data);
    sortieSpots = search.GetSortieSpots(search.IconOf(&spot), data.playerPower, ally, limit);
  }
  pendingTarget = &spot;
  return true;
}
