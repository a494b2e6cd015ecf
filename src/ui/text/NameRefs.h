#pragma once

// Name references in message texts: "&" key "&" is replaced by a name. The
// key is first resolved as an event-local variable (written with or without
// its "@"); the variable's first value (or "" without one) is then looked up
// as a unit (its display name), a spot, then a power (each by the text
// before any "+"), then as a class, race and skill definition's "name".
// When nothing matches, the reference becomes the number of the script
// variable named by the key itself (made with 0 when it does not exist).
// Replacements are expanded again, from the start of the text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Installed.h"

class GameData;

// The lookups that belong to the subsystems above the windows: the event
// runtime fills localVariable, the world records the names. An empty hook
// finds nothing.
struct NameRefHooks {
  using Lookup = Hook<std::optional<std::string>(std::string_view)>;
  // The first value of an event-local variable (name without "@").
  Lookup localVariable{"NameRefHooks::localVariable"};
  Lookup unitName{"NameRefHooks::unitName"};
  Lookup spotName{"NameRefHooks::spotName"};
  Lookup powerName{"NameRefHooks::powerName"};
};

NameRefHooks& TheNameRefHooks();
void ResetNameRefHooks();

// A text whose replacements keep bringing references back (a variable that
// names itself) stops being expanded after this many replacements.
inline constexpr std::int32_t kMaxNameRefReplacements = 256;

// Rewrites the text in place; "&" without a closing "&" ends the expansion.
void ExpandNameRefs(std::string& text, GameData& data,
                    const NameRefHooks& hooks = TheNameRefHooks());
