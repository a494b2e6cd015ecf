#pragma once

// Remembered answers of definition-chain lookups: which element the chain
// of a definition gives for a key. A computer turn asks the same few
// settings of every unit again and again, and each answer walks several
// ordered maps; the memo answers from one hash lookup instead.
//
// The memo holds answers made under one stamp (the database's generation
// and the scenario's); a lookup under another stamp forgets them all first.
// It is held to kMostBytes: a script that asks about ever new names (each
// one remembered with its lookup) would make it grow for as long as the game
// runs, so past the bound it forgets everything and starts afresh.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "script/tree/ScriptElement.h"

// Differs whenever definition lookups may answer otherwise than before (the
// database or the scenario changed): what was read under another stamp may
// be stale.
struct LookupStamp {
  std::uint64_t definitions = 0;
  std::uint64_t scenario = 0;
  bool operator==(const LookupStamp&) const = default;
};

class ChainLookupMemo {
 public:
  // Far past what a game asks: its lookups are a few thousand names of
  // definitions times the keys read of them.
  static constexpr std::size_t kMostBytes = std::size_t{32} << 20;
  // What an answer counts besides its lookup's bytes: the hash node and the
  // text's own room.
  static constexpr std::size_t kAnswerRoom = 64;

  // Which lookup: the plain key, or the per-scenario key before the plain.
  enum class Way : char { Plain = 'p', Scenario = 's' };

  // The remembered answer (which may be null: nothing there), or false when
  // none is remembered. Keeps the lookup's key for a Remember that follows.
  bool Find(std::uint64_t stamp, Way way, std::string_view kind, std::string_view key,
            std::string_view name, const ScriptElement*& answer);
  // Remembers the answer of the lookup Find just missed.
  void Remember(const ScriptElement* answer);
  // Forgets every answer, charged by what they held (WorkMeter).
  void Clear();
  // What the remembered answers count against kMostBytes.
  std::size_t Bytes() const { return bytes_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::unordered_map<std::string, const ScriptElement*, Hash, std::equal_to<>> answers_;
  std::uint64_t stamp_ = 0;
  std::size_t bytes_ = 0;
  std::string lookup_;  // the key of the last Find, reused between lookups
};
