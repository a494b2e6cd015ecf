// The map loader: cells, objects and markers on the stage, castles, home
// and named points, edge tiles, blocked cells, the mini-map, grid mode and
// damaged maps.

#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "battle/field/objects/Castler.h"
#include "core/Unset.h"
#include "core/image/ImageAtlas.h"

namespace {

using fieldtest::MapBytes;
using fieldtest::StageRig;

std::string Marker(std::uint8_t kind, const std::string& name) {
  return std::string(1, static_cast<char>(kind)) + name + "\xFF";
}

TEST(MapLoaderTest, MissingOrDamagedMapGivesAnEmptySixtyBySixtyMap) {
  StageRig rig(false);
  MapLoadRequest request;
  request.mapName = "no_such_map_here";
  rig.stage.LoadMap(request);
  EXPECT_EQ(rig.stage.mapWidth, 60);
  EXPECT_EQ(rig.stage.mapHeight, 60);
  EXPECT_TRUE(rig.stage.lastLoadError.empty());
  EXPECT_TRUE(rig.stage.mapObjects.empty());
  EXPECT_EQ(rig.stage.home1.stage, (IntPoint{960, 960}));
  EXPECT_TRUE(IsChipEmpty(rig.stage.GetCellAt(0, 0)->floorChip));

  for (const std::vector<std::uint8_t>& damaged :
       {std::vector<std::uint8_t>{0x00, 0x03},
        std::vector<std::uint8_t>{0x03, 0x03, 0x00, 'g', 0xFE}}) {
    rig.Load(damaged);
    EXPECT_EQ(rig.stage.mapWidth, 60);
    EXPECT_EQ(rig.stage.mapHeight, 60);
    EXPECT_FALSE(rig.stage.lastLoadError.empty());
    EXPECT_TRUE(rig.stage.mapObjects.empty());
  }
}

TEST(MapLoaderTest, FloorAndObjectInOneCell) {
  StageRig rig(false);
  rig.Load(MapBytes(2, 1, {std::string("\x00g\xFE\x01t\xFF", 6), "\xFF"}));
  const FieldCell& first = *rig.stage.GetCellAt(0, 0);
  EXPECT_EQ(first.chipName, "g");
  EXPECT_FALSE(IsChipEmpty(first.floorChip));
  EXPECT_TRUE(rig.stage.GetCellAt(0, 1)->chipName.empty());
  ASSERT_EQ(rig.stage.mapObjects.size(), 1u);
  auto* tree = dynamic_cast<Block*>(rig.stage.mapObjects[0]);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->centreX, 16);
  EXPECT_EQ(tree->footY, 16);
  EXPECT_TRUE(rig.model->IsBlockedCell(0, 0));
  EXPECT_FALSE(rig.model->IsBlockedCell(0, 1));
  // Flat corners: B top-left, A top-right, C bottom-left, D bottom-right.
  EXPECT_EQ(first.corners[Corner::B][0], 0);
  EXPECT_EQ(first.corners[Corner::B][1], 0);
  EXPECT_EQ(first.corners[Corner::D][0], 32);
  EXPECT_EQ(first.corners[Corner::D][1], 32);
  EXPECT_EQ(first.firstSortKey, 1);
}

TEST(MapLoaderTest, HomePointMarkersByViewAndFlags) {
  struct Case {
    bool quarter;
    std::uint8_t kind;
    std::int32_t facing;
    std::uint8_t gathered;
  };
  const Case cases[] = {
      {false, 0x12, 0, 0},      // facing 0 in the flat view
      {true, 0x12, 1, 0},       // turned one step in the quarter view
      {false, 0x22, Unset, 1},  // only the gathered flag
      {false, 0x35, 3, 1},      // both
      {false, 0x10, 6, 0},      // low nibble 0: a true modulo gives 6
      {true, 0x11, 0, 0},       // low nibble 1 in the quarter view: 7 + 1 -> 0
      {false, 0x45, Unset, 0},  // flags 4: neither
  };
  for (const Case& c : cases) {
    StageRig rig(c.quarter);
    rig.Load(MapBytes(2, 2, {"\xFF", Marker(c.kind, "@"), "\xFF", "\xFF"}));
    EXPECT_EQ(rig.stage.home1.facing, c.facing) << std::hex << int{c.kind};
    EXPECT_EQ(rig.stage.home1.gathered, c.gathered) << std::hex << int{c.kind};
    EXPECT_EQ(rig.stage.home1.map, (IntPoint{48, 16}));
    EXPECT_EQ(rig.stage.home1.stage, rig.stage.ToStage({48, 16}));
  }
}

TEST(MapLoaderTest, CastleNamedAndSecondHomePoints) {
  StageRig rig(false);
  rig.Load(MapBytes(3, 2,
                    {Marker(0x12, "@2"), Marker(0x02, "@0"), Marker(0x14, "@12"),
                     Marker(0x02, "@a"), Marker(0x1A, "@@"), Marker(0x24, "alnos")}));
  ASSERT_EQ(rig.stage.castles.size(), 3u);
  EXPECT_EQ(rig.stage.castles[0]->number, -1);
  EXPECT_EQ(rig.stage.castles[1]->number, 0);
  EXPECT_EQ(rig.stage.castles[1]->facing, Unset);
  EXPECT_EQ(rig.stage.castles[2]->number, 2);
  EXPECT_EQ(rig.stage.castles[2]->facing, 0);
  EXPECT_EQ(rig.stage.castles[2]->x, 16);
  // Castle -1 stands at the first home point (the map's centre here).
  EXPECT_EQ(rig.stage.castles[0]->x, rig.stage.home1.stage.x);

  ASSERT_EQ(rig.stage.namedPoints.size(), 3u);
  EXPECT_EQ(rig.stage.namedPoints[0].name, "@12");
  EXPECT_EQ(rig.stage.namedPoints[1].name, "@a");
  EXPECT_EQ(rig.stage.namedPoints[2].name, "alnos");
  EXPECT_EQ(rig.stage.namedPoints[2].facing, 2);
  EXPECT_EQ(rig.stage.namedPoints[2].flags, 2);
  EXPECT_EQ(rig.stage.home2.stage, (IntPoint{48, 48}));
  EXPECT_EQ(rig.stage.home2.facing, 0);  // 0x1A: (10 - 2) mod 8

  // Without castle markers no castle -1 is added; a second load forgets the
  // first map's points and objects.
  rig.Load(MapBytes(1, 1, {std::string("\x01t\xFF", 3)}));
  EXPECT_TRUE(rig.stage.castles.empty());
  EXPECT_TRUE(rig.stage.namedPoints.empty());
  EXPECT_EQ(rig.stage.home2.stage.x, Unset);
  EXPECT_EQ(rig.stage.mapObjects.size(), 1u);
}

TEST(MapLoaderTest, EdgeTileMasks) {
  // Water cells surrounded by grass on the given sides take the identity
  // followed by the suffix; masks with opposite or three sides keep theirs.
  struct Case {
    std::vector<std::string> cells;  // 3 x 3, the centre is checked
    const char* image;               // expected chip, null: the plain water
  };
  const std::string g("\x00g\xFF", 3), w("\x00w\xFF", 3);
  const Case cases[] = {
      {{w, g, w, w, w, w, w, w, w}, "wN"},    {{w, w, w, g, w, w, w, w, w}, "wW"},
      {{w, g, w, g, w, w, w, w, w}, "wNW"},   {{w, w, w, w, w, w, w, g, w}, "wS"},
      {{w, w, w, g, w, w, w, g, w}, "wSW"},   {{w, w, w, w, w, g, w, w, w}, "wE"},
      {{w, g, w, w, w, g, w, w, w}, "wNE"},   {{w, w, w, w, w, g, w, g, w}, "wSE"},
      {{w, g, w, w, w, w, w, g, w}, nullptr}, {{w, g, w, g, w, g, w, w, w}, nullptr},
      {{w, w, w, w, w, w, w, w, w}, nullptr},
  };
  // Distinct coordinates per image so that the chosen chip shows.
  const char* names[] = {"wN", "wW", "wNW", "wS", "wSW", "wE", "wNE", "wSE"};
  float u = 0.3f;
  for (const char* name : names) {
    SetChipUV(name, ChipUV{u, 0, u + 0.01f, 0.01f, 0.01f, 0.01f});
    u += 0.05f;
  }
  for (const Case& c : cases) {
    StageRig rig(false);
    rig.Load(MapBytes(3, 3, c.cells));
    const ChipUV expected = GetChipUV(c.image != nullptr ? c.image : "w");
    EXPECT_EQ(rig.stage.GetCellAt(1, 1)->floorChip, expected) << (c.image ? c.image : "plain");
  }
}

TEST(MapLoaderTest, FloorMembersArePickedPerCell) {
  StageRig rig(false);
  FieldChipDef forest = rig.stage.fieldChips["g"];
  forest.name = "f";
  forest.member = {"t", "d"};
  rig.stage.fieldChips["f"] = forest;
  std::vector<std::string> cells(40, std::string("\x00"
                                                 "f\xFF",
                                                 3));
  rig.Load(MapBytes(40, 1, cells));
  ASSERT_EQ(rig.stage.mapObjects.size(), 40u);
  std::size_t trees = 0;
  for (Chara* object : rig.stage.mapObjects) {
    trees += object->battleFlags[BattleFlag::BlocksMovement];
  }
  EXPECT_GT(trees, 0u);
  EXPECT_LT(trees, 40u);
}

TEST(MapLoaderTest, BlockingMarkersFloorsAndLargePictures) {
  StageRig rig(false);
  rig.Load(MapBytes(4, 4,
                    {Marker(0x02, "#"), std::string("\x00w\xFF", 3), "\xFF", "\xFF",  //
                     "\xFF",
                     std::string("\x01"
                                 "b\xFF",
                                 3),
                     "\xFF", "\xFF",                  //
                     "\xFF", "\xFF", "\xFF", "\xFF",  //
                     "\xFF", "\xFF", "\xFF", "\xFF"}));
  EXPECT_TRUE(rig.model->IsBlockedCell(0, 0));  // "#"
  EXPECT_TRUE(rig.model->IsBlockedCell(0, 1));  // water: a coll floor
  // The 64 x 64 house standing on cell (1, 1): probes every 16 pixels over
  // its footprint reach columns 1..2 and rows 0..2.
  for (std::int32_t row = 0; row <= 2; ++row) {
    EXPECT_TRUE(rig.model->IsBlockedCell(row, 1)) << row;
    EXPECT_TRUE(rig.model->IsBlockedCell(row, 2)) << row;
  }
  EXPECT_FALSE(rig.model->IsBlockedCell(1, 0));
  EXPECT_FALSE(rig.model->IsBlockedCell(1, 3));
  EXPECT_FALSE(rig.model->IsBlockedCell(3, 3));
  // The picture itself blocks nothing; its footprint's blockers do.
  std::size_t pictures = 0;
  for (Chara* object : rig.stage.mapObjects) {
    if (object->battleFlags[BattleFlag::BlocksMovement] == 0) ++pictures;
  }
  EXPECT_EQ(pictures, 1u);
}

TEST(MapLoaderTest, MiniMapPaintsFloorsAndObjects) {
  StageRig rig(false);
  rig.Load(MapBytes(2, 1, {std::string("\x00g\xFF", 3), "\xFF"}));
  // A 2 x 1 map gets a 150 x 75 mini-map: 75 pixels a cell.
  EXPECT_EQ(rig.stage.miniMap.width, 150);
  EXPECT_EQ(rig.stage.miniMap.height, 75);
  EXPECT_EQ(rig.stage.miniMap.At(10, 10), 0x00FF00u);
  EXPECT_EQ(rig.stage.miniMap.At(100, 10), MiniMapGrid::kUnpainted);
  rig.Load(MapBytes(2, 1, {std::string("\x00g\xFE\x01t\xFF", 6), "\xFF"}));
  // A wall paints one pixel beyond the floor's block.
  EXPECT_EQ(rig.stage.miniMap.At(75, 10), 0x404040u);
  EXPECT_EQ(rig.stage.miniMap.At(76, 10), MiniMapGrid::kUnpainted);
}

TEST(MapLoaderTest, MiniMapBlocksReachTheLastWholePixelBelowTheirEnd) {
  StageRig rig(false);
  // 7 x 1 cells on a 150 x 21 mini-map: a cell is 21.43 pixels wide, so the
  // second cell's block starts at 22 and covers 22 pixels, to 43.
  std::vector<std::string> cells(7, "\xFF");
  cells[1] = std::string("\x00g\xFF", 3);
  rig.Load(MapBytes(7, 1, cells));
  ASSERT_EQ(rig.stage.miniMap.width, 150);
  ASSERT_EQ(rig.stage.miniMap.height, 21);
  EXPECT_EQ(rig.stage.miniMap.At(21, 0), MiniMapGrid::kUnpainted);
  EXPECT_EQ(rig.stage.miniMap.At(22, 0), 0x00FF00u);
  EXPECT_EQ(rig.stage.miniMap.At(43, 20), 0x00FF00u);
  EXPECT_EQ(rig.stage.miniMap.At(44, 0), MiniMapGrid::kUnpainted);
  // A wall reaches one pixel further on every side: from 21 to 44.
  cells[1] = std::string("\x01t\xFF", 3);
  rig.Load(MapBytes(7, 1, cells));
  EXPECT_EQ(rig.stage.miniMap.At(20, 0), MiniMapGrid::kUnpainted);
  EXPECT_EQ(rig.stage.miniMap.At(21, 0), 0x404040u);
  EXPECT_EQ(rig.stage.miniMap.At(44, 20), 0x404040u);
  EXPECT_EQ(rig.stage.miniMap.At(45, 0), MiniMapGrid::kUnpainted);
}

TEST(MapLoaderTest, MiniMapFillKeepsToTheGrid) {
  struct Case {
    std::int32_t left, top, right, bottom;
    std::uint32_t painted;  // pixels painted of the 4 x 3 grid
  };
  const Case cases[] = {
      {-5, -5, 99, 99, 12}, {1, 1, 3, 2, 2},  {-2, 0, 1, 1, 1}, {3, 2, 9, 9, 1},
      {2, 0, 2, 3, 0},      {3, 0, 1, 3, 0},  {4, 0, 9, 3, 0},  {0, 3, 4, 9, 0},
      {0, -9, 4, 0, 0},     {-9, 0, 0, 3, 0}, {0, 0, 4, 3, 12}, {1, -1, 2, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.left << "," << c.top << " to " << c.right << "," << c.bottom);
    MiniMapGrid grid;
    grid.Reset(4, 3, 0);
    grid.Fill(c.left, c.top, c.right, c.bottom, 7);
    std::uint32_t painted = 0;
    for (std::int32_t y = 0; y < 3; ++y) {
      for (std::int32_t x = 0; x < 4; ++x) {
        const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        EXPECT_EQ(grid.At(x, y), inside ? 7u : 0u) << x << "," << y;
        painted += grid.At(x, y) == 7 ? 1 : 0;
      }
    }
    EXPECT_EQ(painted, c.painted);
    EXPECT_EQ(grid.pixels.size(), 12u);
  }
}

TEST(MapLoaderTest, GridModeSkipsMiniMapAndPreparationAndBuildsTheGraphOnlyWhenAsked) {
  StageRig rig(true);
  const auto bytes = MapBytes(2, 1, {std::string("\x00h\xFF", 3), std::string("\x00g\xFF", 3)});
  rig.Load(bytes, true, false);
  EXPECT_EQ(rig.stage.miniMap.width, 0);
  EXPECT_FALSE(rig.stage.IsQuarter());
  EXPECT_EQ(rig.stage.GetCellAt(0, 0)->altitude, 300);  // not smoothed or clamped
  EXPECT_TRUE(rig.model->Regions().empty());
  rig.Load(bytes, true, true);
  EXPECT_FALSE(rig.model->Regions().empty());
}

}  // namespace
