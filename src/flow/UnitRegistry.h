#pragma once

// The game flow's registry of battle units by their record's name and by
// definition name, the result notices queued for the strategy map, and the
// choice of a speech board for a speaking unit.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameEvent;
class Unit;
class UnitData;

// Whether a battle unit is dead (its dead flag); the battle units answer.
using UnitDeadTest = std::function<bool(const Unit*)>;

// Files a battle unit built for the record. A talent or a power master
// replaces every earlier entry under its name; another unit keeps the first
// entry of its name. Every unit joins its definition's list in order.
void RegisterUnit(GameEvent& flow, Unit* unit, const UnitData& record);
Unit* FindUnit(const GameEvent& flow, const std::string& name);
// The first living unit of the definition, else the first of them, else
// none.
Unit* FindUnitByDefinition(const GameEvent& flow, const std::string& definition,
                           const UnitDeadTest& isDead);
// The units of the definition in registration order (only the living with
// livingOnly); one list kept by the operation, valid until its next call.
const std::vector<Unit*>& FindUnitsByDefinition(const GameEvent& flow,
                                                const std::string& definition, bool livingOnly,
                                                const UnitDeadTest& isDead);

// Appends a notice shown when the strategy map is entered next: text,
// value (in decimal), sound, face, answer variable.
void QueueWorldMessage(GameEvent& flow, const std::string& text, const std::string& sound,
                       const std::string& face, const std::string& answerVariable,
                       std::int32_t value);

// One speech board as the choice sees it: the unit it shows (null for
// none) and the frame its message was shown in.
struct SpeechBoardState {
  const Unit* unit = nullptr;
  std::int32_t depth = 0;
};
inline constexpr std::size_t kSpeechBoards = 24;

// The board a speaking unit takes: the one already showing it, else the
// first free one, else the one whose message is oldest (lowest index on a
// tie).
std::size_t ChooseSpeechBoard(const std::array<SpeechBoardState, kSpeechBoards>& boards,
                              const Unit* unit);
