// A power's diplomatic temper and marks, betrayal of friends, joint fronts
// and the power information text.

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "core/Sjis.h"
#include "script/GameData.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

// Keeps the traces of a power's dealings in three places: its own maps, its master's trust and the
// game data's script variables. Peace is stored as a last turn and compared with the current one,
// so an expired entry needs no removal. The information text gathers alliances, joint fronts and
// mercenary contracts from the game data and, on request, rings the territories through the world
// links as it goes.
void PowerData::RollStance() {
  std::int32_t lo = static_cast<std::int32_t>(GetRate("yabo") * 0.5f + 0.5f);
  std::int32_t hi = static_cast<std::int32_t>(GetRate("yabo") + 0.5f);
  std::int32_t roll = RandInt(lo, hi);
  // RandInt leaves out its upper end: a "yabo" of 40 rolls 20 to 39, so up to 24 gives stance 3
  // and the rest 2, while 100 rolls 50 to 99 and gives 1 or 0.
  stance = roll <= 24 ? 3 : roll <= 49 ? 2 : roll <= 74 ? 1 : 0;
  if (stance == 3 && Data().IsHeroOnly() && ContainsPlayer()) stance = 2;
}

bool PowerData::IsDiplomacyOn() const {
  if (GetValue("diplomacy").text == "off") return false;
  // Either side can switch diplomacy off. GetMaster answers with an empty record when there is no
  // master, so no null test is needed.
  return GetMaster()->GetValue("diplomacy").text != "off";
}

bool PowerData::IsSupportable() const {
  if (GetValue("supportable").text == "off") return false;
  return GetMaster()->GetValue("supportable").text != "off";
}

std::int32_t PowerData::GetDiplomacyCost() const {
  // Exactly income × per / 100, rounded half up: in single precision 0.1
  // falls short and a half (155 × 10 % = 15.5) would round down.
  const double cost =
      static_cast<double>(GetIncome()) * Data().GetContextInt("diplo_cost_per", 10) / 100.0 + 0.5;
  return static_cast<std::int32_t>(std::clamp(std::trunc(cost), -2147483648.0, 2147483647.0));
}

void PowerData::SetTurnMark(const std::string& key) {
  turnMarks[key] = Data().CurrentTurn();
}

void PowerData::SetPeaceTurn(const PowerData& other) {
  // The last turn of peace, itself included: set on turn 5 with the default 2, it is 6, so peace
  // covers turns 5 and 6. The other power's record is not touched.
  peaceTurns[other.id] = Data().CurrentTurn() + Data().GetContextInt("diplo_frd_peace", 2) - 1;
}

bool PowerData::IsAtPeaceWith(const std::string& otherId) const {
  auto it = peaceTurns.find(otherId);
  return it != peaceTurns.end() && it->second >= Data().CurrentTurn();
}

bool PowerData::CheckBetrayal(const PowerData& target, bool excused) const {
  if (!player || target.id.empty()) return false;
  std::int32_t friendship = Data().GetFriendship(this, &target);
  std::int32_t best = Data().GetContextInt("diplo_bestfriend", 80);
  if (friendship == Unset || friendship - best < 0) return false;
  if (excused) return true;
  float per = Data().GetContextInt("trust_down_per", 200) * 0.01f;
  // The + 1 makes friendship exactly at the border cost trust too. With the defaults 80 and 200,
  // friendship 90 gives 2 × 11 + 0.5, a drop of 22.
  auto drop = static_cast<std::int32_t>(std::trunc(per * (friendship - best + 1) + 0.5f));
  UnitData* lord = GetMaster();
  lord->trust = std::max(lord->trust - drop, 0);
  return true;
}

void PowerData::EndJointFrontsAgainst(const std::string& name) {
  // A copy, so that erasing the variables below cannot disturb the loop.
  const std::vector<PowerData*> targets = Data().GetJointFrontPowers(this);
  for (PowerData* target : targets) {
    std::string partnerVar = "@com2_" + id + "_" + target->id;
    if (!Data().HasVar(partnerVar) || Data().GetVar(partnerVar).text != name) continue;
    Data().EraseVarValues("@com_" + id, std::string_view(target->id));
    Data().EraseVarValues(partnerVar);
  }
}

void PowerData::RingTerritories(std::int32_t kind) const {
  WorldLinks* links = GetWorldLinks();
  if (!links) return;
  for (const std::string& spotId : territories) {
    if (links->IsSpotShown(spotId)) links->ShowSpotMark(spotId, kind);
  }
}

std::string PowerData::GetInfoText(bool mark) {
  std::string text;
  WorldLinks* links = GetWorldLinks();
  if (mark) {
    if (links) links->ClearSpotMarks();
    RingTerritories(7);
  }

  std::set<const PowerData*> allies;
  for (const auto& [key, other] : Data().powers) {
    if (other.get() == this || !other->HasVisibleSpot()) continue;
    std::int32_t left = Data().GetLeagueTurnsLeft(this, other.get());
    if (left <= 0) continue;
    if (allies.empty()) text += Sjis("---同盟国---\n");
    text += other->GetName();
    if (left == INT32_MAX) {
      text += Sjis("  （無期限）\n");
    } else {
      text += Sjis("  （残り") + std::to_string(left) + Sjis("ターン）\n");
    }
    allies.insert(other.get());
    if (mark) other->RingTerritories(8);
  }
  if (!allies.empty()) text += "\n";

  bool anyFront = false;
  const std::vector<PowerData*> fronts = Data().GetJointFrontPowers(this);
  for (PowerData* target : fronts) {
    // A power that is both ally and target is listed once, as an ally, and keeps ring 8.
    if (allies.count(target)) continue;
    const auto& found = Data().FindVarValues("@com_" + id, target->id);
    // The variable holds the turn the front ends, not the turns left: end 15 on turn 12 shows 3.
    std::int32_t end = found.empty() ? 0 : found.front()->number;
    if (!anyFront) text += Sjis("---敵対国（共闘対象の国）---\n");
    anyFront = true;
    text += target->GetName() + Sjis("  （残り") + std::to_string(end - Data().CurrentTurn()) +
            Sjis("ターン）\n");
    if (mark) target->RingTerritories(9);
  }
  if (anyFront) text += "\n";

  const std::vector<UnitData*> hired = Data().GetMercenaries(this);
  for (std::size_t i = 0; i < hired.size(); ++i) {
    if (i == 0) text += Sjis("---契約中の傭兵隊長---\n");
    text += hired[i]->GetName() + Sjis("  （残り") +
            std::to_string(Data().GetContractTurnsLeft(hired[i])) + Sjis("ターン）\n");
  }
  // Takes off one newline; each section ends in one, so no character of a name is lost.
  if (!text.empty()) text.pop_back();
  return text;
}
