#include "world/ContextColours.h"

#include "script/GameData.h"
#include "script/ScriptElement.h"

namespace {

bool ReadThree(const ScriptBlock& list, std::uint32_t (&rgb)[3]) {
  if (list.items.size() != 3) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    rgb[i] = static_cast<std::uint32_t>(ListItem(list, i).number);
  }
  return true;
}

}  // namespace

std::uint32_t TextColourFromList(const ScriptBlock& list, std::uint32_t defaultColour) {
  std::uint32_t rgb[3];
  if (!ReadThree(list, rgb)) return defaultColour;
  return Rgb(rgb[0] & 0xFF, rgb[1] & 0xFF, rgb[2] & 0xFF);
}

std::uint32_t RingColourFromList(const ScriptBlock& list, std::uint32_t defaultColour) {
  std::uint32_t rgb[3];
  if (!ReadThree(list, rgb)) return defaultColour;
  return (rgb[0] * 256u + rgb[1]) * 256u + rgb[2];
}
