#include "event/ScriptErrors.h"

#include "core/Sjis.h"
#include "core/TextHelpers.h"
#include "script/tree/ScriptElement.h"

namespace ScriptErrorText {

const std::string& WrongName() {
  return Sjis("：関数名が間違ってます");
}

const std::string& ArgumentCount() {
  return Sjis("：関数でエラーが発生しました\n引数の個数が間違ってます");
}

const std::string& ArgumentKind() {
  return Sjis("：関数でエラーが発生しました\n引数の指定が間違ってます\n（数値と文字列の指定違い）");
}

const std::string& Function() {
  return Sjis("：関数でエラーが発生しました");
}

const std::string& ConditionArgumentCount() {
  return Sjis("：条件式関数でエラーが発生しました\n引数の個数が間違ってます");
}

const std::string& Condition() {
  return Sjis("：条件式関数でエラーが発生しました");
}

const std::string& BreakMisuse() {
  return Sjis("break文の使い方が間違ってます。while内でしか使えません");
}

const std::string& ContinueMisuse() {
  return Sjis("continue文の使い方が間違ってます。while内でしか使えません");
}

namespace {

// The common head of the runaway messages: what happened and where.
std::string RunawayAt(const char* file, std::int32_t line) {
  std::string text = Sjis("スクリプトの実行が止まりません\n\n");
  if (file != nullptr) {
    text += Sjis("ファイル名：") + file + "\n" + Sjis("行：") + IntToStr(line) + "\n";
  }
  return text;
}

}  // namespace

StatementPlace PlaceOf(const ScriptElement& statement) {
  const auto* placed = dynamic_cast<const ScriptStatement*>(&statement);
  if (placed == nullptr) return {};
  return {placed->file, placed->line};
}

std::string RunawayScript(const char* file, std::int32_t line, std::int64_t statements) {
  return RunawayAt(file, line) + Sjis("1フレームに") + std::to_string(statements) +
         Sjis("文を超えて実行しました\nwaitのないwhile文か、終わらない再帰呼び出しかもしれません");
}

std::string RunawayEvents(const char* file, std::int32_t line, std::size_t frames) {
  return RunawayAt(file, line) + Sjis("イベントの呼び出しが") + std::to_string(frames) +
         Sjis("段を超えました\n自分自身を呼び出し続けるイベントかもしれません");
}

}  // namespace ScriptErrorText
