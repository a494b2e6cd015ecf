#include "platform/gdi/TextWork.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

TextWorkCounter& Installed() {
  static TextWorkCounter counter;
  return counter;
}

// Units for a line of text shaped: the call itself (the text converted, the
// library's buffers made) and each byte; past the size whose buffers the
// allocator takes fresh from the system every time, several times more.
constexpr std::int64_t kShapeCall = 40;
constexpr std::int64_t kUnitsPerByte = 3;
constexpr std::size_t kLargeLineFrom = 4096;
constexpr std::int64_t kUnitsPerLargeByte = 10;

// Units for each pixel of a rendered mask: made by the library, copied and
// read for its coverage, on memory mostly touched for the first time.
constexpr std::int64_t kUnitsPerPixel = 1;

}  // namespace

void SetTextWorkCounter(TextWorkCounter counter) {
  Installed() = counter;
}

bool TextWorkCounted() {
  const TextWorkCounter& counter = Installed();
  return counter.counting != nullptr && counter.charge != nullptr && counter.counting();
}

void ChargeTextShaped(std::size_t bytes) {
  if (!TextWorkCounted()) return;
  const auto count = static_cast<std::int64_t>(
      std::min<std::size_t>(bytes, std::numeric_limits<std::int32_t>::max()));
  Installed().charge(kShapeCall +
                     count * (bytes < kLargeLineFrom ? kUnitsPerByte : kUnitsPerLargeByte));
}

void ChargeTextPixels(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0 || !TextWorkCounted()) return;
  // Both are at most what an int holds: the product fits.
  Installed().charge(width * height * kUnitsPerPixel);
}

}  // namespace platform
