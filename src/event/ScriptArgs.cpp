/*
 * Reads a statement's arguments from its parsed nodes. Each reader fetches its node by index
 * first, so a missing argument raises before anything is charged or looked up. Literals come from
 * the node itself, while what depends on locals or script variables is asked of the runner.
 */
#include "event/ScriptArgs.h"

#include "core/WorkMeter.h"
#include "event/EventRunner.h"
#include "event/expr/ExpresHelpers.h"
#include "script/tree/ExpresElement.h"

// The pointer cast gives null for another kind of node instead of raising; an index past the end
// still raises.
bool ScriptArgs::IsWord(std::size_t i) const {
  return dynamic_cast<const ExpresString*>(&Node(i)) != nullptr;
}

std::string ScriptArgs::Text(std::size_t i) const {
  const ExpresString& node = AsExpresString(Node(i));
  // A local's text is charged as the locals copy it; a word as written here.
  if (node.text.empty() || node.text.front() != '@') WorkMeter::ChargeCopy(node.text.size());
  return runner_.GetText(node);
}

// The reference points into the node and lasts no longer than it.
const std::string& ScriptArgs::Literal(std::size_t i) const {
  const std::string& text = AsExpresString(Node(i)).text;
  WorkMeter::ChargeText(text);
  return text;
}

std::string ScriptArgs::Local(std::size_t i) const {
  return StripAtPrefix(Literal(i));
}

std::int32_t ScriptArgs::Number(std::size_t i) const {
  return AsExpresNum(Node(i)).value;
}

std::int32_t ScriptArgs::Int(std::size_t i) const {
  return runner_.EvalIntArgument(Node(i));
}

TextList ScriptArgs::List(std::size_t i) const {
  return runner_.GetLocalList(Node(i));
}

TextView ScriptArgs::ListView(std::size_t i) const {
  return runner_.LocalListView(Node(i));
}

// A start at or past Count gives an empty row, not an error.
std::vector<TextView> ScriptArgs::ListViews(std::size_t from) const {
  std::vector<TextView> views;
  for (std::size_t i = from; i < Count(); ++i) views.push_back(ListView(i));
  return views;
}

TextList ScriptArgs::Texts(std::size_t from) const {
  TextList texts;
  for (std::size_t i = from; i < Count(); ++i) texts.push_back(Text(i));
  return texts;
}
