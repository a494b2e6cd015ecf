/*
 * Empties the face, icon strip, flag, chip and picture caches in one call.
 */
#include "core/BitmapCaches.h"

#include "core/ChipBitmaps.h"
#include "core/FaceBitmaps.h"
#include "core/FlagBitmaps.h"
#include "core/IconStrips.h"
#include "core/PictureCache.h"

void ClearBitmapCaches() {
  ClearFaceBitmaps();
  ClearIconStrips();
  ClearFlagBitmaps();
  ClearChipBitmaps();
  ClearPictureCache();
}
