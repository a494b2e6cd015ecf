/*
 * Keeps the definitions as three nested maps and answers lookups by walking them from kind to tag
 * to key, with null at the first level that misses. The maps live in an arena that Clear replaces
 * as a whole, so pointers into them end there. A generation counter marks possible changes and
 * tells LongestName when its cached length is out of date.
 */
#include "script/tree/ScriptDatabase.h"

#include <algorithm>

#include "script/WorkCharges.h"

bool IsScriptKind(std::string_view kind) {
  return std::find(ScriptKinds.begin(), ScriptKinds.end(), kind) != ScriptKinds.end();
}

bool IsUniqueScriptKind(std::string_view kind) {
  return kind == "workspace" || kind == "context" || kind == "sound" || kind == "attribute" ||
         kind == "detail";
}

ScriptDatabase::ScriptDatabase() {
  Clear();
}

void ScriptDatabase::Clear() {
  // The maps go before the arena they live in.
  kinds_.reset();
  // Drops this database's hold on the old arena, which lives on while shared values made in it
  // remain.
  arena_ = ScriptArena::Create();
  kinds_.emplace(arena_->Resource());
  // The inner maps inherit the arena's resource through their allocator, so their nodes land there
  // too.
  for (std::string_view kind : ScriptKinds) kinds_->try_emplace(std::string(kind));
  reparseFiles_.clear();
  ++generation_;
}

ScriptTagMap* ScriptDatabase::EditKind(std::string_view kind) {
  // Counted before the caller edits, so changes made later through a kept pointer go unnoticed;
  // call this again for each round of edits.
  ++generation_;
  auto it = kinds_->find(kind);
  return it == kinds_->end() ? nullptr : &it->second;
}

const ScriptTagMap* ScriptDatabase::FindKind(std::string_view kind) const {
  auto it = kinds_->find(kind);
  return it == kinds_->end() ? nullptr : &it->second;
}

std::size_t ScriptDatabase::LongestName() const {
  // Generations start at 1 (the constructor clears), so 0 is never counted.
  const std::uint64_t generation = generation_;
  // Acquire pairs with the release store below: a thread that sees this generation also sees its
  // length. Two threads may both count, and then store the same result.
  if (longestCounted_.load(std::memory_order_acquire) == generation) {
    return longestName_.load(std::memory_order_relaxed);
  }
  std::size_t longest = 0;
  for (const auto& [kind, tags] : *kinds_) {
    for (const auto& [tag, definition] : tags) {
      longest = std::max(longest, tag.size());
      for (const auto& [key, element] : definition) longest = std::max(longest, key.size());
    }
  }
  longestName_.store(longest, std::memory_order_relaxed);
  longestCounted_.store(generation, std::memory_order_release);
  return longest;
}

const ScriptKeyMap* ScriptDatabase::FindDefinition(std::string_view kind,
                                                   std::string_view tag) const {
  const ScriptTagMap* tags = FindKind(kind);
  if (!tags) return nullptr;
  ChargeLookup(tag, tags->size());
  auto it = tags->find(tag);
  return it == tags->end() ? nullptr : &it->second;
}

const ScriptElement* ScriptDatabase::FindElement(std::string_view kind, std::string_view tag,
                                                 std::string_view key) const {
  const ScriptKeyMap* definition = FindDefinition(kind, tag);
  return definition ? FindKey(*definition, key) : nullptr;
}

bool StoreFirst(ScriptKeyMap& definition, std::string_view key,
                std::unique_ptr<ScriptElement> element) {
  // The position found also serves as the insertion hint: with keys "a" and "c", "b" finds "c" and
  // goes in just before it, without a second search.
  auto it = definition.lower_bound(key);
  if (it != definition.end() && it->first == key) return false;
  definition.emplace_hint(it, std::string(key), std::move(element));
  return true;
}

const ScriptElement* FindKey(const ScriptKeyMap& definition, std::string_view key) {
  ChargeLookup(key, definition.size());
  auto it = definition.find(key);
  return it == definition.end() ? nullptr : it->second.get();
}
