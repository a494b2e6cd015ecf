#pragma once

// The lexical layer of the script language. A file's bytes (code page 932)
// are cut into lines at line feeds, lines into words at whitespace
// (" \t\r\n"), and words into tokens at the delimiters "{}(),;:=!<>&|*/+-%".
// A lead byte (0x81-0x9F, 0xE0-0xFC) and the byte after it are one
// character everywhere: the second byte is never taken for a delimiter.
//
// One token of push-back; the line-end flag tells whether a line end lay
// between the previous token and the one just returned.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/tree/ScriptArena.h"

enum class TokenMode {
  Token = 0,          // one token
  UpToSemicolon = 1,  // the rest of the word up to a ";"
  RestOfLine = 2,     // discard the rest of the current line
};

class ScriptTokenizer {
 public:
  ScriptTokenizer() = default;

  // Starts on a new text (the whole file, kept by the caller while reading).
  // Empties the push-back slot, the line and the word, and zeroes the line
  // counter and the line-end flag.
  void Reset(std::string_view text);

  // The next token; the empty text at the end of the input (and on every
  // later call). The view points into the text (or into the push-back slot
  // for a token stored with PushBack) and stays valid while the text does
  // (the slot's until the next PushBack).
  std::string_view NextView(TokenMode mode = TokenMode::Token);
  // The same as an owning text.
  std::string Next(TokenMode mode = TokenMode::Token) { return std::string(NextView(mode)); }

  // Holds a token read ahead: the next call returns it, whatever the mode.
  // Storing the empty token leaves the slot empty. PushBackView keeps the
  // view itself, which must stay valid until it is read again (a view that
  // NextView returned does).
  void PushBackView(std::string_view token);
  void PushBack(std::string token);

  // What the tokens handed out would hold as texts once the reader keeps
  // them, counted over every text this tokenizer has read (Reset does not
  // clear it): a slot of kSlotBytes for each (its place in a list or an
  // argument vector), and a token too long for a text's own room
  // (kShortTextBytes) its copy on the heap with the heap's header. Tokens
  // read again from the push-back slot and lines passed over are not
  // counted.
  static constexpr std::uint64_t kSlotBytes = 8;
  static constexpr std::size_t kShortTextBytes = 15;
  static constexpr std::uint64_t kHeapHeaderBytes = 17;
  std::uint64_t TakenBytes() const { return takenBytes_; }
  // Ends the text (every later token empty) once the arena's bytes and the
  // tokens' pass most; PastHold then tells that it ended so.
  void EndPast(const ScriptArena* arena, std::uint64_t most) {
    arena_ = arena;
    most_ = most;
  }
  bool PastHold() const { return pastHold_; }

  bool LineEnd() const { return lineEnd_; }
  // Lines read from the current text so far.
  std::int32_t LineCount() const { return lineCount_; }

 private:
  bool ReadLine();
  std::string_view Extract(TokenMode mode);

  std::string_view text_;
  std::size_t textPos_ = 0;
  bool anyLine_ = false;
  bool ended_ = false;
  std::string_view line_;
  std::size_t linePos_ = 0;
  std::string_view word_;
  std::size_t wordPos_ = 0;
  std::string_view pushed_;
  std::string pushedText_;  // storage of a token stored with PushBack
  bool hasPushed_ = false;
  bool lineEnd_ = false;
  std::int32_t lineCount_ = 0;
  std::uint64_t takenBytes_ = 0;
  const ScriptArena* arena_ = nullptr;
  std::uint64_t most_ = 0;
  bool pastHold_ = false;
};

// Index of the first character at or after start that is (is not) in set,
// stepping over double-byte characters; the text's length when none is.
std::size_t FindFirstOfMbcs(std::string_view text, std::string_view set, std::size_t start);
std::size_t FindFirstNotOfMbcs(std::string_view text, std::string_view set, std::size_t start);

// A token made only of digits, "-" and "+" gives the value of its leading
// sign and digits (strtol, saturating at the 32-bit limits; 0 without
// digits); any other token gives Unset. So Unset means "not a number".
std::int32_t ParseNumberToken(std::string_view token);
bool IsNumberToken(std::string_view token);

// Reads tokens up to and including the next "*/", or to the end.
void SkipBlockComment(ScriptTokenizer& tokens);

// The ASCII letters A-Z lowered, byte by byte.
std::string LowerAscii(std::string_view text);
