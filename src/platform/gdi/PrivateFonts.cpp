#include "platform/gdi/PrivateFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/gdi/Font.h"
#include "platform/gdi/FontFileHeader.h"
#include "platform/sys/Files.h"

namespace platform {

namespace {

struct Registered {
  std::string file;                   // path on disk
  std::vector<std::string> families;  // UTF-8, every name the file gives itself
};

std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<Registered>& Registry() {
  static std::vector<Registered> registry;
  return registry;
}

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return lower(x) == lower(y);
  });
}

std::atomic<std::uint64_t>& FacesQueried() {
  static std::atomic<std::uint64_t> count{0};
  return count;
}

// The family names of one face, in the file's own languages; faces: how
// many the file holds by the library's reading (unchanged when it cannot be
// read). False when the face cannot be read.
bool AddFamilyNames(const std::string& file, std::uint32_t face, std::vector<std::string>& names,
                    int& faces) {
  FacesQueried().fetch_add(1, std::memory_order_relaxed);
  FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()),
                                       static_cast<int>(face), nullptr, &faces);
  if (!pattern) return false;
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    names.emplace_back(reinterpret_cast<const char*>(name));
  FcPatternDestroy(pattern);
  return true;
}

// Every family name of the faces kept: those the header check kept, or for
// a file of another format as many as the library finds, up to the same
// bound. Each face is queried once.
std::vector<std::string> FamilyNames(const std::string& file, const FontFileFaces& faces) {
  std::vector<std::string> names;
  int count = 0;
  if (faces.sfnt) {
    for (std::uint32_t face : faces.faces) AddFamilyNames(file, face, names, count);
    return names;
  }
  for (std::uint32_t face = 0; face < kMostFontFaces; ++face) {
    if (!AddFamilyNames(file, face, names, count) || static_cast<int>(face) + 1 >= count) break;
  }
  return names;
}

}  // namespace

FontFileOutcome RegisterPrivateFontFile(const std::string& path) {
  const std::string file = ResolvePath(path);
  const FontFileFaces faces = ReadFontFileFaces(file);
  if (faces.outcome != FontFileOutcome::Registered) return faces.outcome;
  std::vector<std::string> families = FamilyNames(file, faces);
  if (families.empty()) return FontFileOutcome::NotAFont;
  std::lock_guard lock(RegistryMutex());
  Registry().push_back(Registered{file, std::move(families)});
  return FontFileOutcome::Registered;
}

void ClearPrivateFontFiles() {
  std::lock_guard lock(RegistryMutex());
  Registry().clear();
}

std::optional<std::string> FindPrivateFontFile(const std::string& familyUtf8) {
  std::lock_guard lock(RegistryMutex());
  const auto& registry = Registry();
  for (auto it = registry.rbegin(); it != registry.rend(); ++it) {
    for (const std::string& family : it->families)
      if (EqualIgnoringAsciiCase(family, familyUtf8)) return it->file;
  }
  return std::nullopt;
}

std::uint64_t PrivateFontFacesQueried() {
  return FacesQueried().load(std::memory_order_relaxed);
}

}  // namespace platform
