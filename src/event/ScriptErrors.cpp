/*
 * Builds the Japanese messages for script errors, each UTF-8 piece going through Sjis before it is
 * joined. Texts that start with a colon follow the name of a command or condition function. The
 * longer messages put a headline and the statement's place before the details, often with the
 * bound passed and a likely cause. PlaceOf supplies the file and line they take, and LimitReached
 * picks the builder that suits a limit error's kind and hands it the bound.
 */
#include "event/ScriptErrors.h"

#include "core/ScriptLimitError.h"
#include "core/Sjis.h"
#include "core/TextHelpers.h"
#include "script/tree/ScriptElement.h"

namespace ScriptErrorText {

// Returned by reference, as are the other fixed texts, so what Sjis gives back has to outlive the
// call.
const std::string& WrongName() {
  return Sjis("：関数名が間違ってます");
}

const std::string& ArgumentCount() {
  return Sjis("：関数でエラーが発生しました\n引数の個数が間違ってます");
}

const std::string& ArgumentKind() {
  return Sjis("：関数でエラーが発生しました\n引数の指定が間違ってます\n（数値と文字列の指定違い）");
}

// Ends without a newline: NoOptions puts its own before the reason it adds.
const std::string& Function() {
  return Sjis("：関数でエラーが発生しました");
}

const std::string& ConditionArgumentCount() {
  return Sjis("：条件式関数でエラーが発生しました\n引数の個数が間違ってます");
}

const std::string& Condition() {
  return Sjis("：条件式関数でエラーが発生しました");
}

// Has no leading colon, since no name goes before it.
const std::string& BreakMisuse() {
  return Sjis("break文の使い方が間違ってます。while内でしか使えません");
}

const std::string& ContinueMisuse() {
  return Sjis("continue文の使い方が間違ってます。while内でしか使えません");
}

namespace {

// Where a statement was read, a line each; nothing for the engine's own.
std::string PlaceLines(const char* file, std::int32_t line) {
  // Must come before the joining below, as a null pointer cannot be appended to a string.
  if (file == nullptr) return {};
  // The file name is appended as it comes, without Sjis, so it has to be in code page 932 already.
  // Both lines end in a newline, which lets the details follow directly.
  return Sjis("ファイル名：") + file + "\n" + Sjis("行：") + IntToStr(line) + "\n";
}

// The head of a message that ends the script: what happened and where.
std::string HeadAt(const char* head, const char* file, std::int32_t line) {
  // With no file the place is empty, and the details come right after the blank line.
  return Sjis(head) + "\n\n" + PlaceLines(file, line);
}

std::string RunawayAt(const char* file, std::int32_t line) {
  return HeadAt("スクリプトの実行が止まりません", file, line);
}

// What runs on within a frame, most likely.
const std::string& LoopHint() {
  return Sjis("waitのないwhile文か、終わらない再帰呼び出しかもしれません");
}

// What works too much within a frame or frame after frame, most likely.
const std::string& WorkHint() {
  return Sjis(
      "waitのないwhile文か、終わらない再帰呼び出しか、\n"
      "毎フレーム重い処理を続けるスクリプトかもしれません");
}

// Whole mebibytes, rounded down: 16777216 >> 20 gives "16MB", and a bound under 1048576 bytes
// would read "0MB".
std::string MegaBytes(std::size_t bytes) {
  return std::to_string(bytes >> 20) + "MB";
}

}  // namespace

StatementPlace PlaceOf(const ScriptElement& statement) {
  const auto* placed = dynamic_cast<const ScriptStatement*>(&statement);
  if (placed == nullptr) return {};
  return {placed->file, placed->line};
}

std::string RunawayScript(const char* file, std::int32_t line, std::int64_t statements) {
  return RunawayAt(file, line) + Sjis("1フレームに") + std::to_string(statements) +
         Sjis("文を超えて実行しました\n") + LoopHint();
}

// The two amounts have the same type and are told apart by order alone: atOnce fills the
// single-frame figure, perFrame the average over the frames that follow.
std::string RunawayWork(const char* file, std::int32_t line, std::int64_t atOnce,
                        std::int64_t perFrame) {
  return RunawayAt(file, line) + Sjis("処理量が1フレームで") + std::to_string(atOnce) +
         Sjis("を、続くフレームの平均で1フレーム") + std::to_string(perFrame) +
         Sjis("を超えました\n") + WorkHint();
}

std::string RunawayEvents(const char* file, std::int32_t line, std::size_t frames) {
  return RunawayAt(file, line) + Sjis("イベントの呼び出しが") + std::to_string(frames) +
         Sjis("段を超えました\n自分自身を呼び出し続けるイベントかもしれません");
}

std::string NestingTooDeep(const char* file, std::int32_t line, std::size_t depth) {
  return HeadAt("スクリプトの入れ子が深すぎます", file, line) +
         Sjis("if文・while文・{ }の入れ子がイベントの中で") + std::to_string(depth) +
         Sjis("段を超えました");
}

// Both cases share the headline and the ending; locals only chooses the subject of the sentence.
std::string TooMuchData(const char* file, std::int32_t line, bool locals, std::size_t bytes) {
  const char* what = locals ? "イベント変数（@）のリストが合わせて" : "変数の値が合わせて";
  return HeadAt("スクリプトのデータが大きすぎます", file, line) + Sjis(what) + MegaBytes(bytes) +
         Sjis("を超えます\n自分自身を足し続けるリストかもしれません");
}

std::string TooMuchRecordData(const char* file, std::int32_t line, std::size_t bytes) {
  return HeadAt("スクリプトのデータが大きすぎます", file, line) +
         Sjis("ユニット・勢力・領地の名前とリストが合わせて") + MegaBytes(bytes) +
         Sjis("を超えます\n同じユニットや勢力に名前を足し続けるループかもしれません");
}

// `what` is converted here, so it must not have been through Sjis before. It has to end with its
// particle because the number follows at once: "ユニットの仲間の名前が" with 100 entries reads
// "ユニットの仲間の名前が100件を超えます".
std::string TooLongList(const char* file, std::int32_t line, const char* what,
                        std::int64_t entries) {
  return HeadAt("スクリプトのデータが大きすぎます", file, line) + Sjis(what) +
         std::to_string(entries) + Sjis("件を超えます\n名前を足し続けるループかもしれません");
}

std::string TooManyMercenaries(const char* file, std::int32_t line, std::int64_t entries) {
  return HeadAt("スクリプトのデータが大きすぎます", file, line) + Sjis("勢力の傭兵リストが") +
         std::to_string(entries) + Sjis("件を超えます\n傭兵を足し続けるループかもしれません");
}

// Unlike TooLongList, puts no counter word after the number, so one wording fits territories,
// powers and map objects alike.
std::string TooManyRecords(const char* file, std::int32_t line, const char* what,
                           std::int64_t count) {
  return HeadAt("スクリプトのデータが大きすぎます", file, line) + Sjis(what) +
         std::to_string(count) + Sjis("を超えます");
}

std::string TooManyUnits(const char* file, std::int32_t line, std::int64_t units) {
  return HeadAt("ユニットが多すぎます", file, line) + Sjis("世界のユニットが") +
         std::to_string(units) + Sjis("体を超えます\nユニットを作り続けるループかもしれません");
}

// The bound arrives signed and is cast for MegaBytes; a negative one would turn into a huge size.
std::string TooManyPictures(const char* file, std::int32_t line, std::int64_t bytes) {
  return HeadAt("画像が多すぎます", file, line) + Sjis("表示中の画像が合わせて") +
         MegaBytes(static_cast<std::size_t>(bytes)) +
         Sjis("を超えます\n消さずに表示し続ける画像かもしれません");
}

std::string TooMuchPictureCover(const char* file, std::int32_t line, std::int64_t screens) {
  return HeadAt("画像が多すぎます", file, line) + Sjis("表示中の画像が合わせて画面") +
         std::to_string(screens) + Sjis("枚分を超えます\n消さずに表示し続ける画像かもしれません");
}

std::string TooManyCharas(const char* file, std::int32_t line, std::int64_t count) {
  return HeadAt("画像が多すぎます", file, line) + Sjis("表示中のキャラが合わせて") +
         std::to_string(count) + Sjis("個を超えます\n消さずに表示し続けるキャラかもしれません");
}

// Bound is a plain number whose unit depends on the kind: bytes for lists, variables, pictures and
// record texts, screens for picture cover, a count for the others. A new kind needs a case with
// the builder that words its unit.
std::string LimitReached(const ScriptLimitError& limit, const char* file, std::int32_t line) {
  switch (limit.What()) {
    case ScriptLimitError::Kind::LocalLists:
    case ScriptLimitError::Kind::ScriptVariables:
      // The comparison is true for LocalLists and false for ScriptVariables, which is the locals
      // flag TooMuchData expects.
      return TooMuchData(file, line, limit.What() == ScriptLimitError::Kind::LocalLists,
                         static_cast<std::size_t>(limit.Bound()));
    case ScriptLimitError::Kind::Units:
      return TooManyUnits(file, line, limit.Bound());
    case ScriptLimitError::Kind::Pictures:
      return TooManyPictures(file, line, limit.Bound());
    case ScriptLimitError::Kind::Mercenaries:
      return TooManyMercenaries(file, line, limit.Bound());
    case ScriptLimitError::Kind::Staff:
      return TooLongList(file, line, "勢力のリーダーにできる種族とクラスが", limit.Bound());
    case ScriptLimitError::Kind::Friends:
      return TooLongList(file, line, "ユニットの仲間の名前が", limit.Bound());
    case ScriptLimitError::Kind::Spots:
      return TooManyRecords(file, line, "世界の領地が", limit.Bound());
    case ScriptLimitError::Kind::Powers:
      return TooManyRecords(file, line, "世界の勢力が", limit.Bound());
    case ScriptLimitError::Kind::MapObjects:
      return TooManyRecords(file, line, "地図の領地と道が合わせて", limit.Bound());
    case ScriptLimitError::Kind::WorldRecords:
      return TooMuchRecordData(file, line, static_cast<std::size_t>(limit.Bound()));
    case ScriptLimitError::Kind::PictureScreens:
      return TooMuchPictureCover(file, line, limit.Bound());
    case ScriptLimitError::Kind::Charas:
      return TooManyCharas(file, line, limit.Bound());
  }
  // Reached only by a kind with no case above; its bound is then worded as bytes of script
  // variables.
  return TooMuchData(file, line, false, static_cast<std::size_t>(limit.Bound()));
}

// Does not use HeadAt, because the name and the function error stand in for the headline and the
// place comes last. The name is joined unconverted, so it must be in code page 932.
std::string NoOptions(const std::string& name, const char* file, std::int32_t line) {
  return name + Function() + Sjis("\n選択肢がひとつもありません\n\n") + PlaceLines(file, line);
}

std::string OutOfMemory(const char* file, std::int32_t line) {
  return HeadAt("メモリが足りません", file, line) +
         Sjis("スクリプトの実行中にメモリを確保できませんでした");
}

}  // namespace ScriptErrorText
