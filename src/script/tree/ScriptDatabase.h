#pragma once

// Everything the script files define: kind -> definition name (tag) -> key
// -> one element. All maps order their texts by bytes (a proper prefix
// first). The 20 kinds exist from the start and no other kind can be added.
// Unique kinds (workspace, context, sound, attribute, detail) hold at most
// one definition, under the tag equal to the kind's name.
//
// Keys the parser itself creates: "block" (the statements of every
// definition of a non-unique kind), "super" (the parent's tag), "enable"
// ("off" for scenarios the default folder adds) and the attribute defaults.
// Within one definition a key keeps the first element stored under it.
//
// The maps take their entries from the database's arena (ScriptArena.h); a
// map made elsewhere (a ScriptKeyMap on its own) takes them from the heap.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "script/tree/ScriptArena.h"
#include "script/tree/ScriptElement.h"

using ScriptKeyMap = std::pmr::map<std::string, std::unique_ptr<ScriptElement>, std::less<>>;
using ScriptTagMap = std::pmr::map<std::string, ScriptKeyMap, std::less<>>;
using ScriptKindMap = std::pmr::map<std::string, ScriptTagMap, std::less<>>;

// The 20 kinds, in the order the database creates them.
inline constexpr std::array<std::string_view, 20> ScriptKinds = {
    "workspace", "context", "sound",    "attribute", "detail", "scenario", "story",
    "event",     "power",   "spot",     "unit",      "race",   "class",    "object",
    "field",     "voice",   "movetype", "skillset",  "skill",  "dungeon"};

bool IsScriptKind(std::string_view kind);
// workspace, context, sound, attribute, detail.
bool IsUniqueScriptKind(std::string_view kind);

class ScriptDatabase {
 public:
  ScriptDatabase();
  ScriptDatabase(const ScriptDatabase&) = delete;
  ScriptDatabase& operator=(const ScriptDatabase&) = delete;

  const ScriptKindMap& Kinds() const { return *kinds_; }

  // The definitions of a kind; null for a name that is no kind.
  const ScriptTagMap* FindKind(std::string_view kind) const;
  // The same, to change them: counts as a change (see Generation).
  ScriptTagMap* EditKind(std::string_view kind);

  // A definition by its exact tag (no instance suffix is cut here); null
  // when absent.
  const ScriptKeyMap* FindDefinition(std::string_view kind, std::string_view tag) const;

  // The element of a key in a definition; null when absent.
  const ScriptElement* FindElement(std::string_view kind, std::string_view tag,
                                   std::string_view key) const;

  // Back to the 20 empty kinds; the reparse file list is emptied too. The
  // values and statements handed out before stay valid.
  void Clear();

  // Where the parser makes what it stores here (MakeInArena,
  // MakeSharedInArena).
  ScriptArena& Arena() { return *arena_; }

  // Grows whenever the definitions may have changed (Clear, or EditKind): what was looked up under
  // another value may be stale.
  std::uint64_t Generation() const { return generation_; }

  // The length of the longest tag or key of any definition: a longer name
  // names nothing here, so a lookup by it ends before it begins (names that
  // scripts keep in the world's records are read on every frame). Counted
  // again after the definitions may have changed.
  std::size_t LongestName() const;

  // Script files that defined structures of a debug word's kind while the
  // scripts were loaded in debug mode; read again by ReparseScripts.
  std::set<std::string>& ReparseFiles() { return reparseFiles_; }
  const std::set<std::string>& ReparseFiles() const { return reparseFiles_; }

 private:
  ScriptArena::Ref arena_;
  std::optional<ScriptKindMap> kinds_;  // in the arena, so made anew with it
  std::set<std::string> reparseFiles_;
  std::uint64_t generation_ = 0;
  // LongestName and the generation it was counted for; both threads that
  // look things up (the loading one and the game's) may count it.
  mutable std::atomic<std::size_t> longestName_{0};
  mutable std::atomic<std::uint64_t> longestCounted_{0};
};

// Stores the element under the key unless the key already holds one (the
// first value wins; the new element is dropped). True when it was stored.
bool StoreFirst(ScriptKeyMap& definition, std::string_view key,
                std::unique_ptr<ScriptElement> element);

// The element of a key; null when absent.
const ScriptElement* FindKey(const ScriptKeyMap& definition, std::string_view key);
