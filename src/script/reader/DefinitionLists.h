#pragma once

// The lists of definitions that the world copies into its records or that
// its turns walk, each held to its world limit (core/WorldLimits.h) as it is
// read: a list keeps its first items up to the bound, and the rest of its
// line is read and left out (a name set keeps its first distinct names). A
// scenario's lists lie far below every bound; a list past one would make
// the game keep more than it can save, or walk more than a turn affords.

#include <cstddef>
#include <limits>
#include <string_view>

// No bound: the list is kept whole (within the reader's repeat bound).
inline constexpr std::size_t kUnboundedList = std::numeric_limits<std::size_t>::max();

// The most items a list under the key (its handler key, the word before
// any "@") keeps in a definition of the kind.
std::size_t MostDefinitionListItems(std::string_view kind, std::string_view handlerKey);
