#pragma once

// One value of a script variable: a text with a number. A variable name may
// hold several, so one variable serves as a counter, a flag, a text or a
// list.

#include <cstdint>
#include <string>

class VarValue {
 public:
  VarValue() = default;
  VarValue(std::string text, std::int32_t number) : text(std::move(text)), number(number) {}

  std::string text;
  std::int32_t number = 0;
};
