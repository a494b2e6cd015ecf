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
constexpr std::int64_t kUnitsPerLargeByte = 16;

// Units for each pixel of a rendered mask: made by the library, copied and
// read for its coverage, on memory mostly touched for the first time.
constexpr std::int64_t kUnitsPerPixel = 1;

constexpr std::size_t kMostBytes = std::numeric_limits<std::int32_t>::max();

// A counter is installed and counts now.
bool Counted() {
  const TextWorkCounter& counter = Installed();
  return counter.counting != nullptr && counter.charge != nullptr && counter.counting();
}

}  // namespace

void SetTextWorkCounter(TextWorkCounter counter) {
  Installed() = counter;
}

void ChargeTextShaped(std::size_t bytes) {
  if (!Counted()) return;
  const auto count = static_cast<std::int64_t>(std::min<std::size_t>(bytes, kMostBytes));
  Installed().charge(kShapeCall +
                     count * (bytes < kLargeLineFrom ? kUnitsPerByte : kUnitsPerLargeByte));
}

void ChargeTextRendered(std::size_t bytes, std::int32_t height) {
  if (height <= 0 || !Counted()) return;
  // At most 2^31 bytes × 2^13 × 2^13 / 2: the product fits.
  const auto count = static_cast<std::int64_t>(std::min<std::size_t>(bytes, kMostBytes));
  const std::int64_t side = std::min<std::int64_t>(height, 8192);
  Installed().charge(count * side * side / 2 * kUnitsPerPixel);
}

}  // namespace platform
