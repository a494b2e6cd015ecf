#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "script/tree/ScriptDatabase.h"

// The list modes of GetPropertyList.
enum class ListMode : std::int32_t {
  FirstHolder = 0,    // the first list on the chain, even an empty one
  FirstNonEmpty = 1,  // the first non-empty list on the chain
  Collect = 2,        // every list on the chain, the definition's own first
};

// The resolved definition and its ancestors, at most 50 (kept without an
// allocation: lookups run many times a frame).
class DefinitionChain {
 public:
  static constexpr std::size_t Limit = 50;
  void Add(const ScriptKeyMap* definition) { items_[size_++] = definition; }
  bool Full() const { return size_ == Limit; }
  const ScriptKeyMap* const* begin() const { return items_.data(); }
  const ScriptKeyMap* const* end() const { return items_.data() + size_; }

 private:
  std::array<const ScriptKeyMap*, Limit> items_;
  std::size_t size_ = 0;
};
