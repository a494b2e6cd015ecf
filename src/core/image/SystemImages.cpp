/*
 * Keeps one program-wide set of start-up images and fills or empties it as a whole. Loading
 * releases each surface, reads its file and, for the window skins, rewrites the pixels in place,
 * so that see-through places carry the marker colour and kind tells the layout. The accessors hand
 * out references into that same set, so a caller sees whatever the last load or release left
 * there.
 */
#include "core/image/SystemImages.h"

#include <string>

#include "core/files/DataFile.h"
#include "core/image/AtlasChips.h"
#include "core/image/BitmapCaches.h"
#include "core/image/ImageFile.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/sys/Files.h"

namespace {

struct SystemImageSet {
  std::array<WindowFrameImage, kWindowFrameImageCount> frames;
  DibSurface nextPage;
  std::array<DibSurface, 4> troopButtons;
};

// Built on the first call; releasing the images empties the surfaces but leaves references to them
// valid.
SystemImageSet& Images() {
  static SystemImageSet images;
  return images;
}

// A skin's transparent pixels become the marker; a skin of one of the two
// standard layouts whose marker spot is set gets its inner area marked too.
void PrepareSkin(WindowFrameImage& image) {
  // Reset before the check, so a skin that is missing this time does not keep the kind of an
  // earlier load.
  image.kind = 0;
  if (!image.Loaded()) return;
  const platform::BitmapPtr& bitmap = image.surface.SelectedBitmap();
  std::uint32_t* pixels = bitmap->Pixels();
  const std::size_t count = static_cast<std::size_t>(bitmap->Width()) * bitmap->Height();
  for (std::size_t i = 0; i < count; ++i)
    if ((pixels[i] >> 24) == 0) pixels[i] = kMarkerPixel;

  auto markedAt = [&](int x, int y) {
    return bitmap->Contains(x, y) && platform::PixelRgb(bitmap->At(x, y)) == kMarkerPixel;
  };
  const std::uint32_t marker = platform::PixelToColour(kMarkerPixel);
  // The spot tested is the middle of the square filled below: 160 lies halfway between 144 and
  // 176, 32 between 16 and 48. The test has to follow the loop above, which turns a transparent
  // pixel there into the marker.
  if (bitmap->Width() == 192 && bitmap->Height() == 128 && markedAt(160, 32)) {
    image.surface.dc->FillRect(platform::Rect{144, 16, 176, 48}, marker);
    image.kind = 1;
  } else if (bitmap->Width() == 128 && bitmap->Height() == 128 && markedAt(96, 32)) {
    image.surface.dc->FillRect(platform::Rect{80, 16, 112, 48}, marker);
    image.kind = 2;
  }
}

// The system folder's own file when it exists, else the data file.
void LoadPreferringSystemFolder(DibSurface& surface, const std::string& systemFile,
                                const std::string& dataName) {
  // A system file that exists but fails to load also falls through to the data file.
  if (platform::PathExists(systemFile) && LoadImageFile(systemFile, surface, {}, ImageCharge::None))
    return;
  LoadImageFile(FindDataFile(dataName), surface, {}, ImageCharge::None);
}

}  // namespace

std::array<WindowFrameImage, kWindowFrameImageCount>& WindowFrameImages() {
  return Images().frames;
}

DibSurface& NextPageImage() {
  return Images().nextPage;
}

DibSurface& TroopButtonImageSurface(TroopButtonImage which) {
  // The enum's values are the indexes, so LoadSystemImages must fill the array in their order.
  return Images().troopButtons[static_cast<int>(which)];
}

void LoadSystemImages() {
  SetAtlasColourKey(AtlasSet::Unit, platform::MakeColour(1, 0, 0));
  SetAtlasColourKey(AtlasSet::Skill, platform::MakeColour(1, 0, 0));
  SystemImageSet& images = Images();
  for (int i = 0; i < kWindowFrameImageCount; ++i) {
    WindowFrameImage& frame = images.frames[i];
    frame.surface.Release();
    LoadImageFile(FindDataFile("image/wnd" + std::to_string(i)), frame.surface, {},
                  ImageCharge::None);
    PrepareSkin(frame);
  }
  images.nextPage.Release();
  LoadPreferringSystemFolder(images.nextPage, "a_system/nextmsg.png", "image/nextmsg");
  for (DibSurface& surface : images.troopButtons) surface.Release();
  LoadPreferringSystemFolder(images.troopButtons[0], "a_system/alltp.png", "image/alltp");
  LoadImageFile(FindDataFile("image/alltp_f"), images.troopButtons[1], {}, ImageCharge::None);
  LoadImageFile(FindDataFile("image/alltp_b"), images.troopButtons[2], {}, ImageCharge::None);
  LoadImageFile(FindDataFile("image/alltp_g"), images.troopButtons[3], {}, ImageCharge::None);
}

void FreeSystemImages() {
  ClearBitmapCaches();
  SystemImageSet& images = Images();
  for (WindowFrameImage& frame : images.frames) {
    // kind sits beside the surface, so it is reset separately.
    frame.surface.Release();
    frame.kind = 0;
  }
  images.nextPage.Release();
  for (DibSurface& surface : images.troopButtons) surface.Release();
  SetUnitAtlasBitmap(nullptr);
}
