#include "core/image/PictureCache.h"

#include <algorithm>
#include <list>
#include <map>

#include "core/files/DataFile.h"
#include "core/image/ImageFile.h"
#include "core/image/PictureFade.h"

bool FullbodyDetail = false;

namespace {

struct Pictures {
  std::map<std::string, std::shared_ptr<DibSurface>> byKey;
  std::list<std::string> recency;  // least recently used first
};

Pictures& Cache() {
  static Pictures cache;
  return cache;
}

}  // namespace

std::shared_ptr<DibSurface> GetPicture(const std::string& name, std::int32_t variant) {
  const std::string key = variant == 0 ? name : name + std::to_string(variant);
  Pictures& cache = Cache();
  if (const auto it = cache.byKey.find(key); it != cache.byKey.end()) {
    cache.recency.remove(key);
    cache.recency.push_back(key);
    return it->second;
  }

  auto surface = std::make_shared<DibSurface>();
  if (!LoadImageFile(FindDataFile("picture/" + name), *surface)) return nullptr;
  if (variant != 0) ApplyFringeFade(*surface->SelectedBitmap(), variant);

  // One eviction per insertion: the cache holds at most limit + 1 pictures.
  const std::size_t limit = FullbodyDetail ? kPictureCacheLimitFullbody : kPictureCacheLimit;
  if (cache.recency.size() > limit) {
    const std::string oldest = cache.recency.front();
    cache.recency.pop_front();
    // A window that still shows the evicted picture keeps it alive until it
    // lets go; the cache only drops its own hold.
    cache.byKey.erase(oldest);
  }
  cache.recency.push_back(key);
  cache.byKey[key] = surface;
  return surface;
}

std::vector<std::string> PictureCacheKeys() {
  const auto& recency = Cache().recency;
  return std::vector<std::string>(recency.begin(), recency.end());
}

void ClearPictureCache() {
  Pictures& cache = Cache();
  cache.byKey.clear();
  cache.recency.clear();
}
