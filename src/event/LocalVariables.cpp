#include "event/LocalVariables.h"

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

TextList* LocalVariables::Find(std::string_view key) {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

void LocalVariables::Replace(std::string_view key, TextList list) {
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
  entries_.emplace(std::string(key), std::move(list));
}
