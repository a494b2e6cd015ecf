// Script variables and the relations between powers kept in them.

#include <algorithm>
#include <limits>

#include "core/TextHelpers.h"
#include "core/Unset.h"
#include "script/GameData.h"
#include "script/RecordHooks.h"

namespace {

constexpr std::int32_t kForever = std::numeric_limits<std::int32_t>::max();

// The lesser id followed directly by the greater one (byte order).
std::string SortedPair(std::string_view a, std::string_view b) {
  std::string pair(std::min(a, b));
  pair += std::max(a, b);
  return pair;
}

std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Turns from now until the end turn, at least 0; -1 means no end.
std::int32_t TurnsLeft(std::int32_t endTurn, std::int32_t currentTurn) {
  if (endTurn == -1) return kForever;
  return Saturate(std::max<std::int64_t>(std::int64_t{endTurn} - currentTurn, 0));
}

}  // namespace

void GameData::SetVarString(Text name, std::string text, bool replace) {
  variables_.SetString(name, std::move(text), replace);
}

void GameData::SetVar(Text name, std::int32_t number, bool replace) {
  variables_.Set(name, number, replace);
}

void GameData::EraseVarValues(Text name, std::optional<Text> text) {
  variables_.EraseValues(name, text);
}

void GameData::EraseVarValue(Text name, std::optional<Text> text) {
  variables_.EraseValue(name, text);
}

bool GameData::HasVar(Text name) const {
  return variables_.Has(name);
}

VarValue& GameData::GetVar(Text name) {
  return variables_.Get(name);
}

const std::vector<VarValue*>& GameData::GetVarList(Text name) {
  return variables_.List(name);
}

const std::vector<VarValue*>& GameData::FindVarValues(Text name, Text text) {
  return variables_.Find(name, text);
}

void GameData::OnEventEnded() {
  variables_.ReleaseErased();
}

std::string GameData::PowerIdOf(const PowerData& power) const {
  return hooks_ ? hooks_->PowerId(power) : std::string();
}

std::int32_t GameData::GetFriendship(const PowerData* a, const PowerData* b) {
  if (!a || !b) return Unset;
  return GetVar(ConcatStr("@frd_", SortedPair(PowerIdOf(*a), PowerIdOf(*b)))).number;
}

void GameData::SetFriendship(const PowerData* a, const PowerData* b, std::int32_t value) {
  if (!a || !b) return;
  if (value != Unset) value = std::clamp(value, 0, 100);
  SetVar(ConcatStr("@frd_", SortedPair(PowerIdOf(*a), PowerIdOf(*b))), value, true);
}

bool GameData::HasFriendship(Text idA, Text idB) const {
  return HasVar(ConcatStr("@frd_", SortedPair(idA, idB)));
}

std::int32_t GameData::GetLeagueTurnsLeft(const PowerData* a, const PowerData* b) {
  if (!a || !b) return 0;
  std::int32_t end = GetVar(ConcatStr("@leg_", SortedPair(PowerIdOf(*a), PowerIdOf(*b)))).number;
  return TurnsLeft(end, CurrentTurn());
}

void GameData::SetLeague(const PowerData* a, const PowerData* b, std::int32_t endTurn) {
  if (!a || !b || a == b) return;
  SetVar(ConcatStr("@leg_", SortedPair(PowerIdOf(*a), PowerIdOf(*b))), endTurn, true);
}

std::int32_t GameData::GetTruceTurnsLeft(const PowerData* a, const PowerData* b) {
  if (!a || !b) return 0;
  std::int32_t end = GetVar(ConcatStrList({"@trc_", PowerIdOf(*a), PowerIdOf(*b)})).number;
  return TurnsLeft(end, CurrentTurn());
}

void GameData::SetTruce(const PowerData* a, const PowerData* b, std::int32_t endTurn) {
  if (!a || !b || a == b) return;
  SetVar(ConcatStrList({"@trc_", PowerIdOf(*a), PowerIdOf(*b)}), endTurn, true);
}

void GameData::SetJointFront(const PowerData* partner, const PowerData* target,
                             const PowerData* power, std::int32_t endTurn) {
  if (!partner || !target || !power) return;
  const std::string powerId = PowerIdOf(*power);
  const std::string targetId = PowerIdOf(*target);
  const std::string fronts = ConcatStr("@com_", powerId);
  const std::vector<VarValue*>& running = FindVarValues(fronts, targetId);
  if (!running.empty()) {
    running.front()->number = endTurn;
    return;
  }
  variables_.Add(fronts, targetId, endTurn);
  SetVarString(ConcatStrList({"@com2_", powerId, "_", targetId}), PowerIdOf(*partner), true);
}

const std::vector<PowerData*>& GameData::GetJointFrontPowers(const PowerData* power) {
  jointFrontPowers_.clear();
  if (!power) return jointFrontPowers_;
  const std::string powerId = PowerIdOf(*power);
  const std::string fronts = ConcatStr("@com_", powerId);
  auto shows = [this](const PowerData* p) { return p && hooks_ && hooks_->HasVisibleSpot(*p); };
  // The values stay readable while the loop erases them (see
  // ScriptVariables), but the list itself is the variables' own.
  const std::vector<VarValue*> values = GetVarList(fronts);
  for (VarValue* front : values) {
    const std::string partnerKey = ConcatStrList({"@com2_", powerId, "_", front->text});
    PowerData* target = nullptr;
    bool kept = CurrentTurn() < front->number && shows(target = FindPower(front->text)) &&
                shows(FindPower(GetVar(partnerKey).text));
    if (kept) {
      if (std::find(jointFrontPowers_.begin(), jointFrontPowers_.end(), target) ==
          jointFrontPowers_.end()) {
        jointFrontPowers_.push_back(target);
      }
    } else {
      EraseVarValues(fronts, Text(front->text));
      EraseVarValues(partnerKey);
    }
  }
  return jointFrontPowers_;
}

std::int32_t GameData::GetPairVar(Text idA, Text idB, Text prefix) {
  return GetVar(ConcatStrList({"@", prefix, "_", SortedPair(idA, idB)})).number;
}

void GameData::SetPairVar(Text idA, Text idB, Text prefix, std::int32_t value) {
  SetVar(ConcatStrList({"@", prefix, "_", SortedPair(idA, idB)}), value, true);
}

void GameData::AddMercenaryContract(const PowerData* power, Text unitId, std::int32_t length) {
  UnitData* unit = FindUnit(unitId);
  if (!power || !unit || !hooks_) return;
  const std::string powerId = PowerIdOf(*power);
  hooks_->SetEmployer(*unit, powerId);
  hooks_->SetEnableTurn(*unit, 0);
  variables_.Add(ConcatStr("@beit_", powerId), std::string(unitId),
                 Saturate(std::int64_t{CurrentTurn()} + length));
}

const std::vector<UnitData*>& GameData::GetMercenaries(const PowerData* power) {
  mercenaries_.clear();
  if (!power) return mercenaries_;
  const std::string contracts = ConcatStr("@beit_", PowerIdOf(*power));
  const std::vector<VarValue*> values = GetVarList(contracts);
  for (VarValue* contract : values) {
    UnitData* unit = FindUnit(contract->text);
    if (unit && hooks_ && hooks_->IsFreeAgent(*unit) && CurrentTurn() < contract->number) {
      mercenaries_.push_back(unit);
      continue;
    }
    if (unit && hooks_) hooks_->SetEmployer(*unit, std::string());
    EraseVarValues(contracts, Text(contract->text));
  }
  return mercenaries_;
}

void GameData::CancelMercenaryContracts(const PowerData* power) {
  if (!power) return;
  const std::string contracts = ConcatStr("@beit_", PowerIdOf(*power));
  const std::vector<VarValue*> values = GetVarList(contracts);
  for (VarValue* contract : values) {
    UnitData* unit = FindUnit(contract->text);
    if (unit && hooks_) hooks_->SetEmployer(*unit, std::string());
    EraseVarValues(contracts, Text(contract->text));
  }
}

std::int32_t GameData::GetContractTurnsLeft(const UnitData* unit) {
  if (!unit || !hooks_) return 0;
  const std::string employer = hooks_->Employer(*unit);
  if (employer.empty()) return 0;
  const auto& found = FindVarValues(ConcatStr("@beit_", employer), hooks_->UnitId(*unit));
  if (found.empty()) return 0;
  return Saturate(std::max<std::int64_t>(std::int64_t{found.front()->number} - CurrentTurn(), 0));
}
