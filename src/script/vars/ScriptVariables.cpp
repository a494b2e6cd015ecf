#include "script/vars/ScriptVariables.h"

#include <algorithm>
#include <iterator>

#include "core/ScriptLimitError.h"
#include "core/WorkMeter.h"
#include "script/WorkCharges.h"

std::pair<ScriptVariables::Table::iterator, ScriptVariables::Table::iterator>
ScriptVariables::Values(std::string_view name) {
  ChargeLookup(name, table_.size());
  return table_.equal_range(name);
}

std::pair<ScriptVariables::Table::const_iterator, ScriptVariables::Table::const_iterator>
ScriptVariables::Values(std::string_view name) const {
  ChargeLookup(name, table_.size());
  return table_.equal_range(name);
}

std::size_t ScriptVariables::BytesOf(std::string_view name, std::span<const std::string> texts) {
  std::size_t bytes = 0;
  for (const std::string& text : texts) bytes += BytesOf(name, text);
  return bytes;
}

std::size_t ScriptVariables::BytesOfValues(std::string_view name) const {
  std::size_t bytes = 0;
  auto [it, end] = Values(name);
  for (; it != end; ++it) {
    WorkMeter::Charge(1);
    bytes += BytesOf(it->first, it->second->text);
  }
  return bytes;
}

void ScriptVariables::Reserve(std::size_t less, std::size_t more) const {
  if (!WorkMeter::IsOpen()) return;
  const std::size_t held = bytes_ - std::min(less, bytes_);
  if (more > kMostVariableBytes || held > kMostVariableBytes - more) {
    throw ScriptLimitError(ScriptLimitError::Kind::ScriptVariables,
                           static_cast<std::int64_t>(kMostVariableBytes));
  }
}

VarValue& ScriptVariables::Add(std::string_view name, std::string text, std::int32_t number) {
  const std::size_t bytes = BytesOf(name, text);
  Reserve(0, bytes);
  ChargeLookup(name, table_.size());
  WorkMeter::ChargeCopy(name.size());
  // A multimap inserts an equal key after the existing ones, which keeps the
  // values of one name in the order they were added.
  auto it = table_.emplace(std::string(name), std::make_unique<VarValue>(std::move(text), number));
  bytes_ += bytes;
  return *it->second;
}

void ScriptVariables::SetString(std::string_view name, std::string text, bool replace) {
  if (replace) {
    Reserve(BytesOfValues(name), BytesOf(name, text));
    EraseValues(name);
  }
  Add(name, std::move(text), 0);
}

void ScriptVariables::Set(std::string_view name, std::int32_t number, bool replace) {
  if (replace) {
    Reserve(BytesOfValues(name), BytesOf(name, std::string_view()));
    EraseValues(name);
  }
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
  auto [it, end] = Values(name);
  while (it != end) {
    auto next = std::next(it);
    WorkMeter::Charge(1);
    if (text) ChargeCompare(it->second->text, *text);
    if (!text || it->second->text == *text) EraseAt(it);
    it = next;
  }
}

void ScriptVariables::EraseValue(std::string_view name, std::optional<std::string_view> text) {
  auto [it, end] = Values(name);
  for (; it != end; ++it) {
    WorkMeter::Charge(1);
    if (text) ChargeCompare(it->second->text, *text);
    if (!text || it->second->text == *text) {
      EraseAt(it);
      return;
    }
  }
}

bool ScriptVariables::Has(std::string_view name) const {
  ChargeLookup(name, table_.size());
  return table_.find(name) != table_.end();
}

std::size_t ScriptVariables::Count(std::string_view name) const {
  auto [it, end] = Values(name);
  const auto count = static_cast<std::size_t>(std::distance(it, end));
  WorkMeter::ChargeEach(count, 1);
  return count;
}

VarValue& ScriptVariables::Get(std::string_view name) {
  ChargeLookup(name, table_.size());
  auto it = table_.lower_bound(name);
  if (it != table_.end() && it->first == name) return *it->second;
  return Add(name, std::string(), 0);
}

const std::vector<VarValue*>& ScriptVariables::List(std::string_view name) {
  list_.clear();
  auto [it, end] = Values(name);
  for (; it != end; ++it) {
    WorkMeter::Charge(1);
    list_.push_back(it->second.get());
  }
  return list_;
}

// What reading one value of a long list in place costs (see Find).
constexpr std::int64_t kScatteredValueRead = 8;

const std::vector<VarValue*>& ScriptVariables::Find(std::string_view name, std::string_view text) {
  found_.clear();
  auto [it, end] = Values(name);
  for (; it != end; ++it) {
    // The tree's node, the value it holds and the value's text lie apart:
    // three reads from memory for each value of a long list, and after a
    // game's worth of allocations they lie scattered over a large heap,
    // each read a miss of the caches and often of the page tables.
    WorkMeter::Charge(kScatteredValueRead);
    ChargeCompare(it->second->text, text);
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

std::string VariableName(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  WorkMeter::ChargeCopy(size);
  std::string name;
  name.reserve(size);
  for (std::string_view part : parts) name += part;
  return name;
}
