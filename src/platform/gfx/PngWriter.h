#pragma once

// Writes pictures as PNG files for screenshots: opaque 8-bit RGB, each row
// stored as its difference from the pixel to its left, deflated at zlib's
// fastest level. A 960 x 720 frame takes a few milliseconds, where the
// image library's writer, which tries every row filter and compresses
// hard, took ten times as long; the files are somewhat larger.

#include <cstdint>
#include <string>

namespace platform {

// The width × height pixels (0xAARRGGBB, rows top-down, alpha ignored) as a
// PNG file at path. False when the file cannot be written or the size is
// not that of a picture.
bool WritePngFile(const std::string& path, const std::uint32_t* argb, std::int32_t width,
                  std::int32_t height);

}  // namespace platform
