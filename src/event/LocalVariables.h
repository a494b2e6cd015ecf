#pragma once

// The event-local variables: named lists of texts kept while events run,
// written by the list commands and by the engine, read in scripts as "@"
// followed by the name. Not saved; cleared with the event stack. Names are
// stored without the "@".
//
// Together the lists hold at most kMostBytes: scenarios keep lists of units,
// territories and powers, a few thousand short names at the very most (well
// under a megabyte), while a list that doubles itself in a loop would take
// the machine's whole memory within a frame or two. A write past the bound
// raises ScriptLimitError and leaves the lists as they were.
//
// Texts copied out of the lists or written into them, and the names looked
// up, are charged to the running statement (WorkMeter); a list read in
// place costs nothing here, its reader charges what it does with it.

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include "platform/memory/MemoryShares.h"

using TextList = std::vector<std::string>;
// Texts read in place.
using TextView = std::span<const std::string>;

class LocalVariables {
 public:
  // Their share of the whole, 16 MiB as counted: about half a million
  // short names.
  static constexpr std::size_t kMostBytes = memshare::kLocalListsCounted;

  // The first text of the entry, a leading "@" of the name removed; empty
  // when the entry is missing or empty.
  std::string GetText(std::string_view name) const;
  // A copy of the entry's list (name with or without "@"); empty when
  // missing.
  TextList GetList(std::string_view name) const;
  // The entry's list in place (name with or without "@"), valid until the
  // lists change; empty when missing.
  TextView View(std::string_view name) const;
  // The entry under exactly this name; null when missing.
  const TextList* Find(std::string_view key) const;
  // Erases the entry and inserts it again with the list (creating it).
  void Replace(std::string_view key, TextList list);
  // Replace with one text.
  void Set(std::string_view key, std::string text) { Replace(key, TextList{std::move(text)}); }
  // Appends the texts to the entry (creating it) without copying what it
  // holds; the texts may be the entry's own list.
  void Append(std::string_view key, TextView texts);
  // Empties the entry's list when it exists (the entry stays).
  void EmptyList(std::string_view key);
  // The entry's list, to reorder its texts (nothing may be added or
  // removed); null when missing.
  TextList* FindToReorder(std::string_view key);
  void Clear();
  bool Empty() const { return entries_.empty(); }
  // What the lists hold, as counted against kMostBytes.
  std::size_t Bytes() const { return bytes_; }

  // What a list counts against the bound: each text its length and the
  // room of the text itself.
  static std::size_t BytesOf(TextView list);

 private:
  // Raises ScriptLimitError when the lists would hold more than the bound
  // with `more` bytes added after `less` were taken away.
  void Reserve(std::size_t less, std::size_t more) const;
  // Looks the name up, charging its length.
  std::map<std::string, TextList, std::less<>>::const_iterator Lookup(std::string_view key) const;
  std::map<std::string, TextList, std::less<>>::iterator Lookup(std::string_view key);

  std::map<std::string, TextList, std::less<>> entries_;
  std::size_t bytes_ = 0;
};
