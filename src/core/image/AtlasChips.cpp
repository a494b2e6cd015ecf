/*
 * Keeps the atlas data in one function-local static that the accessors reach through State(). The
 * setters and the ChipRects reference change it in place, without a lock.
 */
#include "core/image/AtlasChips.h"

#include <utility>

#include "platform/gdi/GdiTypes.h"

namespace {

constexpr std::uint32_t kInitialKey = platform::MakeColour(1, 0, 0);

struct AtlasChipState {
  std::map<std::string, ChipRect> rects;
  std::array<std::uint32_t, 2> keys{kInitialKey, kInitialKey};
  platform::BitmapPtr unitAtlas;
};

AtlasChipState& State() {
  static AtlasChipState state;
  return state;
}

}  // namespace

std::map<std::string, ChipRect>& ChipRects() {
  return State().rects;
}

ChipRect GetChipRect(const std::string& name) {
  // Uses find, not operator[], so that asking for an unknown name adds no zero rect to the map.
  const auto& rects = State().rects;
  const auto it = rects.find(name);
  return it == rects.end() ? ChipRect{} : it->second;
}

std::uint32_t AtlasColourKey(AtlasSet set) {
  return State().keys[static_cast<int>(set)];
}

void SetAtlasColourKey(AtlasSet set, std::uint32_t colour) {
  State().keys[static_cast<int>(set)] = colour;
}

const platform::BitmapPtr& UnitAtlasBitmap() {
  return State().unitAtlas;
}

void SetUnitAtlasBitmap(platform::BitmapPtr bitmap) {
  State().unitAtlas = std::move(bitmap);
}

void ResetAtlasChips() {
  // Assigns over the same object, so a reference from ChipRects() stays valid but sees an empty
  // map.
  State() = AtlasChipState{};
}
