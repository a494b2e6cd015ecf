#include "platform/gdi/fontfile/FaceCheck.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

namespace platform {

namespace {

// One library for the checks, never closed; a face is opened and closed
// within one check, under the lock.
std::mutex& CheckMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

FT_Library CheckLibrary() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  return library;
}

}  // namespace

FaceVerdict CheckFace(FontBytes drawn, std::uint32_t face) {
  std::lock_guard lock(CheckMutex());
  FT_Library library = CheckLibrary();
  FT_Face opened = nullptr;
  if (!library || FT_New_Memory_Face(library, drawn.data(), static_cast<FT_Long>(drawn.size()),
                                     static_cast<FT_Long>(face), &opened) != 0)
    return FaceVerdict::DoesNotOpen;
  const bool tricky = FT_IS_TRICKY(opened);
  FT_Done_Face(opened);
  return tricky ? FaceVerdict::NeedsHinting : FaceVerdict::Opens;
}

}  // namespace platform
