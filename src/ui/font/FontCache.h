#pragma once

// The fonts a script asks the message window for, by face and height: each
// opened once and shared while it is kept. The style is not part of the
// key: a face and height asked for again come in the style they were first
// opened with (as the message window has always served them). The cache keeps at
// most kFontCacheSize fonts that nobody else holds; past that the least
// recently used goes first, never a font a window still has selected (it
// stays and is served again). A font opened, not found here, costs a
// running script kFontOpenUnits (WorkMeter), and a scenario's font besides
// what the font library reads and allocates to open it
// (Font::OpeningBytes), by the byte as texts are charged. Before a
// scenario's face is opened, the fonts nobody else holds are closed, least
// recently used first, until what the library keeps for it fits within
// Font::kMostOpenFaceBytes with the scenario's faces open.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {
class Font;
struct FontSpec;
}  // namespace platform

inline constexpr std::size_t kFontCacheSize = 32;
// A face opened at any height takes 0.22 to 0.28 ms (bench/PictureBench.cpp).
inline constexpr std::int64_t kFontOpenUnits = 10000;

// Never null (a face that cannot be opened gives a font that draws nothing).
std::shared_ptr<platform::Font> CachedFont(const platform::FontSpec& spec);
// How many fonts the cache keeps.
std::size_t FontCacheCount();
void ClearFontCache();
