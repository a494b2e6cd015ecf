/*
 * Reads list items as plain values. An item of another type becomes an empty text or a default
 * ScriptData, so positions in a result match those in the list. The two text readers charge
 * WorkMeter, ListItem does not.
 */
#include "script/ListItems.h"

#include "core/WorkMeter.h"

std::vector<std::string> ListTexts(const ScriptBlock& list) {
  std::vector<std::string> texts;
  texts.reserve(list.items.size());
  for (const auto& item : list.items) {
    auto* data = dynamic_cast<const ScriptData*>(item.get());
    texts.push_back(data ? data->text : std::string());
    WorkMeter::ChargeText(texts.back());
  }
  return texts;
}

const std::string& ListItemText(const ScriptElement* item) {
  // Static, so the returned reference outlives the call; a null item ends here too.
  static const std::string none;
  auto* data = dynamic_cast<const ScriptData*>(item);
  const std::string& text = data ? data->text : none;
  WorkMeter::ChargeText(text);
  return text;
}

ScriptData ListItem(const ScriptBlock& list, std::size_t index) {
  if (index >= list.items.size()) return {};
  auto* data = dynamic_cast<const ScriptData*>(list.items[index].get());
  return data ? *data : ScriptData();
}
