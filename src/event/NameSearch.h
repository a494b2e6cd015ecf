#pragma once

// Searches of lists of names (event-local lists, a spot's members, a
// power's units) for one name, compared whole or by their definition part
// (cut at the first "+"). Each text looked at is charged to the running
// statement (WorkMeter) by the bytes the search reads of it: scanned for its
// "+" when it is cut, and compared byte by byte when the lengths agree. So
// a search of long texts costs what it reads, and a search of a long list
// at least a unit for each text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/WorkMeter.h"
#include "event/expr/ExpresHelpers.h"

// The name a search looks for, cut at its first "+" when the texts are; the
// scan charged.
inline std::string_view WantedName(std::string_view name, bool cut) {
  if (!cut) return name;
  const std::string_view wanted = CutAtPlus(name);
  WorkMeter::ChargeBytes(wanted.size());
  return wanted;
}

// The text, cut when asked, equals the wanted name.
inline bool NameMatches(std::string_view text, std::string_view wanted, bool cut) {
  const std::string_view form = cut ? CutAtPlus(text) : text;
  WorkMeter::ChargeBytes((cut ? form.size() : 0) +
                         (form.size() == wanted.size() ? form.size() : 0));
  return form == wanted;
}

// How many of the texts match the wanted name (WantedName); with first, 0
// or 1, the search stopping at the first.
template <class Texts>
std::size_t CountNamed(const Texts& texts, std::string_view wanted, bool cut, bool first = false) {
  std::size_t found = 0;
  for (const std::string& text : texts) {
    if (!NameMatches(text, wanted, cut)) continue;
    ++found;
    if (first) break;
  }
  return found;
}

// Names read in place (views into lists that outlive the set), for a
// command that asks of many names whether it has met them: each name put in
// is charged its bytes (hashed) and the node it takes, each name sought its
// bytes, so that a million names cost what a million nodes cost.
class NameSet {
 public:
  // A node made, filed and freed again: two calls of the allocator and a
  // bucket written, the table grown now and then.
  static constexpr std::int64_t kNodeUnits = 16;

  // True when the name was not in the set yet.
  bool Insert(std::string_view name) {
    WorkMeter::ChargeText(name);
    WorkMeter::Charge(kNodeUnits);
    return names_.insert(name).second;
  }
  // Room for the names to come, so that the table is not grown on the way.
  void Reserve(std::size_t names) { names_.reserve(names); }
  bool Contains(std::string_view name) const {
    WorkMeter::ChargeText(name);
    return names_.count(name) > 0;
  }

 private:
  std::unordered_set<std::string_view> names_;
};
