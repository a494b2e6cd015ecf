#pragma once

// The event-local variables: named lists of texts kept while events run,
// written by the list commands and by the engine, read in scripts as "@"
// followed by the name. Not saved; cleared with the event stack. Names are
// stored without the "@".

#include <map>
#include <string>
#include <string_view>
#include <vector>

using TextList = std::vector<std::string>;

class LocalVariables {
 public:
  // The first text of the entry, a leading "@" of the name removed; empty
  // when the entry is missing or empty.
  std::string GetText(std::string_view name) const;
  // A copy of the entry's list (name with or without "@"); empty when
  // missing.
  TextList GetList(std::string_view name) const;
  // The entry under exactly this name; null when missing.
  const TextList* Find(std::string_view key) const;
  TextList* Find(std::string_view key);
  // Erases the entry and inserts it again with the list (creating it).
  void Replace(std::string_view key, TextList list);
  // Replace with one text.
  void Set(std::string_view key, std::string text) { Replace(key, TextList{std::move(text)}); }
  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }

 private:
  std::map<std::string, TextList, std::less<>> entries_;
};
