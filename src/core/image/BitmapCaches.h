#pragma once

// The caches of GDI bitmaps by name: faces, composed skill icons, flag
// halves, single atlas chips and pictures. Every named bitmap is decoded once
// and then served from its cache; only pictures are evicted. A missing file is
// looked for again at the next request; a file that could not be decoded is
// tried again once it changes (core/image/FailedPictures.h). What the caches keep
// counts against the picture budget (core/image/PictureBudget.h) and is
// given back when they are emptied.

// Empties every cache (shutdown and tests).
void ClearBitmapCaches();
