// The pay of those who helped a war: the powers that sent armies are paid
// by the side they helped in proportion to the merit their troop leaders
// earned, and so are the mercenaries, at the rates of the winning or the
// losing side.

#include "core/Sjis.h"
#include "flow/GameEvent.h"
#include "flow/turn/Rounding.h"
#include "flow/war/BattleFight.h"
#include "flow/war/WarTexts.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// floor(merit x rate percent + 0.5).
std::int32_t Fee(std::int64_t merit, std::int32_t ratePercent) {
  return RoundHalfUp(static_cast<double>(merit) * (ratePercent * 0.01));
}

}  // namespace

void GameEvent::PaySupport(bool attackerWon) {
  const std::int32_t supportWin = data->GetContextInt("support_gain", 10);
  const std::int32_t supportLose = data->GetContextInt("support_gain_lose", 3);
  const std::int32_t arbeitWin = data->GetContextInt("arbeit_gain", 10);
  const std::int32_t arbeitLose = data->GetContextInt("arbeit_gain_lose", 0);

  // The defence first, then the attack; the powers that sent armies.
  for (const bool defence : {true, false}) {
    const bool sideWon = defence != attackerWon;
    const std::int32_t rate = sideWon ? supportWin : supportLose;
    PowerData* side = defence ? defenderPower : attackerPower;
    for (const ReinforcementMap::Item& item : reinforcements) {
      if (item.entry.joinsDefence != defence) continue;
      PowerData* sender = item.entry.sender;
      if (item.origin == nullptr || item.origin->IsEmptyAndInactive()) continue;
      if (sender == nullptr || sender->id.empty() || sender == side) continue;
      std::int64_t merit = 0;
      for (const UnitData* leader : GetArmyUnits(*item.origin)) merit += Fight().Merit(leader->id);
      const std::int32_t fee = Fee(merit, rate);
      war::AddMoney(sender->money, fee);
      if (side != nullptr) war::AddMoney(side->money, -std::int64_t{fee});
      if (fee == 0) continue;
      if (IsPlayersPower(side)) {
        Tell(war::NameOf(sender) + Sjis("に") + std::to_string(fee) + Sjis("の謝礼を支払いました"),
             "decide11", {}, {}, 50);
      } else if (IsPlayersPower(sender)) {
        Tell(
            war::NameOf(side) + Sjis("から") + std::to_string(fee) + Sjis("の謝礼を受け取りました"),
            "decide2", {}, {}, 50);
      }
    }
  }
  // The mercenaries, at their own rates.
  for (const bool defence : {true, false}) {
    const bool sideWon = defence != attackerWon;
    const std::int32_t rate = sideWon ? arbeitWin : arbeitLose;
    if (rate == 0) continue;
    PowerData* side = defence ? defenderPower : attackerPower;
    for (const ReinforcementMap::Item& item : reinforcements) {
      if (item.entry.joinsDefence != defence) continue;
      if (item.origin == nullptr || !item.origin->IsEmptyAndInactive()) continue;
      UnitData* leader = GetFirstArmyUnit(*item.origin);
      if (leader == nullptr) continue;
      const std::int32_t fee = Fee(Fight().Merit(leader->id), rate);
      war::AddMoney(leader->money, fee);
      if (side != nullptr) war::AddMoney(side->money, -std::int64_t{fee});
      if (fee == 0) continue;
      if (IsPlayersPower(side)) {
        Tell(war::NameOf(leader) + Sjis("に") + std::to_string(fee) + Sjis("の報酬を支払いました"),
             "decide11", {}, {}, 50);
      } else if (leader == data->hero) {
        Tell(
            war::NameOf(side) + Sjis("から") + std::to_string(fee) + Sjis("の報酬を受け取りました"),
            "decide2", {}, {}, 50);
      }
    }
  }
}
