#include "script/reader/ScriptTokenizer.h"

#include <array>
#include <limits>

#include "core/Unset.h"
#include "platform/sys/TextCodec.h"

namespace {

constexpr std::string_view kWhitespace = " \t\r\n";
constexpr std::string_view kDelimiters = "{}(),;:=!<>&|*/+-%";

// Tried in this order; "+" and "-" never match (they glue to what follows)
// but keep their places.
constexpr std::array<std::string_view, 25> kTokenTable = {
    "==", "!=", ">=", "<=", "&&", "||", "<",  ">", "{", "}", "(", ")", "=",
    ",",  ";",  ":",  "//", "/*", "*/", "/+", "+", "-", "*", "/", "%"};

std::size_t CharLength(std::string_view text, std::size_t i) {
  // A lead byte at the very end has no second byte: it stands alone.
  return platform::IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2
                                                                                               : 1;
}

template <bool kWantInSet>
std::size_t FindMbcs(std::string_view text, std::string_view set, std::size_t start) {
  std::size_t i = start;
  while (i < text.size()) {
    std::size_t length = CharLength(text, i);
    bool inSet = length == 1 && set.find(text[i]) != std::string_view::npos;
    if (inSet == kWantInSet) return i;
    i += length;
  }
  return text.size();
}

}  // namespace

std::size_t FindFirstOfMbcs(std::string_view text, std::string_view set, std::size_t start) {
  return FindMbcs<true>(text, set, start);
}

std::size_t FindFirstNotOfMbcs(std::string_view text, std::string_view set, std::size_t start) {
  return FindMbcs<false>(text, set, start);
}

std::int32_t ParseNumberToken(std::string_view token) {
  for (char c : token) {
    if (!(c >= '0' && c <= '9') && c != '-' && c != '+') return Unset;
  }
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '-' || token[i] == '+')) {
    negative = token[i] == '-';
    ++i;
  }
  // Saturates like strtol: past the limit the value stays at it.
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    value = value * 10 + (token[i] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

bool IsNumberToken(std::string_view token) {
  return ParseNumberToken(token) != Unset;
}

std::string LowerAscii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

void SkipBlockComment(ScriptTokenizer& tokens) {
  for (;;) {
    std::string token = tokens.Next();
    if (token.empty() || token == "*/") return;
  }
}

void ScriptTokenizer::Reset(std::string_view text) {
  text_ = text;
  textPos_ = 0;
  anyLine_ = false;
  ended_ = false;
  line_ = {};
  linePos_ = 0;
  word_ = {};
  wordPos_ = 0;
  pushed_.clear();
  hasPushed_ = false;
  lineEnd_ = false;
  lineCount_ = 0;
}

void ScriptTokenizer::PushBack(std::string token) {
  hasPushed_ = !token.empty();
  pushed_ = std::move(token);
}

bool ScriptTokenizer::ReadLine() {
  if (ended_ || textPos_ >= text_.size()) {
    ended_ = true;
    return false;
  }
  std::size_t end = text_.find('\n', textPos_);
  if (end == std::string_view::npos) end = text_.size();
  line_ = text_.substr(textPos_, end - textPos_);
  textPos_ = end < text_.size() ? end + 1 : end;
  anyLine_ = true;
  return true;
}

std::string ScriptTokenizer::Next(TokenMode mode) {
  if (hasPushed_) {
    // The line-end flag keeps the value it had when this token was read.
    hasPushed_ = false;
    return std::move(pushed_);
  }
  lineEnd_ = false;
  while (wordPos_ >= word_.size()) {
    std::size_t start = FindFirstNotOfMbcs(line_, kWhitespace, linePos_);
    if (start < line_.size()) {
      std::size_t end = FindFirstOfMbcs(line_, kWhitespace, start);
      word_ = line_.substr(start, end - start);
      wordPos_ = 0;
      linePos_ = end;
      break;
    }
    if (anyLine_ && !ended_) lineEnd_ = true;
    if (mode == TokenMode::RestOfLine) return {};
    if (!ReadLine()) return {};
    ++lineCount_;
    linePos_ = 0;
    word_ = {};
    wordPos_ = 0;
  }
  return Extract(mode);
}

std::string ScriptTokenizer::Extract(TokenMode mode) {
  const std::size_t pos = wordPos_;
  switch (mode) {
    case TokenMode::RestOfLine:
      word_ = {};
      wordPos_ = 0;
      linePos_ = line_.size();
      return {};
    case TokenMode::UpToSemicolon: {
      if (word_[pos] == ';') {
        wordPos_ = pos + 1;
        return ";";
      }
      std::size_t end = FindFirstOfMbcs(word_, ";", pos);
      wordPos_ = end;
      return std::string(word_.substr(pos, end - pos));
    }
    case TokenMode::Token:
      break;
  }
  std::size_t delimiter = FindFirstOfMbcs(word_, kDelimiters, pos);
  if (delimiter > pos) {
    wordPos_ = delimiter;
    return std::string(word_.substr(pos, delimiter - pos));
  }
  std::string_view rest = word_.substr(pos);
  for (std::string_view entry : kTokenTable) {
    if (entry == "+" || entry == "-") continue;
    if (rest.size() >= entry.size() && rest.substr(0, entry.size()) == entry) {
      wordPos_ = pos + entry.size();
      return std::string(entry);
    }
  }
  // "+", "-" and a lone "!", "&" or "|" take everything up to the next
  // delimiter: «-5», «+b», «!a».
  std::size_t end = FindFirstOfMbcs(word_, kDelimiters, pos + 1);
  wordPos_ = end;
  return std::string(word_.substr(pos, end - pos));
}
