#pragma once

// A syntax fault found while the script files were read. The error has
// already been shown when this is raised; it only tells the loading to stop.
// It carries what was shown: the whole box text (what()), the file, the line
// and the parser's message (code page 932).

#include <cstdint>
#include <stdexcept>
#include <string>

class ParseException : public std::runtime_error {
 public:
  ParseException(const std::string& boxText, std::string file, std::int32_t line,
                 std::string message)
      : std::runtime_error(boxText),
        file_(std::move(file)),
        line_(line),
        message_(std::move(message)) {}

  const std::string& File() const { return file_; }
  std::int32_t Line() const { return line_; }
  const std::string& Message() const { return message_; }

 private:
  std::string file_;
  std::int32_t line_;
  std::string message_;
};
