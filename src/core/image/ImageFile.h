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

#include "core/image/PictureBudget.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageDecoder.h"

class DibSurface;

inline constexpr std::size_t kMycgMovedBytes = 100;
// A "mycg" file shorter than this cannot hold its marker and the moved bytes.
inline constexpr std::size_t kMycgMinimumSize = 4 + kMycgMovedBytes;

// True when the bytes begin with "mycg".
bool IsMycgFile(const std::uint8_t* data, std::size_t size);

// The image bytes of a file's contents: unchanged for a plain file,
// rearranged in place for a "mycg" file (no second copy of a large file);
// none for a "mycg" file shorter than kMycgMinimumSize (damaged).
std::optional<std::vector<std::uint8_t>> ImageBytesFromFile(std::vector<std::uint8_t> contents);

// The most a picture's decode may weigh (platform/gdi/ImageWeight.h: its
// decoder's work, weighed from the file before it is decoded, some two
// seconds at the costliest case of every format): as much as the costliest
// PNG within kMostPicturePixels and kMostPictureFileBytes (a 16-bit RGBA
// picture of 4096 × 4096, interlaced, in 80 MiB), so that a JPEG may take
// as long as that, and no longer whatever its scans. A heavier file is
// refused as a damaged one is (debug mode names it), before it is decoded.
inline constexpr std::int64_t kMostDecodeWeight = std::int64_t{1} << 31;
// What a script pays for a picture read (WorkMeter): its file's bytes, and
// a unit for every kDecodeWeightPerUnit of its decode's weight, charged
// before it is decoded. At the costliest case of each format a unit of
// weight is up to about a nanosecond, so a unit charged stays within some
// 40 ns (bench/PictureBench.cpp).
inline constexpr std::int64_t kDecodeWeightPerUnit = 32;

// The most pixels a picture may have: 4096 × 4096, or as many in another
// shape (the map picture has a bound of its own, kMostMapPicturePixels in
// core/texture/TextureBudget.h). Decoded it is 64 MiB; a larger one
// is refused as a missing file is, from its header, before it is decoded.
inline constexpr std::int64_t kMostPicturePixels = std::int64_t{4096} * 4096;
// The most bytes a picture file may have: the largest picture stored
// without compression (a 32-bit BMP of kMostPicturePixels is 64 MiB) and
// room for what its format adds. A larger file is refused from its size.
inline constexpr std::size_t kMostPictureFileBytes = std::size_t{80} << 20;
// The first bytes of a file, read to learn its picture's size before the
// whole file is read: a picture refused for its size costs no more to ask
// for again (windows ask for their flags and faces at every redraw).
inline constexpr std::size_t kPictureHeadBytes = std::size_t{64} << 10;

// Told an image's size from its file's header before it is decoded; it may
// throw to refuse an image that could not be used (a script's picture past
// the bound of pictures shown), which is then never decoded.
using ImageAdmit = std::function<void(std::int32_t width, std::int32_t height)>;

// Whose work a picture read is. A script pays for what it makes the engine
// read again and again (Script); the pictures the engine keeps for its own
// drawing once read (faces, flags, icons, skins, the atlas) are bounded by
// their number of files, each by kMostPicturePixels, and by the picture
// budget together, and cost a script nothing (None).
enum class ImageCharge { Script, None };

// A picture file read within its bounds: the image bytes ("mycg" files
// rearranged), the size its header gives, and the picture budget's hold for
// its pixels, taken before it is decoded.
struct PictureFile {
  std::vector<std::uint8_t> image;
  platform::ImageInfo info;
  PixelHold hold;
  std::string path;  // where it was read from
};

// Reads the file at path when it is within kMostPictureFileBytes, its
// picture within kMostPicturePixels, the admit (which may throw) and the
// picture budget, and its decode within kMostDecodeWeight; the caller's
// script pays by charge. None when it cannot be read, is no picture, or is
// refused (debug mode names a refused file, core/files/RefusedFiles.h): a
// file refused for its decode, or for a kind of picture the engine does
// not decode, is not read again until it changes (core/image/FailedPictures.h).
// A file that is not in the "mycg" layout by its kind (mycgLayout false) is
// read as it stands.
std::optional<PictureFile> ReadPictureFile(const std::string& path, const ImageAdmit& admit,
                                           ImageCharge charge, bool mycgLayout = true);
// The file's picture decoded, its pixels as the file holds them, counted
// against the budget by the file's hold while the bitmap lives; null when
// it cannot be decoded. A file that could not be decoded is not read again
// until it changes (core/image/FailedPictures.h).
platform::BitmapPtr DecodePictureFile(PictureFile file);

// The reasons a refused file is named with (code page 932): a file past
// mostBytes ("大きすぎます（64MBまで）"), a picture the budget has no room for.
std::string TooLargeReason(std::uint64_t mostBytes);
std::string NoPictureRoomReason();
// A picture whose decoder would hold more than its share while it decodes
// (memshare::kPictureDecode: a progressive JPEG's coefficients besides the
// decoder's surface).
std::string DecodeRoomReason();

// Loads the image file at path (an engine path) into the surface: a new
// context and bitmap of the image's size holding its pixels, where a pixel
// whose alpha byte is 0 becomes 0 (transparent black). The bitmap counts
// against the picture budget (core/image/PictureBudget.h) while it lives.
// False, with the surface's description cleared (its context is left as it
// was), when the file cannot be read or is not an image that can be
// decoded, and when it is refused: a file past kMostPictureFileBytes, a
// picture past kMostPicturePixels or one the budget has no room for, a
// decode past kMostDecodeWeight (debug mode names the file,
// core/files/RefusedFiles.h).
bool LoadImageFile(const std::string& path, DibSurface& surface, const ImageAdmit& admit = {},
                   ImageCharge charge = ImageCharge::Script);
