#pragma once

// The condition functions by group, each answering the codes it holds
// (nothing for the others). Used by the dispatch in ConditionFunctions.cpp.

#include <cstdint>
#include <optional>

class EventRunner;
class ScriptArgs;

// Flags of the play state and the turn, the world records, the map.
std::optional<std::int32_t> EvalWorldCondition(EventRunner& runner, std::int32_t code,
                                               const ScriptArgs& args);
// Event-local lists, the battle, spot members.
std::optional<std::int32_t> EvalBattleCondition(EventRunner& runner, std::int32_t code,
                                                const ScriptArgs& args);
