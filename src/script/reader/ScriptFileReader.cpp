/*
 * Reads script files into the database's definitions. ParseFile loads and descrambles a file for
 * ParseText, which points the tokeniser at it and starts Run. Run goes by the state: without kind_
 * it expects a structure head, without definition_ a tag, else a statement or "}". lists_ is the
 * stack of open statement lists, which block statements push to and CloseBlock pops, with openIfs_
 * and elseIfDepths_ kept by stack depth. BeginPass must come before the files of a pass, since it
 * drops the marks that expose duplicates.
 */
#include "script/reader/ScriptFileReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "core/Unset.h"
#include "core/files/Scramble.h"
#include "core/loop/Options.h"
#include "platform/sys/Files.h"
#include "platform/window/MessageBox.h"
#include "script/reader/DefinitionLists.h"
#include "script/reader/ScriptCondition.h"
#include "script/reader/StatementTable.h"

namespace {

ParseMessage BadStatement() {
  return ParseError("データ文が不正です。又は関数の書き方が不正です");
}
ParseMessage BadArguments() {
  return ParseError("関数の引数が不正です");
}

// A scenario whose lists pass their bounds may pass many: the author has
// seen enough after a few.
constexpr std::size_t kMostListCutsReported = 8;

}  // namespace

// Only tells the author and lets the loading go on. Neither BeginPass nor ResetFileState resets
// the count, so the cap spans files and passes.
void ScriptFileReader::ReportListCut(std::string_view key) {
  if (!DebugMode || listCutsReported_ >= kMostListCutsReported) return;
  ++listCutsReported_;
  const std::size_t kept = MostDefinitionListItems(kind_, HandlerKey(key));
  platform::ShowMessage(Sjis("データ文のリストが長すぎます: ") + kind_ + " " + tag_ + " " +
                        std::string(key) + Sjis(" は") + std::to_string(kept) +
                        Sjis("件までで、残りの") + std::to_string(values_.LeftOut()) +
                        Sjis("件は読みません\n") + currentFile_ + Sjis(" ") +
                        std::to_string(statementLine_) + Sjis("行目"));
}

// The value reader shares this reader's tokeniser, so each goes on where the other stopped.
ScriptFileReader::ScriptFileReader(ScriptDatabase& database)
    : database_(database), values_(tokens_, database) {}

void ScriptFileReader::BeginPass(bool basePass) {
  basePass_ = basePass;
  marked_.clear();
  markedIndex_.clear();
  indexedMarks_ = 0;
}

// Marks are put into the index only when someone asks, and indexedMarks_ remembers how far that
// got: after 5 marks the first question files 5, and after 2 more the next files just those 2. The
// test goes by address, so a definition must stay where it is while its mark stands.
bool ScriptFileReader::IsMarked(const ScriptKeyMap& definition) {
  for (; indexedMarks_ < marked_.size(); ++indexedMarks_) {
    markedIndex_.insert(marked_[indexedMarks_]);
  }
  return markedIndex_.count(&definition) != 0;
}

ScriptIF* ScriptFileReader::OpenIfAt(std::size_t depth) const {
  return depth < openIfs_.size() ? openIfs_[depth] : nullptr;
}

void ScriptFileReader::SetOpenIf(std::size_t depth, ScriptIF* branch) {
  if (depth >= openIfs_.size()) openIfs_.resize(depth + 1, nullptr);
  openIfs_[depth] = branch;
}

// Clears the flag as it is read, so a later block that closes at the same depth does not end an
// extra list.
bool ScriptFileReader::TakeElseIfDepth(std::size_t depth) {
  if (depth >= elseIfDepths_.size() || !elseIfDepths_[depth]) return false;
  elseIfDepths_[depth] = false;
  return true;
}

ParseMessage ScriptFileReader::ParseFile(const std::string& path) {
  // At most one byte past what is left is read: enough to tell a file too
  // large (also one that grew after it was listed).
  const std::uint64_t left = kMostScriptBytes - std::min(bytesRead_, kMostScriptBytes);
  std::vector<std::uint8_t> bytes;
  const bool read = platform::ReadFile(path, bytes, static_cast<std::size_t>(left) + 1);
  // With the limit used up, left is 0 and one byte is asked for, so an empty file still passes and
  // a longer one fails.
  if (!read || bytes.size() > left) {
    currentFile_ = path;
    tokens_.Reset({});
    if (!read) return ParseError("ファイルを読み込めません");
    return ParseError("スクリプトファイルが大きすぎます（合わせて" +
                      std::to_string(kMostScriptBytes >> 20) + "MBまで）");
  }
  bytesRead_ += bytes.size();
  std::size_t length = DescrambleData(bytes.data(), bytes.size());
  // The text is a view of bytes, which ends with this call, so whatever is kept must be copied out
  // while parsing.
  return ParseText(std::string_view(reinterpret_cast<const char*>(bytes.data()), length), path);
}

ParseMessage ScriptFileReader::ParseText(std::string_view text, const std::string& path) {
  currentFile_ = path;
  // The statements of the file point at one copy of its name, in the arena
  // that holds them.
  char* name = static_cast<char*>(database_.Arena().Allocate(path.size() + 1, 1));
  std::memcpy(name, path.c_str(), path.size() + 1);
  fileInArena_ = name;
  tokens_.Reset(text);
  tokens_.EndPast(&database_.Arena(), kMostScriptHeldBytes);
  ResetFileState();
  ParseMessage message = Run();
  // Nothing of the file state may point into scratch storage beyond here.
  ResetFileState();
  // Asked before the message of Run is returned: a text cut off at the hold bound can look like a
  // syntax fault or like a normal end, and this error takes the place of either.
  if (tokens_.PastHold())
    return ParseError("スクリプトファイルが大きすぎます（読み込んだ内容が合わせて" +
                      std::to_string(kMostScriptHeldBytes >> 20) + "MBまで）");
  return message;
}

void ScriptFileReader::ResetFileState() {
  // Comes first, since definition_ and lists_ may point into the scratch storage cleared below.
  EndStructure();
  scratchDefinition_.clear();
  scratchList_.clear();
}

void ScriptFileReader::EndStructure() {
  kind_.clear();
  tag_.clear();
  kindForm_ = KindForm::Statements;
  tags_ = nullptr;
  definition_ = nullptr;
  lists_.clear();
  openIfs_.clear();
  elseIfDepths_.clear();
}

ParseMessage ScriptFileReader::Run() {
  for (std::string_view token = tokens_.NextView(); !token.empty(); token = tokens_.NextView()) {
    // Taken now, since the statement may run over several lines before something about it is
    // reported.
    statementLine_ = tokens_.LineCount();
    ParseMessage message;
    if (token == "//") {
      tokens_.NextView(TokenMode::RestOfLine);
    } else if (token == "/*") {
      SkipBlockComment(tokens_);
    } else if (token == "/+") {
      // Lines that begin with "/+" hold script that is read only under
      // "switch".
      if (!SwitchMode) tokens_.NextView(TokenMode::RestOfLine);
    } else if (kind_.empty()) {
      message = ParseStructureHead(token);
    } else if (!definition_) {
      message = ParseTaggedStructureHead(token);
    } else if (token == "}") {
      message = CloseBlock();
    } else if (kindForm_ == KindForm::Values) {
      message = values_.Read(StatementForm::RepeatedList, token, *definition_);
    } else if (kindForm_ == KindForm::Texts) {
      message = values_.Read(StatementForm::Text, token, *definition_);
    } else if (kindForm_ == KindForm::Attributes) {
      message = values_.Read(StatementForm::CountedValue, token, *definition_);
    } else {
      StatementForm form;
      if (!FindStatementForm(HandlerKey(token), form)) {
        message = ParseDataOrCall(token);
      } else if (form == StatementForm::If) {
        message = ParseIf(token);
      } else if (form == StatementForm::While) {
        message = ParseWhile();
      } else if (form == StatementForm::Battle) {
        message = ParseBattle();
      } else if (IsAlsoCommand(HandlerKey(token)) && IsCallNext()) {
        // The cut-in command shares its name with a skill's value list:
        // written as a call, it is the command.
        message = ParseDataOrCall(token);
      } else {
        // Must come before Read, so that the bound holds for this list; LeftOut then tells how
        // many items were dropped.
        values_.HoldNextListTo(MostDefinitionListItems(kind_, HandlerKey(token)));
        message = values_.Read(form, token, *definition_);
        if (!message && values_.LeftOut() != 0) ReportListCut(token);
      }
    }
    if (message) return message;
  }
  return std::nullopt;
}

ParseMessage ScriptFileReader::ParseStructureHead(std::string_view word) {
  // "world" and "fight" structures share the tag table of "event", so the same tag used in two of
  // them can clash as a duplicate.
  const std::string_view kind = word == "world" || word == "fight" ? "event" : word;
  ScriptTagMap* tags = database_.EditKind(kind);
  if (!tags) return ParseError("構造体の種類名が不正です");
  EndStructure();
  kind_ = kind;
  tags_ = tags;
  if (kind == "context" || kind == "workspace") {
    kindForm_ = KindForm::Values;
  } else if (kind == "detail") {
    kindForm_ = KindForm::Texts;
  } else if (kind == "attribute") {
    kindForm_ = KindForm::Attributes;
  }

  if (kind == "detail" || kind == "workspace") {
    if (tokens_.NextView() != "{") {
      return ParseError(
          "detail構造体（タグ不要）の書き始めが不正です。\n{ の書き忘れかもしれません");
    }
    // Merged wherever it is written; keys keep their first values.
    definition_ = &(*tags)[kind_];
    return std::nullopt;
  }
  if (kind == "context" || kind == "attribute" || kind == "sound") {
    std::string_view token = tokens_.NextView();
    while (token != "{") {
      if (!OldMode || token.empty()) {
        return ParseError(
            "ユニーク構造体（タグ不要）の書き始めが不正です。\n{ の書き忘れかもしれません");
      }
      token = tokens_.NextView();
    }
    // Only a structure created here is marked: a second one in the same pass is refused unless
    // OldMode is on, while one left by an earlier pass is added to.
    auto existing = tags->find(kind);
    if (existing == tags->end()) {
      Mark((*tags)[kind_]);
    } else if (IsMarked(existing->second) && !OldMode) {
      return ParseError("構造体のタグ名が重複しています");
    }
    definition_ = &(*tags)[kind_];
    return std::nullopt;
  }
  // A tagged kind: the next token is the tag.
  return std::nullopt;
}

ParseMessage ScriptFileReader::ParseTaggedStructureHead(std::string_view tag) {
  tag_ = tag;
  if (DebugMode) {
    if (reparse_) {
      // Left in place, the old definition would be found below and keep its values; once erased,
      // the tag is built anew from the file.
      if (auto old = tags_->find(tag); old != tags_->end()) tags_->erase(old);
    } else if (DebugWords.count(kind_)) {
      database_.ReparseFiles().insert(currentFile_);
    }
  }

  ScriptList* list = nullptr;
  // One search serves both cases: it finds an existing tag, or the place where emplace_hint puts
  // the new one.
  auto existing = tags_->lower_bound(tag);
  if (existing != tags_->end() && existing->first == tag) {
    if (IsMarked(existing->second) && !OldMode) {
      return ParseError("構造体のタグ名が重複しています");
    }
    // Not a new definition. In the base pass the scenario's own version
    // stays untouched; otherwise missing keys are added. The statements go
    // nowhere in either case.
    scratchDefinition_.clear();
    scratchList_.clear();
    definition_ = basePass_ ? &scratchDefinition_ : &existing->second;
    list = &scratchList_;
    Mark(existing->second);
  } else {
    ScriptKeyMap& created = tags_
                                ->emplace_hint(existing, std::piecewise_construct,
                                               std::forward_as_tuple(tag), std::forward_as_tuple())
                                ->second;
    auto block = MakeInArena<ScriptBlock>(database_.Arena());
    // Taken before the move below; the block stays where it is while its owner changes, so the
    // pointer holds.
    list = &block->items;
    created.emplace("block", std::move(block));
    definition_ = &created;
    Mark(created);
  }
  lists_.assign(1, list);

  if (basePass_ && kind_ == "scenario") {
    // Stored ahead of the body: keys keep their first values, so an "enable" written in the file
    // does not undo it.
    StoreFirst(*definition_, "enable", MakeInArena<ScriptData>(database_.Arena(), "off", 0));
  }

  const std::string_view token = tokens_.NextView();
  if (token == "{") return std::nullopt;
  if (token == ":") {
    // The name is stored without being looked up, so the structure it names may come later in the
    // files.
    StoreFirst(*definition_, "super",
               MakeInArena<ScriptData>(database_.Arena(), std::string(tokens_.NextView()), 0));
    if (tokens_.NextView() != "{") {
      return ParseError("構造体の書き始めが不正です。{ の書き忘れかもしれません");
    }
    return std::nullopt;
  }
  return ParseError("構造体の書き始めが不正です");
}

// Depth is the size of lists_ after the pop. Take "if (a) { } else if (b) { }" at depth 1: the
// first "}" finds the outer if at 1, and ParseElse opens the else list (2), flags depth 2 and
// opens the inner block (3). The second "}" pops to 2, finds the inner if but no "else", takes the
// flag and loops to pop the else list too, back to 1.
ParseMessage ScriptFileReader::CloseBlock() {
  for (;;) {
    // Structures such as "context" have no statement list; for them the first "}" ends the
    // structure.
    if (!lists_.empty()) lists_.pop_back();
    const std::size_t depth = lists_.size();
    if (depth == 0) {
      EndStructure();
      return std::nullopt;
    }
    if (ScriptIF* branch = OpenIfAt(depth)) {
      // Forgotten at once, so that the "}" of the else block does not look for a second "else".
      SetOpenIf(depth, nullptr);
      const std::string_view next = tokens_.NextView();
      if (next == "else") return ParseElse(*branch);
      tokens_.PushBackView(next);
    }
    // The else list that an «else if» opened ends with the inner if's last
    // block.
    if (!TakeElseIfDepth(depth)) return std::nullopt;
  }
}

ParseMessage ScriptFileReader::ParseElse(ScriptIF& branch) {
  lists_.push_back(&branch.else_);
  const std::string_view token = tokens_.NextView();
  if (token == "{") return std::nullopt;
  if (token == "if") {
    statementLine_ = tokens_.LineCount();
    if (lists_.size() >= elseIfDepths_.size()) elseIfDepths_.resize(lists_.size() + 1, false);
    elseIfDepths_[lists_.size()] = true;
    const ParseMessage message = ParseIf(token);
    // ParseIf may fail before it adds its statement, which leaves the else list empty.
    if (!branch.else_.empty()) {
      if (auto* chained = dynamic_cast<ScriptIF*>(branch.else_.back().get()))
        chained->elseIf = true;
    }
    return message;
  }
  return ParseError("else文の次が不正です");
}

ParseMessage ScriptFileReader::ParseIf(std::string_view word) {
  // A sound structure has no statement list to take a statement.
  if (lists_.empty()) return BadStatement();
  std::unique_ptr<ExpresElement> condition = ParseCondition(tokens_, &database_.Arena());
  if (!condition) return ParseError("if文の条件式が不正です");
  auto branch = MakeSharedInArena<ScriptIF>(database_.Arena());
  Place(*branch);
  branch->repeat = word == "rif";
  branch->condition = std::move(condition);
  ScriptIF* raw = branch.get();
  lists_.back()->push_back(std::move(branch));
  // Filed under the depth before the block is pushed, which is the depth CloseBlock sees after
  // popping it.
  SetOpenIf(lists_.size(), raw);
  lists_.push_back(&raw->then);
  if (tokens_.NextView() != "{") return ParseError("if文の始めで { を書き忘れてます");
  return std::nullopt;
}

// No open if is filed for a loop, so CloseBlock does not look for an "else" after it.
ParseMessage ScriptFileReader::ParseWhile() {
  if (lists_.empty()) return BadStatement();
  std::unique_ptr<ExpresElement> condition = ParseCondition(tokens_, &database_.Arena());
  if (!condition) return ParseError("while文の条件式が不正です");
  auto loop = MakeSharedInArena<ScriptWhile>(database_.Arena());
  Place(*loop);
  loop->condition = std::move(condition);
  ScriptList* body = &loop->body;
  lists_.back()->push_back(std::move(loop));
  lists_.push_back(body);
  if (tokens_.NextView() != "{") return ParseError("while文の始めで { を書き忘れてます");
  return std::nullopt;
}

ParseMessage ScriptFileReader::ParseBattle() {
  if (lists_.empty()) return BadStatement();
  auto battle = MakeSharedInArena<ScriptBattle>(database_.Arena());
  Place(*battle);
  ScriptList* statements = &battle->statements;
  lists_.back()->push_back(std::move(battle));
  lists_.push_back(statements);
  if (tokens_.NextView() != "{") return ParseError("battle文の始めで { を書き忘れてます");
  return std::nullopt;
}

bool ScriptFileReader::IsCallNext() {
  const std::string_view next = tokens_.NextView();
  tokens_.PushBackView(next);
  return next == "(" && !lists_.empty();
}

ParseMessage ScriptFileReader::ParseDataOrCall(std::string_view word) {
  const std::string_view token = tokens_.NextView();
  // The "=" is used up here, so ReadPlainValue starts at the value, where Read takes the "="
  // itself.
  if (token == "=") return values_.ReadPlainValue(word, *definition_);
  if (token != "(" || lists_.empty()) return BadStatement();
  auto call = MakeSharedInArena<ScriptFunc>(database_.Arena());
  Place(*call);
  call->name = LowerAscii(word);
  ScriptFunc& raw = *call;
  lists_.back()->push_back(std::move(call));
  return ParseCommandArgs(raw);
}

ParseMessage ScriptFileReader::ParseCommandArgs(ScriptFunc& call) {
  for (;;) {
    const std::string_view token = tokens_.NextView();
    if (token.empty()) return BadArguments();
    if (token == ",") return ParseError("関数の引数が空文になってます");
    // Reached for f() and also after a last comma, so f(1,) passes one argument.
    if (token == ")") return std::nullopt;
    std::string_view separator;
    // A number has to stand alone: f(3 x) is refused, while f(x 3) passes the text "x3".
    if (const std::int32_t number = ParseNumberToken(token); number != Unset) {
      call.args.push_back(MakeInArena<ExpresNum>(database_.Arena(), number));
      separator = tokens_.NextView();
      if (separator != "," && separator != ")") return BadArguments();
    } else {
      // The tokens of one argument are joined without separators:
      // «msg(Hello world)» passes «Helloworld».
      std::string text(token);
      for (separator = tokens_.NextView(); separator != "," && separator != ")";
           separator = tokens_.NextView()) {
        if (separator.empty()) return BadArguments();
        text += separator;
      }
      call.args.push_back(MakeInArena<ExpresString>(database_.Arena(), std::move(text)));
    }
    if (separator == ")") return std::nullopt;
  }
}
