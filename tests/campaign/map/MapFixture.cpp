/*
 * Builds a small strategy map for tests: icons are filed in the object table first, roads are then
 * laid between them, and two helpers return values as save-stream text.
 */
#include "MapFixture.h"

#include <sstream>

#include "campaign/map/SpotParts.h"
#include "script/save/SaveStream.h"
#include "world/spot/SpotData.h"

namespace maptest {

void MapTest::TearDown() {
  // The icons and roads were built on data_ and its records, so they go before the base teardown.
  table_.clear();
  ReleaseSpotPartTextures();
  WorldTest::TearDown();
}

Spot* MapTest::Icon(const std::string& id) {
  SpotData* record = data_.GetOrCreateSpot(id);
  EXPECT_NE(record, nullptr) << id;
  return static_cast<Spot*>(
      FileMapObject(table_, std::make_unique<Spot>(*record, nullptr), record->id));
}

// Both ends need an icon from Icon() first, as the road is built from what At() finds. The table
// owns the road; the returned pointer is only borrowed.
SpotPath* MapTest::Link(const std::string& first, const std::string& second, bool escape,
                        std::int32_t alpha) {
  SpotPath::Spec spec;
  spec.firstEnd = At(first);
  spec.name = RoadName(first, second, escape);
  spec.image = escape ? "route_esc" : "route";
  spec.alpha = alpha;
  std::unique_ptr<SpotPath> road = escape
                                       ? std::make_unique<SpotEscapePath>(At(second), &data_, spec)
                                       : std::make_unique<SpotPath>(At(second), &data_, spec);
  auto* filed = static_cast<SpotPath*>(FileMapObject(table_, std::move(road), spec.name));
  filed->Show(false);
  return filed;
}

void MapTest::ShowAll() {
  for (auto& [name, object] : table_) {
    // Roads are skipped here because Link() has already shown them.
    if (object->IsTerritory()) object->Show(false);
  }
}

Spot* MapTest::At(const std::string& id) {
  return static_cast<Spot*>(FindSpotIcon(table_, id));
}

std::string Str(std::string_view text) {
  std::ostringstream out;
  WriteSaveString(out, text);
  return out.str();
}

std::string Int(std::int32_t value) {
  std::ostringstream out;
  WriteSaveInt(out, value);
  return out.str();
}

}  // namespace maptest
