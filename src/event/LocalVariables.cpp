#include "event/LocalVariables.h"

#include <algorithm>

#include "event/ScriptLimitError.h"
#include "event/expr/ExpresHelpers.h"

std::string LocalVariables::GetText(std::string_view name) const {
  const TextList* list = Find(StripAtPrefix(name));
  return list && !list->empty() ? list->front() : std::string();
}

TextList LocalVariables::GetList(std::string_view name) const {
  const TextList* list = Find(StripAtPrefix(name));
  return list ? *list : TextList();
}

const TextList* LocalVariables::Find(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

TextList* LocalVariables::FindToReorder(std::string_view key) {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

std::size_t LocalVariables::BytesOf(const TextList& list) {
  std::size_t bytes = 0;
  for (const std::string& text : list) bytes += sizeof(std::string) + text.size();
  return bytes;
}

void LocalVariables::Reserve(std::size_t less, std::size_t more) const {
  if (more > kMostBytes || bytes_ - less > kMostBytes - more) {
    throw ScriptLimitError(ScriptLimitError::Kind::LocalLists);
  }
}

void LocalVariables::Replace(std::string_view key, TextList list) {
  auto it = entries_.find(key);
  const std::size_t old = it != entries_.end() ? BytesOf(it->second) : 0;
  const std::size_t now = BytesOf(list);
  Reserve(old, now);
  if (it != entries_.end()) entries_.erase(it);
  entries_.emplace(std::string(key), std::move(list));
  bytes_ = bytes_ - old + now;
}

void LocalVariables::Append(std::string_view key, const TextList& texts) {
  const std::size_t more = BytesOf(texts);
  Reserve(0, more);
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(std::string(key), TextList()).first;
  TextList& list = it->second;
  // By index: the texts may be this very list, which the growth moves.
  // The room grows by doubling, so that appending one text at a time costs
  // no copy of the list.
  const std::size_t count = texts.size();
  const std::size_t size = list.size() + count;
  if (list.capacity() < size) list.reserve(std::max(size, 2 * list.capacity()));
  for (std::size_t i = 0; i < count; ++i) list.push_back(texts[i]);
  bytes_ += more;
}

void LocalVariables::EmptyList(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  bytes_ -= BytesOf(it->second);
  it->second.clear();
}

void LocalVariables::Clear() {
  entries_.clear();
  bytes_ = 0;
}
