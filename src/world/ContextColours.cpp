/*
 * Turns a script list of three numbers into a packed colour, in one of two byte orders. Both
 * conversions read the list through the same length check and return the caller's default when it
 * fails.
 */
#include "world/ContextColours.h"

#include "platform/gdi/GdiTypes.h"
#include "script/GameData.h"
#include "script/tree/ScriptElement.h"

namespace {

bool ReadThree(const ScriptBlock& list, std::int32_t (&rgb)[3]) {
  if (list.items.size() != 3) return false;
  for (std::size_t i = 0; i < 3; ++i) rgb[i] = ListItem(list, i).number;
  return true;
}

}  // namespace

std::uint32_t TextColourFromList(const ScriptBlock& list, std::uint32_t defaultColour) {
  std::int32_t rgb[3];
  // A failed read leaves rgb unset, so this return must come before any use of it.
  if (!ReadThree(list, rgb)) return defaultColour;
  return platform::MakeColour(rgb[0], rgb[1], rgb[2]);
}

std::uint32_t RingColourFromList(const ScriptBlock& list, std::uint32_t defaultColour) {
  std::int32_t rgb[3];
  if (!ReadThree(list, rgb)) return defaultColour;
  // Unsigned, so that the arithmetic wraps instead of overflowing.
  const auto red = static_cast<std::uint32_t>(rgb[0]);
  const auto green = static_cast<std::uint32_t>(rgb[1]);
  const auto blue = static_cast<std::uint32_t>(rgb[2]);
  // A negative component borrows from the one above: 255, 0, -1 gives 0x00FEFFFF.
  return (red * 256u + green) * 256u + blue;
}
