// The drag pictures: one chip at its own size, a troop's strip of the
// leader and at most seven members, a grid of at most 25 units, chips
// centred or cut to their cells, and nothing for a chip the atlas lacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../system/SystemWindowsSupport.h"
#include "core/image/AtlasChips.h"
#include "core/image/ChipBitmaps.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"
#include "platform/gdi/Bitmap.h"
#include "script/GameData.h"
#include "ui/drag/DragChara.h"
#include "world/unit/UnitData.h"

namespace {

using systemtest::SystemWindowTest;

constexpr std::int32_t kUnits = 30;
constexpr IntPoint kAt{100, 100};

// A distinct opaque colour for unit i.
std::uint32_t ColourOf(std::int32_t i) {
  return 0x000000u | static_cast<std::uint32_t>(40 + 7 * i) << 16 | 0x8000u |
         static_cast<std::uint32_t>(200 - 5 * i);
}

class DragCharaTest : public SystemWindowTest {
 protected:
  void SetUp() override {
    SystemWindowTest::SetUp();
    std::string units;
    for (std::int32_t i = 0; i < kUnits; ++i) {
      units += "unit u" + std::to_string(i) + " {\n  image = c" + std::to_string(i) + "\n}\n";
    }
    units += "unit narrow {\n  image = thin\n}\nunit broad {\n  image = wide\n}\n";
    Build("", units);
    // Unit i's chip: 32 x 32 of its colour in a row of the atlas; a thin
    // chip of 16 and a wide one of 64 whose middle is marked.
    platform::BitmapPtr atlas = platform::Bitmap::Create(32 * kUnits + 80, 32);
    for (std::int32_t i = 0; i < kUnits; ++i) {
      for (std::int32_t y = 0; y < 32; ++y)
        for (std::int32_t x = 0; x < 32; ++x) atlas->At(32 * i + x, y) = 0xFF000000u | ColourOf(i);
      ChipRects()["c" + std::to_string(i)] = ChipRect{32 * i, 0, 32 * i + 32, 32};
    }
    const std::int32_t thin = 32 * kUnits, wide = thin + 16;
    for (std::int32_t y = 0; y < 32; ++y) {
      for (std::int32_t x = 0; x < 16; ++x) atlas->At(thin + x, y) = 0xFF00FF00u;
      for (std::int32_t x = 0; x < 64; ++x)
        atlas->At(wide + x, y) = x >= 16 && x < 48 ? 0xFF0000FFu : 0xFFFF0000u;
    }
    ChipRects()["thin"] = ChipRect{thin, 0, thin + 16, 32};
    ChipRects()["wide"] = ChipRect{wide, 0, wide + 64, 32};
    SetUnitAtlasBitmap(atlas);
    SetAtlasColourKey(AtlasSet::Unit, platform::MakeColour(255, 0, 255));
    for (std::int32_t i = 0; i < kUnits; ++i) AddUnit("u" + std::to_string(i));
    AddUnit("narrow");
    AddUnit("broad");
  }
  void TearDown() override {
    if (manager_.window.view != nullptr) manager_.window.view->RemoveFrontView(&drag_);
    drag_.ReleaseImage();
    ClearChipBitmaps();
    ResetAtlasChips();
    SystemWindowTest::TearDown();
  }
  UnitData& AddUnit(const std::string& id) {
    auto* unit = new UnitData;
    unit->id = unit->definition = id;
    unit->gameData = data_.get();
    data_->units.emplace(id, MakeRecordPtr(unit));
    return *unit;
  }
  // The frame with the drag picture over an empty screen.
  std::vector<std::uint32_t> Shown() {
    manager_.window.view->AddFrontView(&drag_);
    return Render();
  }
  static std::uint32_t At(const std::vector<std::uint32_t>& frame, std::int32_t x, std::int32_t y) {
    return frame[static_cast<std::size_t>(y) * kW + x] & 0xFFFFFF;
  }
  // The middle of cell (column, row) of the picture.
  static std::uint32_t Cell(const std::vector<std::uint32_t>& frame, std::int32_t column,
                            std::int32_t row) {
    return At(frame, kAt.x + 32 * column + 16, kAt.y + 32 * row + 16);
  }

  DragChara drag_;
};

TEST_F(DragCharaTest, ATroopShowsItsLeaderAndSevenMembers) {
  UnitData& leader = *data_->FindUnit("u0");
  for (std::int32_t i = 1; i <= 10; ++i) leader.members.push_back("u" + std::to_string(i));
  drag_.SetTroopImage(kAt.x, kAt.y, leader);
  EXPECT_EQ(drag_.rect, (IntRect{100, 100, 356, 132}));
  const auto frame = Shown();
  for (std::int32_t k = 0; k < 8; ++k) EXPECT_EQ(Cell(frame, k, 0), ColourOf(k)) << k;
  EXPECT_NE(At(frame, 360, 116), ColourOf(8));
}

TEST_F(DragCharaTest, ThirtyUnitsShowTheFirstTwentyFive) {
  std::vector<std::string> names;
  for (std::int32_t i = 0; i < kUnits; ++i) names.push_back("u" + std::to_string(i));
  drag_.SetUnitGridImage(kAt.x, kAt.y, names);
  EXPECT_EQ(drag_.rect, (IntRect{100, 100, 260, 260}));
  const auto frame = Shown();
  for (std::int32_t i = 0; i < 25; ++i) EXPECT_EQ(Cell(frame, i % 5, i / 5), ColourOf(i)) << i;
}

TEST_F(DragCharaTest, ChipsAreCentredOrCutToTheirCells) {
  drag_.SetUnitGridImage(kAt.x, kAt.y, {"narrow", "broad"});
  const auto frame = Shown();
  // The thin chip in the middle 16 pixels of its cell, the key around it.
  EXPECT_EQ(At(frame, kAt.x + 16, kAt.y + 4), 0x00FF00u);
  EXPECT_NE(At(frame, kAt.x + 3, kAt.y + 4), 0x00FF00u);
  // The wide chip's middle 32 pixels.
  EXPECT_EQ(At(frame, kAt.x + 33, kAt.y + 4), 0x0000FFu);
  EXPECT_EQ(At(frame, kAt.x + 62, kAt.y + 4), 0x0000FFu);
}

TEST_F(DragCharaTest, AChipAtItsOwnSizeOrNothing) {
  drag_.SetChipImage(kAt.x, kAt.y, "wide");
  EXPECT_NE(drag_.image, nullptr);
  EXPECT_EQ(drag_.rect, (IntRect{100, 100, 164, 132}));
  drag_.SetChipImage(kAt.x, kAt.y, "none");
  EXPECT_EQ(drag_.image, nullptr);
}

}  // namespace
