#include "platform/gdi/PrivateFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/gdi/Font.h"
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

// Every family name of every face in the file, in the file's own languages.
std::vector<std::string> FamilyNames(const std::string& file) {
  std::vector<std::string> names;
  int count = 0;
  for (int face = 0; face == 0 || face < count; ++face) {
    FcPattern* pattern =
        FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), face, nullptr, &count);
    if (!pattern) break;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
      names.emplace_back(reinterpret_cast<const char*>(name));
    FcPatternDestroy(pattern);
  }
  return names;
}

}  // namespace

bool RegisterPrivateFontFile(const std::string& path) {
  const std::string file = ResolvePath(path);
  if (!IsRegularFile(file)) return false;
  std::vector<std::string> families = FamilyNames(file);
  if (families.empty()) return false;
  std::lock_guard lock(RegistryMutex());
  Registry().push_back(Registered{file, std::move(families)});
  return true;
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

}  // namespace platform
