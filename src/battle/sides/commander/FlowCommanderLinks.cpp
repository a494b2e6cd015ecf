/*
 * Answers the computer commanders' questions by reading the game flow, the script data and the
 * battle clock at the moment of each call, so no result is kept here and an answer can change
 * between two calls. Two calls act on the flow instead: one clears a castle flag, the other passes
 * on the breaking of static units.
 */
#include "battle/sides/commander/FlowCommanderLinks.h"

#include "flow/GameEvent.h"
#include "flow/war/BattleClock.h"
#include "flow/war/WarScreens.h"
#include "script/GameData.h"
#include "world/spot/SpotData.h"

bool FlowCommanderLinks::IsBattleRunning() const {
  return flow_.battleRunning;
}

bool FlowCommanderLinks::IsDungeonExpedition() const {
  return flow_.dungeonFloor;
}

bool FlowCommanderLinks::HasArmies() const {
  return flow_.attackingLeaders > 0;
}

// Reads slot 1, while CancelCastleBattle clears slot 0, so cancelling leaves this answer as it
// was.
bool FlowCommanderLinks::WasCastleBattle() const {
  return flow_.castleFlags[1];
}

bool FlowCommanderLinks::IsCastleBattle() const {
  return flow_.IsCastleBattle();
}

void FlowCommanderLinks::CancelCastleBattle() {
  flow_.castleFlags[0] = false;
}

std::int32_t FlowCommanderLinks::ElapsedTime() const {
  return clock_ != nullptr ? clock_->GetElapsedTime() : 0;
}

void FlowCommanderLinks::BreakStaticUnits() {
  flow_.BreakStaticUnits();
}

bool FlowCommanderLinks::IsPlayerAffiliated(PowerData* power, bool attacking) const {
  // The null test comes first so that a missing power never matches a missing player power; it is
  // judged by the player's camp instead.
  if (power != nullptr && power == data_.playerPower) return true;
  return attacking ? flow_.playerAttacks : flow_.playerDefends;
}

std::vector<std::string> FlowCommanderLinks::LocalNames() const {
  std::vector<std::string> names;
  if (flow_.battleSpot == nullptr) return names;
  const ScriptBlock list =
      data_.GetPropertyList("yorozu", "spot", flow_.battleSpot->id, ListMode::FirstHolder);
  for (std::size_t i = 0; i < list.items.size(); ++i) names.push_back(ListItem(list, i).text);
  return names;
}

bool FlowCommanderLinks::IsDispersed() const {
  if (flow_.battleEventName.empty()) return false;
  return data_.GetProperty(flow_.battleEventName, "disperse", "event").text == "on";
}

bool FlowCommanderLinks::HasRetreatFrom(SpotData* from, PowerData* power) const {
  if (from == nullptr || power == nullptr) return false;
  return flow_.WarMap().FindNearestFriendlySpot(*from, *power, false) != nullptr;
}
