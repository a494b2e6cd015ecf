#pragma once

// What a reading step of the script files returns: the message of the first
// error, or nothing when the step went well.

#include <optional>
#include <string>
#include <string_view>

#include "core/Sjis.h"

using ParseMessage = std::optional<std::string>;

// The error message for a Japanese text written as UTF-8.
inline ParseMessage ParseError(std::string_view utf8) {
  return Sjis(utf8);
}
