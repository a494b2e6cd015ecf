// Zones from the context or workspace lists, zone questions, the spots of a
// zone and the zone colours of the strategy map.

#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "world/spot/SpotData.h"

namespace {

// Checks how spots are grouped into zones and coloured on the map. A test loads a script with
// numbered lists, LoadZones turns the lists of one prefix into zones, and the later questions are
// answered from those: whether two spots share a zone, which spot records lie in it, and which
// colours the icons get. LoadZones therefore has to come before the questions. The fixture adds
// bare spot records directly and reads back the colour calls that the test map recorded.
class GameDataZonesTest : public worldtest::WorldTest {
 protected:
  SpotData* AddSpot(const std::string& id) {
    auto* spot = new SpotData;
    spot->id = id;
    spot->gameData = &data_;
    data_.spots.emplace(id, MakeRecordPtr(spot));
    return spot;
  }

  // The colours the map was given for the spot's icon, in order; an icon
  // whose colouring was taken away gets the marker 0xFFFFFFFF.
  std::vector<std::uint32_t> Colours(const std::string& id) const {
    std::vector<std::uint32_t> colours;
    for (const auto& [spot, colour] : map_.colours) {
      if (spot == id) colours.push_back(colour);
    }
    return colours;
  }
};

TEST_F(GameDataZonesTest, ZonesFromNumberedListsWithoutGaps) {
  Load("context {\n zone0 = a, b\n zone1 = @\n zone2 = c\n zone99 = d\n zone100 = e\n}\n");
  data_.LoadZones("zone");
  EXPECT_FALSE(data_.ZonesOff());
  // The list holding just @ makes no zone, the jump from 2 to 99 does not end the reading, and
  // zone100 is not read. That leaves {a, b}, {c} and {d}.
  ASSERT_EQ(data_.Zones().Zones().size(), 3u);
  EXPECT_EQ(data_.Zones().Zones()[1], (Zone{"c"}));
  EXPECT_EQ(data_.Zones().Zones()[2], (Zone{"d"}));

  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // A spot in no zone does not even share one with itself, as z shows, and e counts as such
  // because its list was not read.
  for (Case c :
       {Case{"a", "b", true}, Case{"b", "a", true}, Case{"a", "c", false}, Case{"a", "z", false},
        Case{"z", "z", false}, Case{"c", "c", true}, Case{"e", "e", false}}) {
    EXPECT_EQ(data_.IsSameZone(c.a, c.b), c.same) << c.a << " " << c.b;
  }
}

TEST_F(GameDataZonesTest, WithoutZoneListsZonesAreOff) {
  Load("context {\n other = a\n}\n");
  data_.LoadZones("zone");
  EXPECT_TRUE(data_.ZonesOff());
  // With zones off, every pair tried counts as the same zone, yet the list of a zone's spots is
  // empty.
  EXPECT_TRUE(data_.IsSameZone("a", "z"));
  AddSpot("a");
  EXPECT_TRUE(data_.GetZoneSpots("a").empty());
  data_.ShowZoneColours(true);
  EXPECT_TRUE(map_.colours.empty());
}

TEST_F(GameDataZonesTest, WorkspaceListsWhenTheContextHasNone) {
  Load("context {\n area0 = x\n}\nworkspace {\n zone0 = a\n zone1 = b\n area0 = y\n}\n");
  data_.LoadZones("zone");
  EXPECT_EQ(data_.Zones().Zones().size(), 2u);
  EXPECT_FALSE(data_.IsSameZone("a", "b"));
  // A context zone hides the workspace's lists of the same prefix.
  data_.LoadZones("area");
  ASSERT_EQ(data_.Zones().Zones().size(), 1u);
  EXPECT_EQ(data_.Zones().Zones()[0], (Zone{"x"}));
}

TEST_F(GameDataZonesTest, ASpotInTwoZonesBelongsToTheFirst) {
  Load("context {\n zone0 = a, s\n zone1 = s, b\n}\n");
  data_.LoadZones("zone");
  // The order of the arguments matters: the first zone that holds the second spot must also hold
  // the first one. For s that is zone0, which has a but not b; for b it is zone1, which has s.
  EXPECT_TRUE(data_.IsSameZone("a", "s"));
  EXPECT_FALSE(data_.IsSameZone("b", "s"));
  EXPECT_TRUE(data_.IsSameZone("s", "b"));
}

TEST_F(GameDataZonesTest, SpotsOfAZoneInNameOrder) {
  Load("context {\n zone0 = c, a, q\n zone1 = b\n}\n");
  data_.LoadZones("zone");
  SpotData* a = AddSpot("a");
  AddSpot("b");
  SpotData* c = AddSpot("c");
  // No record exists for q, but its name still finds the zone; the answer leaves it out.
  EXPECT_EQ(data_.GetZoneSpots("q"), (std::vector<SpotData*>{a, c}));
  EXPECT_EQ(data_.GetZoneSpots("c"), (std::vector<SpotData*>{a, c}));
  EXPECT_TRUE(data_.GetZoneSpots("z").empty());
}

TEST_F(GameDataZonesTest, ZoneColoursGoRoundAfterNineteen) {
  std::string script = "context {\n";
  for (int i = 0; i < 20; ++i)
    script += " zone" + std::to_string(i) + " = s" + std::to_string(i) + "\n";
  script += " zone20 = s0, s5\n}\n";
  Load(script);
  data_.LoadZones("zone");
  for (int i = 0; i < 20; ++i) AddSpot("s" + std::to_string(i));

  data_.ShowZoneColours(true);
  struct Case {
    const char* spot;
    std::uint32_t colour;
  };
  // Colours repeat after 19 zones, so zone 19 has the colour of zone 0 and zone 20 that of zone 1.
  // That is why s0 and s5, both listed in zone20, end with the colour of s1.
  for (Case c : {Case{"s1", 0x0000FF}, Case{"s4", 0xFF0000}, Case{"s18", 0x80FF00},
                 Case{"s19", 0xFFFFFF}, Case{"s0", 0x0000FF}, Case{"s5", 0x0000FF}}) {
    const std::vector<std::uint32_t> calls = Colours(c.spot);
    ASSERT_FALSE(calls.empty()) << c.spot;
    // A spot of several zones ends with the colour of the last of them.
    EXPECT_EQ(calls.back(), c.colour) << c.spot;
  }
  EXPECT_EQ(Colours("s0").front(), 0xFFFFFFu);

  data_.ShowZoneColours(false);
  EXPECT_EQ(Colours("s7").back(), 0xFFFFFFFFu);
}

}  // namespace
