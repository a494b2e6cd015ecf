#pragma once

// Image files (PNG, JPG or BMP), plain or in the "mycg" layout, loaded into
// a DibSurface.
//
// The "mycg" layout: the file begins with the four bytes "mycg", and the
// image's first 100 bytes have been moved to the end of the file. The image
// is thus the file's last 100 bytes followed by the bytes from offset 4 up to
// 100 bytes before the end, 4 bytes shorter than the file.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class DibSurface;

inline constexpr std::size_t kMycgMovedBytes = 100;
// A "mycg" file shorter than this cannot hold its marker and the moved bytes.
inline constexpr std::size_t kMycgMinimumSize = 4 + kMycgMovedBytes;

// True when the bytes begin with "mycg".
bool IsMycgFile(const std::uint8_t* data, std::size_t size);

// The image bytes of a file's contents: unchanged for a plain file,
// rearranged for a "mycg" file; none for a "mycg" file shorter than
// kMycgMinimumSize (damaged).
std::optional<std::vector<std::uint8_t>> ImageBytesFromFile(std::vector<std::uint8_t> contents);

// What a script pays for a picture read (WorkMeter): its file's bytes, and
// kDecodeUnitsPerPixel for every pixel of its size, charged before it is
// decoded (a decode's time follows its pixels whatever the file's size:
// about 130 ns a pixel on the development machine under load, most of it
// the new memory the decoder writes; bench/PictureBench.cpp).
inline constexpr std::int64_t kDecodeUnitsPerPixel = 3;

// Told an image's size from its file's header before it is decoded; it may
// throw to refuse an image that could not be used (a script's picture past
// the bound of pictures shown), which is then never decoded.
using ImageAdmit = std::function<void(std::int32_t width, std::int32_t height)>;

// Loads the image file at path (an engine path) into the surface: a new
// context and bitmap of the image's size holding its pixels, where a pixel
// whose alpha byte is 0 becomes 0 (transparent black). False, with the
// surface's description cleared (its context is left as it was), when the
// file cannot be read or is not an image that can be decoded.
bool LoadImageFile(const std::string& path, DibSurface& surface, const ImageAdmit& admit = {});
