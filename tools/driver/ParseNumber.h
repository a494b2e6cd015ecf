#pragma once

// Reading a decimal number that must fill the whole word, for the driver's
// options and the lines of its input file.

#include <charconv>
#include <string>
#include <system_error>

template <typename T>
bool ParseNumber(const std::string& word, T& out) {
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end;
}
