#include "core/image/PictureCache.h"

#include <list>
#include <map>

#include "core/WorkMeter.h"
#include "core/files/DataFile.h"
#include "core/image/ImageFile.h"
#include "core/image/PictureBudget.h"
#include "core/image/PictureFade.h"

bool FullbodyDetail = false;

namespace {

struct Entry {
  std::shared_ptr<DibSurface> surface;
  std::size_t bytes = 0;
  std::list<std::string>::iterator recent;
};

struct Pictures {
  std::map<std::string, Entry> byKey;
  std::list<std::string> recency;  // least recently used first
  std::size_t bytes = 0;
};

Pictures& Cache() {
  static Pictures cache;
  return cache;
}

std::size_t PixelBytes(const DibSurface& surface) {
  return static_cast<std::size_t>(surface.bitmap.width) *
         static_cast<std::size_t>(surface.bitmap.height) * 4;
}

// Lets go of the least recently used pictures nobody else holds while the
// cache is over what it may keep. Held pictures stay, so that a picture on
// the screen is never decoded a second time.
template <typename Over>
void LetGo(Pictures& cache, Over over) {
  auto it = cache.recency.begin();
  while (it != cache.recency.end() && over()) {
    const auto entry = cache.byKey.find(*it);
    if (entry->second.surface.use_count() > 1) {
      ++it;
      continue;
    }
    cache.bytes -= entry->second.bytes;
    cache.byKey.erase(entry);
    it = cache.recency.erase(it);
  }
}

// Back within the cache's count and bytes.
void Trim(Pictures& cache) {
  const std::size_t limit = (FullbodyDetail ? kPictureCacheLimitFullbody : kPictureCacheLimit) + 1;
  LetGo(cache, [&] { return cache.byKey.size() > limit || cache.bytes > kPictureCacheBytes; });
}

// The cached surface under the key, made the most recent; else the file
// loaded (and reshaped by the variant) and kept.
std::shared_ptr<DibSurface> Lookup(const std::string& key, const std::string& path,
                                   std::int32_t variant, const ImageAdmit& admit = {}) {
  WorkMeter::ChargeText(key);
  Pictures& cache = Cache();
  if (const auto it = cache.byKey.find(key); it != cache.byKey.end()) {
    cache.recency.splice(cache.recency.end(), cache.recency, it->second.recent);
    return it->second.surface;
  }
  auto surface = std::make_shared<DibSurface>();
  if (!LoadImageFile(FindDataFile(path), *surface, admit)) return nullptr;
  if (variant != 0) ApplyFringeFade(*surface->SelectedBitmap(), variant);
  Entry& entry = cache.byKey[key];
  entry.surface = surface;
  entry.bytes = PixelBytes(*surface);
  entry.recent = cache.recency.insert(cache.recency.end(), key);
  cache.bytes += entry.bytes;
  Trim(cache);
  return surface;
}

}  // namespace

std::shared_ptr<DibSurface> GetPicture(const std::string& name, std::int32_t variant,
                                       const ImageAdmit& admit) {
  const std::string path = "picture/" + name;
  return Lookup(variant == 0 ? path : path + "#" + std::to_string(variant), path, variant, admit);
}

std::shared_ptr<const DibSurface> GetImageFile(const std::string& folder, const std::string& name,
                                               const ImageAdmit& admit) {
  const std::string path = folder + "/" + name;
  return Lookup(path, path, 0, admit);
}

std::vector<std::string> PictureCacheKeys() {
  const auto& recency = Cache().recency;
  return std::vector<std::string>(recency.begin(), recency.end());
}

std::size_t PictureCacheBytes() {
  return Cache().bytes;
}

void DropUnheldPictures(std::uint64_t room) {
  LetGo(Cache(), [room] { return PictureBytesHeld() + room > kPictureBudgetBytes; });
}

void ClearPictureCache() {
  Pictures& cache = Cache();
  cache.byKey.clear();
  cache.recency.clear();
  cache.bytes = 0;
}
