#include "script/vars/ScriptVariables.h"

#include <iterator>

VarValue& ScriptVariables::Add(std::string_view name, std::string text, std::int32_t number) {
  // A multimap inserts an equal key after the existing ones, which keeps the
  // values of one name in the order they were added.
  bytes_ += BytesOf(name, text);
  auto it = table_.emplace(std::string(name), std::make_unique<VarValue>(std::move(text), number));
  return *it->second;
}

void ScriptVariables::SetString(std::string_view name, std::string text, bool replace) {
  if (replace) EraseValues(name);
  Add(name, std::move(text), 0);
}

void ScriptVariables::Set(std::string_view name, std::int32_t number, bool replace) {
  if (replace) EraseValues(name);
  Add(name, std::string(), number);
}

void ScriptVariables::EraseAt(Table::iterator it) {
  // A text changed in place since may count a little more or less.
  const std::size_t bytes = BytesOf(it->first, it->second->text);
  bytes_ = bytes < bytes_ ? bytes_ - bytes : 0;
  erased_.push_back(std::move(it->second));
  table_.erase(it);
}

void ScriptVariables::EraseValues(std::string_view name, std::optional<std::string_view> text) {
  auto [it, end] = table_.equal_range(name);
  while (it != end) {
    auto next = std::next(it);
    if (!text || it->second->text == *text) EraseAt(it);
    it = next;
  }
}

void ScriptVariables::EraseValue(std::string_view name, std::optional<std::string_view> text) {
  auto [it, end] = table_.equal_range(name);
  for (; it != end; ++it) {
    if (!text || it->second->text == *text) {
      EraseAt(it);
      return;
    }
  }
}

bool ScriptVariables::Has(std::string_view name) const {
  return table_.find(name) != table_.end();
}

std::size_t ScriptVariables::Count(std::string_view name) const {
  auto [it, end] = table_.equal_range(name);
  return static_cast<std::size_t>(std::distance(it, end));
}

VarValue& ScriptVariables::Get(std::string_view name) {
  auto it = table_.lower_bound(name);
  if (it != table_.end() && it->first == name) return *it->second;
  return Add(name, std::string(), 0);
}

const std::vector<VarValue*>& ScriptVariables::List(std::string_view name) {
  list_.clear();
  auto [it, end] = table_.equal_range(name);
  for (; it != end; ++it) list_.push_back(it->second.get());
  return list_;
}

const std::vector<VarValue*>& ScriptVariables::Find(std::string_view name, std::string_view text) {
  found_.clear();
  auto [it, end] = table_.equal_range(name);
  for (; it != end; ++it) {
    if (it->second->text == text) found_.push_back(it->second.get());
  }
  return found_;
}

void ScriptVariables::Clear() {
  for (auto& entry : table_) erased_.push_back(std::move(entry.second));
  table_.clear();
  bytes_ = 0;
}

void ScriptVariables::ReleaseErased() {
  erased_.clear();
}
