// The battle stage: chip definitions read from the game data, tile corners,
// the quarter-view preparation, ground heights and the map edges.

#include <gtest/gtest.h>

#include "FieldTestSupport.h"

namespace {

using fieldtest::MapBytes;
using fieldtest::StageRig;

TEST(StageTest, ChipDefinitionsFollowTheirDefaults) {
  GameData data;
  fieldtest::ReadDefinitions(data, R"(
field plain {
  color = 10, 20, 30
}
field river {
  image = water
  id = wet
  type = coll
  smooth = off
  edge = on
  alt_max = 9
}
field cliff {
  smooth = step
  type = wall2
}
object tall {
  w = 48
  h = 20
}
object sized {
  width = 64
  w = 48
  a = 100
}
object bare {
  type = gate
}
object broken {
  type = break2
  land_base = on
}
object lifted {
  land_base = 12
  no_stop = on
  radius = 0
}
object low {
  type = wall2
  no_wall2 = 30
  no_arc_hit = on
  no_castle_stop = on
  member = a, b
}
)");
  NewGameStage stage;
  stage.LoadChipDefinitions(data, true, nullptr, nullptr);
  const FieldChipDef& plain = stage.fieldChips.at("plain");
  EXPECT_EQ(plain.image, "plain");
  EXPECT_EQ(plain.id, "plain");
  EXPECT_EQ(plain.color, 10u + 20u * 256 + 30u * 65536);
  EXPECT_EQ(plain.smooth, 1);
  EXPECT_EQ(plain.step, 0);
  const FieldChipDef& river = stage.fieldChips.at("river");
  EXPECT_EQ(river.image, "water");
  EXPECT_EQ(river.id, "wet");
  EXPECT_EQ(river.type, ObjectType::Coll);
  EXPECT_EQ(river.smooth, 0);
  EXPECT_EQ(river.edge, 1);
  EXPECT_EQ(river.altMax, 9);
  EXPECT_EQ(river.color, 0u);
  const FieldChipDef& cliff = stage.fieldChips.at("cliff");
  EXPECT_EQ(cliff.smooth, 0);
  EXPECT_EQ(cliff.step, 1);
  EXPECT_EQ(cliff.type, ObjectType::Wall2);

  const ObjectChipDef& tall = stage.objectChips.at("tall");
  EXPECT_EQ(tall.width, 48);
  EXPECT_EQ(tall.height, 20);
  EXPECT_EQ(tall.alpha, 255);
  EXPECT_EQ(tall.radius, 16);
  EXPECT_EQ(tall.landBase, Unset);
  EXPECT_EQ(tall.image, "tall");
  const ObjectChipDef& sized = stage.objectChips.at("sized");
  EXPECT_EQ(sized.width, 64);
  EXPECT_EQ(sized.height, 0);
  EXPECT_EQ(sized.alpha, 100);
  EXPECT_EQ(stage.objectChips.at("bare").type, ObjectType::Break2);
  EXPECT_EQ(stage.objectChips.at("broken").type, ObjectType::Break2);
  EXPECT_EQ(stage.objectChips.at("broken").landBase, 0);
  const ObjectChipDef& lifted = stage.objectChips.at("lifted");
  EXPECT_EQ(lifted.landBase, 12);
  EXPECT_EQ(lifted.noStop, 1);
  EXPECT_EQ(lifted.radius, 16);
  const ObjectChipDef& low = stage.objectChips.at("low");
  EXPECT_EQ(low.noWall2, 30);
  EXPECT_EQ(low.noArcHit, 1);
  EXPECT_EQ(low.noStop, 1);
  EXPECT_EQ(low.member, (std::vector<std::string>{"a", "b"}));
}

TEST(StageTest, ChipSizesLiftsAndAltitudesAreHeldToWhatAFieldHolds) {
  GameData data;
  fieldtest::ReadDefinitions(data, R"(
field peak {
  alt = 2147483647
  alt_max = -2147483647
}
field ordinary {
  alt = 40
  alt_max = -8192
}
object giant {
  w = 2147483647
  h = -2147483647
  radius = 99999999
  land_base = -2147483647
}
object wide {
  width = 8193
  height = 8192
  radius = -8193
  land_base = 8192
}
)");
  NewGameStage stage;
  stage.LoadChipDefinitions(data, true, nullptr, nullptr);
  const FieldChipDef& peak = stage.fieldChips.at("peak");
  EXPECT_EQ(peak.alt, kMostChipExtent);
  EXPECT_EQ(peak.altMax, -kMostChipExtent);
  const FieldChipDef& ordinary = stage.fieldChips.at("ordinary");
  EXPECT_EQ(ordinary.alt, 40);
  EXPECT_EQ(ordinary.altMax, -8192);
  const ObjectChipDef& giant = stage.objectChips.at("giant");
  EXPECT_EQ(giant.width, kMostChipExtent);
  EXPECT_EQ(giant.height, -kMostChipExtent);
  EXPECT_EQ(giant.radius, kMostChipExtent);
  EXPECT_EQ(giant.landBase, -kMostChipExtent);
  const ObjectChipDef& wide = stage.objectChips.at("wide");
  EXPECT_EQ(wide.width, kMostChipExtent);
  EXPECT_EQ(wide.height, 8192);
  EXPECT_EQ(wide.radius, -kMostChipExtent);
  EXPECT_EQ(wide.landBase, 8192);
}

TEST(StageTest, ColourListsPackOneBytePerValue) {
  EXPECT_EQ(PackColour({}), 0u);
  EXPECT_EQ(PackColour({1, 2, 3}), 0x030201u);
  EXPECT_EQ(PackColour({0x1FF}), 0xFFu);
}

TEST(StageTest, TileCornersInBothViews) {
  StageRig flat(false);
  FieldCell cell;
  flat.stage.GetTileCorners(cell, 100, 200);
  EXPECT_EQ(cell.corners[Corner::B][0], 84);
  EXPECT_EQ(cell.corners[Corner::B][1], 184);
  EXPECT_EQ(cell.corners[Corner::D][0], 116);
  EXPECT_EQ(cell.corners[Corner::D][1], 216);

  StageRig quarter(true);
  quarter.Load(MapBytes(1, 1, {"\xFF"}));
  quarter.stage.GetTileCorners(cell, 100, 200);
  EXPECT_EQ(cell.corners[Corner::A][0], 100);
  EXPECT_EQ(cell.corners[Corner::A][1], 183);
  EXPECT_EQ(cell.corners[Corner::B][0], 65);
  EXPECT_EQ(cell.corners[Corner::B][1], 200);
  EXPECT_EQ(cell.corners[Corner::C][1], 217);
  EXPECT_EQ(cell.corners[Corner::D][0], 135);
  EXPECT_EQ(cell.centre, (IntPoint{100, 200}));
}

TEST(StageTest, QuarterViewClampsAltitudesAndRaisesTiles) {
  StageRig rig(true);
  // A hill of altitude 300 among flat grass: smoothed, then clamped.
  FieldChipDef peak = rig.stage.fieldChips["h"];
  peak.name = "p";
  peak.smooth = 0;  // keeps its altitude
  rig.stage.fieldChips["p"] = peak;
  const std::string g("\x00g\xFF", 3), p("\x00p\xFF", 3);
  rig.Load(MapBytes(3, 3, {g, g, g, g, p, g, g, g, g}));
  const FieldCell& top = *rig.stage.GetCellAt(1, 1);
  EXPECT_EQ(top.altitude, 256);
  EXPECT_EQ(top.standing, 1);
  // Its corners were set at its centre raised by the altitude.
  const IntPoint centre = rig.stage.ToStage({48, 48});
  EXPECT_EQ(top.centre, (IntPoint{centre.x, centre.y - 256}));
  // A tile that keeps its altitude takes no part in its neighbours' mean.
  EXPECT_EQ(rig.stage.GetCellAt(1, 0)->altitude, 0);

  // A smoothed hill among grass is pulled down and lifts its neighbours.
  const std::string h("\x00h\xFF", 3);
  rig.Load(MapBytes(3, 3, {g, g, g, g, h, g, g, g, g}));
  EXPECT_GT(rig.stage.GetCellAt(1, 1)->altitude, 0);
  EXPECT_LT(rig.stage.GetCellAt(1, 1)->altitude, 300);
  EXPECT_GT(rig.stage.GetCellAt(1, 0)->altitude, 0);

  // A flat view keeps the altitude as loaded and raises nothing.
  StageRig flat(false);
  flat.stage.fieldChips["p"] = peak;
  flat.Load(MapBytes(3, 3, {g, g, g, g, p, g, g, g, g}));
  EXPECT_EQ(flat.stage.GetCellAt(1, 1)->altitude, 300);
  EXPECT_EQ(flat.stage.GetCellAt(1, 1)->standing, 0);
}

TEST(StageTest, ElevatePointUsesOneHeightPerFourPixelSquareInABoundedTable) {
  StageRig rig(true);
  FieldChipDef low = rig.stage.fieldChips["g"];
  low.name = "m";
  low.alt = 20;
  rig.stage.fieldChips["m"] = low;
  const std::string h("\x00m\xFF", 3);
  rig.Load(MapBytes(4, 4, std::vector<std::string>(16, h)));
  const IntPoint centre = rig.stage.stageCentre;
  const IntPoint first = rig.stage.ElevatePoint(centre.x, centre.y, true);
  const IntPoint second = rig.stage.ElevatePoint(centre.x + 1, centre.y + 1, true);
  EXPECT_EQ(first.y - centre.y, second.y - centre.y - 1);
  EXPECT_EQ(first.y, centre.y + 20);
  const std::size_t entries = rig.stage.HeightEntries();
  EXPECT_GT(entries, 0u);
  for (std::int32_t y = -100; y < rig.stage.stageRect.bottom + 100; y += 3) {
    for (std::int32_t x = -100; x < rig.stage.stageRect.right + 100; x += 7)
      rig.stage.ElevatePoint(x, y, true);
  }
  EXPECT_EQ(rig.stage.HeightEntries(), entries);

  StageRig flat(false);
  flat.Load(MapBytes(4, 4, std::vector<std::string>(16, h)));
  EXPECT_EQ(flat.stage.ElevatePoint(50, 60, true), (IntPoint{50, 60}));
}

TEST(StageTest, CellsInRectOfTheQuarterViewCoverTheRect) {
  StageRig rig(true);
  rig.Load(MapBytes(8, 8, std::vector<std::string>(64, std::string("\x00g\xFF", 3))));
  const auto& cells =
      rig.stage.GetCellsInRect(rig.stage.stageRect.left, rig.stage.stageRect.top,
                               rig.stage.stageRect.right, rig.stage.stageRect.bottom);
  EXPECT_EQ(cells.size(), 64u);
  // Rows from the top, each from its last column.
  EXPECT_EQ(static_cast<FieldCell*>(cells[0])->column, 7);
  EXPECT_EQ(static_cast<FieldCell*>(cells[0])->row, 0);
}

TEST(StageTest, EdgePointTowardFindsTheEdgeInTheDirectionOfTravel) {
  StageRig rig(false);
  rig.Load(MapBytes(10, 10, std::vector<std::string>(100, "\xFF")));
  const IntPoint centre{160, 160};
  EXPECT_EQ(rig.stage.EdgePointToward(centre, {160, 100}), (IntPoint{160, 0}));
  EXPECT_EQ(rig.stage.EdgePointToward(centre, {100, 160}), (IntPoint{0, 160}));
  EXPECT_EQ(rig.stage.EdgePointToward(centre, {160, 200}), (IntPoint{160, 320}));
  EXPECT_EQ(rig.stage.EdgePointToward(centre, {200, 160}), (IntPoint{320, 160}));
}

TEST(StageTest, EdgePointTowardInTheQuarterViewLiesOnTheTurnedEdge) {
  StageRig rig(true);
  rig.Load(MapBytes(10, 10, std::vector<std::string>(100, "\xFF")));
  const IntPoint centre = rig.stage.stageCentre;
  // Map up is up-left on the stage: the top edge of the map.
  const IntPoint up = rig.stage.EdgePointToward(centre, rig.stage.ToStage({160, 100}));
  EXPECT_NEAR(rig.stage.ToScreen(up).y, 0, 2);
  EXPECT_NEAR(rig.stage.ToScreen(up).x, 160, 2);
  // Map right is up-right: the right edge.
  const IntPoint right = rig.stage.EdgePointToward(centre, rig.stage.ToStage({220, 160}));
  EXPECT_NEAR(rig.stage.ToScreen(right).x, 320, 2);
}

}  // namespace
