/*
 * Ties folded names to the copies giving them, and each copy back to its entries in the tree. Add
 * fills both sides; Move and Remove follow the copy's stored iterators, which stay valid while
 * other names come and go. Find takes the holder with the greatest order.
 */
#include "platform/gdi/FontNameIndex.h"

#include <set>

namespace platform {

// Bytes of multi-byte UTF-8 characters lie above 0x7F and pass unchanged.
std::string FontNameIndex::Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

// Does nothing when from is absent; to must be free, or the holder would be dropped.
void FontNameIndex::Rekey(Holders& holders, std::uint64_t from, std::uint64_t to) {
  auto node = holders.extract(from);
  if (node.empty()) return;
  node.key() = to;
  holders.insert(std::move(node));
}

std::uint64_t FontNameIndex::Add(std::uint64_t copy, std::uint64_t latest,
                                 const std::vector<const std::vector<std::string>*>& faceNames) {
  Held& held = copies_[copy];
  held.latest = latest;
  std::uint64_t bytes = 0;
  // A list that faces share is walked once: its names go to the first face.
  std::set<const std::vector<std::string>*> walked;
  for (std::uint32_t face = 0; face < faceNames.size(); ++face) {
    if (!walked.insert(faceNames[face]).second) continue;
    for (const std::string& name : *faceNames[face]) {
      auto [entry, fresh] = names_.try_emplace(Folded(name));
      Holders& holders = entry->second;
      // Given already by an earlier face of the copy.
      if (!fresh && holders.count(latest) != 0) continue;
      // The one copy that gave it alone takes its place by its latest
      // registration, now that another is compared against it.
      if (holders.size() == 1) {
        // A copy added at 5 and moved to 9 while alone still has key 5. Making it 9 here orders it
        // rightly and lets a later Move or Remove find it.
        const auto& [order, alone] = *holders.begin();
        Rekey(holders, order, copies_.at(alone.copy).latest);
      }
      holders.emplace(latest, Holder{copy, face});
      held.names.push_back(entry);
      bytes += entry->first.size() + kEntryBytes;
    }
  }
  return bytes;
}

void FontNameIndex::Move(std::uint64_t copy, std::uint64_t latest) {
  Held& held = copies_.at(copy);
  if (held.latest == latest) return;
  for (const Names::iterator& entry : held.names)
    if (entry->second.size() > 1) Rekey(entry->second, held.latest, latest);
  held.latest = latest;
}

void FontNameIndex::Remove(std::uint64_t copy) {
  const auto held = copies_.find(copy);
  if (held == copies_.end()) return;
  for (const Names::iterator& entry : held->second.names) {
    // Among several holders the keys are current. A sole holder's key may be stale, so the whole
    // entry goes, which also keeps Find from meeting an empty one.
    if (entry->second.size() > 1) {
      entry->second.erase(held->second.latest);
    } else {
      names_.erase(entry);
    }
  }
  copies_.erase(held);
}

void FontNameIndex::Clear() {
  names_.clear();
  copies_.clear();
}

std::optional<FontNameIndex::Found> FontNameIndex::Find(std::string_view name) const {
  const auto entry = names_.find(Folded(name));
  if (entry == names_.end()) return std::nullopt;
  const Holder& last = entry->second.rbegin()->second;
  return Found{last.copy, last.face};
}

}  // namespace platform
