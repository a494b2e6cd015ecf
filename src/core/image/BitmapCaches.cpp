/*
 * Empties the bitmap caches together and forgets which pictures failed to decode, so that later
 * requests start afresh.
 */
#include "core/image/BitmapCaches.h"

#include "core/image/ChipBitmaps.h"
#include "core/image/FaceBitmaps.h"
#include "core/image/FailedPictures.h"
#include "core/image/FlagBitmaps.h"
#include "core/image/IconStrips.h"
#include "core/image/PictureCache.h"

void ClearBitmapCaches() {
  ClearFaceBitmaps();
  ClearIconStrips();
  ClearFlagBitmaps();
  ClearChipBitmaps();
  ClearPictureCache();
  ForgetUndecodable();
}
