#pragma once

// Two save files of one game compared by the worlds they hold: each is
// turned back from the scramble (or read as it is, when plain), then the
// save header's difficulty, scenario, leader and turn are compared, then
// every byte of the world after the header. The scramble's key, which every
// save draws afresh, and the header's time of writing (month, day, hour,
// minute) are left out: a save loaded and saved again holds the same world
// under another key, and two runs of one seeded game write the same save
// but for the minute they end in. The header's texts have any length, so
// the time lies at no fixed offset; it is found by reading the header.

#include <cstdint>
#include <string>
#include <string_view>

struct SaveComparison {
  bool same = false;
  // Empty when the saves agree, else what differs first, in words.
  std::string difference;
};

// The bytes of two save files as they lie on disk (scrambled or not).
SaveComparison CompareSaves(std::string_view first, std::string_view second);
