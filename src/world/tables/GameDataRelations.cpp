// The relations between powers kept in script variables under their ids
// (friendship, alliance, truce, joint fronts) and the mercenary contracts.

#include <algorithm>

#include "core/Unset.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

// Stores what binds powers to each other, and units to their employers, in script variables whose
// names are built from power ids. Leagues, truces, joint fronts and contracts keep the turn they
// end, so nothing is counted down: the readers compare that turn with CurrentTurn(). Joint fronts
// and contracts are lists under one variable per power, and reading them through
// GetJointFrontPowers or GetMercenaries also erases the entries that no longer hold. Those two
// return a member vector that the next call refills, so a caller that needs the result longer must
// copy it.
std::int32_t GameData::GetFriendship(const PowerData* a, const PowerData* b) {
  if (!a || !b) return Unset;
  return GetVar(PairKey("frd", a->id, b->id)).number;
}

void GameData::SetFriendship(const PowerData* a, const PowerData* b, std::int32_t value) {
  if (!a || !b) return;
  // Unset is a marker and passes through unclamped; other values are held to 0..100, so 130 is
  // stored as 100.
  if (value != Unset) value = std::clamp(value, 0, 100);
  SetVar(PairKey("frd", a->id, b->id), value, true);
}

std::int32_t GameData::GetLeagueTurnsLeft(const PowerData* a, const PowerData* b) {
  if (!a || !b) return 0;
  std::int32_t end = GetVar(PairKey("leg", a->id, b->id)).number;
  return TurnsLeft(end, CurrentTurn());
}

void GameData::SetLeague(const PowerData* a, const PowerData* b, std::int32_t endTurn) {
  if (!a || !b || a == b) return;
  SetVar(PairKey("leg", a->id, b->id), endTurn, true);
}

std::int32_t GameData::GetTruceTurnsLeft(const PowerData* a, const PowerData* b) {
  if (!a || !b) return 0;
  std::int32_t end = GetVar(VariableName({"@trc_", a->id, b->id})).number;
  return TurnsLeft(end, CurrentTurn());
}

void GameData::SetTruce(const PowerData* a, const PowerData* b, std::int32_t endTurn) {
  if (!a || !b || a == b) return;
  SetVar(VariableName({"@trc_", a->id, b->id}), endTurn, true);
}

// A power has one entry per target. If one is there already, only its end turn changes and the
// stored partner stays; otherwise the entry goes into the "@com_" list and the partner's id into a
// "@com2_" variable for that pair.
void GameData::SetJointFront(const PowerData* partner, const PowerData* target,
                             const PowerData* power, std::int32_t endTurn) {
  if (!partner || !target || !power) return;
  const std::string powerId = power->id;
  const std::string targetId = target->id;
  const std::string fronts = VariableName({"@com_", powerId});
  const std::vector<VarValue*>& running = FindVarValues(fronts, targetId);
  if (!running.empty()) {
    // The found pointers lead to the stored values themselves, so this write changes the variable
    // in place.
    running.front()->number = endTurn;
    return;
  }
  variables_.Add(fronts, targetId, endTurn);
  SetVarString(VariableName({"@com2_", powerId, "_", targetId}), partner->id, true);
}

// The result holds the targets of the fronts, not the partners. A front ending on turn 10 is still
// listed on turn 9 and is erased when read on turn 10.
const std::vector<PowerData*>& GameData::GetJointFrontPowers(const PowerData* power) {
  jointFrontPowers_.clear();
  if (!power) return jointFrontPowers_;
  const std::string powerId = power->id;
  const std::string fronts = VariableName({"@com_", powerId});
  auto shows = [](const PowerData* p) { return p && p->HasVisibleSpot(); };
  // The values stay readable while the loop erases them (see
  // ScriptVariables), but the list itself is the variables' own.
  const std::vector<VarValue*> values = GetVarList(fronts);
  for (VarValue* front : values) {
    const std::string partnerKey = VariableName({"@com2_", powerId, "_", front->text});
    PowerData* target = nullptr;
    // The target is looked up only once the turn test has passed, so it may still be null here
    // when the front is not kept; it is used only when kept is true.
    bool kept = CurrentTurn() < front->number && shows(target = FindPower(front->text)) &&
                shows(FindPower(GetVar(partnerKey).text));
    if (kept) {
      if (std::find(jointFrontPowers_.begin(), jointFrontPowers_.end(), target) ==
          jointFrontPowers_.end()) {
        jointFrontPowers_.push_back(target);
      }
    } else {
      EraseVarValues(fronts, Text(front->text));
      // The partner's variable goes with the front, or it would stay behind with no entry to lead
      // to it.
      EraseVarValues(partnerKey);
    }
  }
  return jointFrontPowers_;
}

void GameData::AddMercenaryContract(const PowerData* power, Text unitId, std::int32_t length) {
  UnitData* unit = FindUnit(unitId);
  if (!power || !unit) return;
  unit->employer = power->id;
  unit->enableTurn = 0;
  // The end turn is summed in 64 bits and then saturated. A contract of 5 turns made on turn 12
  // stores 17, so the last turn it counts is 16.
  variables_.Add(VariableName({"@beit_", power->id}), std::string(unitId),
                 SaturateInt32(std::int64_t{CurrentTurn()} + length));
}

const std::vector<UnitData*>& GameData::GetMercenaries(const PowerData* power) {
  mercenaries_.clear();
  if (!power) return mercenaries_;
  const std::string contracts = VariableName({"@beit_", power->id});
  // Copied, because the erasing in the loop changes the variable's own list.
  const std::vector<VarValue*> values = GetVarList(contracts);
  for (VarValue* contract : values) {
    UnitData* unit = FindUnit(contract->text);
    // A contract ends early when its unit is no longer a free agent. The unit's employer is then
    // cleared along with the entry; for an id with no unit, just the entry goes.
    if (unit && unit->IsFreeAgent() && CurrentTurn() < contract->number) {
      mercenaries_.push_back(unit);
      continue;
    }
    if (unit) unit->employer.clear();
    EraseVarValues(contracts, Text(contract->text));
  }
  return mercenaries_;
}

// Ends the contracts whatever their end turn.
void GameData::CancelMercenaryContracts(const PowerData* power) {
  if (!power) return;
  const std::string contracts = VariableName({"@beit_", power->id});
  const std::vector<VarValue*> values = GetVarList(contracts);
  for (VarValue* contract : values) {
    UnitData* unit = FindUnit(contract->text);
    if (unit) unit->employer.clear();
    EraseVarValues(contracts, Text(contract->text));
  }
}

std::int32_t GameData::GetContractTurnsLeft(const UnitData* unit) {
  if (!unit || unit->employer.empty()) return 0;
  // The unit's employer picks the list to search, so a unit whose employer was cleared has no
  // turns left even if an entry remains.
  const auto& found = FindVarValues(VariableName({"@beit_", unit->employer}), unit->id);
  if (found.empty()) return 0;
  // The 64-bit difference cannot overflow, and a past end gives 0: end 17 on turn 12 gives 5, on
  // turn 20 gives 0.
  return SaturateInt32(
      std::max<std::int64_t>(std::int64_t{found.front()->number} - CurrentTurn(), 0));
}
