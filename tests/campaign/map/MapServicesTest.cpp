// The strategy map's services installed on the game flow: the runtime's
// road searches, the rule links' hop search and the records' icon links
// answer from the real map, the map context reads the flow's table, and
// everything is taken back when the services go.

#include <gtest/gtest.h>

#include "MapFixture.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/MapServices.h"
#include "event/services/MapQueries.h"
#include "event/services/ScreenServices.h"
#include "flow/GameEvent.h"
#include "flow/WorldFlowLinks.h"
#include "flow/turn/GameCtrl.h"
#include "world/WorldLinks.h"
#include "world/spot/SpotData.h"

namespace {

using maptest::MapTest;

constexpr const char* kScript = R"(
scenario s {
}
spot west {
  x = 100
  y = 100
}
spot middle {
  x = 200
  y = 100
}
spot east {
  x = 300
  y = 100
}
)";

class PendingScreen : public ScreenServices {
 public:
  bool IsDialogPending() const override { return true; }
};

class MapServicesTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    Load(kScript);
    for (const char* id : {"west", "middle", "east"}) Icon(id);
    ShowAll();
    Link("west", "middle");
    Link("middle", "east");
    flow.mapObjects.swap(table_);
    flow.data = &data_;
  }
  void TearDown() override {
    services.reset();
    flow.mapObjects.clear();
    MapTest::TearDown();
  }
  std::vector<std::string> Near(const std::string& id, std::int32_t hops) {
    std::vector<std::string> ids;
    for (SpotData* spot : flow.Map().SpotsWithinHops(*data_.FindSpot(id), nullptr, 2, hops))
      ids.push_back(spot->id);
    return ids;
  }

  GameEvent flow;
  GameCtrl turns;
  WorldFlowLinks saveLinks{flow, turns};
  std::unique_ptr<MapServices> services = std::make_unique<MapServices>(flow, data_);
};

TEST_F(MapServicesTest, TheRuntimeAndTheRecordsAnswerFromTheMap) {
  // Nothing answers before the install.
  EXPECT_TRUE(Near("west", 1).empty());
  services->Install(nullptr, &saveLinks);

  EXPECT_EQ(Near("west", 1), std::vector<std::string>{"middle"});
  EXPECT_EQ(Near("west", 2).size(), 2u);
  EXPECT_NE(flow.Map().IsSpotConnected(*data_.FindSpot("west"), *data_.FindSpot("east"), false), 0);
  // The records' links: icon rectangles and neighbours (through the rule
  // links' hop search, which asks the runtime's queries).
  ASSERT_EQ(GetWorldLinks(), &services->worldLinks);
  const IntRect rect = GetWorldLinks()->SpotIconRect("middle");
  EXPECT_EQ(rect, FindSpotIcon(flow.mapObjects, "middle")->rect);
  EXPECT_NE(rect.right, rect.left);
  const std::vector<std::string> neighbours = GetWorldLinks()->NeighbourSpots("middle");
  EXPECT_EQ(neighbours.size(), 2u);

  services.reset();
  EXPECT_EQ(GetWorldLinks(), nullptr);
  EXPECT_TRUE(Near("west", 1).empty());
}

TEST_F(MapServicesTest, TheMapContextReadsTheFlow) {
  services->Install(nullptr, &saveLinks);
  const MapContext& context = TheMapContext();
  EXPECT_EQ(context.table, &flow.mapObjects);
  EXPECT_EQ(context.data, &data_);
  EXPECT_EQ(context.turn, &flow.Turn());
  EXPECT_FALSE(context.DialogPending());
  // The screen installed later is the one asked.
  PendingScreen pending;
  flow.SetScreenServices(&pending);
  EXPECT_TRUE(context.DialogPending());
  flow.SetScreenServices(nullptr);
  services.reset();
  EXPECT_EQ(TheMapContext().table, nullptr);
}

}  // namespace
