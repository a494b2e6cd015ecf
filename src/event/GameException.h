#pragma once

// Errors of the event runtime. Texts are code page 932, as the engine shows
// them.

#include <stdexcept>
#include <string>

// A script fault at run time. It ends the game loop; the top level clears the
// scene and shows the text in a message box.
class GameException : public std::runtime_error {
 public:
  explicit GameException(const std::string& message) : std::runtime_error(message) {}
};

// "break" and "continue" outside a loop; the command executor turns them into
// a GameException with its own text.
class BreakError : public std::exception {};
class ContinueError : public std::exception {};
