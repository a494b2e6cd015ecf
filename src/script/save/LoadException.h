#pragma once

// Damaged or inconsistent save data: the load is refused. Carries its
// message (code page 932).

#include <stdexcept>
#include <string>

class LoadException : public std::runtime_error {
 public:
  explicit LoadException(const std::string& message) : std::runtime_error(message) {}
};
