// Maps past the reader's bounds: a file refused from its size, damaged
// headers and cells, and maps that ask for more objects and points than a
// map makes, whose excess is ignored in file order.

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "FieldTestSupport.h"
#include "battle/field/map/MapFile.h"
#include "core/loop/Options.h"
#include "support/TempDir.h"

namespace {

using fieldtest::MapBytes;
using fieldtest::StageRig;

namespace fs = std::filesystem;

const std::string kGrass("\x00g\xFF", 3);

bool IsEmptyDefaultMap(const NewGameStage& stage) {
  return stage.mapWidth == 60 && stage.mapHeight == 60 && stage.mapObjects.empty() &&
         stage.namedPoints.empty();
}

// A scenario folder in a temporary folder, holding maps.
class MapFileFolder : public testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    ScenarioFolder = "scen/";
    cwd_ = std::make_unique<testsupport::ScopedCurrentDir>(dir_.Path());
  }
  void TearDown() override {
    cwd_.reset();
    ResetOptions();
  }
  // A 3 x 3 map of grass, then zeros to `size` bytes (a sparse file).
  void PutMap(const std::string& name, std::uintmax_t size) {
    std::vector<std::uint8_t> bytes = MapBytes(3, 3, std::vector<std::string>(9, kGrass));
    const fs::path path =
        dir_.Write("scen/stage/" + name + ".map", std::string(bytes.begin(), bytes.end()));
    fs::resize_file(path, size);
  }
  void LoadNamed(StageRig& rig, const std::string& name) {
    MapLoadRequest request;
    request.mapName = name;
    rig.stage.LoadMap(request);
  }

  testsupport::TempDir dir_;
  std::unique_ptr<testsupport::ScopedCurrentDir> cwd_;
};

TEST_F(MapFileFolder, AFileLargerThanTheBoundLoadsAsADamagedMapAndIsNamed) {
  StageRig rig(false);
  PutMap("within", MapFileLimits::kMostFileBytes);
  LoadNamed(rig, "within");
  EXPECT_EQ(rig.stage.mapWidth, 3) << "the bytes after the last cell are not the map's";
  EXPECT_TRUE(rig.stage.lastLoadError.empty());

  PutMap("past", MapFileLimits::kMostFileBytes + 1);
  DebugMode = true;
  testing::internal::CaptureStderr();
  LoadNamed(rig, "past");
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(IsEmptyDefaultMap(rig.stage));
  EXPECT_FALSE(rig.stage.lastLoadError.empty());
  EXPECT_NE(told.find("stage/past.map"), std::string::npos) << told;
}

TEST(MapBoundsTest, DamagedHeadersAndCellsLoadAsTheEmptyMap) {
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"no cells across", {0x00, 0xFF, 0xFF}},
      {"no cells down", {0xFF, 0x00}},
      {"the largest map, its cells cut short", MapBytes(255, 255, {"\xFF", kGrass})},
      {"cut inside a record", MapBytes(2, 1, {"\xFF", std::string("\x01t", 2)})},
  };
  StageRig rig(false);
  for (const auto& c : cases) {
    rig.Load(c.bytes);
    EXPECT_TRUE(IsEmptyDefaultMap(rig.stage)) << c.what;
    EXPECT_FALSE(rig.stage.lastLoadError.empty()) << c.what;
  }
}

TEST(MapBoundsTest, ObjectsPastACellsBoundAreIgnored) {
  StageRig rig(false);
  std::string crowded("\x00g", 2);
  for (int i = 0; i < 2000; ++i) crowded += std::string("\xFE\x01t", 3);
  crowded += "\xFF";
  rig.Load(MapBytes(2, 1, {crowded, std::string("\x01t\xFF", 3)}));
  EXPECT_TRUE(rig.stage.lastLoadError.empty());
  // The floor and the first objects of the crowded cell, and the next
  // cell's object.
  EXPECT_EQ(rig.stage.mapObjects.size(), MapFileLimits::kMostRecordsInCell - 1 + 1);
  EXPECT_TRUE(rig.model->IsBlockedCell(0, 1));
}

TEST(MapBoundsTest, ObjectsPastTheMapsBoundAreIgnoredInFileOrder) {
  StageRig rig(false);
  // Water blocks its cell and grows a tree: with three trees more, five
  // objects a cell from four records, on a square map whose records the
  // map keeps but whose objects it would make past its bound.
  constexpr std::int32_t kSide = [] {
    std::int32_t side = 1;
    while (std::size_t(side + 1) * (side + 1) * 4 <= MapFileLimits::kMostRecords) ++side;
    return side;
  }();
  static_assert(std::size_t{kSide} * kSide * 5 > NewGameStage::kMostMapObjects);
  FieldChipDef wood = rig.stage.fieldChips["w"];
  wood.name = wood.id = "W";
  wood.member = {"t"};
  rig.stage.fieldChips["W"] = wood;
  const std::string cell("\x00W\xFE\x01t\xFE\x01t\xFE\x01t\xFF", 12);
  rig.Load(MapBytes(kSide, kSide, std::vector<std::string>(std::size_t{kSide} * kSide, cell)));
  EXPECT_TRUE(rig.stage.lastLoadError.empty());
  EXPECT_EQ(rig.stage.mapObjects.size(), NewGameStage::kMostMapObjects);
  const std::int32_t full = NewGameStage::kMostMapObjects / 5;  // cells made whole
  EXPECT_TRUE(rig.model->IsBlockedCell((full - 1) / kSide, (full - 1) % kSide));
  EXPECT_FALSE(rig.model->IsBlockedCell(kSide - 1, kSide - 1));
  EXPECT_EQ(rig.stage.GetCellAt(kSide - 1, kSide - 1)->chipName, "W")
      << "floors are cells, not objects";
  DestroyBlockPool();
  CreateBlockPool();
}

TEST(MapBoundsTest, MarkersPastTheBoundAreIgnoredInFileOrder) {
  StageRig rig(false);
  std::vector<std::string> cells(100 * 100, "\x02p\xFF");
  cells[0] = "\x02@1\xFF";
  cells[1] = "\x02@2\xFF";
  cells[2] = "\x02@\xFE\x02#\xFF";  // a home point and a blocker: no named points
  cells.back() = "\x02@@\xFF";
  rig.Load(MapBytes(100, 100, cells));
  ASSERT_TRUE(rig.stage.lastLoadError.empty());
  // Two castle points (and the home point's castle) and the first named
  // points.
  ASSERT_EQ(rig.stage.castles.size(), 3u);
  EXPECT_EQ(rig.stage.namedPoints.size(), NewGameStage::kMostMarkers - 2);
  // Cells 3 to 8192 hold the named points kept.
  const auto last = static_cast<std::int32_t>(NewGameStage::kMostMarkers);
  EXPECT_EQ(rig.stage.namedPoints.back().x, last % 100 * 32 + 16);
  EXPECT_EQ(rig.stage.namedPoints.back().y, last / 100 * 32 + 16);
  EXPECT_EQ(rig.stage.home1.map, (IntPoint{2 * 32 + 16, 16}));
  EXPECT_NE(rig.stage.home2.stage.x, Unset) << "a home point is no marker of the bound";
  EXPECT_TRUE(rig.model->IsBlockedCell(0, 2));
}

TEST(MapBoundsTest, APictureLargerThanTheMapCoversTheMapOnly) {
  for (bool quarter : {false, true}) {
    StageRig rig(quarter);
    ObjectChipDef huge = rig.stage.objectChips["b"];
    huge.name = "B";
    huge.width = std::numeric_limits<std::int32_t>::max();
    huge.height = std::numeric_limits<std::int32_t>::max();
    rig.stage.objectChips["B"] = huge;
    // The picture stands on the last row: it reaches up over every row,
    // and across the whole width.
    std::vector<std::string> cells(20 * 20, kGrass);
    cells[19 * 20 + 10] = std::string(
        "\x00g\xFE\x01"
        "B\xFF",
        6);
    rig.Load(MapBytes(20, 20, cells));
    ASSERT_TRUE(rig.stage.lastLoadError.empty()) << quarter;
    EXPECT_TRUE(rig.model->IsBlockedCell(19, 10)) << quarter;
    EXPECT_TRUE(rig.model->IsBlockedCell(0, 0)) << quarter;
    if (!quarter) {
      for (std::int32_t row = 0; row < 20; ++row) {
        for (std::int32_t column = 0; column < 20; ++column)
          EXPECT_TRUE(rig.model->IsBlockedCell(row, column)) << row << " " << column;
      }
    }
    // The picture and a blocker on each 16-pixel point of the field at most
    // (a 32-pixel cell holds four; the quarter view's stretched cell five).
    EXPECT_LE(rig.stage.mapObjects.size(), 1u + 20 * 20 * 5) << quarter;
  }
}

}  // namespace
