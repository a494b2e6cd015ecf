#pragma once

// The caches of GDI bitmaps by name: faces, composed skill icons, flag
// halves, single atlas chips and pictures. Every named bitmap is decoded once
// and then served from its cache; only pictures are evicted. Failures are not
// remembered: the next request tries the file again.

// Empties every cache (shutdown and tests).
void ClearBitmapCaches();
