/*
 * Builds the drag picture as a texture and sets the rect to its pixel size at the given point. A
 * single chip is uploaded from its own bitmap. The troop and the grid share one path: the units
 * are gathered, a surface is filled with the colour key, the chips are drawn into its cells, and
 * the surface is uploaded and released. Each builder lets go of the old image before anything
 * else.
 */
#include "ui/drag/DragChara.h"

#include "core/files/DataFile.h"
#include "core/image/AtlasChips.h"
#include "core/image/ChipBitmaps.h"
#include "core/image/DibSurface.h"
#include "core/texture/TextureUpload.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/drag/ChipCell.h"
#include "world/unit/UnitData.h"

namespace {

// Each unit's chip in its cell, the cells filled left to right and top to
// bottom, columns to a row.
void DrawCells(DibSurface& picture, const std::vector<const UnitData*>& units,
               std::int32_t columns) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    platform::BitmapPtr chip = GetChipBitmap(units[i]->GetImage(false));
    // A unit without a chip still uses up its cell, so those after it keep their places. In a grid
    // of five columns, index 7 goes to column 2, row 1, at (64, 32).
    if (chip == nullptr) continue;
    const auto cell = static_cast<std::int32_t>(i);
    DrawChipCell(*picture.dc, *chip, cell % columns * kChipCell, cell / columns * kChipCell,
                 kChipCell);
  }
}

}  // namespace

void DragChara::SetChipImage(std::int32_t x, std::int32_t y, const std::string& chipName) {
  ReleaseImage();
  platform::BitmapPtr chip = GetChipBitmap(chipName);
  // The old image is gone already, so an unknown chip shows nothing; rect is not set in that case.
  if (chip == nullptr) return;
  DibSurface surface;
  CreateDibDCWith(surface, chip);
  const std::int32_t w = chip->Width(), h = chip->Height();
  // A chip is a piece of the atlas picture: without room for its texture it
  // is a missing chip.
  image = PictureTextureOrNone(
      CreateTextureFromDib({0, 0, w, h}, surface, AtlasColourKey(AtlasSet::Unit),
                           TextureFrom::Picture),
      ResolveDataPath("image/image.dat"));
  surface.Release();
  rect = {x, y, x + w, y + h};
}

namespace {

// The picture of the cells as the view's image at (x, y).
void TakePicture(DragChara& view, DibSurface& picture, std::int32_t x, std::int32_t y) {
  // The size is read and the texture made before Release gives the surface up.
  const std::int32_t w = picture.bitmap.width, h = picture.bitmap.height;
  view.image = CreateTextureFromDib({0, 0, w, h}, picture, AtlasColourKey(AtlasSet::Unit));
  picture.Release();
  view.rect = {x, y, x + w, y + h};
}

// The ground is the same key TakePicture uploads with, so empty cells and the space around narrow
// chips come out transparent.
DibSurface KeyedPicture(std::int32_t width, std::int32_t height) {
  DibSurface picture;
  CreateDibDC(picture, width, height);
  picture.dc->FillRect({0, 0, width, height}, AtlasColourKey(AtlasSet::Unit));
  return picture;
}

}  // namespace

void DragChara::SetTroopImage(std::int32_t x, std::int32_t y, const UnitData& leader) {
  ReleaseImage();
  std::vector<const UnitData*> troop{&leader};
  for (const std::string& member : leader.members) {
    if (troop.size() >= static_cast<std::size_t>(kTroopCells)) break;
    const UnitData* unit = leader.gameData != nullptr ? leader.gameData->FindUnit(member) : nullptr;
    // A member that is not found takes no cell, and the next one moves up. The strip keeps its
    // full width: a leader with two members found fills cells 0 to 2 and leaves five transparent.
    if (unit != nullptr) troop.push_back(unit);
  }
  DibSurface picture = KeyedPicture(kTroopCells * kChipCell, kChipCell);
  DrawCells(picture, troop, kTroopCells);
  TakePicture(*this, picture, x, y);
}

void DragChara::SetUnitGridImage(std::int32_t x, std::int32_t y,
                                 const std::vector<std::string>& units) {
  ReleaseImage();
  std::vector<const UnitData*> shown;
  GameData* data = CurrentGameData();
  for (const std::string& name : units) {
    // The limit counts units found, not names, so unknown names do not use up the 25 cells.
    // Without game data the list stays empty and the grid is wholly transparent.
    if (shown.size() >= static_cast<std::size_t>(kGridSide * kGridSide)) break;
    if (const UnitData* unit = data != nullptr ? data->FindUnit(name) : nullptr)
      shown.push_back(unit);
  }
  DibSurface picture = KeyedPicture(kGridSide * kChipCell, kGridSide * kChipCell);
  DrawCells(picture, shown, kGridSide);
  TakePicture(*this, picture, x, y);
}
