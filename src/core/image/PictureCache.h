#pragma once

// Decoded picture files, cached by folder and name so that a file shown
// again is not decoded again: the large pictures ("picture/" + name, with
// an alpha variant) and the images the picture commands show from any
// folder. The cache is bounded in count and in bytes of pixels; past either
// the least recently used picture goes first, but never one that someone
// still holds (a window or a cut-in showing it): such a picture stays and
// is served again rather than decoded a second time. Its pictures count
// against the picture budget (core/image/PictureBudget.h), which takes
// those nobody holds back from it when another picture needs the room.
//
// A non-zero variant reshapes a picture's alpha once, when it is loaded, so
// that it fades out along a scalloped bottom edge and along both sides.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/image/DibSurface.h"
#include "core/image/ImageFile.h"

// The context setting "fullbody_detail" is "on": the picture cache keeps
// 150 pictures instead of 10. Set by the context pass at loading.
extern bool FullbodyDetail;

inline constexpr std::size_t kPictureCacheLimit = 10;
inline constexpr std::size_t kPictureCacheLimitFullbody = 150;
// The pixels the cache keeps of pictures nobody else holds: dozens of
// full-screen ones, within the picture budget with what others hold.
inline constexpr std::size_t kPictureCacheBytes = std::size_t{32} << 20;
static_assert(kPictureCacheBytes <= kPictureBudgetBytes / 2);

// The picture, or null when the file cannot be loaded (not cached). The
// surface stays valid for as long as the caller holds it, also after the
// cache has let it go. A picture not yet cached is shown to admit with its
// header's size before it is decoded (see ImageAdmit).
std::shared_ptr<DibSurface> GetPicture(const std::string& name, std::int32_t variant,
                                       const ImageAdmit& admit = {});

// The image file folder + "/" + name as it is, from the same cache; null
// when it cannot be loaded. Callers only read it. A file not yet cached is
// shown to admit with its header's size before it is decoded.
std::shared_ptr<const DibSurface> GetImageFile(const std::string& folder, const std::string& name,
                                               const ImageAdmit& admit = {});

// Keys ("folder/name", a variant after a "#") from least to most recently
// used.
std::vector<std::string> PictureCacheKeys();
// The bytes of pixels the cache keeps.
std::size_t PictureCacheBytes();

// Lets go of the pictures nobody else holds, least recently used first,
// until room more bytes fit in the picture budget (core/image/PictureBudget.h)
// or none is left to let go of.
void DropUnheldPictures(std::uint64_t room);

void ClearPictureCache();
