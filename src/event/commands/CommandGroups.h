#pragma once

// The commands of each executor by code; nothing for a code without a
// command (the statement then goes on down the chain).

#include <cstdint>
#include <optional>

class EventRunner;
class ScriptArgs;
class ScriptFunc;

std::optional<bool> RunFlowCommand(EventRunner& runner, std::int32_t code, const ScriptArgs& args);
// Talks, dialogs, choices, title cards, sound effects and music.
std::optional<bool> RunTalkCommand(EventRunner& runner, std::int32_t code, const ScriptArgs& args);
// Images, pictures, fades, darkness, gradients, shake, sprites, skills shown
// and cut-ins.
std::optional<bool> RunPictureCommand(EventRunner& runner, std::int32_t code,
                                      const ScriptArgs& args);
// Territory icons and roads on the strategy map.
std::optional<bool> RunSpotCommand(EventRunner& runner, std::int32_t code, const ScriptArgs& args);
std::optional<bool> RunVariableCommand(EventRunner& runner, std::int32_t code,
                                       const ScriptArgs& args);
