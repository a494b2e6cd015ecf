// The battle-map reader on byte fixtures: cells, records, separators, and
// the damaged files it refuses.

#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "battle/field/map/MapFile.h"

namespace {

using fieldtest::MapBytes;

// A refused map is reported as a failure but the data is still returned, so callers assert the
// number of cells before they index into them.
MapFileData Parse(const std::vector<std::uint8_t>& bytes) {
  MapFileData data;
  std::string error;
  EXPECT_TRUE(ParseMapFile(bytes, data, error)) << error;
  return data;
}

TEST(MapFileTest, SmallestMapsHoldEmptyCells) {
  // The first two bytes are width and height, and 0xFF closes a cell, so a cell made of that byte
  // alone holds no records.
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
  // The length 13 is given because the literal starts with a zero byte, at which a plain C string
  // would end. The second cell has no zero byte and needs no length. Its kind 0x12 is expected
  // back whole, since the reader does not split it into nibbles.
  const MapFileData data =
      Parse(MapBytes(2, 1, {std::string("\x00grass\xFE\x01tree\xFF", 13), "\x12@\xFF"}));
  ASSERT_EQ(data.cells.size(), 2u);
  const std::vector<MapRecord> first{{0, "grass"}, {1, "tree"}};
  EXPECT_EQ(data.cells[0], first);
  const std::vector<MapRecord> second{{0x12, "@"}};
  EXPECT_EQ(data.cells[1], second);
}

TEST(MapFileTest, EmptyNamesAndTrailingBytes) {
  // Kind 5 followed at once by 0xFF is a record with an empty name, not an empty cell. The next
  // 0xFF is the second cell, and the two bytes after it are ignored because width x height cells
  // have been read.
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
  // Leaving out the last character gives 255, the longest name accepted, against 256 in the
  // refused map.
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
      // A refused map hands over no cells at all, even where a whole cell had been read before the
      // damage, as in the row that ends before the last cell.
      EXPECT_TRUE(data.cells.empty()) << c.what;
    }
  }
}

TEST(MapFileTest, RecordsPastACellsBoundAreReadOverAndTheNextCellsKept) {
  using MapFileLimits::kMostRecordsInCell;
  // The first cell: a floor and more objects than a cell keeps; then a
  // marker in the second cell.
  std::string first("\x00g", 2);
  // With the floor this makes the bound plus 11 records. The floor and the first objects fill the
  // bound, and 11 are counted as ignored.
  for (std::size_t i = 0; i < kMostRecordsInCell + 10; ++i) first += std::string("\xFE\x01t", 3);
  first += "\xFF";
  const MapFileData data = Parse(MapBytes(2, 1, {first, "\x02@\xFF"}));
  ASSERT_EQ(data.cells.size(), 2u);
  ASSERT_EQ(data.cells[0].size(), kMostRecordsInCell);
  EXPECT_EQ(data.cells[0][0], (MapRecord{0, "g"}));
  EXPECT_EQ(data.cells[0].back(), (MapRecord{1, "t"}));
  EXPECT_EQ(data.ignoredRecords, 11u);
  // Ignored records still have to be read through to the cell's 0xFF, or the second cell would
  // start in the middle of the first.
  EXPECT_EQ(data.cells[1], (std::vector<MapRecord>{{2, "@"}}));
}

TEST(MapFileTest, RecordsPastTheMapsBoundAreReadOverInFileOrder) {
  using MapFileLimits::kMostRecords;
  // The largest map with five records in every cell: the first cells keep
  // theirs until the map holds its most, the later cells are read empty.
  const std::string cell("\x00g\xFE\x01t\xFE\x01t\xFE\x01t\xFE\x02p\xFF", 15);
  const std::vector<std::string> cells(255 * 255, cell);
  const MapFileData data = Parse(MapBytes(255, 255, cells));
  ASSERT_EQ(data.cells.size(), cells.size());
  std::size_t kept = 0;
  for (const std::vector<MapRecord>& records : data.cells) kept += records.size();
  EXPECT_EQ(kept, kMostRecords);
  // The map asks for 5 x 65025 = 325125 records, and whatever is not kept must appear in this
  // count.
  EXPECT_EQ(data.ignoredRecords, 5 * cells.size() - kMostRecords);
  // The division rounds down, so this is the last cell certain to be whole; the one after it may
  // be kept in part.
  EXPECT_EQ(data.cells[kMostRecords / 5 - 1].size(), 5u);
  EXPECT_TRUE(data.cells.back().empty());
}

}  // namespace
