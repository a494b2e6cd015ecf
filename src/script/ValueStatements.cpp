/*
 * Reads what follows a key in a definition and stores it under that key. Read takes the "=" and
 * picks the reader for the statement form. Readers that end at a line break fetch one token too
 * many to see it, then push it back, since it begins the next statement. The text, list and set
 * readers store only once the whole statement is read, so an error there leaves the definition as
 * it was.
 */
#include "script/ValueStatements.h"

#include "core/Options.h"
#include "core/Sjis.h"
#include "script/ScriptTokenizer.h"

namespace {

ParseMessage Message(std::string_view utf8) {
  return Sjis(utf8);
}

ParseMessage MissingEquals() {
  return Message("データ文で = を書き忘れてます");
}
ParseMessage BadSeparator() {
  return Message("データ文の区切りが不正です");
}
ParseMessage CountNotNumber() {
  return Message("データ文で数量を示す部分が数値ではありません");
}

// A list item: the token as text, and its number when it is one.
std::shared_ptr<ScriptData> MakeItem(const std::string& token) {
  // The text is kept even for a number: "12" gives the text "12" and 12, "abc" gives "abc" and 0.
  std::int32_t number = ParseNumberToken(token);
  return std::make_shared<ScriptData>(token, IsNumberToken(token) ? number : 0);
}

// A list written as the single item "@" is empty.
void FinishList(ScriptBlock& block) {
  // Only a lone "@" counts: "@, a" stays a list of two items.
  if (block.items.size() == 1) {
    auto* item = dynamic_cast<ScriptData*>(block.items.front().get());
    if (item && item->text == "@") block.items.clear();
  }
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
  return Message("データ文が不正です");
}

ParseMessage ValueStatementReader::ReadPlainValue(const std::string& key,
                                                  ScriptKeyMap& definition) {
  std::string value = tokens_.Next();
  std::int32_t number = IsNumberToken(value) ? ParseNumberToken(value) : 0;
  // Stored ahead of the line check, so the value stays in the definition even when that check
  // reports an error.
  StoreFirst(definition, key,
             std::make_unique<ScriptData>(value == "@" ? std::string() : value, number));
  std::string next = tokens_.Next();
  if (!tokens_.LineEnd()) {
    if (!OldMode) {
      return Message(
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

// "fire * 3" gives the text "fire" and the number 3, "12" an empty text and 12, and "@ * 3" an
// empty text and 3. Unlike in ReadPlainValue, a number leaves no text behind.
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
    // A number already fills the field that a count would go to, so "5 * 3" is refused.
    if (isNumber) return Message("数値の次にデータは指定できません");
    std::string count = tokens_.Next();
    if (!IsNumberToken(count)) return CountNotNumber();
    data->number = ParseNumberToken(count);
    next = tokens_.Next();
  }
  tokens_.PushBack(std::move(next));
  StoreFirst(definition, key, std::move(data));
  if (!tokens_.LineEnd()) return Message("データ文が改行で区切られてません");
  return std::nullopt;
}

ParseMessage ValueStatementReader::ReadTextValue(const std::string& key, ScriptKeyMap& definition) {
  std::string text;
  bool first = true;
  for (;;) {
    std::string piece = tokens_.Next(TokenMode::UpToSemicolon);
    if (piece.empty()) return Message("データ文が不正です");
    if (piece == ";") break;
    // LineEnd tells whether a line break came before this piece: "ab" and "cd" on one line give
    // "ab cd", on two lines "abcd".
    if (!first && !tokens_.LineEnd()) text += ' ';
    text += piece;
    first = false;
  }
  StoreFirst(definition, key, std::make_unique<ScriptData>(std::move(text), 0));
  return std::nullopt;
}

ParseMessage ValueStatementReader::ReadValueList(const std::string& key, ScriptKeyMap& definition) {
  auto block = std::make_unique<ScriptBlock>();
  for (;;) {
    block->items.push_back(MakeItem(tokens_.Next()));
    std::string separator = tokens_.Next();
    // The line break is looked for only after an item, so a list goes on when a line ends in a
    // comma: "a," and "b" on the next line give two items.
    if (tokens_.LineEnd()) {
      tokens_.PushBack(std::move(separator));
      break;
    }
    if (separator != ",") return BadSeparator();
  }
  FinishList(*block);
  StoreFirst(definition, key, std::move(block));
  return std::nullopt;
}

ParseMessage ValueStatementReader::ReadRepeatedList(const std::string& key,
                                                    ScriptKeyMap& definition) {
  auto block = std::make_unique<ScriptBlock>();
  for (;;) {
    std::shared_ptr<ScriptData> item = MakeItem(tokens_.Next());
    std::string separator = tokens_.Next();
    if (separator == "*" && !tokens_.LineEnd()) {
      std::string count = tokens_.Next();
      if (!IsNumberToken(count)) return CountNotNumber();
      std::int32_t times = ParseNumberToken(count);
      // A count of 0 or less drops the item: "a*0, b" gives just b.
      if (times > 0) {
        // The budget is a member, so one list draws on what earlier ones left, and it is charged
        // before the insert, so a huge count fails without taking memory. With 10 left, "a*4"
        // leaves 6 and "b*7" then fails.
        repeatBudget_ -= times;
        if (repeatBudget_ < 0) return Message("データ文の数量が大きすぎます");
        // The copies share one ScriptData: "a*3" adds three pointers to the same item, so changing
        // one changes all three.
        block->items.insert(block->items.end(), static_cast<std::size_t>(times), item);
      }
      separator = tokens_.Next();
    } else if (tokens_.LineEnd() || separator == ",") {
      block->items.push_back(item);
    }
    if (tokens_.LineEnd()) {
      tokens_.PushBack(std::move(separator));
      break;
    }
    if (separator != ",") return BadSeparator();
  }
  FinishList(*block);
  StoreFirst(definition, key, std::move(block));
  return std::nullopt;
}

// "fire*3, ice" gives two items, fire with 3 and ice with 0, where ReadRepeatedList would give
// four.
ParseMessage ValueStatementReader::ReadCountedList(const std::string& key,
                                                   ScriptKeyMap& definition) {
  auto block = std::make_unique<ScriptBlock>();
  for (;;) {
    // A numeric name keeps the number 0: only the count gives a number.
    auto item = std::make_shared<ScriptData>(tokens_.Next(), 0);
    std::string separator = tokens_.Next();
    if (separator == "*" && !tokens_.LineEnd()) {
      std::string count = tokens_.Next();
      if (!IsNumberToken(count)) return CountNotNumber();
      item->number = ParseNumberToken(count);
      separator = tokens_.Next();
    }
    block->items.push_back(std::move(item));
    if (tokens_.LineEnd()) {
      tokens_.PushBack(std::move(separator));
      break;
    }
    if (separator != ",") return BadSeparator();
  }
  FinishList(*block);
  StoreFirst(definition, key, std::move(block));
  return std::nullopt;
}

ParseMessage ValueStatementReader::ReadTerminatedList(const std::string& key,
                                                      ScriptKeyMap& definition) {
  auto block = std::make_unique<ScriptBlock>();
  for (;;) {
    std::string item = tokens_.Next();
    // Also met after a comma, so "a, b,;" gives two items. Line ends play no part in this form.
    if (item == ";") break;
    block->items.push_back(MakeItem(item));
    std::string separator = tokens_.Next();
    if (separator != ";" && separator != ",") {
      if (!OldMode) return BadSeparator();
      // Lenient reading skips whatever stands before the next separator.
      do {
        separator = tokens_.Next();
        // The end of the input comes back as an empty token again and again, so without this test
        // the skip would not stop.
        if (separator.empty()) return BadSeparator();
      } while (separator != ";" && separator != ",");
    }
    if (separator == ";") break;
  }
  FinishList(*block);
  StoreFirst(definition, key, std::move(block));
  return std::nullopt;
}

ParseMessage ValueStatementReader::ReadNameSet(const std::string& key, ScriptKeyMap& definition) {
  auto set = std::make_unique<ScriptSet>();
  for (;;) {
    set->names.insert(tokens_.Next());
    std::string separator = tokens_.Next();
    if (tokens_.LineEnd()) {
      tokens_.PushBack(std::move(separator));
      break;
    }
    if (separator != ",") return BadSeparator();
  }
  // Duplicates have collapsed by now, so "@, @" empties the set too. The empty set is still
  // stored: GetStoryBlocks passes a story with no "friend" set but skips one whose set is empty.
  if (set->names.size() == 1 && *set->names.begin() == "@") set->names.clear();
  StoreFirst(definition, key, std::move(set));
  return std::nullopt;
}
