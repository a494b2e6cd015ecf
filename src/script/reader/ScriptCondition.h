#pragma once

// Conditions of if, rif and while: an operator-precedence parse of the
// parenthesised expression that starts at the next token.

#include <memory>

#include "script/tree/ExpresElement.h"

class ScriptTokenizer;

// Operator trees deeper than this are refused: the runtime evaluates them
// recursively.
inline constexpr int MaxConditionDepth = 1000;

// The condition's tree, or null when it does not parse. Leaves the tokeniser
// just after the condition's closing ")". The nodes are made in the arena
// when one is given, else on the heap.
std::unique_ptr<ExpresElement> ParseCondition(ScriptTokenizer& tokens,
                                              ScriptArena* arena = nullptr);
