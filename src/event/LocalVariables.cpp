#include "event/LocalVariables.h"

#include <algorithm>
#include <functional>

#include "core/ScriptLimitError.h"
#include "core/WorkMeter.h"
#include "event/expr/ExpresHelpers.h"

namespace {

void Charge(std::size_t bytes) {
  WorkMeter::ChargeBytes(bytes);
}

// A list let go of: its texts counted and freed, a unit for every four.
void ChargeFreed(const TextList& list) {
  WorkMeter::Charge(1 + static_cast<std::int64_t>(list.size() / 4));
}

}  // namespace

std::map<std::string, TextList, std::less<>>::const_iterator LocalVariables::Lookup(
    std::string_view key) const {
  WorkMeter::ChargeText(key);
  return entries_.find(key);
}

std::map<std::string, TextList, std::less<>>::iterator LocalVariables::Lookup(
    std::string_view key) {
  WorkMeter::ChargeText(key);
  return entries_.find(key);
}

std::string LocalVariables::GetText(std::string_view name) const {
  const TextList* list = Find(StripAtPrefix(name));
  if (list == nullptr || list->empty()) return std::string();
  WorkMeter::ChargeCopy(sizeof(std::string) + list->front().size());
  return list->front();
}

TextList LocalVariables::GetList(std::string_view name) const {
  const TextList* list = Find(StripAtPrefix(name));
  if (list == nullptr) return TextList();
  Charge(BytesOf(*list));
  return *list;
}

TextView LocalVariables::View(std::string_view name) const {
  const TextList* list = Find(StripAtPrefix(name));
  return list != nullptr ? TextView(*list) : TextView();
}

const TextList* LocalVariables::Find(std::string_view key) const {
  auto it = Lookup(key);
  return it == entries_.end() ? nullptr : &it->second;
}

TextList* LocalVariables::FindToReorder(std::string_view key) {
  auto it = Lookup(key);
  return it == entries_.end() ? nullptr : &it->second;
}

std::size_t LocalVariables::BytesOf(TextView list) {
  std::size_t bytes = 0;
  for (const std::string& text : list) bytes += sizeof(std::string) + text.size();
  return bytes;
}

void LocalVariables::Reserve(std::size_t less, std::size_t more) const {
  if (more > kMostBytes || bytes_ - less > kMostBytes - more) {
    throw ScriptLimitError(ScriptLimitError::Kind::LocalLists,
                           static_cast<std::int64_t>(kMostBytes));
  }
}

void LocalVariables::Replace(std::string_view key, TextList list) {
  auto it = Lookup(key);
  if (it != entries_.end()) ChargeFreed(it->second);
  const std::size_t old = it != entries_.end() ? BytesOf(it->second) : 0;
  const std::size_t now = BytesOf(list);
  Charge(now);
  Reserve(old, now);
  if (it != entries_.end()) entries_.erase(it);
  entries_.emplace(std::string(key), std::move(list));
  bytes_ = bytes_ - old + now;
}

void LocalVariables::Append(std::string_view key, TextView texts) {
  const std::size_t more = BytesOf(texts);
  Charge(more);
  Reserve(0, more);
  auto it = Lookup(key);
  if (it == entries_.end()) it = entries_.emplace(std::string(key), TextList()).first;
  TextList& list = it->second;
  // The texts may be this very list, which the growth moves: then they are
  // read from where they lie after it. The room grows by doubling, so that
  // appending one text at a time costs no copy of the list.
  const std::less<const std::string*> before;
  const bool own = !list.empty() && !before(texts.data(), list.data()) &&
                   before(texts.data(), list.data() + list.size());
  const std::size_t offset = own ? static_cast<std::size_t>(texts.data() - list.data()) : 0;
  const std::size_t count = texts.size();
  const std::size_t size = list.size() + count;
  if (list.capacity() < size) {
    // The list moves to new room: the texts held are moved and the room is
    // memory not touched yet, which costs the more the larger it is.
    const std::size_t room = std::max(size, 2 * list.capacity());
    WorkMeter::ChargeCopy(room * sizeof(std::string));
    list.reserve(room);
  }
  const std::string* from = own ? list.data() + offset : texts.data();
  for (std::size_t i = 0; i < count; ++i) list.push_back(from[i]);
  bytes_ += more;
}

void LocalVariables::EmptyList(std::string_view key) {
  auto it = Lookup(key);
  if (it == entries_.end()) return;
  ChargeFreed(it->second);
  bytes_ -= BytesOf(it->second);
  it->second.clear();
}

void LocalVariables::Clear() {
  entries_.clear();
  bytes_ = 0;
}
