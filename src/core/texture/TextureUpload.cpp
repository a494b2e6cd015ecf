/*
 * Moves a rect of a bitmap through one shared staging surface into a power-of-two texture.
 * StageRect, UploadRule and LoadStagedArea work on that surface in turn, so one upload has to be
 * loaded before the next is staged. The first CreateTextureObject asks the texture budget for
 * room, and the second makes and lists the texture. The CreateTextureFromDib functions join making
 * and uploading, and let a newly made record go when the upload throws.
 */
#include "core/texture/TextureUpload.h"

#include <algorithm>
#include <cstdint>

#include "core/Unset.h"
#include "core/WorkMeter.h"
#include "core/texture/TextureBudget.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureTable.h"
#include "platform/gfx/Texture.h"

namespace {

void ChargePixels(std::int64_t width, std::int64_t height) {
  // The 1 makes the smallest area cost something: 1 × 1 gives 1 + 0 = 1 unit, 512 × 512 gives
  // 131073. The 64-bit parameters keep the product of two int32 sides from overflowing.
  WorkMeter::ChargeEach(1 + static_cast<std::uint64_t>(width * height) / kTexturePixelsPerUnit, 1);
}

void UploadRule(const StagedArea& area, std::uint32_t mode, std::int32_t alpha) {
  const std::uint32_t a = static_cast<std::uint32_t>(alpha) & 0xFF;
  const bool keyed = mode != static_cast<std::uint32_t>(Unset) && mode != kAlphaModeAdd;
  // A key with a non-zero top byte matches no pixel.
  const bool keyMatches = keyed && (mode >> 24) == 0;
  // The key is 0x00BBGGRR and the pixels 0xAARRGGBB, so the key is converted before it is
  // compared; a pixel's alpha takes no part in the match.
  const std::uint32_t key = platform::ColourToPixel(mode & 0xFFFFFF);
  for (std::int32_t y = 0; y < area.height; ++y) {
    std::uint32_t* row = area.Row(y);
    for (std::int32_t x = 0; x < area.width; ++x) {
      const std::uint32_t pixel = row[x];
      if (mode == kAlphaModeAdd) {
        // The mask lets the sum wrap, which is what makes 255 neutral: alpha 200 becomes 200 + 255
        // + 1 = 456, and 456 & 255 = 200.
        row[x] = (pixel & 0xFFFFFF) | ((((pixel >> 24) + a + 1) & 0xFF) << 24);
      } else if (keyMatches && (pixel & 0xFFFFFF) == key) {
        row[x] = 0;
      } else {
        row[x] = (pixel & 0xFFFFFF) | (a << 24);
      }
    }
  }
}

}  // namespace

namespace {

DibSurface& StagingStorage() {
  static DibSurface staging;
  return staging;
}

}  // namespace

DibSurface& StagingSurface() {
  DibSurface& staging = StagingStorage();
  if (!staging.HasDC() || staging.bitmap.width != kStagingSide) {
    // The engine's one staging surface, made by whatever stages first: no
    // statement's work (its pixels cost nothing until they are staged, and
    // staging is charged by the area staged).
    WorkMeter::Prepaid engineOwn;
    CreateDibDC(staging, kStagingSide, kStagingSide);
  }
  return staging;
}

void ReleaseStagingSurface() {
  StagingStorage().Release();
}

std::int32_t PowerOfTwoAtLeast(std::int32_t size) {
  if (size <= 0) return 0;
  // Sizes above 2^30 need the power 2^31, which an int32 cannot hold; it is reached in 64 bits and
  // then cut to INT32_MAX.
  std::int64_t power = 1;
  while (power < size) power <<= 1;
  return power > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(power);
}

std::int32_t RectSide(std::int32_t from, std::int32_t to) {
  // From INT32_MIN to INT32_MAX is 4294967295, which only the 64-bit difference can hold before
  // the cut to 2147483647.
  const std::int64_t side = std::int64_t{to} - from;
  const std::int64_t magnitude = side < 0 ? -side : side;
  return magnitude > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(magnitude);
}

std::int32_t StagedSide(std::int32_t from, std::int32_t to) {
  const std::int32_t side = RectSide(from, to);
  return side < kStagingSide ? side : kStagingSide;
}

// The area carries sizes only; its pixels lie in the shared surface and last until the next
// StageRect overwrites them.
std::uint32_t* StagedArea::Row(std::int32_t y) const {
  return StagingSurface().SelectedBitmap()->Row(y);
}

StagedArea StageRect(const IntRect& rect, const DibSurface& surface) {
  DibSurface& staging = StagingSurface();
  StagedArea area{StagedSide(rect.left, rect.right), StagedSide(rect.top, rect.bottom)};
  const platform::BitmapPtr& target = staging.SelectedBitmap();
  // The 0 × 0 area returned here makes UploadRule's loops and LoadStagedArea do nothing.
  if (!target || target->Width() < kStagingSide) return {};
  const platform::BitmapPtr& source = surface.SelectedBitmap();
  if (area.width <= 0 || area.height <= 0) return area;
  // Charged by the cut size and before any staging pixel is touched, since the charge can throw.
  ChargePixels(area.width, area.height);
  // Parts of the rect outside the source come out transparent black rather
  // than as what an earlier upload left there.
  for (std::int32_t y = 0; y < area.height; ++y) {
    std::uint32_t* row = target->Row(y);
    std::fill(row, row + area.width, 0u);
  }
  if (source) {
    staging.dc->BitBlt(0, 0, area.width, area.height, source.get(), rect.left, rect.top);
  }
  return area;
}

void LoadStagedArea(const StagedArea& area, TextureObject* texture) {
  if (texture == nullptr || !texture->texture || area.width <= 0 || area.height <= 0) return;
  // Rows of the area lie a full staging width apart, hence kStagingSide beside the area's own
  // width.
  texture->texture->Upload(area.Row(0), area.width, area.height, kStagingSide);
}

TextureObject* CreateTextureObject(std::int32_t width, std::int32_t height, TextureFrom from) {
  const std::int32_t pw = PowerOfTwoAtLeast(width);
  const std::int32_t ph = PowerOfTwoAtLeast(height);
  // Engine textures never ask the budget for room here, so their records never come back refused.
  if (from == TextureFrom::Engine) return CreateTextureObject(width, height, PixelHold());
  const std::uint64_t bytes = TextureCopiesBytes(pw, ph, from == TextureFrom::AdditivePicture);
  std::optional<PixelHold> hold = HoldTextureBytes(bytes);
  if (!hold) {
    // Charged as a texture made: a refusal is decided by the same sizes.
    if (pw > 0 && ph > 0) ChargePixels(pw, ph);
    auto* object = new TextureObject();
    // Tells this record from one whose device texture could not be made; PictureTextureOrNone acts
    // on this flag alone.
    object->refused = true;
    return object;
  }
  return CreateTextureObject(width, height, std::move(*hold));
}

TextureObject* CreateTextureObject(std::int32_t width, std::int32_t height, PixelHold hold) {
  const std::int32_t pw = PowerOfTwoAtLeast(width);
  const std::int32_t ph = PowerOfTwoAtLeast(height);
  // Charged before anything is made: past the work it does not return.
  if (pw > 0 && ph > 0) ChargePixels(pw, ph);
  auto* object = new TextureObject();
  object->texture = hold.Bytes() == 0
                        ? platform::Texture::Create(pw, ph)
                        : KeepWithHold(platform::Texture::Create(pw, ph), std::move(hold));
  // The record stays unlisted with zero sizes and extents; ReleaseTextureObject then finds nothing
  // to free and just deletes it.
  if (!object->texture) return object;
  object->width = pw;
  object->height = ph;
  // An image 300 pixels wide in a 512 wide texture gets 300 / 512 = 0.5859375.
  object->uExtent = static_cast<float>(width) / static_cast<float>(pw);
  object->vExtent = static_cast<float>(height) / static_cast<float>(ph);
  RegisterTexture(object);
  return object;
}

// Only a budget refusal turns into null. A record whose texture failed for another reason is
// passed on, so the caller still has to check its texture.
TextureObject* PictureTextureOrNone(TextureObject* made, const std::string& path) {
  if (made == nullptr || !made->refused) return made;
  ReportNoTextureRoom(path);
  ReleaseTextureObject(made);
  return nullptr;
}

TextureObject* CreateTextureFromDib(const IntRect& rect, const DibSurface& surface,
                                    std::uint32_t mode, TextureFrom from) {
  TextureObject* object =
      CreateTextureObject(RectSide(rect.left, rect.right), RectSide(rect.top, rect.bottom), from);
  if (!object->texture) return object;
  try {
    UploadDibToTexture(surface, object, rect, mode, 255);
  } catch (...) {  // a script's work ran out: the texture is not the caller's yet
    ReleaseTextureObject(object);
    throw;
  }
  return object;
}

TextureObject* CreateTextureFromDibReused(const IntRect& rect, const DibSurface& surface) {
  const std::int32_t width = RectSide(rect.left, rect.right);
  const std::int32_t height = RectSide(rect.top, rect.bottom);
  const std::int32_t pw = PowerOfTwoAtLeast(width);
  const std::int32_t ph = PowerOfTwoAtLeast(height);
  // The extents follow the requested size, as one texture serves different images: 300 × 200 and
  // 400 × 250 both use 512 × 256.
  auto setExtents = [&](TextureObject* object) {
    object->width = pw;
    object->height = ph;
    object->uExtent = pw == 0 ? 0.0f : static_cast<float>(width) / static_cast<float>(pw);
    object->vExtent = ph == 0 ? 0.0f : static_cast<float>(height) / static_cast<float>(ph);
  };
  const std::vector<TextureObject*> waiting = TextureReuseList();
  for (TextureObject* object : waiting) {
    if (object->width != pw || object->height != ph) continue;
    setExtents(object);
    // Uploaded while the record is still on the reuse list: if the upload throws, it stays parked
    // there instead of being lost.
    UploadDibRaw(rect, surface, object);
    TakeFromReuseList(object);
    // Counted after this record has left the list: with five or more still waiting, its next
    // release frees it rather than parking it again.
    if (TextureReuseList().size() > 4) object->reusable = false;
    return object;
  }
  // Asked for at the power-of-two size, which gives extents of 1; setExtents then puts in the
  // image's real share.
  TextureObject* object = CreateTextureObject(pw, ph);
  if (!object->texture) return object;
  setExtents(object);
  try {
    UploadDibRaw(rect, surface, object);
  } catch (...) {
    ReleaseTextureObject(object);
    throw;
  }
  // Set only after the upload, so that the catch above deletes the record instead of parking it.
  // With six or more already waiting, the new record is not kept for reuse.
  object->reusable = TextureReuseList().size() <= 5;
  return object;
}

void UploadDibRaw(const IntRect& rect, const DibSurface& surface, TextureObject* texture) {
  if (texture == nullptr || !texture->texture) return;
  LoadStagedArea(StageRect(rect, surface), texture);
}

void UploadDibToTexture(const DibSurface& surface, TextureObject* texture, const IntRect& rect,
                        std::uint32_t mode, std::int32_t alpha) {
  if (texture == nullptr || !texture->texture) return;
  const StagedArea area = StageRect(rect, surface);
  // The rule rewrites the staged copy, so the source surface keeps its own alpha.
  UploadRule(area, mode, alpha);
  LoadStagedArea(area, texture);
}
