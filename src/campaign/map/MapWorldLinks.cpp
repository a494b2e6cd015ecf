/*
 * Finds a territory's icon in the flow's object table afresh on each call and acts on it, so no
 * icon pointer is held that could go stale. Where there is no icon, the rectangle is an empty one
 * and the mark and colour calls do nothing.
 */
#include "campaign/map/MapWorldLinks.h"

#include "campaign/map/Spot.h"
#include "campaign/map/SpotMarks.h"
#include "flow/GameEvent.h"

namespace {

Spot* IconOf(const GameEvent& flow, const std::string& spotId) {
  return dynamic_cast<Spot*>(FindSpotIcon(flow.mapObjects, spotId));
}

}  // namespace

MapWorldLinks::MapWorldLinks(GameEvent& flow) : FlowWorldLinks(flow), map_(flow) {}

IntRect MapWorldLinks::SpotIconRect(const std::string& spotId) const {
  Spot* icon = IconOf(map_, spotId);
  return icon != nullptr ? icon->rect : IntRect{};
}

void MapWorldLinks::ShowSpotMark(const std::string& spotId, std::int32_t kind) {
  if (Spot* icon = IconOf(map_, spotId)) icon->ShowMark(kind);
}

// The colour matters only when switching on; switching off hides the bloom, whatever colour is
// passed.
void MapWorldLinks::ShowSpotColour(const std::string& spotId, bool on, std::uint32_t colour) {
  Spot* icon = IconOf(map_, spotId);
  if (icon == nullptr) return;
  if (on) {
    icon->ShowInColour(colour);
  } else {
    icon->bloom.Hide();
  }
}

void MapWorldLinks::ClearSpotMarks() {
  ::ClearSpotMarks(map_.mapObjects);
}
