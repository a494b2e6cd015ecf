// Stem hints and hint masks: read for the bytes they take and charged for
// the hint maps the library builds from them.

#include "platform/gdi/fontfile/CharstringCall.h"

namespace platform::charstring {

// Hints. A hint map is built when the path starts and after each new
// mask: it walks the mask and sorts the horizontal stems it enables
// into the map, each insertion searching the stems before it.
void CharstringCall::ChargeBuild(std::uint32_t enabled) {
  load_.Charge(1 + hStems_ + vStems_ + std::uint64_t{enabled} * enabled);
}

void CharstringCall::BuildMap() {
  if (!initialMapValid_) {
    if (hStems_ + vStems_ > kMostStems) return Error();
    ChargeBuild(hStems_);
    initialMapValid_ = true;
  }
  if (!maskValid_) {
    // Without a mask every stem is active; too many is an error.
    if (hStems_ + vStems_ > kMostStems) return Error();
    maskValid_ = true;
    maskIsNew_ = true;
    maskEnabled_ = hStems_;
  }
  ChargeBuild(maskEnabled_);
  hintMapValid_ = true;
  maskIsNew_ = false;
}

void CharstringCall::Stems(std::uint32_t& stems) {
  stems += static_cast<std::uint32_t>(stack_.size() / 2);
  stack_.clear();
}

void CharstringCall::Mask(std::uint32_t op, Frame& frame) {
  // With operands left and a mask already in force the operator is
  // passed over, and what follows it runs as charstring.
  if (stack_.size() > 1 && maskValid_) return;
  // Operands left before a mask are vertical stems.
  Stems(vStems_);
  const std::uint32_t bits = hStems_ + vStems_;
  if (bits > kMostStems) return Error();
  const std::uint32_t bytes = (bits + 7) / 8;
  std::uint32_t enabled = 0;
  for (std::uint32_t i = 0; i < bytes; ++i) {
    const std::uint32_t byte = ReadByte(frame);
    // The horizontal stems come first in the mask, from its top bit.
    for (std::uint32_t bit = 0; bit < 8 && 8 * i + bit < hStems_; ++bit)
      enabled += (byte >> (7 - bit)) & 1;
  }
  load_.Charge(bytes);
  if (op == 19) {
    maskValid_ = true;
    maskIsNew_ = true;
    maskEnabled_ = enabled;
  } else {
    if (!initialMapValid_) {
      ChargeBuild(hStems_);
      initialMapValid_ = true;
    }
    ChargeBuild(enabled);
  }
}

}  // namespace platform::charstring
