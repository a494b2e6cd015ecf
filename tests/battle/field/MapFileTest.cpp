// The battle-map reader on byte fixtures: cells, records, separators, and
// the damaged files it refuses.

#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "battle/field/map/MapFile.h"

namespace {

using fieldtest::MapBytes;

MapFileData Parse(const std::vector<std::uint8_t>& bytes) {
  MapFileData data;
  std::string error;
  EXPECT_TRUE(ParseMapFile(bytes, data, error)) << error;
  return data;
}

TEST(MapFileTest, SmallestMapsHoldEmptyCells) {
  const MapFileData one = Parse({0x01, 0x01, 0xFF});
  EXPECT_EQ(one.width, 1);
  EXPECT_EQ(one.height, 1);
  ASSERT_EQ(one.cells.size(), 1u);
  EXPECT_TRUE(one.cells[0].empty());

  const MapFileData two = Parse({0x02, 0x01, 0xFF, 0xFF});
  ASSERT_EQ(two.cells.size(), 2u);
  EXPECT_TRUE(two.cells[0].empty());
  EXPECT_TRUE(two.cells[1].empty());
}

TEST(MapFileTest, FloorAndObjectShareACellAndTheNextByteStartsTheNextCell) {
  const MapFileData data =
      Parse(MapBytes(2, 1, {std::string("\x00grass\xFE\x01tree\xFF", 13), "\x12@\xFF"}));
  ASSERT_EQ(data.cells.size(), 2u);
  const std::vector<MapRecord> first{{0, "grass"}, {1, "tree"}};
  EXPECT_EQ(data.cells[0], first);
  const std::vector<MapRecord> second{{0x12, "@"}};
  EXPECT_EQ(data.cells[1], second);
}

TEST(MapFileTest, EmptyNamesAndTrailingBytes) {
  const MapFileData data = Parse({0x01, 0x02, 0x05, 0xFF, 0xFF, 0xAA, 0xBB});
  ASSERT_EQ(data.cells.size(), 2u);
  const std::vector<MapRecord> marker{{0x05, ""}};
  EXPECT_EQ(data.cells[0], marker);
  EXPECT_TRUE(data.cells[1].empty());
}

TEST(MapFileTest, DamagedMapsAreRefused) {
  const std::string longName(256, 'a');
  std::vector<std::uint8_t> tooLong{0x01, 0x01, 0x00};
  tooLong.insert(tooLong.end(), longName.begin(), longName.end());
  tooLong.push_back(0xFF);
  std::vector<std::uint8_t> longest{0x01, 0x01, 0x00};
  longest.insert(longest.end(), longName.begin(), longName.end() - 1);
  longest.push_back(0xFF);

  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool good;
  } cases[] = {
      {"nothing", {}, false},
      {"only a width", {0x01}, false},
      {"width 0", {0x00, 0x05, 0xFF}, false},
      {"height 0", {0x05, 0x00}, false},
      {"ends before the last cell", {0x02, 0x01, 0xFF}, false},
      {"ends inside a name", {0x01, 0x01, 0x00, 'g', 'r'}, false},
      {"ends after a 0xFE separator", {0x01, 0x01, 0x00, 'g', 0xFE}, false},
      {"ends after a kind byte", {0x01, 0x01, 0x00}, false},
      {"a 256-byte name", tooLong, false},
      {"a 255-byte name", longest, true},
  };
  for (const auto& c : cases) {
    MapFileData data;
    std::string error;
    EXPECT_EQ(ParseMapFile(c.bytes, data, error), c.good) << c.what;
    if (!c.good) {
      EXPECT_FALSE(error.empty()) << c.what;
      EXPECT_TRUE(data.cells.empty()) << c.what;
    }
  }
}

}  // namespace
