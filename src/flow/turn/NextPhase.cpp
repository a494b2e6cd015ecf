// The phase change: the end of a power's phase (upkeep, merit, trust,
// training, desertions), the start of the next phase, and one call after the
// last power's phase the new turn (income, alliances running out,
// friendship decay, roamers, the ending and game-over tests, the automatic
// save).

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Sjis.h"
#include "core/Unset.h"
#include "event/services/MapQueries.h"
#include "event/services/ScreenServices.h"
#include "flow/GameEvent.h"
#include "flow/turn/GameCtrl.h"
#include "flow/turn/TurnScreens.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "script/vars/ScriptVariables.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"
#include "world/spot/SpotData.h"
#include "world/unit/LeaderIndex.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int64_t kMoneyCap = 1000000;

// The levels a leader's "training" status skill adds to its troop's
// training; 0 without one.
class TrainingBonus {
 public:
  explicit TrainingBonus(GameData& data) : data_(data) {}
  std::int32_t Of(const UnitData& leader) {
    auto it = cache_.find(&leader);
    if (it != cache_.end()) return it->second;
    for (const std::string& name : leader.skills) {
      const SkillData* skill = data_.GetSkill(name);
      if (skill != nullptr && skill->func == SkillKind::Status && skill->attr == "training") {
        return cache_[&leader] = skill->time;
      }
    }
    return 0;
  }

 private:
  GameData& data_;
  std::map<const UnitData*, std::int32_t> cache_;
};

std::int32_t SaturatedMoney(std::int64_t money) {
  return SaturateInt32(money);
}

constexpr std::string_view kAlliancePrefix = "@leg_";

// The alliance variables whose end turn is the turn.
std::set<std::string> AlliancesEndingAt(GameData& data, std::int32_t turn) {
  std::set<std::string> names;
  const ScriptVariables::Table& table = data.Variables().Entries();
  for (auto it = table.lower_bound(kAlliancePrefix);
       it != table.end() && std::string_view(it->first).starts_with(kAlliancePrefix);
       it = table.upper_bound(it->first)) {
    // The first value of a name is the one the relations read.
    if (it->second->number == turn) names.insert(it->first);
  }
  return names;
}

bool IsSpotShown(const SpotData& spot) {
  WorldLinks* links = GetWorldLinks();
  return links != nullptr && links->IsSpotShown(spot.id);
}

}  // namespace

const TurnEndReport* GameCtrl::NextPhase() {
  commissioned = commissionNoMoves = false;
  ClearTurnFlags();
  report_ = {};

  if (phase >= 2 + PowerCount()) {
    BeginNewTurn();
  } else if (phase <= 0) {
    phaseBegun = true;
    phase = 1;
    GameData& data = Data();
    if (data.playerPower == nullptr && data.hero != nullptr && data.hero->IsFreeAgent()) {
      data.hero->actedTurn = turn - 1;
    }
    actorCursor = 0;
    actorList.clear();
  } else if (phase == 1) {
    phase = 2;
  } else {
    PowerData* power = turnOrder[static_cast<std::size_t>(phase - 2)];
    if (power != nullptr && power->alive) EndPowerPhase(*power);
    ++phase;
    // The new turn waits for the next call, once what this phase's end
    // opened (events, dialogs) is done.
    if (phase >= 2 + PowerCount()) return &report_;
  }
  BeginPhase();
  return &report_;
}

void GameCtrl::BeginPhase() {
  phaseBegun = true;
  ClearStepWork();
  GameData& data = Data();
  if (PowerData* power = GetCurrentPower()) {
    power->UpdateRanks();
    power->recentSpots.clear();
    DrawRaidThreshold(*power);
    (power == data.playerPower ? playerTurnFlag : comTurnFlag) = true;
    StartWorldEvent();
  } else if (phase == 0 && data.playerPower == nullptr && data.hero != nullptr) {
    PowerData* served = data.hero->GetPower();
    if (served != nullptr && !served->id.empty()) served->UpdateRanks();
  }
}

void GameCtrl::EndPowerPhase(PowerData& power) {
  GameData& data = Data();
  const std::int32_t average = power.GetTrainingAverage();
  const std::int32_t step = power.GetTrainingUp();
  TrainingBonus bonus(data);
  const std::int32_t merit = data.GetContextInt("merits_bonus", 100);

  UnitData* master = power.GetMaster();
  const bool realMaster = master != nullptr && !master->id.empty();
  const std::int32_t trust = realMaster ? master->trust : 100;
  // Settings and trust are any 32-bit numbers: the sums are taken wide.
  std::int64_t border = -10000;
  if (&power == data.playerPower && data.HasVar("@mode_escape") &&
      data.GetVar("@mode_escape").number == 1) {
    border = data.GetContextInt("loyal_escape_bdr", 1);
  }
  border += 100 - std::int64_t{trust};
  if (realMaster && master->trust < 100) {
    master->trust = static_cast<std::int32_t>(std::min<std::int64_t>(
        100, std::int64_t{master->trust} + data.GetContextInt("trust_up", 1)));
  }

  std::int64_t money = power.money;
  std::int64_t upkeep = 0;
  std::int64_t income = 0;
  std::vector<UnitData*> deserters;
  const std::vector<UnitData*> units = power.GetUnits();
  // The units' leaders found in one walk when first asked, not in a walk
  // over all units for each.
  std::optional<LeaderIndex> leaders;
  auto leaderOf = [&](const UnitData& unit) {
    if (!leaders) leaders.emplace(data, units);
    return leaders->Of(unit);
  };
  for (UnitData* unit : units) {
    if (unit->master) continue;
    if (unit != data.hero) unit->merits = SaturateInt32(std::int64_t{unit->merits} + merit);
    const std::int64_t cost = unit->GetCost();
    money -= cost;
    if (cost >= 0) {
      upkeep += cost;
    } else {
      income -= cost;
    }
    if (unit->talent) {
      if (unit->loyalty < border && unit->rank < 3) deserters.push_back(unit);
      continue;
    }
    if (unit->level >= average || unit->actedTurn >= turn || unit->IsNoTraining() || step == 0) {
      continue;
    }
    // The step and the leader's bonus are set by scripts and definitions:
    // their sum is taken wide, and the level-ups stop at the unit's level
    // limit, where more of them would change nothing.
    std::int64_t levels = step;
    if (const UnitData* leader = leaderOf(*unit)) levels += bonus.Of(*leader);
    unit->LevelUps(levels);
    ++report_.trained;
  }
  power.money = SaturatedMoney(money);
  report_.upkeep = SaturateInt32(upkeep);
  report_.income = SaturateInt32(income);

  for (UnitData* unit : deserters) {
    SpotData* spot = unit->GetSpotData();
    if (spot == nullptr) continue;
    if (unit->troopLeader) {
      spot->RemoveTroop(*unit, false);
    } else {
      if (UnitData* leader = leaderOf(*unit)) {
        auto it = std::find(leader->members.begin(), leader->members.end(), unit->id);
        if (it != leader->members.end()) leader->members.erase(it);
      }
      spot->members.erase(unit->id);
    }
    unit->leftTurn = turn;
    data.MakeRoamer(*unit, *spot);
    if (leaders) leaders->Lead(*unit);
    TurnDialog notice;
    notice.text = unit->GetName() + Sjis("が出奔しました");
    notice.value = 40;
    notice.sound = "decide3";
    notice.face = unit->definition;
    Screens().OpenDialog(notice);
  }

  if (&power == data.playerPower) {
    playerEndFlag = true;
    // Otherwise the next power's phase start starts the event.
    if (phase + 1 >= 2 + PowerCount()) StartWorldEvent();
  }
}

void GameCtrl::BeginNewTurn() {
  ++turn;
  phase = 0;
  GameData& data = Data();

  std::vector<std::string> names;
  names.reserve(turnOrder.size());
  for (const PowerData* power : turnOrder) names.push_back(power->id);

  // Alliances are found by their variables, so that a turn in which none
  // ends does not look at every pair of powers.
  const std::set<std::string> ending = AlliancesEndingAt(data, turn);
  std::set<std::string> pairsSeen;
  for (std::size_t i = 0; i < turnOrder.size();) {
    PowerData* power = turnOrder[i];
    if (!power->alive) {
      turnOrder.erase(turnOrder.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    data.GetMercenaries(power);
    power->money = SaturatedMoney(
        std::min<std::int64_t>(std::int64_t{power->money} + power->GetIncome(), kMoneyCap));
    for (const std::string& name : ending.empty() ? std::vector<std::string>{} : names) {
      PowerData* other = data.FindPower(name);
      if (other == nullptr || !other->alive || other == power) continue;
      const std::string key = std::string(kAlliancePrefix) + SortedPair(power->id, other->id);
      if (!pairsSeen.insert(key).second) continue;
      if (ending.count(key) != 0) EndAlliance(*power, *other);
    }
    ++i;
  }

  DecayFriendship();
  // What the records hold is counted exactly once a turn.
  data.RecountRecordBytes();

  Screens().ClearSpotMarks();
  data.MoveRoamers();
  newTurnFlag = true;
  StartWorldEvent();

  if (data.GetScenarioSetting("default_ending") == "on") {
    if (IsPeace()) ShowEnding();
  } else if (!data.IsWatching() && data.IsPlayerPowerless()) {
    halted = true;
    gameClear = false;
    QueueGameOver();
  }
  Screens().CloseStrategyWindows();
  if (data.IsWatching() && !halted) Screens().AutoSave();
}

void GameCtrl::EndAlliance(PowerData& power, PowerData& other) {
  GameData& data = Data();
  other.EndJointFrontsAgainst(power.id);
  power.EndJointFrontsAgainst(other.id);
  const std::string first = power.GetMaster()->id;
  const std::string second = other.GetMaster()->id;
  const std::string cutIn = first + "@@@" + second;
  QueueMessage(cutIn, second, 1000);

  TurnDialog notice;
  notice.sound = "decide3";
  notice.answerVariable = cutIn;
  if (&power != data.playerPower && &other != data.playerPower) {
    notice.text =
        power.GetName() + Sjis("と\n") + other.GetName() + Sjis("の\n同盟期限が切れました");
    notice.value = 60;
  } else {
    PowerData& foreign = &power == data.playerPower ? other : power;
    notice.text = foreign.GetName() + Sjis("との\n同盟期限が切れました");
    notice.value = 500;
    notice.face = foreign.GetMaster()->id;
  }
  Screens().OpenDialog(notice);
}

std::set<PowerData*> GameCtrl::NeighbourPowers(
    const PowerData& power, const std::map<const SpotData*, PowerData*>& owners) const {
  std::set<PowerData*> result;
  for (SpotData* spot : power.GetSpots()) {
    if (!IsSpotShown(*spot)) continue;
    for (SpotData* near : Flow().Map().SpotsWithinHops(*spot, nullptr, 2, 1)) {
      auto owner = owners.find(near);
      if (owner != owners.end() && owner->second != &power) result.insert(owner->second);
    }
  }
  return result;
}

void GameCtrl::DecayFriendship() {
  GameData& data = Data();
  const std::int32_t neighbourLoss = data.GetContextInt("diplo_frd_turndown", 1);
  const std::int32_t frontLoss = data.GetContextInt("diplo_sup_turndown", 1);
  auto lose = [&data](PowerData* a, PowerData* b, std::int32_t loss) {
    const std::int32_t friendship = data.GetFriendship(a, b);
    if (friendship == Unset || friendship <= 0) return;
    data.SetFriendship(a, b, std::max(1, friendship - loss));
  };

  std::vector<PowerData*> living;
  for (PowerData* power : turnOrder) {
    if (power->alive) living.push_back(power);
  }
  // Only a joint front or a neighbour can cost friendship, so the other
  // pairs are passed over before any relation is read.
  // The owners of the living powers' territories, found once: asking each
  // spot for its owner would search every power's territories.
  std::map<const SpotData*, PowerData*> owners;
  for (PowerData* power : living) {
    for (const SpotData* spot : power->GetSpots()) owners.emplace(spot, power);
  }
  std::vector<std::set<PowerData*>> neighbours;
  neighbours.reserve(living.size());
  for (const PowerData* power : living) neighbours.push_back(NeighbourPowers(*power, owners));
  for (std::size_t i = 0; i < living.size(); ++i) {
    PowerData* power = living[i];
    const std::vector<PowerData*> fronts = data.GetJointFrontPowers(power);
    for (std::size_t j = i + 1; j < living.size(); ++j) {
      PowerData* other = living[j];
      const bool front = std::find(fronts.begin(), fronts.end(), other) != fronts.end();
      const bool near = neighbours[i].count(other) != 0;
      if (!front && !near) continue;
      if (front) lose(power, other, frontLoss);
      if (!near || data.GetLeagueTurnsLeft(power, other) > 0 || power->IsAtPeaceWith(other->id)) {
        continue;
      }
      lose(power, other, neighbourLoss);
    }
  }
}
