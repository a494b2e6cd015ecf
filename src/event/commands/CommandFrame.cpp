#include "event/commands/CommandFrame.h"

#include <stdexcept>
#include <typeinfo>

#include "core/loop/Options.h"
#include "event/EventRunner.h"
#include "event/GameException.h"
#include "event/ScriptArgs.h"
#include "event/ScriptErrors.h"
#include "event/commands/CommandGroups.h"
#include "script/ScriptElement.h"

namespace {

using CodeRunner = std::optional<bool> (*)(EventRunner&, std::int32_t, const ScriptArgs&);
using NextExecutor = bool (*)(EventRunner&, const ScriptFunc&);

std::optional<bool> NoCommands(EventRunner&, std::int32_t, const ScriptArgs&) {
  return std::nullopt;
}

// Looks the name up in the table and runs its command; any other outcome
// hands the statement to the next executor, outside the error handling.
// With lenient argument errors ("old" mode, first executor) a command
// given too few or wrong arguments is handed on as well.
bool Execute(EventRunner& runner, const ScriptFunc& statement, const CommandTable& table,
             CodeRunner run, NextExecutor next, bool lenientArguments) {
  if (auto code = FindCommand(table, statement.name)) {
    std::optional<bool> result;
    bool handOn = false;
    try {
      result = run(runner, *code, ScriptArgs(runner, statement.args));
    } catch (const BreakError&) {
      throw GameException(ScriptErrorText::BreakMisuse());
    } catch (const ContinueError&) {
      throw GameException(ScriptErrorText::ContinueMisuse());
    } catch (const std::out_of_range&) {
      if (!lenientArguments) throw GameException(statement.name + ScriptErrorText::ArgumentCount());
      handOn = true;
    } catch (const std::bad_cast&) {
      if (!lenientArguments) throw GameException(statement.name + ScriptErrorText::ArgumentKind());
      handOn = true;
    } catch (...) {
      throw GameException(statement.name + ScriptErrorText::Function());
    }
    if (result && !handOn) return *result;
  }
  return next ? next(runner, statement) : false;
}

bool EndOfChain(EventRunner& runner, const ScriptFunc& statement) {
  if (DebugMode && !runner.commands.Knows(statement.name)) {
    throw GameException(statement.name + ScriptErrorText::WrongName());
  }
  return false;
}

}  // namespace

bool ExecScriptCommand(EventRunner& runner, const ScriptFunc& statement) {
  return Execute(runner, statement, runner.commands.flow, RunFlowCommand, ExecWorldCommand,
                 OldMode);
}

bool ExecWorldCommand(EventRunner& runner, const ScriptFunc& statement) {
  return Execute(runner, statement, runner.commands.world, NoCommands, ExecVariableCommand, false);
}

bool ExecVariableCommand(EventRunner& runner, const ScriptFunc& statement) {
  return Execute(runner, statement, runner.commands.variable, RunVariableCommand, ExecTroopCommand,
                 false);
}

bool ExecTroopCommand(EventRunner& runner, const ScriptFunc& statement) {
  return Execute(runner, statement, runner.commands.troop, NoCommands, ExecBattleOpeningCommand,
                 false);
}

bool ExecBattleOpeningCommand(EventRunner& runner, const ScriptFunc& statement) {
  return Execute(runner, statement, runner.commands.battleOpening, NoCommands, EndOfChain, false);
}
