/*
 * Looks fonts up by face and height, and on a miss charges the work, makes room and opens one. The
 * list orders the fonts by last use and owns them, while the map finds their list nodes, so both
 * must change together.
 */
#include "ui/font/FontCache.h"

#include <list>
#include <map>
#include <string>
#include <utility>

#include "core/WorkMeter.h"
#include "platform/gdi/Font.h"

namespace {

using FontKey = std::pair<std::string, std::int32_t>;

struct Fonts {
  std::list<std::pair<FontKey, std::shared_ptr<platform::Font>>> recency;  // least recent first
  std::map<FontKey, decltype(recency)::iterator> byKey;
};

Fonts& Cache() {
  static Fonts cache;
  return cache;
}

// Closes the fonts nobody else holds, least recently used first, while
// tooMany says there are too many.
template <typename TooMany>
void Trim(Fonts& cache, TooMany tooMany) {
  auto it = cache.recency.begin();
  while (it != cache.recency.end() && tooMany()) {
    // A count of 1 is the list's own reference.
    if (it->second.use_count() > 1) {
      ++it;
      continue;
    }
    // The map entry goes first, because its key is read from the node erased next.
    cache.byKey.erase(it->first);
    it = cache.recency.erase(it);
  }
}

}  // namespace

std::shared_ptr<platform::Font> CachedFont(const platform::FontSpec& spec) {
  WorkMeter::ChargeText(spec.face);
  Fonts& cache = Cache();
  FontKey key{spec.face, spec.height};
  if (const auto it = cache.byKey.find(key); it != cache.byKey.end()) {
    // Splicing moves the node to the most recent end and keeps the map's iterator valid.
    cache.recency.splice(cache.recency.end(), cache.recency, it->second);
    return it->second->second;
  }
  WorkMeter::Charge(kFontOpenUnits);
  if (const std::uint64_t bytes = platform::Font::OpeningBytes(spec))
    WorkMeter::ChargeBytes(static_cast<std::size_t>(bytes));
  // Room for what the library will keep for a scenario's face.
  if (const std::uint64_t held = platform::Font::HeldBytes(spec)) {
    Trim(cache, [held] {
      return platform::Font::OpenFaceBytes() + held > platform::Font::kMostOpenFaceBytes;
    });
  }
  std::shared_ptr<platform::Font> font = platform::Font::Create(spec);
  cache.recency.emplace_back(key, font);
  cache.byKey.emplace(std::move(key), std::prev(cache.recency.end()));
  // The local font is a second reference, so this trim cannot close the font just opened.
  Trim(cache, [&cache] { return cache.byKey.size() > kFontCacheSize; });
  return font;
}

std::size_t FontCacheCount() {
  return Cache().byKey.size();
}

void ClearFontCache() {
  Fonts& cache = Cache();
  // Fonts held elsewhere outlive the clearing.
  cache.byKey.clear();
  cache.recency.clear();
}
