#pragma once

// The commands of each executor by code; nothing for a code without a
// command (the statement then goes on down the chain).

#include <cstdint>
#include <optional>

class EventRunner;
class ScriptArgs;
class ScriptFunc;

// ---- First executor ----
std::optional<bool> RunFlowCommand(EventRunner& runner, std::int32_t code, const ScriptArgs& args);
// Talks, dialogs, choices, title cards, sound effects and music.
std::optional<bool> RunTalkCommand(EventRunner& runner, std::int32_t code, const ScriptArgs& args);
// Images, pictures, fades, darkness, gradients, shake, sprites, skills shown
// and cut-ins.
std::optional<bool> RunPictureCommand(EventRunner& runner, std::int32_t code,
                                      const ScriptArgs& args);
// Territory icons, roads and ring marks on the strategy map.
std::optional<bool> RunSpotCommand(EventRunner& runner, std::int32_t code, const ScriptArgs& args);
// The view: zoom, scrolls, jumps and the unit it follows.
std::optional<bool> RunCameraCommand(EventRunner& runner, std::int32_t code,
                                     const ScriptArgs& args);
// The light layer, the strategy windows, the menu's switches and zones.
std::optional<bool> RunStrategyWindowCommand(EventRunner& runner, std::int32_t code,
                                             const ScriptArgs& args);

// ---- World executor ----
// Relations between powers.
std::optional<bool> RunRelationCommand(EventRunner& runner, std::int32_t code,
                                       const ScriptArgs& args);
// Powers and their lists.
std::optional<bool> RunPowerCommand(EventRunner& runner, std::int32_t code, const ScriptArgs& args);
// Territories handed over; units placed, moved and deleted.
std::optional<bool> RunUnitPlaceCommand(EventRunner& runner, std::int32_t code,
                                        const ScriptArgs& args);
// The numbers and lists of units and spots.
std::optional<bool> RunUnitValueCommand(EventRunner& runner, std::int32_t code,
                                        const ScriptArgs& args);

// ---- Variable executor ----
std::optional<bool> RunVariableCommand(EventRunner& runner, std::int32_t code,
                                       const ScriptArgs& args);
// Queries that copy a number of the world into a script variable.
std::optional<bool> RunPushCommand(EventRunner& runner, std::int32_t code, const ScriptArgs& args);
// Queries that collect names of the world into an event-local list.
std::optional<bool> RunStoreCommand(EventRunner& runner, std::int32_t code, const ScriptArgs& args);

// ---- Troop executor ----
// New troops on the battle field and the orders of the troops there, the
// mini-map, the battle clock and a dungeon floor's goal.
std::optional<bool> RunTroopCommand(EventRunner& runner, std::int32_t code, const ScriptArgs& args);

// ---- Battle-opening executor ----
// The opening of a war's battle: pictures, title, zoom, arrivals, its end.
std::optional<bool> RunBattleOpeningCommand(EventRunner& runner, std::int32_t code,
                                            const ScriptArgs& args);
