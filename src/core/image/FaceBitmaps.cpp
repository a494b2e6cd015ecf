/*
 * Loads face pictures once, keeps them in a map for the life of the process or until
 * ClearFaceBitmaps, and draws them centred. GetFaceBitmap supplies the bitmap that DrawFace takes;
 * DrawFace places each axis on its own through Place and asks for the colour key anew at each
 * drawing.
 */
#include "core/image/FaceBitmaps.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <vector>

#include "core/ContextListHook.h"
#include "core/files/DataFile.h"
#include "core/image/DibSurface.h"
#include "core/image/ImageFile.h"

namespace {

std::map<std::string, platform::BitmapPtr>& Faces() {
  static std::map<std::string, platform::BitmapPtr> faces;
  return faces;
}

std::optional<std::int32_t> ParseNumber(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one number: "12x", an empty item and a value beyond 32 bits all give
  // none.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// One axis of DrawFace: the source start, destination start and length for
// a face of length faceLength in a box of length boxLength at boxStart.
struct Span {
  std::int32_t source, dest, length;
};

// A face of 100 in a box of 96 has offset -2. Without clipping it is drawn whole from boxStart -
// 2; with clipping, 96 pixels are drawn from source pixel 2 at boxStart.
Span Place(bool noClip, std::int32_t boxStart, std::int32_t boxLength, std::int32_t faceLength) {
  const std::int32_t offset = (boxLength - faceLength) / 2;
  if (noClip) return Span{0, boxStart + offset, faceLength};
  if (offset < 0) return Span{-offset, boxStart, boxLength};
  return Span{0, boxStart + offset, faceLength};
}

}  // namespace

platform::BitmapPtr GetFaceBitmap(const std::string& name) {
  // "hero.png" and "hero.bmp" share the key "hero", so whichever is loaded first answers for both.
  const std::string key = name.substr(0, name.find('.'));
  auto& faces = Faces();
  if (const auto it = faces.find(key); it != faces.end()) return it->second;
  DibSurface load;
  if (!LoadImageFile(FindDataFile("face/" + name), load, {}, ImageCharge::None)) return nullptr;
  // Taken out before the release, so that the bitmap lives on in the map and with the caller.
  platform::BitmapPtr bitmap = load.TakeBitmap();
  load.Release();
  faces[key] = bitmap;
  return bitmap;
}

std::optional<std::uint32_t> FaceColourKey() {
  const std::vector<std::string> items = ReadContextList("face_colorkey");
  if (items.size() != 3) return std::nullopt;
  std::int32_t rgb[3];
  for (int i = 0; i < 3; ++i) {
    const std::optional<std::int32_t> n = ParseNumber(items[i]);
    // One item that is no number discards the whole key, and faces are then copied opaque.
    if (!n) return std::nullopt;
    rgb[i] = *n;
  }
  return platform::MakeColour(rgb[0], rgb[1], rgb[2]);
}

IntRect DrawFace(const platform::BitmapPtr& face, platform::DrawContext& target, bool noClip,
                 std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  if (!face) return IntRect{};
  // Only the size is made positive: for a reversed rect the box still starts at left and top and
  // extends right and down.
  const std::int32_t w = std::abs(right - left);
  const std::int32_t h = std::abs(bottom - top);
  const Span x = Place(noClip, left, w, face->Width());
  const Span y = Place(noClip, top, h, face->Height());
  if (const std::optional<std::uint32_t> key = FaceColourKey()) {
    target.TransparentBlt(x.dest, y.dest, x.length, y.length, face.get(), x.source, y.source,
                          x.length, y.length, *key);
  } else {
    target.BitBlt(x.dest, y.dest, x.length, y.length, face.get(), x.source, y.source);
  }
  return IntRect{x.dest, y.dest, x.dest + x.length, y.dest + y.length};
}

void ClearFaceBitmaps() {
  Faces().clear();
}
