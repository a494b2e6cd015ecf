#pragma once

// The commands of each executor by code; nothing for a code without a
// command (the statement then goes on down the chain).

#include <cstdint>
#include <optional>

class EventRunner;
class ScriptArgs;
class ScriptFunc;

std::optional<bool> RunFlowCommand(EventRunner& runner, std::int32_t code, const ScriptArgs& args);
std::optional<bool> RunVariableCommand(EventRunner& runner, std::int32_t code,
                                       const ScriptArgs& args);
