// Where a unit stands and to whom it belongs: its spot, power and troop
// leader, and whether it is a free agent.

#include "core/WorkMeter.h"
#include "script/GameData.h"
#include "script/WorkCharges.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// Every spot is searched for the id, each spot's members charged as looked
// up.
SpotData* SpotHolding(const GameData& data, const std::string& id) {
  for (const auto& [name, spot] : data.spots) {
    // Charged before the lookup, so spots that do not hold the unit cost their share too.
    ChargeLookup(id, spot->members.size());
    if (spot->members.count(id)) return spot.get();
  }
  return nullptr;
}

}  // namespace

PowerData* UnitData::GetPower() const {
  // A roaming unit belongs to the neutral power whatever the spots hold, so the search is skipped.
  // A unit found in no spot ends there as well.
  if (roamingSpot.empty()) {
    if (SpotData* spot = SpotHolding(Data(), id)) return spot->GetPower();
  }
  return Data().neutralPower.get();
}

SpotData* UnitData::GetSpotData() const {
  if (!roamingSpot.empty()) return Data().FindSpot(roamingSpot);
  if (SpotData* spot = SpotHolding(Data(), id)) return spot;
  // A member of a roaming troop may be listed in no spot; it then stands where its leader roams. A
  // troop leader finds itself here, and with no roaming spot the answer is null.
  UnitData* leader = FindLeader();
  if (leader && !leader->roamingSpot.empty()) return Data().FindSpot(leader->roamingSpot);
  return nullptr;
}

UnitData* UnitData::FindLeader() const {
  if (IsLeaderOrRoamer()) return const_cast<UnitData*>(this);
  // Every unit is looked at, and the members of every leader.
  for (const auto& [name, unit] : Data().units) {
    // The charge comes before the test, so units that lead nothing are paid for too.
    WorkMeter::Charge(1);
    if (!unit->IsLeaderOrRoamer()) continue;
    const auto& list = unit->members;
    WorkMeter::ChargeEach(list.size(), 1);
    // The first match in the order of the table wins. LeaderIndex relies on the same order, so a
    // change here must be made there as well.
    if (std::find(list.begin(), list.end(), id) != list.end()) return unit.get();
  }
  return nullptr;
}

bool UnitData::IsFreeAgent() const {
  if (roamingSpot.empty()) return false;
  switch (arbeit) {
    case 1: {
      if (hero && money > 0) return true;
      if (!hero) {
        // Held in 64 bits so that the product below cannot overflow. With a price of 100 and a
        // minimum of 3, money of 300 is not enough and 301 is.
        std::int64_t price = Data().GetScenarioProperty(unitClass, "price", "class").number;
        std::int64_t mini = Data().GetContextInt("arbeit_money_mini", 0);
        if (money > price * mini) return true;
      }
      // Reached when the money did not settle it: one member that has a record and is no retainer
      // is enough.
      for (const std::string& member : members) {
        UnitData* unit = Data().FindUnit(member);
        if (unit && !unit->retainer) return true;
      }
      return false;
    }
    case 2: {
      WorldLinks* links = GetWorldLinks();
      // An employer is enough by itself; the play mode is asked only without one, and only when
      // the links exist.
      return !employer.empty() || (links && links->PlayMode() == 5);
    }
    case 3:
      return true;
    default:
      return false;
  }
}

bool UnitData::IsHiredFreeAgent() const {
  return IsFreeAgent() && !employer.empty();
}

bool UnitData::IsInPlayerPower() const {
  SpotData* spot = GetSpotData();
  if (!spot) return false;
  PowerData* power = spot->GetPower();
  // The null test keeps a spot without a power from matching when there is no player power either.
  return power && power == Data().playerPower;
}

bool UnitData::HasTroopActed() const {
  const std::int32_t turn = Data().CurrentTurn();
  // The unit's own turn is tested first because it needs no search for the leader, which may walk
  // every unit.
  if (actedTurn >= turn) return true;
  UnitData* leader = FindLeader();
  // Without a leader there is no troop, and the unit's own turn has already said no.
  if (!leader) return false;
  if (leader->actedTurn >= turn) return true;
  for (const std::string& memberId : leader->members) {
    UnitData* member = Data().FindUnit(memberId);
    if (member && member->actedTurn >= turn) return true;
  }
  return false;
}
