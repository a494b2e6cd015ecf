/*
 * Draws frames, crosses and stretched images straight into the caller's draw context. Images come
 * from a cache that all callers share, and DrawBarButton falls back to a plain fill when
 * DrawBarImage returns false.
 */
#include "battle/ui/windows/BarDrawing.h"

#include <algorithm>
#include <map>
#include <memory>

#include "campaign/select/WindowBits.h"
#include "core/files/DataFile.h"
#include "core/image/DibSurface.h"
#include "core/image/ImageFile.h"

namespace {

// Images loaded once per path; a path that failed stays empty.
const DibSurface* CachedImage(const std::string& path) {
  static std::map<std::string, std::unique_ptr<DibSurface>> cache;
  auto it = cache.find(path);
  if (it == cache.end()) {
    auto surface = std::make_unique<DibSurface>();
    // A failed load is stored as a null pointer, so a missing file is not looked for again at
    // every redraw.
    if (!LoadImageFile(path, *surface)) surface.reset();
    it = cache.emplace(path, std::move(surface)).first;
  }
  return it->second.get();
}

}  // namespace

void FrameTwice(platform::DrawContext& dc, const IntRect& r, std::uint32_t colour) {
  dc.FrameRect(ToRect(r), colour);
  dc.FrameRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, colour);
}

void DrawCross(platform::DrawContext& dc, const IntRect& r, std::uint32_t colour) {
  // The shorter side sets the length, so in an oblong rect the strokes start at the two top
  // corners and stop after that many rows.
  const std::int32_t side = std::min(r.right - r.left, r.bottom - r.top);
  // In a 32 × 32 rect at the origin, row 5 paints x 5 to 6 and x 25 to 26.
  for (std::int32_t i = 0; i < side; ++i) {
    dc.FillRect({r.left + i, r.top + i, r.left + i + 2, r.top + i + 1}, colour);
    dc.FillRect({r.right - i - 2, r.top + i, r.right - i, r.top + i + 1}, colour);
  }
}

bool DrawBarImage(platform::DrawContext& dc, const IntRect& r, const std::string& name,
                  const char* systemName) {
  const DibSurface* image = nullptr;
  if (systemName != nullptr) image = CachedImage(std::string("a_system/") + systemName);
  // A system image that is not given or did not load leads to the data file.
  if (image == nullptr) image = CachedImage(FindDataFile("image/" + name));
  if (image == nullptr || !image->HasDC()) return false;
  const platform::Bitmap* bitmap = image->SelectedBitmap().get();
  if (bitmap == nullptr || bitmap->Width() <= 0 || bitmap->Height() <= 0) return false;
  dc.StretchBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, bitmap, 0, 0, bitmap->Width(),
                bitmap->Height());
  return true;
}

void DrawBarButton(platform::DrawContext& dc, const IntRect& r, const std::string& name,
                   std::uint32_t fallback) {
  if (!DrawBarImage(dc, r, name)) dc.FillRect(ToRect(r), fallback);
  dc.DrawEdge(ToRect(r), platform::EdgeKind::Raised);
}
