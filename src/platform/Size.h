#pragma once

// The extent of a window, a desktop or a measured text, in pixels. Shared by
// the window and the drawing layers so that a file can use both.

#include <cstdint>

namespace platform {

struct Size {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const Size&) const = default;
};

}  // namespace platform
