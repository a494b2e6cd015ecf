#pragma once

// The fonts a script asks the message window for, by face, height and
// style: each opened once and shared while it is kept. The cache keeps at
// most kFontCacheSize fonts that nobody else holds; past that the least
// recently used goes first, never a font a window still has selected (it
// stays and is served again). A font opened, not found here, costs a
// running script kFontOpenUnits (WorkMeter).

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {
class Font;
struct FontSpec;
}  // namespace platform

inline constexpr std::size_t kFontCacheSize = 32;
// A face opened at any height takes about 0.28 ms (bench/PictureBench.cpp).
inline constexpr std::int64_t kFontOpenUnits = 10000;

// Never null (a face that cannot be opened gives a font that draws nothing).
std::shared_ptr<platform::Font> CachedFont(const platform::FontSpec& spec);
// How many fonts the cache keeps.
std::size_t FontCacheCount();
void ClearFontCache();
