#pragma once

// The dispatch of a command statement through the chain of five executors,
// each with its own table: flow and presentation, world, variables and
// queries, battle troops, battle opening. A name an executor does not hold
// (or holds without a command yet) goes on to the next; the last ignores it,
// or in debug mode, when no table holds the name, raises the wrong-name
// error.
//
// The result: true stops the stepper for this frame (it resumes with the
// statement after the command on a later call); false goes on at once.
// A failing command raises a GameException with its name and the frame's
// texts.

#include <cstddef>
#include <cstdint>
#include <optional>

class EventRunner;
class ScriptArgs;
class ScriptFunc;

bool ExecScriptCommand(EventRunner& runner, const ScriptFunc& statement);
bool ExecWorldCommand(EventRunner& runner, const ScriptFunc& statement);
bool ExecVariableCommand(EventRunner& runner, const ScriptFunc& statement);
bool ExecTroopCommand(EventRunner& runner, const ScriptFunc& statement);
bool ExecBattleOpeningCommand(EventRunner& runner, const ScriptFunc& statement);

// The command of the code in one executor (0 to 4, chain order), run
// outside the dispatch's error handling; nothing when that executor has no
// command for the code.
std::optional<bool> RunExecutorCommand(EventRunner& runner, std::size_t executor, std::int32_t code,
                                       const ScriptArgs& args);
