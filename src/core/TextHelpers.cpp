/*
 * Joins texts and formats integers; both joins add up the lengths first, so that appending never
 * has to reallocate.
 */
#include "core/TextHelpers.h"

std::string ConcatStr(std::string_view a, std::string_view b) {
  std::string result;
  result.reserve(a.size() + b.size());
  result.append(a);
  result.append(b);
  return result;
}

// An empty list gives an empty string.
std::string ConcatStrList(std::initializer_list<std::string_view> parts) {
  std::size_t total = 0;
  for (std::string_view part : parts) total += part.size();
  std::string result;
  result.reserve(total);
  for (std::string_view part : parts) result.append(part);
  return result;
}

std::string IntToStr(std::int32_t n) {
  return std::to_string(n);
}
