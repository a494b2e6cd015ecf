/*
 * Keeps two running totals over the shown pictures alive, bytes and covered screen pixels: the
 * constructor adds a picture's share, the destructor takes it off, and the static functions work
 * out a share before the picture exists.
 */
#include "event/commands/ShownPicture.h"

#include <algorithm>

#include "core/loop/Options.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureUpload.h"

ShownPicture::ShownPicture(TextureObject* texture, std::int32_t shownWidth,
                           std::int32_t shownHeight, std::int64_t cover) {
  image = texture;
  if (texture != nullptr && texture->texture) {
    bytes_ = Bytes(texture->width, texture->height, shownWidth, shownHeight);
    cover_ = cover;
  }
  live_ += bytes_;
  liveCover_ += cover_;
}

ShownPicture::~ShownPicture() {
  // Takes off the stored amounts, not ones worked out from image, which may have been handed to
  // another view and be null by now.
  live_ -= bytes_;
  liveCover_ -= cover_;
}

std::int64_t ShownPicture::Cover(const IntRect& place, bool scaled) {
  const std::int64_t width =
      std::int64_t{std::min(place.right, ScreenWidth)} - std::max(place.left, 0);
  const std::int64_t height =
      std::int64_t{std::min(place.bottom, ScreenHeight)} - std::max(place.top, 0);
  // Without this, a picture off the screen both ways, say -10 by -20, would count 200 pixels.
  if (width <= 0 || height <= 0) return 0;
  return width * height * (scaled ? 3 : 1);
}

std::int64_t ShownPicture::TextureBytes(std::int32_t width, std::int32_t height) {
  // A side past 2^30 counts as 2^30, so that the product cannot wrap: such
  // a picture is far past the bound either way.
  constexpr std::int64_t kLongest = std::int64_t{1} << 30;
  // At the cap this is 2^30 × 2^30 × 4 = 2^62, which still fits.
  return std::min<std::int64_t>(PowerOfTwoAtLeast(width), kLongest) *
         std::min<std::int64_t>(PowerOfTwoAtLeast(height), kLongest) * 4;
}

std::int64_t ShownPicture::Bytes(std::int32_t width, std::int32_t height, std::int32_t shownWidth,
                                 std::int32_t shownHeight) {
  return std::max(TextureBytes(width, height), TextureBytes(shownWidth, shownHeight));
}
