/*
 * Turns the tokens after a data statement's key into a value, a list or a name set, made in the
 * database's arena and stored under that key. Read checks the "=" and hands over to the routine of
 * the form. The line-based routines read one token too many: the tokenizer's line-end flag tells
 * that this token began a new line, and it is pushed back for the next statement. Texts and
 * terminated lists end at a ";" instead.
 */
#include "script/reader/ValueStatements.h"

#include <algorithm>

#include "core/Unset.h"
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
std::shared_ptr<ScriptData> MakeItem(ScriptArena& arena, std::string_view token) {
  // The text is kept for numbers too: "12" gives text "12" and number 12, "soldier" gives number
  // 0. Unset itself is never stored, so a number of 0 does not tell whether the token was numeric.
  const std::int32_t number = ParseNumberToken(token);
  return MakeSharedInArena<ScriptData>(arena, std::string(token), number != Unset ? number : 0);
}

// Stores a list under its key; a list written as the single item "@" is
// stored empty.
void StoreList(ScriptKeyMap& definition, std::string_view key, std::unique_ptr<ScriptBlock> block) {
  // The test runs on the finished list, so "@*3" in a repeated list gives three items and is not
  // emptied.
  if (block->items.size() == 1) {
    auto* item = dynamic_cast<ScriptData*>(block->items.front().get());
    if (item && item->text == "@") block->items.clear();
  }
  StoreFirst(definition, key, std::move(block));
}

}  // namespace

ParseMessage ValueStatementReader::Read(StatementForm form, std::string_view key,
                                        ScriptKeyMap& definition) {
  leftOut_ = 0;
  // The bound holds for this statement only.
  struct EndBound {
    // Resetting in a destructor covers the error returns as well, so a bound cannot carry over to
    // the next statement.
    std::size_t& most;
    ~EndBound() { most = kUnboundedList; }
  } endBound{most_};
  if (tokens_.NextView() != "=") return MissingEquals();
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

// A lone "@" stores an empty text. The value is stored before the line check, so it is already in
// place when the missing line end is reported.
ParseMessage ValueStatementReader::ReadPlainValue(std::string_view key, ScriptKeyMap& definition) {
  const std::string_view value = tokens_.NextView();
  const std::int32_t number = ParseNumberToken(value);
  StoreFirst(
      definition, key,
      MakeInArena<ScriptData>(database_.Arena(), value == "@" ? std::string() : std::string(value),
                              number != Unset ? number : 0));
  std::string_view next = tokens_.NextView();
  if (!tokens_.LineEnd()) {
    if (!OldMode) {
      return ParseError(
          "データ文が改行で区切られていません\nデータ名が演算子を含んでる可能性があります");
    }
    // Lenient reading skips the rest of the line. The end of the input ends
    // the skip as well: from then on every read returns it without a line
    // end, and the skip would never stop.
    while (!tokens_.LineEnd() && !next.empty()) next = tokens_.NextView();
  }
  tokens_.PushBackView(next);
  return std::nullopt;
}

// A numeric value goes into the number alone, any other into the text, and only the latter may
// take a count: "5" gives number 5, "毒*1" gives that text with number 1, and "5*2" is an error. A
// missing line end is an error in the old mode too.
ParseMessage ValueStatementReader::ReadCountedValue(std::string_view key,
                                                    ScriptKeyMap& definition) {
  const std::string_view value = tokens_.NextView();
  auto data = MakeInArena<ScriptData>(database_.Arena());
  const std::int32_t valueNumber = ParseNumberToken(value);
  const bool isNumber = valueNumber != Unset;
  if (value != "@") {
    if (isNumber) {
      data->number = valueNumber;
    } else {
      data->text = value;
    }
  }
  std::string_view next = tokens_.NextView();
  if (next == "*") {
    if (isNumber) return ParseError("数値の次にデータは指定できません");
    const std::int32_t count = ParseNumberToken(tokens_.NextView());
    if (count == Unset) return CountNotNumber();
    data->number = count;
    next = tokens_.NextView();
  }
  tokens_.PushBackView(next);
  StoreFirst(definition, key, std::move(data));
  if (!tokens_.LineEnd()) return ParseError("データ文が改行で区切られてません");
  return std::nullopt;
}

ParseMessage ValueStatementReader::ReadTextValue(std::string_view key, ScriptKeyMap& definition) {
  std::string text;
  bool first = true;
  for (;;) {
    const std::string_view piece = tokens_.NextView(TokenMode::UpToSemicolon);
    // The empty piece means that the input ended before the ";". Without this exit the loop would
    // never stop.
    if (piece.empty()) return ParseError("データ文が不正です");
    if (piece == ";") break;
    // Words on one line are joined by one space, while a line break joins its neighbours directly:
    // "ab cd", then "ef ;" on the next line, gives "ab cdef".
    if (!first && !tokens_.LineEnd()) text += ' ';
    text += piece;
    first = false;
  }
  StoreFirst(definition, key, MakeInArena<ScriptData>(database_.Arena(), std::move(text), 0));
  return std::nullopt;
}

// The separator must be the last token readItem takes, because LineEnd speaks of the latest token
// only. A comma at the end of a line carries the list on to the next line, since the flag is not
// looked at for the item after it. A comma that begins a line ends the list instead.
template <class ReadItem>
ParseMessage ValueStatementReader::ReadLineList(ReadItem readItem) {
  for (;;) {
    std::string_view separator;
    if (ParseMessage error = readItem(separator)) return error;
    if (tokens_.LineEnd()) {
      tokens_.PushBackView(separator);
      return std::nullopt;
    }
    if (separator != ",") return BadSeparator();
  }
}

ParseMessage ValueStatementReader::ReadItemCount(std::string_view& separator,
                                                 std::optional<std::int32_t>& count) {
  // A "*" that begins a new line is not a count; it stays in separator, and ReadLineList then ends
  // the list there.
  if (separator != "*" || tokens_.LineEnd()) return std::nullopt;
  const std::int32_t number = ParseNumberToken(tokens_.NextView());
  if (number == Unset) return CountNotNumber();
  count = number;
  separator = tokens_.NextView();
  return std::nullopt;
}

// With most_ at 5, 3 held and 4 more wanted, 2 are kept and 2 counted as left out. The test of
// held comes first so that the unsigned subtraction cannot wrap.
std::size_t ValueStatementReader::Room(std::size_t held, std::size_t count) {
  const std::size_t room = held < most_ ? std::min(count, most_ - held) : 0;
  leftOut_ += count - room;
  return room;
}

void ValueStatementReader::StoreItems(ScriptKeyMap& definition, std::string_view key) {
  auto block = MakeInArena<ScriptBlock>(database_.Arena());
  block->items.assign(std::make_move_iterator(items_.begin()),
                      std::make_move_iterator(items_.end()));
  items_.clear();
  StoreList(definition, key, std::move(block));
}

ParseMessage ValueStatementReader::ReadValueList(std::string_view key, ScriptKeyMap& definition) {
  // A list that ended in an error returns before StoreItems and can leave its items here, so each
  // list starts by clearing them.
  items_.clear();
  ParseMessage error = ReadLineList([&](std::string_view& separator) -> ParseMessage {
    const std::string_view token = tokens_.NextView();
    // The token is consumed even when there is no room, so that the reader still arrives at the
    // end of the list. This form takes no counts: "a*2" on one line fails at the "*".
    if (Room(items_.size(), 1) != 0) items_.push_back(MakeItem(database_.Arena(), token));
    separator = tokens_.NextView();
    return std::nullopt;
  });
  if (error) return error;
  StoreItems(definition, key);
  return std::nullopt;
}

// «soldier*3, captain» gives four entries, the first three of them pointers to one shared item, so
// a change through one shows in all three. A count of zero or less adds no entry.
ParseMessage ValueStatementReader::ReadRepeatedList(std::string_view key,
                                                    ScriptKeyMap& definition) {
  items_.clear();
  ParseMessage error = ReadLineList([&](std::string_view& separator) -> ParseMessage {
    std::shared_ptr<ScriptData> item = MakeItem(database_.Arena(), tokens_.NextView());
    separator = tokens_.NextView();
    std::optional<std::int32_t> times;
    if (ParseMessage countError = ReadItemCount(separator, times)) return countError;
    const std::size_t count = !times ? 1 : *times > 0 ? static_cast<std::size_t>(*times) : 0;
    // Only the copies the list keeps are made and counted.
    const std::size_t kept = Room(items_.size(), count);
    if (times) {
      // The budget spans all statements of this reader and is charged only for items written with
      // a count. It is checked before the insert, so an excessive count fails without growing the
      // list.
      repeatBudget_ -= static_cast<std::int64_t>(kept);
      if (repeatBudget_ < 0) return ParseError("データ文の数量が大きすぎます");
    }
    items_.insert(items_.end(), kept, item);
    return std::nullopt;
  });
  if (error) return error;
  StoreItems(definition, key);
  return std::nullopt;
}

// «hp*10, mp» gives hp the number 10 and mp the number 0.
ParseMessage ValueStatementReader::ReadCountedList(std::string_view key, ScriptKeyMap& definition) {
  items_.clear();
  ParseMessage error = ReadLineList([&](std::string_view& separator) -> ParseMessage {
    // A numeric name keeps the number 0: only the count gives a number.
    auto item =
        MakeSharedInArena<ScriptData>(database_.Arena(), std::string(tokens_.NextView()), 0);
    separator = tokens_.NextView();
    std::optional<std::int32_t> count;
    if (ParseMessage countError = ReadItemCount(separator, count)) return countError;
    if (count) item->number = *count;
    items_.push_back(std::move(item));
    return std::nullopt;
  });
  if (error) return error;
  StoreItems(definition, key);
  return std::nullopt;
}

// Line ends play no part here. A ";" straight after the "=" or after a comma is accepted, so "a,
// ;" gives one item. When the input ends first, the empty separator leads to an error in either
// mode.
ParseMessage ValueStatementReader::ReadTerminatedList(std::string_view key,
                                                      ScriptKeyMap& definition) {
  items_.clear();
  for (;;) {
    const std::string_view item = tokens_.NextView();
    if (item == ";") break;
    if (Room(items_.size(), 1) != 0) items_.push_back(MakeItem(database_.Arena(), item));
    std::string_view separator = tokens_.NextView();
    if (separator != ";" && separator != ",") {
      if (!OldMode) return BadSeparator();
      // Lenient reading skips whatever stands before the next separator.
      do {
        // For "a b c, d ;" this drops b and c and keeps a and d.
        separator = tokens_.NextView();
        if (separator.empty()) return BadSeparator();
      } while (separator != ";" && separator != ",");
    }
    if (separator == ";") break;
  }
  StoreItems(definition, key);
  return std::nullopt;
}

namespace {

// A flat charge for each new name, whatever its length; a repeated name is not charged.
constexpr std::uint64_t kSetNodeBytes = 64;

}  // namespace

ParseMessage ValueStatementReader::ReadNameSet(std::string_view key, ScriptKeyMap& definition) {
  auto set = MakeInArena<ScriptSet>(database_.Arena());
  ParseMessage error = ReadLineList([&](std::string_view& separator) -> ParseMessage {
    const std::string_view name = tokens_.NextView();
    // Once the set is full, a name it already holds is not left out, but a dropped name counts
    // each time it appears. With room for two, "a, b, a, c, c" keeps a and b and leaves out 2.
    if (set->names.size() < most_) {
      // A name kept is a tree node on the heap: its links and its text.
      if (set->names.emplace(name).second) database_.Arena().CountHeld(kSetNodeBytes);
    } else if (set->names.count(std::string(name)) == 0) {
      ++leftOut_;
    }
    separator = tokens_.NextView();
    return std::nullopt;
  });
  if (error) return error;
  // Unlike in a list, "@, @" is emptied as well, since the set holds the name once.
  if (set->names.size() == 1 && *set->names.begin() == "@") set->names.clear();
  StoreFirst(definition, key, std::move(set));
  return std::nullopt;
}
