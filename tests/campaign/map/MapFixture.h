#pragma once

// A small strategy map for the campaign tests: territory records from
// script text, their icons and roads in a map-object table as the road
// commands build them.

#include <memory>
#include <string>
#include <string_view>

#include "WorldTestSupport.h"
#include "campaign/map/Spot.h"
#include "campaign/map/SpotPath.h"
#include "flow/MapObjectTable.h"

namespace maptest {

class MapTest : public worldtest::WorldTest {
 protected:
  void TearDown() override;

  // Builds and files the icon of the territory (not shown).
  Spot* Icon(const std::string& id);
  // Builds, files and shows the road between two filed icons, first end
  // first, as the road commands do.
  SpotPath* Link(const std::string& first, const std::string& second, bool escape = false,
                 std::int32_t alpha = 255);
  // Shows the named icons.
  void ShowAll();
  Spot* At(const std::string& id);

  MapObjectMap table_;
};

// A save-file text and integer field, as the map-object section writes them.
std::string Str(std::string_view text);
std::string Int(std::int32_t value);

}  // namespace maptest
