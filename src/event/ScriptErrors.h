#pragma once

// The fixed texts of script errors (code page 932). A message is the name of
// the failing command or condition function followed by one of them.

#include <cstddef>
#include <cstdint>
#include <string>

class ScriptElement;
class ScriptLimitError;

namespace ScriptErrorText {
// No command table or condition table holds the name (debug mode only).
const std::string& WrongName();
// A command read an argument it was not given.
const std::string& ArgumentCount();
// A number where a text was needed, or the other way round.
const std::string& ArgumentKind();
// Any other failure of a command.
const std::string& Function();
// A condition function read an argument it was not given.
const std::string& ConditionArgumentCount();
// Any other failure of a condition function.
const std::string& Condition();
// "break" or "continue" outside a while loop (the whole message).
const std::string& BreakMisuse();
const std::string& ContinueMisuse();
// The event runtime ran more statements within one frame than any scenario
// does (the whole message, with the file and the line of the statement it
// stopped at; a statement the engine made itself has no file).
std::string RunawayScript(const char* file, std::int32_t line, std::int64_t statements);
// The event runtime did more work within one frame, or frame after frame,
// than the statements of any scenario do (the whole message, with the file
// and the line of the statement whose work went past the bound, the work a
// frame may do at once and the work frames give on average, in work units).
std::string RunawayWork(const char* file, std::int32_t line, std::int64_t atOnce,
                        std::int64_t perFrame);
// Events went on starting events until a stack of events held more frames
// than any scenario nests (the whole message, with the file and the line of
// the command that started the last event).
std::string RunawayEvents(const char* file, std::int32_t line, std::size_t frames);

// A statement entered an if, while or { } nested more deeply inside its
// event than any scenario writes (the whole message, with the file and the
// line of that statement).
std::string NestingTooDeep(const char* file, std::int32_t line, std::size_t depth);
// A command wanted the event-local lists (locals) or the script variables
// (not locals) to hold more than they may (the whole message, with the file
// and line of the command and the bound in bytes).
std::string TooMuchData(const char* file, std::int32_t line, bool locals, std::size_t bytes);
// The world's records would hold more text than scripts may make them hold
// (the whole message, with the file and line and the bound in bytes).
std::string TooMuchRecordData(const char* file, std::int32_t line, std::size_t bytes);
// A power's mercenary list would hold more entries than scripts may give it
// (the whole message, with the file and line and the bound).
std::string TooManyMercenaries(const char* file, std::int32_t line, std::int64_t entries);
// A record's list would hold more names than scripts may give it: `what`
// (UTF-8) names the list (the whole message, with the file and line and the
// bound).
std::string TooLongList(const char* file, std::int32_t line, const char* what,
                        std::int64_t entries);
// More records of a kind in the world than scripts may make: `what` (UTF-8)
// names them (the whole message, with the file and line and the bound).
std::string TooManyRecords(const char* file, std::int32_t line, const char* what,
                           std::int64_t count);
// More units in the world than scripts may make (the whole message, with
// the file and line and the bound).
std::string TooManyUnits(const char* file, std::int32_t line, std::int64_t units);
// More pictures shown together than scripts may show (the whole message,
// with the file and line and the bound in bytes).
std::string TooManyPictures(const char* file, std::int32_t line, std::int64_t bytes);
// Pictures shown together that cover more of the screen than scripts may
// cover (the whole message, with the file and line and the bound in
// screens).
std::string TooMuchPictureCover(const char* file, std::int32_t line, std::int64_t screens);
// The message of whichever bound was reached.
std::string LimitReached(const ScriptLimitError& limit, const char* file, std::int32_t line);
// A menu of choices with no option, which nobody could answer (the whole
// message: the command's name, the function error, the file and the line).
std::string NoOptions(const std::string& name, const char* file, std::int32_t line);
// The memory ran out while the statement ran (the whole message).
std::string OutOfMemory(const char* file, std::int32_t line);

// Where a statement was read; no file for one the engine made itself.
struct StatementPlace {
  const char* file = nullptr;
  std::int32_t line = 0;
};
StatementPlace PlaceOf(const ScriptElement& statement);
}  // namespace ScriptErrorText
