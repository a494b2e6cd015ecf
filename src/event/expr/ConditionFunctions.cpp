/*
 * Maps the names of condition functions to numeric codes and evaluates a call through the code.
 * BuildConditionFunctionTable has to run before the first evaluation, since a name is unknown
 * until then. EvaluateCondition finds the code, wraps the arguments and asks the world group, then
 * the battle group. Failures inside a function are turned into script errors that carry its name,
 * while stops and reached limits pass through untouched.
 */
#include "event/expr/ConditionFunctions.h"

#include <initializer_list>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "core/ScriptLimitError.h"
#include "core/WorkMeter.h"
#include "core/loop/Options.h"
#include "event/GameException.h"
#include "event/ScriptArgs.h"
#include "event/ScriptErrors.h"
#include "event/ScriptStop.h"
#include "event/expr/ConditionGroups.h"
#include "event/expr/ExpresHelpers.h"
#include "script/WorkCharges.h"
#include "script/tree/ExpresElement.h"

namespace {

// Created on first use, so it does not depend on the order in which static objects are
// initialised. The transparent comparison lets a lookup take other string types without building a
// std::string.
std::map<std::string, std::int32_t, std::less<>>& Table() {
  static std::map<std::string, std::int32_t, std::less<>> table;
  return table;
}

// The first group that returns a value decides, and a returned 0 is a value too: the battle group
// is asked when the world group gives nothing. A code that neither group holds gives 0.
std::int32_t Dispatch(EventRunner& runner, std::int32_t code, const ScriptArgs& args) {
  if (auto value = EvalWorldCondition(runner, code, args)) return *value;
  if (auto value = EvalBattleCondition(runner, code, args)) return *value;
  return 0;
}

}  // namespace

void BuildConditionFunctionTable() {
  // Names with the same code are aliases, such as "countVar" and "count" with 500. A new code also
  // needs a case in one of the two groups, or the function answers 0.
  static const std::initializer_list<std::pair<const char*, std::int32_t>> entries = {
      {"isGameClear", 0},
      {"isPeace", 1},
      {"isNPM", 2},
      {"isWatching", 2},
      {"isWorld", 3},
      {"isMap", 4},
      {"isEvent", 4},
      {"yet", 5},
      {"rand", 6},
      {"isNewTurn", 7},
      {"isWorldMusicStop", 8},
      {"isPlayerTurn", 9},
      {"isPlayerEnd", 10},
      {"isScenario", 11},
      {"isComTurn", 12},
      {"isSelect", 13},
      {"istoWorld", 14},
      {"isPlayer", 100},
      {"isNpc", 101},
      {"isAlive", 102},
      {"isMaster", 103},
      {"isRoamer", 104},
      {"isEnemy", 105},
      {"isLeader", 106},
      {"isVassal", 107},
      {"isRoamLeader", 108},
      {"isTalent", 109},
      {"isEnable", 110},
      {"isSameArmy", 111},
      {"isArbeit", 112},
      {"isDone", 113},
      {"isFriend", 114},
      {"getTurn", 200},
      {"countSpot", 201},
      {"countForce", 202},
      {"countGain", 203},
      {"countMoney", 204},
      {"getMode", 205},
      {"countPower", 206},
      {"inPower", 300},
      {"inSpot", 301},
      {"inBattle", 302},
      {"inRoamSpot", 303},
      {"isJoin", 400},
      {"isWar", 401},
      {"isLeague", 402},
      {"isInvade", 403},
      {"isDungeon", 404},
      {"getClearFloor", 405},
      {"isNext", 406},
      {"isNowSpot", 407},
      {"countVar", 500},
      {"count", 500},
      {"inVar", 501},
      {"has", 501},
      {"conVar", 502},
      {"amount", 502},
      {"reckon", 502},
      {"eqVar", 503},
      {"equal", 503},
      {"isDead", 600},
      {"isAllDead", 601},
      {"getTime", 602},
      {"getLimit", 603},
      {"isInterval", 604},
      {"getDistance", 605},
      {"isWhoDead", 606},
      {"isAnyDead", 606},
      {"isActive", 607},
      {"getLifePer", 608},
      {"getLife", 608},
      {"countUnit", 609},
      {"isRedAlive", 610},
      {"isBlueAlive", 611},
      {"getRedCount", 612},
      {"getBlueCount", 613},
      {"isPostIn", 614},
      {"countSkill", 615},
      {"countPost", 616},
      {"ptest", 900}};
  // emplace leaves an existing key alone, so if two names were equal in lower case the first would
  // win.
  for (const auto& [name, code] : entries) Table().emplace(ToLowerStatic(name), code);
}

const std::map<std::string, std::int32_t, std::less<>>& ConditionFunctionTable() {
  return Table();
}

std::int32_t EvaluateCondition(EventRunner& runner, const ExpresFunc& call) {
  // Charged before the search, so a name that is not found costs the same.
  ChargeLookup(call.name, Table().size());
  auto it = Table().find(call.name);
  if (it == Table().end()) {
    if (DebugMode) throw GameException(call.name + ScriptErrorText::WrongName());
    return 0;
  }
  try {
    // The arguments are wrapped inside the try, so a failure there gets the function's name as
    // well. The two rethrowing handlers must stay ahead of the catch-all, which would otherwise
    // replace their errors.
    return Dispatch(runner, it->second, ScriptArgs(runner, call.args));
  } catch (const ScriptStop&) {
    // The runtime's own stop names its statement and says all.
    throw;
  } catch (const ScriptLimitError&) {
    // A bound reached (a read that makes a variable): the stepper names the
    // bound and the statement.
    throw;
  } catch (const std::out_of_range&) {
    // An argument read past the end of the list arrives here as out_of_range and becomes the
    // argument count error.
    throw GameException(call.name + ScriptErrorText::ConditionArgumentCount());
  } catch (const std::bad_cast&) {
    throw GameException(call.name + ScriptErrorText::ArgumentKind());
  } catch (...) {
    // Whatever else was thrown, a GameException from within the function included, is replaced by
    // the general condition error.
    throw GameException(call.name + ScriptErrorText::Condition());
  }
}
