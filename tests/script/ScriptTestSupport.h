#pragma once

// Helpers for the script tests: script texts are written in UTF-8 and
// converted to code page 932, parsed into a fresh database, and expression
// trees are printed fully parenthesised.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "script/tree/ExpresElement.h"
#include "script/tree/ScriptDatabase.h"

namespace scripttest {

// UTF-8 to code page 932.
std::string Cp(std::string_view utf8);

struct ParseOutcome {
  std::optional<std::string> message;  // code page 932
  std::int32_t line = 0;
};

// Parses a UTF-8 script text as one file into the database.
ParseOutcome Parse(ScriptDatabase& database, std::string_view utf8Text);

// «a», «12», «f(a, 3)», «(a == 1)»; "null" for no node.
std::string Describe(const ExpresElement* node);

// «text:number» for a ScriptData, «[a:0 | b:0]» for a ScriptBlock of values,
// «{a, b}» for a ScriptSet, «<none>» for null.
std::string Show(const ScriptElement* element);

// Resets the program-wide options around each test.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace scripttest
