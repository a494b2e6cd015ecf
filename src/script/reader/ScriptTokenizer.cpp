#include "script/reader/ScriptTokenizer.h"

#include <array>
#include <limits>

#include "core/Unset.h"
#include "platform/sys/TextCodec.h"

namespace {

// Byte classes of the tokeniser, one table lookup per byte.
enum : std::uint8_t {
  kSpace = 1,      // " \t\r\n"
  kDelimiter = 2,  // "{}(),;:=!<>&|*/+-%"
  kSemicolon = 4,
  kLead = 8,  // a code page 932 lead byte
};

constexpr std::array<std::uint8_t, 256> MakeByteClasses() {
  std::array<std::uint8_t, 256> classes{};
  for (char c : std::string_view(" \t\r\n")) classes[static_cast<unsigned char>(c)] |= kSpace;
  for (char c : std::string_view("{}(),;:=!<>&|*/+-%"))
    classes[static_cast<unsigned char>(c)] |= kDelimiter;
  classes[';'] |= kSemicolon;
  // The lead bytes of platform::IsCp932LeadByte.
  for (int b = 0x81; b <= 0x9F; ++b) classes[b] |= kLead;
  for (int b = 0xE0; b <= 0xFC; ++b) classes[b] |= kLead;
  return classes;
}

constexpr std::array<std::uint8_t, 256> kByteClasses = MakeByteClasses();

std::uint8_t ClassOf(char c) {
  return kByteClasses[static_cast<unsigned char>(c)];
}

// Index of the first character at or after start whose class has (with
// kWant false: lacks) one of the bits, stepping over double-byte
// characters, which belong to no class; the text's length when none does.
template <bool kWant>
std::size_t FindClass(std::string_view text, std::uint8_t bits, std::size_t start) {
  const std::size_t size = text.size();
  std::size_t i = start;
  while (i < size) {
    const std::uint8_t classes = ClassOf(text[i]);
    if ((classes & kLead) != 0) {
      // A lead byte at the very end stands alone; either way the character
      // is in no class.
      if (!kWant) return i;
      i += 2;
      continue;
    }
    if (((classes & bits) != 0) == kWant) return i;
    ++i;
  }
  return size;
}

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

// The length of the operator token at the start of rest (which begins with
// a delimiter), tried in the order "==", "!=", ">=", "<=", "&&", "||", "<",
// ">", "{", "}", "(", ")", "=", ",", ";", ":", "//", "/*", "*/", "/+", "*",
// "/", "%"; 0 for "+", "-" and a lone "!", "&" or "|".
std::size_t OperatorLength(std::string_view rest) {
  const char next = rest.size() > 1 ? rest[1] : '\0';
  switch (rest[0]) {
    case '=':
    case '<':
    case '>':
      return next == '=' ? 2 : 1;
    case '!':
      return next == '=' ? 2 : 0;
    case '&':
      return next == '&' ? 2 : 0;
    case '|':
      return next == '|' ? 2 : 0;
    case '/':
      return next == '/' || next == '*' || next == '+' ? 2 : 1;
    case '*':
      return next == '/' ? 2 : 1;
    case '{':
    case '}':
    case '(':
    case ')':
    case ',':
    case ';':
    case ':':
    case '%':
      return 1;
    default:
      return 0;
  }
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
    const std::string_view token = tokens.NextView();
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
  pushed_ = {};
  pushedText_.clear();
  hasPushed_ = false;
  lineEnd_ = false;
  lineCount_ = 0;
}

void ScriptTokenizer::PushBackView(std::string_view token) {
  hasPushed_ = !token.empty();
  pushed_ = token;
}

void ScriptTokenizer::PushBack(std::string token) {
  pushedText_ = std::move(token);
  PushBackView(pushedText_);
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

std::string_view ScriptTokenizer::NextView(TokenMode mode) {
  if (hasPushed_) {
    // The line-end flag keeps the value it had when this token was read.
    hasPushed_ = false;
    return pushed_;
  }
  if (pastHold_ || (arena_ != nullptr && arena_->BytesHandedOut() + takenBytes_ > most_)) {
    pastHold_ = true;
    return {};
  }
  lineEnd_ = false;
  while (wordPos_ >= word_.size()) {
    const std::size_t start = FindClass<false>(line_, kSpace, linePos_);
    if (start < line_.size()) {
      const std::size_t end = FindClass<true>(line_, kSpace, start);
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
  const std::string_view token = Extract(mode);
  if (!token.empty()) takenBytes_ += kSlotBytes;
  if (token.size() > kShortTextBytes) takenBytes_ += token.size() + kHeapHeaderBytes;
  return token;
}

std::string_view ScriptTokenizer::Extract(TokenMode mode) {
  const std::size_t pos = wordPos_;
  switch (mode) {
    case TokenMode::RestOfLine:
      word_ = {};
      wordPos_ = 0;
      linePos_ = line_.size();
      return {};
    case TokenMode::UpToSemicolon: {
      const std::size_t end = word_[pos] == ';' ? pos + 1 : FindClass<true>(word_, kSemicolon, pos);
      wordPos_ = end;
      return word_.substr(pos, end - pos);
    }
    case TokenMode::Token:
      break;
  }
  const std::size_t delimiter = FindClass<true>(word_, kDelimiter, pos);
  if (delimiter > pos) {
    wordPos_ = delimiter;
    return word_.substr(pos, delimiter - pos);
  }
  std::size_t end = pos + OperatorLength(word_.substr(pos));
  // "+", "-" and a lone "!", "&" or "|" take everything up to the next
  // delimiter: «-5», «+b», «!a».
  if (end == pos) end = FindClass<true>(word_, kDelimiter, pos + 1);
  wordPos_ = end;
  return word_.substr(pos, end - pos);
}
