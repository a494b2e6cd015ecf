#pragma once

// Sort keys of texts for the list windows: integers whose descending order
// lists the texts in reading order.

#include <cstdint>
#include <string_view>

// Single-byte names first (smaller bytes first), then names beginning with
// one of the 101 characters Ａ..Ｚ, ア..ン, 東西南北 in that order, then the
// rest by their first character. The empty text gives 2147483647.
std::int32_t NameSortKey(std::string_view text);

// From the first four bytes (missing bytes count as 0): in descending order
// texts come in ascending byte order.
std::int32_t TextSortKey(std::string_view text);
