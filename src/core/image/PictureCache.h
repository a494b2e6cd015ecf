#pragma once

// Pictures ("picture/" + name), the largest images: cached by name, or by
// name and variant, and evicted least recently used first. A non-zero
// variant reshapes the picture's alpha once, when it is loaded, so that it
// fades out along a scalloped bottom edge and along both sides.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/image/DibSurface.h"

// The context setting "fullbody_detail" is "on": the picture cache keeps
// 150 pictures instead of 10. Set by the context pass at loading.
extern bool FullbodyDetail;

inline constexpr std::size_t kPictureCacheLimit = 10;
inline constexpr std::size_t kPictureCacheLimitFullbody = 150;

// The picture, or null when the file cannot be loaded (not cached). The
// surface stays valid for as long as the caller holds it, also after the
// cache has evicted it (eviction only drops the cache's hold).
std::shared_ptr<DibSurface> GetPicture(const std::string& name, std::int32_t variant);

// Keys from least to most recently used.
std::vector<std::string> PictureCacheKeys();

void ClearPictureCache();
