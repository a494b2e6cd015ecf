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
  const std::vector<std::uint32_t> pixels = CopyPixels(bitmap);
  // Only the alpha changes. It is kept with a clear border two pixels wide,
  // which adds nothing to a sum, so no sum needs to stop at the edge; and a
  // 5 x 5 sum is five 5-wide row sums added up.
  const std::size_t pw = static_cast<std::size_t>(w) + 4;
  const std::size_t ph = static_cast<std::size_t>(h) + 4;
  std::vector<std::uint32_t> alpha(pw * ph, 0);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      alpha[(y + 2) * pw + x + 2] = Alpha(pixels[static_cast<std::size_t>(y) * w + x]);
  std::vector<std::uint32_t> rows(pw * ph, 0);
  std::vector<std::uint32_t> sums(pw);
  for (int pass = 0; pass < 32; ++pass) {
    for (std::size_t y = 2; y < ph - 2; ++y) {
      const std::uint32_t* in = alpha.data() + y * pw;
      std::uint32_t* out = rows.data() + y * pw;
      for (std::size_t x = 2; x < pw - 2; ++x)
        out[x] = in[x - 2] + in[x - 1] + in[x] + in[x + 1] + in[x + 2];
    }
    // Written in place row by row: the sums come from `rows`, which holds
    // the pass before.
    for (std::size_t y = 2; y < ph - 2; ++y) {
      const std::uint32_t* r = rows.data() + (y - 2) * pw;
      for (std::size_t x = 0; x < pw; ++x)
        sums[x] = r[x] + r[x + pw] + r[x + 2 * pw] + r[x + 3 * pw] + r[x + 4 * pw];
      std::uint32_t* out = alpha.data() + y * pw;
      for (std::size_t x = 2; x < pw - 2; ++x) out[x] = out[x] == 0 ? 0 : sums[x] / 25;
    }
  }
  std::vector<std::uint32_t> feathered(pixels.size());
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      feathered[i] = WithAlpha(pixels[i], alpha[(y + 2) * pw + x + 2]);
    }
  }
  StorePixels(bitmap, feathered);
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
  // The halo's reach: the positions within 3.5 pixels, row by row (dx from
  // -kReach[dy + 3] to kReach[dy + 3]), 37 of the 7 x 7 square.
  constexpr std::int32_t kReach[7] = {1, 2, 3, 3, 3, 2, 1};
  std::vector<std::uint32_t> b = a;
  // Each row's running alpha total: a row's part of the circle is the
  // difference of two of them.
  const std::size_t stride = static_cast<std::size_t>(tw) + 1;
  std::vector<std::uint32_t> totals(stride * th, 0);
  for (int pass = 0; pass < 8; ++pass) {
    for (std::int32_t y = 0; y < th; ++y) {
      std::uint32_t* total = totals.data() + static_cast<std::size_t>(y) * stride;
      const std::uint32_t* row = a.data() + static_cast<std::size_t>(y) * tw;
      for (std::int32_t x = 0; x < tw; ++x) total[x + 1] = total[x] + Alpha(row[x]);
    }
    // Every position of the circle counts, lit or not: the halo is the
    // average around the pixel and thins outwards. Counting only the lit
    // ones kept it nearly as bright as the text for its whole reach, in
    // streaks along the strokes. Positions of the square off the picture
    // count too, as unlit ones.
    auto nearEdge = [&](std::int32_t x, std::int32_t y) {
      std::uint32_t sum = 0;
      std::int32_t inCircle = 0;
      for (std::int32_t dy = -3; dy <= 3; ++dy) {
        const std::int32_t yy = y + dy;
        if (yy < 0 || yy >= th) continue;
        const std::int32_t x0 = std::max(0, x - kReach[dy + 3]);
        const std::int32_t x1 = std::min(tw - 1, x + kReach[dy + 3]);
        const std::uint32_t* total = totals.data() + static_cast<std::size_t>(yy) * stride;
        sum += total[x1 + 1] - total[x0];
        inCircle += x1 - x0 + 1;
      }
      const std::int32_t rowsInside = std::min(th - 1, y + 3) - std::max(0, y - 3) + 1;
      const std::int32_t columnsInside = std::min(tw - 1, x + 3) - std::max(0, x - 3) + 1;
      const std::int32_t offPicture = 49 - rowsInside * columnsInside;
      return sum / static_cast<std::uint32_t>(1 + offPicture + inCircle);
    };
    for (std::int32_t y = 0; y < th; ++y) {
      const std::uint32_t* row = a.data() + static_cast<std::size_t>(y) * tw;
      std::uint32_t* out = b.data() + static_cast<std::size_t>(y) * tw;
      const bool innerRow = y >= 3 && y + 3 < th;
      // Three pixels or more from every edge the whole circle lies on the
      // picture: the pixel and its 37 positions.
      const std::uint32_t* t[7] = {};
      if (innerRow) {
        for (std::int32_t k = 0; k < 7; ++k)
          t[k] = totals.data() + static_cast<std::size_t>(y + k - 3) * stride;
      }
      for (std::int32_t x = 0; x < tw; ++x) {
        if (Alpha(row[x]) != 0) continue;
        std::uint32_t alpha = 0;
        if (innerRow && x >= 3 && x + 3 < tw) {
          std::uint32_t sum = 0;
          for (std::int32_t k = 0; k < 7; ++k) sum += t[k][x + kReach[k] + 1] - t[k][x - kReach[k]];
          alpha = sum / 38;
        } else {
          alpha = nearEdge(x, y);
        }
        out[x] = WithAlpha(0xFFFFFFu, alpha);
      }
    }
    a = b;
  }
  StorePixels(target, b);
}
