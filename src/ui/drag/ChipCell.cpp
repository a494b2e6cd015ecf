/*
 * Copies one chip into one cell at its own scale, cutting off what does not fit.
 */
#include "ui/drag/ChipCell.h"

#include <algorithm>

#include "core/image/AtlasChips.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DrawContext.h"

void DrawChipCell(platform::DrawContext& dc, const platform::Bitmap& chip, std::int32_t left,
                  std::int32_t top, std::int32_t cellHeight) {
  const std::int32_t width = std::min(chip.Width(), kChipCell);
  const std::int32_t height = std::min(chip.Height(), cellHeight);
  if (width <= 0 || height <= 0) return;
  // At most one of the two offsets is above zero: a 24-pixel chip lands 4 pixels in, a 48-pixel
  // one is read from column 8.
  dc.TransparentBlt(left + (kChipCell - width) / 2, top, width, height, &chip,
                    (chip.Width() - width) / 2, 0, width, height, AtlasColourKey(AtlasSet::Unit));
}
