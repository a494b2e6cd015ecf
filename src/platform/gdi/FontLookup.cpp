/*
 * Asks fontconfig which installed file best matches a family name and remembers the answer, a miss
 * included. FindFontFile converts the name to UTF-8 and calls Query only when its map holds no
 * answer. One lock covers both the map and the query, so threads asking at once wait for each
 * other and a name is not queried twice over.
 */
#include "platform/gdi/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>

#include "platform/sys/TextCodec.h"

namespace platform {

namespace {

constexpr std::size_t kMostFamiliesKept = 256;

std::optional<std::string> Query(const std::string& familyUtf8) {
  if (FcInit() == FcFalse) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return std::nullopt;
  // An empty name is left out, so language and configuration alone choose.
  if (!familyUtf8.empty()) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
  }
  if (FcLangSet* langs = FcLangSetCreate()) {
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
  }
  // FcFontMatch expects both substitutions first: the configuration's rules, then defaults for
  // what is still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<std::string> file;
  FcChar8* path = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
    // The path belongs to match, so it is copied before match is destroyed.
    file = reinterpret_cast<const char*>(path);
  }
  FcPatternDestroy(match);
  return file;
}

}  // namespace

std::optional<std::string> FindFontFile(const std::string& familyCp932) {
  static std::mutex lock;
  static std::map<std::string, std::optional<std::string>> found;
  std::lock_guard guard(lock);
  auto it = found.find(familyCp932);
  if (it != found.end()) return it->second;
  std::optional<std::string> file = Query(Cp932ToUtf8(familyCp932));
  // Scripts may name any number of families: the answers kept are bounded,
  // and all forgotten at once past that (a game names a handful).
  if (found.size() >= kMostFamiliesKept) found.clear();
  found.emplace(familyCp932, file);
  return file;
}

}  // namespace platform
