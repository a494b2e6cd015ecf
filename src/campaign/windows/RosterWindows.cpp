// The four territory rosters as a group: the instances, finding the one of
// a territory, closing them all, and dimming the rosters of the territories
// a drag cannot reach.

#include <algorithm>
#include <array>

#include "campaign/map/MapContext.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/map/SpotMarks.h"
#include "campaign/windows/CharaWnd.h"
#include "core/loop/GameWindow.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

// The array is built on the first call and lives until the program ends, so the pointer stays
// valid; it leads to kRosterCount rosters.
CharaWnd* TheCharaWnds() {
  static std::array<CharaWnd, kRosterCount> rosters;
  return rosters.data();
}

CharaWnd* FindSpotWindow(const std::string& spotId) {
  CharaWnd* rosters = TheCharaWnds();
  for (std::int32_t i = 0; i < kRosterCount; ++i) {
    // Rosters without a territory are skipped; hidden is not looked at.
    if (rosters[i].spot != nullptr && rosters[i].spot->id == spotId) return &rosters[i];
  }
  return nullptr;
}

void CloseSpotWindows() {
  CharaWnd* rosters = TheCharaWnds();
  for (std::int32_t i = 0; i < kRosterCount; ++i) {
    CharaWnd& roster = rosters[i];
    if (roster.hidden) continue;
    roster.Close(true);
    // A drag may still be under way when the rosters close, so its cell, touched windows and
    // picture are dropped too.
    roster.dragCell = Unset;
    roster.touchedWindows.clear();
    if (roster.owner != nullptr) roster.owner->RemoveFrontView(&roster.dragPicture);
  }
}

bool IsCharaWnd(const FrameWnd* window) {
  return dynamic_cast<const CharaWnd*>(window) != nullptr;
}

// Call it with on true when a drag starts and with on false and the same territory to undo it.
void MarkUnreachableRosters(SpotData& spot, bool on) {
  const MapContext& context = TheMapContext();
  if (context.table == nullptr || context.data == nullptr) return;
  GameData& data = *context.data;
  // Without zones there is no step range to show.
  if (data.ZonesOff()) return;
  MarkUnreachableSpots(*context.table, data, spot, on);
  PowerData* power = spot.GetPower();
  RoadSearch search(*context.table, data);
  const std::vector<SpotData*> reachable =
      search.GetReachableSpots(search.IconOf(&spot), false, false);
  CharaWnd* rosters = TheCharaWnds();
  for (std::int32_t i = 0; i < kRosterCount; ++i) {
    CharaWnd& roster = rosters[i];
    // Only other rosters of the same power are dimmed.
    if (roster.spot == nullptr || roster.spot == &spot || roster.spot->GetPower() != power)
      continue;
    if (std::find(reachable.begin(), reachable.end(), roster.spot) != reachable.end()) continue;
    // 128 is about half of a full 255; switching off restores the roster's own baseAlpha.
    roster.faceAlpha = on ? 128 : roster.baseAlpha;
    roster.Refresh(true);
  }
}
