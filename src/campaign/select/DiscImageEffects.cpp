#include "campaign/select/DiscImageEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr std::uint32_t kKeyColour = 0x000001;

std::uint32_t Alpha(std::uint32_t pixel) {
  return pixel >> 24;
}

std::uint32_t WithAlpha(std::uint32_t pixel, std::uint32_t alpha) {
  return (pixel & 0x00FFFFFFu) | (alpha << 24);
}

// The bitmap's pixels row by row, without the row padding.
std::vector<std::uint32_t> CopyPixels(const BitmapDescription& bitmap) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(bitmap.width) * bitmap.height);
  const std::int32_t stride = bitmap.widthBytes / 4;
  for (std::int32_t y = 0; y < bitmap.height; ++y) {
    std::copy_n(bitmap.bits + static_cast<std::size_t>(y) * stride, bitmap.width,
                pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width);
  }
  return pixels;
}

void StorePixels(BitmapDescription& bitmap, const std::vector<std::uint32_t>& pixels) {
  const std::int32_t stride = bitmap.widthBytes / 4;
  for (std::int32_t y = 0; y < bitmap.height; ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width, bitmap.width,
                bitmap.bits + static_cast<std::size_t>(y) * stride);
  }
}

bool HasPixels(const BitmapDescription& bitmap) {
  return bitmap.bits != nullptr && bitmap.width > 0 && bitmap.height > 0 &&
         bitmap.widthBytes >= bitmap.width * 4;
}

}  // namespace

void FeatherDiscImage(BitmapDescription& bitmap) {
  if (!HasPixels(bitmap)) return;
  const std::int32_t w = bitmap.width;
  const std::int32_t h = bitmap.height;
  std::vector<std::uint32_t> a = CopyPixels(bitmap);
  std::vector<std::uint32_t> b = a;
  for (int pass = 0; pass < 32; ++pass) {
    for (std::int32_t y = 0; y < h; ++y) {
      for (std::int32_t x = 0; x < w; ++x) {
        const std::uint32_t pixel = a[static_cast<std::size_t>(y) * w + x];
        if (Alpha(pixel) == 0) continue;
        std::uint32_t sum = 0;
        for (std::int32_t yy = std::max(0, y - 2); yy <= std::min(h - 1, y + 2); ++yy) {
          for (std::int32_t xx = std::max(0, x - 2); xx <= std::min(w - 1, x + 2); ++xx) {
            sum += Alpha(a[static_cast<std::size_t>(yy) * w + xx]);
          }
        }
        b[static_cast<std::size_t>(y) * w + x] = WithAlpha(pixel, sum / 25);
      }
    }
    a = b;
  }
  StorePixels(bitmap, b);
}

void MaskFaceCircle(BitmapDescription& bitmap, std::uint32_t keyRgb) {
  if (!HasPixels(bitmap)) return;
  const std::int32_t cx = bitmap.width / 2;
  const std::int32_t cy = bitmap.height / 2;
  const std::int32_t radius = std::min(cx, cy);
  const std::int32_t stride = bitmap.widthBytes / 4;
  for (std::int32_t y = 0; y < bitmap.height; ++y) {
    for (std::int32_t x = 0; x < bitmap.width; ++x) {
      std::uint32_t& pixel = bitmap.bits[static_cast<std::size_t>(y) * stride + x];
      std::uint32_t alpha = 0;
      if ((pixel & 0x00FFFFFFu) != (keyRgb & 0x00FFFFFFu) && radius > 0) {
        const double d = std::sqrt(static_cast<double>(cx - x) * (cx - x) +
                                   static_cast<double>(cy - y) * (cy - y));
        const double v = 1.0 - d / radius;
        if (v < 0) {
          alpha = 0;
        } else if (v > 0.25) {
          alpha = 255;
        } else {
          alpha = static_cast<std::uint32_t>(std::floor(v * 4 * 255 + 0.5));
        }
      }
      pixel = WithAlpha(pixel, alpha);
    }
  }
}

void MakeGlowImage(BitmapDescription& target, const BitmapDescription& source) {
  if (!HasPixels(target) || !HasPixels(source)) return;
  const std::int32_t w = std::min(target.width, source.width);
  const std::int32_t h = std::min(target.height, source.height);
  std::vector<std::uint32_t> src = CopyPixels(source);
  std::vector<std::uint32_t> a(static_cast<std::size_t>(target.width) * target.height, 0);
  const std::int32_t tw = target.width;
  const std::int32_t th = target.height;
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const std::uint32_t colour = src[static_cast<std::size_t>(y) * source.width + x] & 0xFFFFFFu;
      if (colour == kKeyColour) continue;
      const std::uint32_t brightness =
          ((colour >> 16 & 0xFF) + (colour >> 8 & 0xFF) + (colour & 0xFF)) / 3;
      a[static_cast<std::size_t>(y) * tw + x] = WithAlpha(0xFFFFFFu, brightness);
    }
  }
  std::vector<std::uint32_t> b = a;
  for (int pass = 0; pass < 8; ++pass) {
    for (std::int32_t y = 0; y < th; ++y) {
      for (std::int32_t x = 0; x < tw; ++x) {
        if (Alpha(a[static_cast<std::size_t>(y) * tw + x]) != 0) continue;
        std::uint32_t sum = 0;
        std::uint32_t n = 1;
        for (std::int32_t yy = y - 3; yy <= y + 3; ++yy) {
          for (std::int32_t xx = x - 3; xx <= x + 3; ++xx) {
            if (xx < 0 || yy < 0 || xx >= tw || yy >= th) {
              ++n;
              continue;
            }
            // Every position of the circle counts, lit or not: the halo
            // is the average around the pixel and thins outwards. Counting
            // only the lit ones kept it nearly as bright as the text for
            // its whole reach, in streaks along the strokes.
            const double dx = xx - x;
            const double dy = yy - y;
            if (std::sqrt(dx * dx + dy * dy) <= 3.5) {
              sum += Alpha(a[static_cast<std::size_t>(yy) * tw + xx]);
              ++n;
            }
          }
        }
        b[static_cast<std::size_t>(y) * tw + x] = WithAlpha(0xFFFFFFu, sum / n);
      }
    }
    a = b;
  }
  StorePixels(target, b);
}
