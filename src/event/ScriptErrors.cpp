#include "event/ScriptErrors.h"

#include "core/Sjis.h"
#include "core/TextHelpers.h"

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

std::string RunawayScript(const char* file, std::int32_t line, std::int64_t statements) {
  std::string text = Sjis("スクリプトの実行が止まりません\n\n");
  if (file != nullptr) {
    text += Sjis("ファイル名：") + file + "\n" + Sjis("行：") + IntToStr(line) + "\n";
  }
  return text + Sjis("1フレームに") + std::to_string(statements) +
         Sjis("文を超えて実行しました\nwaitのないwhile文か、終わらない再帰呼び出しかもしれません");
}

}  // namespace ScriptErrorText
