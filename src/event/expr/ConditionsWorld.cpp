// Condition functions of the play state, the turn, the world records and the
// strategy map.

#include <algorithm>

#include "core/Random.h"
#include "event/EventRunner.h"
#include "event/NameSearch.h"
#include "event/ScriptArgs.h"
#include "event/expr/ConditionGroups.h"
#include "event/expr/ExpresHelpers.h"
#include "event/services/BattleQueries.h"
#include "event/services/MapQueries.h"
#include "event/services/RecordQueries.h"
#include "event/services/TurnQueries.h"
#include "script/GameData.h"
#include "script/vars/ScriptVariables.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace {

// Answers conditions from the runner's play state, the game data and the record queries. It holds
// references for the length of one evaluation and keeps no results.
class WorldConditions {
 public:
  WorldConditions(EventRunner& runner, const ScriptArgs& args)
      : runner_(runner), data_(*runner.data), records_(runner.Records()), args_(args) {}

  // Bools become 1 or 0. An empty result hands the code on to the battle group, while a 0 is a
  // final answer, so a test that fails must return false and not the empty result.
  std::optional<std::int32_t> Eval(std::int32_t code) {
    switch (code) {
      case 0:
        return runner_.Turn().IsGameClear();
      case 1:
        return runner_.Turn().IsPeace();
      case 2:
        return data_.IsWatching();
      case 3:
        return runner_.playMode == 1;
      case 4:
        return runner_.playMode == 2;
      case 5:
        // The variable's name is the prefix and the argument joined: "intro" reads
        // "@evtend_intro". The test is true while its number is 0.
        return data_.GetVar(VariableName({"@evtend_", args_.Literal(0)})).number == 0;
      case 6:
        return RandInt(0, 100);
      case 7:
        return runner_.Turn().IsNewTurn();
      case 8:
        return !runner_.worldMusicStarted;
      case 9:
        return runner_.Turn().IsPlayerTurn();
      case 10:
        return runner_.Turn().IsPlayerEnd();
      case 11:
        return data_.ScenarioName() == args_.Literal(0);
      case 12:
        return IsComTurn();
      case 13:
        return runner_.playMode == 5;
      case 14:
        return runner_.worldEntry;
      case 100:
        return IsPlayer(args_.Text(0));
      case 101:
        return IsNpc();
      case 102:
        return IsAlive();
      case 103:
        return UnitTest(&RecordQueries::IsMaster);
      case 104:
        return IsRoamer();
      case 105:
        return Relation(true);
      case 106:
        return UnitTest(&RecordQueries::IsLeader);
      case 107:
        return IsVassal();
      case 108:
        return UnitTest(&RecordQueries::HasRoamingSpot);
      case 109:
        return UnitTest(&RecordQueries::IsMasterOrTalent);
      case 110:
        return IsEnable();
      case 111:
        return IsSameArmy();
      case 112:
        return IsArbeit();
      case 113:
        return IsDone();
      case 114:
        return Relation(false);
      case 200:
        // Scripts see the turn one higher than it is stored: 0 becomes 1.
        return WrapAdd(data_.CurrentTurn(), 1);
      case 201:
        return PowerCount(&RecordQueries::SpotCount);
      case 202:
        return PowerCount(&RecordQueries::SumSpotStrength);
      case 203:
        return CountGain();
      case 204:
        return CountMoney();
      case 205:
        return data_.difficulty;
      case 206:
        return CountPower();
      case 300:
        return InPower();
      case 301:
        return InSpot();
      case 302:
        return InBattle();
      case 303:
        return InRoamSpot();
      case 400:
        return IsJoin();
      case 401:
        return data_.GetPairVar(args_.Text(0), args_.Text(1), "war") > 0;
      case 402:
        return IsLeague();
      case 403:
        return data_.GetVar("@battleattack").text == args_.Text(0);
      case 404:
        return IsDungeon();
      case 405:
        return data_.GetVar(VariableName({"@dun_", args_.Literal(0)})).number;
      case 406:
        return IsNext();
      case 407:
        return IsNowSpot();
      default:
        return std::nullopt;
    }
  }

 private:
  // Gives a missing power the same empty id as a power without one, so callers can compare ids
  // without testing for null.
  static std::string PowerId(const PowerData* power) { return power ? power->id : std::string(); }
  static bool IsNeutral(const PowerData* power) { return PowerId(power).empty(); }
  // Different pointers still mean the same power when both are neutral, for instance null and a
  // neutral power's record.
  static bool SamePower(const PowerData* a, const PowerData* b) {
    return a == b || (IsNeutral(a) && IsNeutral(b));
  }

  // Without an argument this asks for any current power other than the player's; with one, the
  // current power's id must equal it. Both forms first need the turn query to agree.
  bool IsComTurn() const {
    if (!runner_.Turn().IsComTurn()) return false;
    PowerData* current = runner_.Turn().CurrentPower();
    if (args_.Count() == 0) return current != nullptr && current != data_.playerPower;
    return current != nullptr && PowerId(current) == args_.Text(0);
  }

  // The name is tried as a power first, and once it is one, a unit of the same name is not looked
  // at.
  bool IsPlayer(const std::string& name) const {
    if (PowerData* power = data_.FindPower(name)) {
      if (power == data_.playerPower) return true;
      // A power also counts as the player's when the hero is its master. The null test keeps a
      // power without a master from matching a player without a hero.
      return data_.hero != nullptr && records_.MasterOf(*power) == data_.hero;
    }
    UnitData* unit = data_.FindUnit(name);
    return unit != nullptr && unit == data_.hero;
  }

  // One unit for each record looked at.
  void Looked(std::size_t records) const {
    runner_.statementBudget.Charge(static_cast<std::int64_t>(records));
  }

  // One name that is the player's power or the hero makes this false. Names that match nothing are
  // passed over, so a list of unknown names gives true. The master rule of IsPlayer is not applied
  // here.
  bool IsNpc() const {
    for (const std::string& name : args_.ListTexts(0)) {
      PowerData* power = data_.FindPower(name);
      if (power != nullptr && power == data_.playerPower) return false;
      UnitData* unit = data_.FindUnit(name);
      if (unit != nullptr && unit == data_.hero) return false;
    }
    return true;
  }

  // Every name must be a living power or an existing unit. A power that is not alive still passes
  // if a unit has the same name.
  bool IsAlive() const {
    for (const std::string& name : args_.ListTexts(0)) {
      PowerData* power = data_.FindPower(name);
      if (power != nullptr && records_.IsAlive(*power)) continue;
      if (data_.FindUnit(name) != nullptr) continue;
      return false;
    }
    return true;
  }

  // Takes a member function of the record queries, so tests on one unit share the lookup and
  // answer false when the unit does not exist.
  bool UnitTest(bool (RecordQueries::*test)(const UnitData&) const) const {
    UnitData* unit = data_.FindUnit(args_.Text(0));
    return unit != nullptr && (records_.*test)(*unit);
  }

  // The unit's power decides this, not its place: it is a roamer when that power is missing or
  // neutral.
  bool IsRoamer() const {
    UnitData* unit = data_.FindUnit(args_.Text(0));
    return unit != nullptr && IsNeutral(records_.PowerOf(*unit));
  }

  // isEnemy (enemy set) and isFriend: two units by their powers (both
  // neutral: by their troop leaders), else two spots by their owners.
  bool Relation(bool enemy) const {
    const std::string first = args_.Text(0);
    const std::string second = args_.Text(1);
    UnitData* a = data_.FindUnit(first);
    UnitData* b = data_.FindUnit(second);
    if (a != nullptr && b != nullptr) {
      PowerData* pa = records_.PowerOf(*a);
      PowerData* pb = records_.PowerOf(*b);
      bool same = SamePower(pa, pb);
      // Being neutral alone does not make two units friends; they must also have the same troop
      // leader.
      if (same && IsNeutral(pa)) same = records_.LeaderOf(*a) == records_.LeaderOf(*b);
      // Gives the answer for both forms: with different powers "same" is false, so isEnemy is true
      // and isFriend false, and the other way round for equal ones.
      return enemy != same;
    }
    // A unit paired with something else is neither enemy nor friend, so one test is not the plain
    // opposite of the other.
    if (a != nullptr || b != nullptr) return false;
    SpotData* sa = data_.FindSpot(first);
    SpotData* sb = data_.FindSpot(second);
    if (sa == nullptr || sb == nullptr) return false;
    // Two spots whose owners are missing or neutral count as having the same owner, as there is no
    // troop leader to tell them apart.
    return enemy != SamePower(records_.OwnerOf(*sa), records_.OwnerOf(*sb));
  }

  // With one argument, being a retainer is enough. A second one must name the unit's own leader,
  // and an unknown leader gives false.
  bool IsVassal() const {
    UnitData* unit = data_.FindUnit(args_.Text(0));
    if (unit == nullptr || !records_.IsRetainer(*unit)) return false;
    if (args_.Count() < 2) return true;
    UnitData* leader = data_.FindUnit(args_.Text(1));
    return leader != nullptr && records_.LeaderOf(*unit) == leader;
  }

  bool IsEnable() const {
    UnitData* unit = data_.FindUnit(args_.Text(0));
    // The turn itself is included: with an enable turn of 5, the unit is available from turn 5 on.
    return unit != nullptr && data_.CurrentTurn() >= records_.EnableTurn(*unit);
  }

  // Both units must be found in the battle; if either is missing, the answer is false even for two
  // equal names.
  bool IsSameArmy() const {
    auto a = runner_.Battle().FindUnitByDefinition(args_.Text(0));
    auto b = runner_.Battle().FindUnitByDefinition(args_.Text(1));
    return a && b && a->side == b->side;
  }

  bool IsArbeit() const {
    UnitData* unit = data_.FindUnit(args_.Text(0));
    return unit != nullptr && unit->IsFreeAgent();
  }

  bool IsDone() const {
    UnitData* unit = data_.FindUnit(args_.Text(0));
    // A unit that acted on turn 7 is done while the current turn is 7 and free again on turn 8. A
    // later acted turn keeps it done until that turn has passed.
    return unit != nullptr && records_.ActedTurn(*unit) >= data_.CurrentTurn();
  }

  // Shares the lookup among the counts of a single power; an unknown power gives 0.
  std::int32_t PowerCount(std::int32_t (RecordQueries::*count)(const PowerData&) const) const {
    PowerData* power = data_.FindPower(args_.Text(0));
    return power ? (records_.*count)(*power) : 0;
  }

  // The name is tried as a power and then as a spot, so a power hides a spot of the same name.
  // CountMoney works alike with a power and then a unit, and both give 0 for an unknown name.
  std::int32_t CountGain() const {
    const std::string name = args_.Text(0);
    if (PowerData* power = data_.FindPower(name)) return records_.Income(*power);
    SpotData* spot = data_.FindSpot(name);
    return spot ? records_.Gain(*spot) : 0;
  }

  std::int32_t CountMoney() const {
    const std::string name = args_.Text(0);
    if (PowerData* power = data_.FindPower(name)) return records_.Money(*power);
    UnitData* unit = data_.FindUnit(name);
    return unit ? records_.Money(*unit) : 0;
  }

  std::int32_t CountPower() const {
    // The whole table is charged up front, because the loop visits every entry, dead powers and
    // empty entries included.
    Looked(data_.powers.size());
    std::int32_t alive = 0;
    for (const auto& [name, power] : data_.powers) {
      if (power && records_.IsAlive(*power)) ++alive;
    }
    return alive;
  }

  // One of the names, cut at "+", is the name.
  static bool HasDefinition(const std::vector<std::string>& names, const std::string& name) {
    return CountNamed(names, name, true, true) > 0;
  }

  // The names may mix spots and units, and all must belong to the power. A name that is a spot is
  // judged by its owner and not tried as a unit. A power that is not alive holds nothing.
  bool InPower() const {
    PowerData* power = data_.FindPower(args_.Text(0));
    if (power == nullptr || !records_.IsAlive(*power)) return false;
    // Collected once before the loop, so each unit name is searched in the same list and the power
    // is not walked again.
    const std::vector<std::string> units = records_.UnitNames(*power);
    for (const std::string& name : args_.ListTexts(1)) {
      if (SpotData* spot = data_.FindSpot(name)) {
        if (records_.OwnerOf(*spot) != power) return false;
      } else if (!HasDefinition(units, name)) {
        return false;
      }
    }
    return true;
  }

  // Every name must be among the members. An unknown spot gives false even when no names follow.
  bool InSpot() const {
    SpotData* spot = data_.FindSpot(args_.Text(0));
    if (spot == nullptr) return false;
    const std::vector<std::string> members = records_.MemberNames(*spot);
    Looked(members.size());
    for (const std::string& name : args_.ListTexts(1)) {
      if (!HasDefinition(members, name)) return false;
    }
    return true;
  }

  // Each name must have a unit in the battle or be the id of a power that takes part. An empty
  // list gives false here, unlike in InPower and InSpot.
  bool InBattle() const {
    const JoinedTexts names = args_.ListTexts(0);
    if (names.empty()) return false;
    std::vector<std::string> powers = {PowerId(runner_.attackerPower),
                                       PowerId(runner_.defenderPower)};
    // Powers that send reinforcements take part as well, next to the attacker and the defender.
    for (PowerData* sender : runner_.Battle().ReinforcementPowers()) {
      powers.push_back(PowerId(sender));
    }
    for (const std::string& name : names) {
      // The battle's units are charged by the query; the name against the
      // powers here.
      Looked(1);
      if (!runner_.Battle().FindUnitsByDefinition(name, false).empty()) continue;
      // A missing or neutral power has put an empty id on the list, and an empty name must not
      // match it.
      const bool isPower =
          !name.empty() && std::find(powers.begin(), powers.end(), name) != powers.end();
      if (!isPower) return false;
    }
    return true;
  }

  bool InRoamSpot() const {
    SpotData* spot = data_.FindSpot(args_.Text(0));
    for (const std::string& name : args_.ListTexts(1)) {
      UnitData* unit = data_.FindUnit(name);
      // The spot is tested inside the loop, so an unknown spot makes the test false as soon as
      // there is a name to check, while an empty list gives true.
      if (unit == nullptr || spot == nullptr || records_.SpotOf(*unit) != spot) return false;
    }
    return true;
  }

  // Two powers are joined when a territory of the first borders the second; otherwise both names
  // must be spots. A power paired with a spot is not resolved and gives false.
  bool IsJoin() const {
    const std::string first = args_.Text(0);
    const std::string second = args_.Text(1);
    PowerData* pa = data_.FindPower(first);
    PowerData* pb = data_.FindPower(second);
    if (pa != nullptr && pb != nullptr) return runner_.Map().BordersPower(records_.Spots(*pa), *pb);
    SpotData* sa = data_.FindSpot(first);
    SpotData* sb = data_.FindSpot(second);
    if (sa == nullptr || sb == nullptr) return false;
    // It is the presence of a third argument that is passed on, not its value.
    return runner_.Map().IsSpotConnected(*sa, *sb, args_.Count() > 2) == 1;
  }

  bool IsLeague() const {
    PowerData* a = data_.FindPower(args_.Text(0));
    PowerData* b = data_.FindPower(args_.Text(1));
    // Both powers must exist before the turns left are asked for, and a league with none left no
    // longer counts.
    return a != nullptr && b != nullptr && data_.GetLeagueTurnsLeft(a, b) > 0;
  }

  // Each further argument narrows the test: none asks for any running dungeon, one for its name,
  // two for the floor as well.
  bool IsDungeon() const {
    if (!runner_.Battle().IsDungeonRunning()) return false;
    if (args_.Count() == 0) return true;
    if (runner_.Battle().DungeonName() != args_.Literal(0)) return false;
    return args_.Count() < 2 || runner_.Battle().DungeonFloor() == args_.Number(1);
  }

  bool IsNext() const {
    SpotData* from = data_.FindSpot(args_.Text(0));
    SpotData* to = data_.FindSpot(args_.Text(1));
    // Without a third argument, one hop is meant, so direct neighbours are searched.
    const std::int32_t hops = args_.Count() > 2 ? args_.Int(2) : 1;
    if (from == nullptr || to == nullptr) return false;
    const std::vector<SpotData*> near = runner_.Map().SpotsWithinHops(*from, nullptr, 2, hops);
    // The spots in reach are compared by record, so the target must be one the map query returned.
    return std::find(near.begin(), near.end(), to) != near.end();
  }

  bool IsNowSpot() const {
    const std::string spot = runner_.Battle().WarSpotName();
    // Without a war spot the name is empty, and the first test keeps an empty argument from
    // matching it.
    return !spot.empty() && spot == args_.Literal(0);
  }

  EventRunner& runner_;
  GameData& data_;
  RecordQueries& records_;
  const ScriptArgs& args_;
};

}  // namespace

// The evaluator is built even for codes of the other group, so its constructor should stay cheap
// and free of side effects.
std::optional<std::int32_t> EvalWorldCondition(EventRunner& runner, std::int32_t code,
                                               const ScriptArgs& args) {
  return WorldConditions(runner, args).Eval(code);
}
