#include "script/reader/ValueStatements.h"

#include "core/loop/Options.h"
#include "script/reader/ScriptTokenizer.h"

namespace {

ParseMessage MissingEquals() {
  return ParseError("データ文で = を書き忘れてます");
}
ParseMessage BadSeparator() {
  return ParseError("データ文の区切りが不正です");
}
ParseMessage CountNotNumber() {
  return ParseError("データ文で数量を示す部分が数値ではありません");
}

// A list item: the token as text, and its number when it is one.
std::shared_ptr<ScriptData> MakeItem(const std::string& token) {
  std::int32_t number = ParseNumberToken(token);
  return std::make_shared<ScriptData>(token, IsNumberToken(token) ? number : 0);
}

// Stores a list under its key; a list written as the single item "@" is
// stored empty.
void StoreList(ScriptKeyMap& definition, const std::string& key,
               std::unique_ptr<ScriptBlock> block) {
  if (block->items.size() == 1) {
    auto* item = dynamic_cast<ScriptData*>(block->items.front().get());
    if (item && item->text == "@") block->items.clear();
  }
  StoreFirst(definition, key, std::move(block));
}

}  // namespace

ParseMessage ValueStatementReader::Read(StatementForm form, const std::string& key,
                                        ScriptKeyMap& definition) {
  if (tokens_.Next() != "=") return MissingEquals();
  switch (form) {
    case StatementForm::Text:
      return ReadTextValue(key, definition);
    case StatementForm::ValueList:
      return ReadValueList(key, definition);
    case StatementForm::RepeatedList:
      return ReadRepeatedList(key, definition);
    case StatementForm::NameSet:
      return ReadNameSet(key, definition);
    case StatementForm::CountedList:
      return ReadCountedList(key, definition);
    case StatementForm::CountedValue:
      return ReadCountedValue(key, definition);
    case StatementForm::TerminatedList:
      return ReadTerminatedList(key, definition);
    case StatementForm::If:
    case StatementForm::While:
    case StatementForm::Battle:
      break;
  }
  return ParseError("データ文が不正です");
}

ParseMessage ValueStatementReader::ReadPlainValue(const std::string& key,
                                                  ScriptKeyMap& definition) {
  std::string value = tokens_.Next();
  std::int32_t number = IsNumberToken(value) ? ParseNumberToken(value) : 0;
  StoreFirst(definition, key,
             std::make_unique<ScriptData>(value == "@" ? std::string() : value, number));
  std::string next = tokens_.Next();
  if (!tokens_.LineEnd()) {
    if (!OldMode) {
      return ParseError(
          "データ文が改行で区切られていません\nデータ名が演算子を含んでる可能性があります");
    }
    // Lenient reading skips the rest of the line. The end of the input ends
    // the skip as well: from then on every read returns it without a line
    // end, and the skip would never stop.
    while (!tokens_.LineEnd() && !next.empty()) next = tokens_.Next();
  }
  tokens_.PushBack(std::move(next));
  return std::nullopt;
}

ParseMessage ValueStatementReader::ReadCountedValue(const std::string& key,
                                                    ScriptKeyMap& definition) {
  std::string value = tokens_.Next();
  auto data = std::make_unique<ScriptData>();
  const bool isNumber = IsNumberToken(value);
  if (value != "@") {
    if (isNumber) {
      data->number = ParseNumberToken(value);
    } else {
      data->text = value;
    }
  }
  std::string next = tokens_.Next();
  if (next == "*") {
    if (isNumber) return ParseError("数値の次にデータは指定できません");
    std::string count = tokens_.Next();
    if (!IsNumberToken(count)) return CountNotNumber();
    data->number = ParseNumberToken(count);
    next = tokens_.Next();
  }
  tokens_.PushBack(std::move(next));
  StoreFirst(definition, key, std::move(data));
  if (!tokens_.LineEnd()) return ParseError("データ文が改行で区切られてません");
  return std::nullopt;
}

ParseMessage ValueStatementReader::ReadTextValue(const std::string& key, ScriptKeyMap& definition) {
  std::string text;
  bool first = true;
  for (;;) {
    std::string piece = tokens_.Next(TokenMode::UpToSemicolon);
    if (piece.empty()) return ParseError("データ文が不正です");
    if (piece == ";") break;
    if (!first && !tokens_.LineEnd()) text += ' ';
    text += piece;
    first = false;
  }
  StoreFirst(definition, key, std::make_unique<ScriptData>(std::move(text), 0));
  return std::nullopt;
}

template <class ReadItem>
ParseMessage ValueStatementReader::ReadLineList(ReadItem readItem) {
  for (;;) {
    std::string separator;
    if (ParseMessage error = readItem(separator)) return error;
    if (tokens_.LineEnd()) {
      tokens_.PushBack(std::move(separator));
      return std::nullopt;
    }
    if (separator != ",") return BadSeparator();
  }
}

ParseMessage ValueStatementReader::ReadItemCount(std::string& separator,
                                                 std::optional<std::int32_t>& count) {
  if (separator != "*" || tokens_.LineEnd()) return std::nullopt;
  std::string token = tokens_.Next();
  if (!IsNumberToken(token)) return CountNotNumber();
  count = ParseNumberToken(token);
  separator = tokens_.Next();
  return std::nullopt;
}

ParseMessage ValueStatementReader::ReadValueList(const std::string& key, ScriptKeyMap& definition) {
  auto block = std::make_unique<ScriptBlock>();
  ParseMessage error = ReadLineList([&](std::string& separator) -> ParseMessage {
    block->items.push_back(MakeItem(tokens_.Next()));
    separator = tokens_.Next();
    return std::nullopt;
  });
  if (error) return error;
  StoreList(definition, key, std::move(block));
  return std::nullopt;
}

ParseMessage ValueStatementReader::ReadRepeatedList(const std::string& key,
                                                    ScriptKeyMap& definition) {
  auto block = std::make_unique<ScriptBlock>();
  ParseMessage error = ReadLineList([&](std::string& separator) -> ParseMessage {
    std::shared_ptr<ScriptData> item = MakeItem(tokens_.Next());
    separator = tokens_.Next();
    std::optional<std::int32_t> times;
    if (ParseMessage countError = ReadItemCount(separator, times)) return countError;
    if (!times) {
      block->items.push_back(std::move(item));
    } else if (*times > 0) {
      repeatBudget_ -= *times;
      if (repeatBudget_ < 0) return ParseError("データ文の数量が大きすぎます");
      block->items.insert(block->items.end(), static_cast<std::size_t>(*times), item);
    }
    return std::nullopt;
  });
  if (error) return error;
  StoreList(definition, key, std::move(block));
  return std::nullopt;
}

ParseMessage ValueStatementReader::ReadCountedList(const std::string& key,
                                                   ScriptKeyMap& definition) {
  auto block = std::make_unique<ScriptBlock>();
  ParseMessage error = ReadLineList([&](std::string& separator) -> ParseMessage {
    // A numeric name keeps the number 0: only the count gives a number.
    auto item = std::make_shared<ScriptData>(tokens_.Next(), 0);
    separator = tokens_.Next();
    std::optional<std::int32_t> count;
    if (ParseMessage countError = ReadItemCount(separator, count)) return countError;
    if (count) item->number = *count;
    block->items.push_back(std::move(item));
    return std::nullopt;
  });
  if (error) return error;
  StoreList(definition, key, std::move(block));
  return std::nullopt;
}

ParseMessage ValueStatementReader::ReadTerminatedList(const std::string& key,
                                                      ScriptKeyMap& definition) {
  auto block = std::make_unique<ScriptBlock>();
  for (;;) {
    std::string item = tokens_.Next();
    if (item == ";") break;
    block->items.push_back(MakeItem(item));
    std::string separator = tokens_.Next();
    if (separator != ";" && separator != ",") {
      if (!OldMode) return BadSeparator();
      // Lenient reading skips whatever stands before the next separator.
      do {
        separator = tokens_.Next();
        if (separator.empty()) return BadSeparator();
      } while (separator != ";" && separator != ",");
    }
    if (separator == ";") break;
  }
  StoreList(definition, key, std::move(block));
  return std::nullopt;
}

ParseMessage ValueStatementReader::ReadNameSet(const std::string& key, ScriptKeyMap& definition) {
  auto set = std::make_unique<ScriptSet>();
  ParseMessage error = ReadLineList([&](std::string& separator) -> ParseMessage {
    set->names.insert(tokens_.Next());
    separator = tokens_.Next();
    return std::nullopt;
  });
  if (error) return error;
  if (set->names.size() == 1 && *set->names.begin() == "@") set->names.clear();
  StoreFirst(definition, key, std::move(set));
  return std::nullopt;
}
