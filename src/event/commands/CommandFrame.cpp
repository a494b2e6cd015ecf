#include "event/commands/CommandFrame.h"

#include <new>
#include <stdexcept>
#include <typeinfo>

#include "core/ScriptLimitError.h"
#include "core/Unset.h"
#include "core/WorkMeter.h"
#include "core/loop/Options.h"
#include "event/EventRunner.h"
#include "event/GameException.h"
#include "event/ScriptArgs.h"
#include "event/ScriptErrors.h"
#include "event/ScriptStop.h"
#include "event/commands/CommandGroups.h"
#include "script/tree/ScriptElement.h"

namespace {

[[noreturn]] void ThrowOutOfMemory(const ScriptFunc& statement) {
  const ScriptErrorText::StatementPlace place = ScriptErrorText::PlaceOf(statement);
  throw GameException(ScriptErrorText::OutOfMemory(place.file, place.line));
}

using CodeRunner = std::optional<bool> (*)(EventRunner&, std::int32_t, const ScriptArgs&);

// The first executor's commands live in six groups: flow, talk and music,
// pictures and screen effects, the strategy map's icons, roads and marks,
// the view, and the strategy windows.
std::optional<bool> RunFirstExecutorCommand(EventRunner& runner, std::int32_t code,
                                            const ScriptArgs& args) {
  for (CodeRunner group : {RunFlowCommand, RunTalkCommand, RunPictureCommand, RunSpotCommand,
                           RunCameraCommand, RunStrategyWindowCommand}) {
    if (auto result = group(runner, code, args)) return result;
  }
  return std::nullopt;
}

// Relations and powers, the placing of units, and the values of units and
// spots.
std::optional<bool> RunWorldExecutorCommand(EventRunner& runner, std::int32_t code,
                                            const ScriptArgs& args) {
  for (CodeRunner group :
       {RunRelationCommand, RunPowerCommand, RunUnitPlaceCommand, RunUnitValueCommand}) {
    if (auto result = group(runner, code, args)) return result;
  }
  return std::nullopt;
}

// Variables, lists and items, then the queries.
std::optional<bool> RunVariableExecutorCommand(EventRunner& runner, std::int32_t code,
                                               const ScriptArgs& args) {
  for (CodeRunner group : {RunVariableCommand, RunPushCommand, RunStoreCommand}) {
    if (auto result = group(runner, code, args)) return result;
  }
  return std::nullopt;
}

// The executors in chain order: flow, world, variables, troops, battle
// opening.
constexpr CodeRunner kExecutors[5] = {RunFirstExecutorCommand, RunWorldExecutorCommand,
                                      RunVariableExecutorCommand, RunTroopCommand,
                                      RunBattleOpeningCommand};

// Runs the command of a code; nothing when the code has none. With lenient
// argument errors ("old" mode, first executor) a command given too few or
// wrong arguments is handed on as if the table did not hold it.
std::optional<bool> RunGuarded(EventRunner& runner, const ScriptFunc& statement,
                               std::size_t executor, std::int32_t code) {
  const bool lenient = executor == 0 && OldMode;
  try {
    return kExecutors[executor](runner, code, ScriptArgs(runner, statement.args, statement.name));
  } catch (const ScriptStop&) {
    throw;
  } catch (const BreakError&) {
    throw GameException(ScriptErrorText::BreakMisuse());
  } catch (const ContinueError&) {
    throw GameException(ScriptErrorText::ContinueMisuse());
  } catch (const std::out_of_range&) {
    if (!lenient) throw GameException(statement.name + ScriptErrorText::ArgumentCount());
  } catch (const std::bad_cast&) {
    if (!lenient) throw GameException(statement.name + ScriptErrorText::ArgumentKind());
  } catch (const ScriptLimitError& limit) {
    const ScriptErrorText::StatementPlace place = ScriptErrorText::PlaceOf(statement);
    throw GameException(ScriptErrorText::LimitReached(limit, place.file, place.line));
  } catch (const std::bad_alloc&) {
    ThrowOutOfMemory(statement);
  } catch (const std::length_error&) {
    ThrowOutOfMemory(statement);
  } catch (...) {
    throw GameException(statement.name + ScriptErrorText::Function());
  }
  return std::nullopt;
}

// Each executor from the given one on tries its own code of the name; the
// first that has a command decides. At the end of the chain a name that no
// table holds is an error in debug mode only.
bool Dispatch(EventRunner& runner, const ScriptFunc& statement, std::size_t from) {
  WorkMeter::ChargeText(statement.name);
  const CommandTables::Codes5* codes = runner.commands.Codes(statement.name);
  if (codes == nullptr) {
    if (DebugMode) throw GameException(statement.name + ScriptErrorText::WrongName());
    return false;
  }
  for (std::size_t executor = from; executor < 5; ++executor) {
    const std::int32_t code = (*codes)[executor];
    if (code == Unset) continue;
    if (auto result = RunGuarded(runner, statement, executor, code)) return *result;
  }
  return false;
}

}  // namespace

std::optional<bool> RunExecutorCommand(EventRunner& runner, std::size_t executor, std::int32_t code,
                                       const ScriptArgs& args) {
  if (executor >= 5) return std::nullopt;
  return kExecutors[executor](runner, code, args);
}

bool ExecScriptCommand(EventRunner& runner, const ScriptFunc& statement) {
  return Dispatch(runner, statement, 0);
}

bool ExecWorldCommand(EventRunner& runner, const ScriptFunc& statement) {
  return Dispatch(runner, statement, 1);
}

bool ExecVariableCommand(EventRunner& runner, const ScriptFunc& statement) {
  return Dispatch(runner, statement, 2);
}

bool ExecTroopCommand(EventRunner& runner, const ScriptFunc& statement) {
  return Dispatch(runner, statement, 3);
}

bool ExecBattleOpeningCommand(EventRunner& runner, const ScriptFunc& statement) {
  return Dispatch(runner, statement, 4);
}
