#include "event/ScriptErrors.h"

#include "core/Sjis.h"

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

}  // namespace ScriptErrorText
