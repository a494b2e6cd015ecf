/*
 * Turns UTF-8 script text into parse results, and parsed trees back into text, so that tests can
 * compare plain strings. Parse converts to code page 932 before reading; Describe and Show then
 * pick the printed form from the dynamic type of each node and recurse into children. The fixture
 * resets the global options on both sides of a test, so a mode switched on in one does not reach
 * the next.
 */
#include "ScriptTestSupport.h"

#include "core/loop/Options.h"
#include "platform/sys/TextCodec.h"
#include "script/reader/ScriptFileReader.h"

namespace scripttest {

std::string Cp(std::string_view utf8) {
  return platform::Utf8ToCp932(std::string(utf8));
}

ParseOutcome Parse(ScriptDatabase& database, std::string_view utf8Text) {
  ScriptFileReader reader(database);
  // Each call makes a new reader and begins its own pass; tests that need several files in one
  // pass must drive a ScriptFileReader themselves.
  reader.BeginPass(false);
  std::string text = Cp(utf8Text);
  ParseOutcome outcome;
  outcome.message = reader.ParseText(text, "test.dat");
  outcome.line = reader.LineCount();
  return outcome;
}

std::string Describe(const ExpresElement* node) {
  if (!node) return "null";
  if (auto* number = dynamic_cast<const ExpresNum*>(node)) return std::to_string(number->value);
  // The quotes tell words from numbers: the word -x prints as '-x', the number -1 as -1.
  if (auto* word = dynamic_cast<const ExpresString*>(node)) return "'" + word->text + "'";
  if (auto* bin = dynamic_cast<const ExpresBin*>(node)) {
    return "(" + Describe(bin->left.get()) + " " + bin->op + " " + Describe(bin->right.get()) + ")";
  }
  if (auto* call = dynamic_cast<const ExpresFunc*>(node)) {
    std::string text = call->name + "(";
    for (std::size_t i = 0; i < call->args.size(); ++i) {
      if (i) text += ", ";
      text += Describe(call->args[i].get());
    }
    return text + ")";
  }
  return "?";
}

std::string Show(const ScriptElement* element) {
  if (!element) return "<none>";
  if (auto* data = dynamic_cast<const ScriptData*>(element)) {
    return data->text + ":" + std::to_string(data->number);
  }
  if (auto* block = dynamic_cast<const ScriptBlock*>(element)) {
    std::string text;
    for (const auto& item : block->items) {
      if (!text.empty()) text += " | ";
      text += Show(item.get());
    }
    return "[" + text + "]";
  }
  if (auto* set = dynamic_cast<const ScriptSet*>(element)) {
    std::string text;
    for (const auto& name : set->names) text += (text.empty() ? "" : ", ") + name;
    return "{" + text + "}";
  }
  return "<statement>";
}

void ScriptTest::SetUp() {
  ResetOptions();
}
void ScriptTest::TearDown() {
  ResetOptions();
}

}  // namespace scripttest
