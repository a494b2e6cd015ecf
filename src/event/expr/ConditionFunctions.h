#pragma once

// The built-in condition functions that conditions call by name, «yet(x)»,
// «isDead(@foes)»: a table of 80 lower-cased names (several share a code)
// and their evaluation. Every function returns a 32-bit integer, 1 or 0 for
// the tests.

#include <cstdint>
#include <map>
#include <string>

class EventRunner;
class ExpresFunc;

// Fills the table; once while the game loads (again changes nothing).
void BuildConditionFunctionTable();
const std::map<std::string, std::int32_t, std::less<>>& ConditionFunctionTable();

// A name missing from the table gives 0, or in debug mode raises the
// wrong-name error. Any failure of the function raises a GameException
// with the function's name and the condition error texts.
std::int32_t EvaluateCondition(EventRunner& runner, const ExpresFunc& call);
