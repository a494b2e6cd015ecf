#pragma once

// A world that cannot be written as it is (a text the reader could not take
// back), or a save file that could not be written: the save is refused and
// the previous file stays. Carries its message (code page 932).

#include <stdexcept>
#include <string>

class SaveException : public std::runtime_error {
 public:
  explicit SaveException(const std::string& message) : std::runtime_error(message) {}
};
