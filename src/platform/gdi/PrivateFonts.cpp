#include "platform/gdi/PrivateFonts.h"

#include <algorithm>
#include <mutex>

#include "platform/gdi/Font.h"
#include "platform/gdi/fontfile/FaceCheck.h"
#include "platform/gdi/fontfile/FontFileKind.h"
#include "platform/gdi/fontfile/FontFileWeigher.h"
#include "platform/sys/Files.h"

namespace platform {

namespace {

struct Registered {
  std::string file;  // path on disk
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  struct Face {
    std::uint32_t index = 0;
    std::vector<std::string> families;  // UTF-8, every name the face gives itself
    std::uint64_t openingBytes = 0;
  };
  std::vector<Face> faces;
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

std::uint64_t HeldBytes(const std::vector<Registered>& registry) {
  std::uint64_t held = 0;
  for (const Registered& entry : registry) held += entry.bytes->size();
  return held;
}

}  // namespace

FontFileOutcome RegisterPrivateFontFile(const std::string& path) {
  const std::string file = ResolvePath(path);
  std::vector<std::uint8_t> bytes;
  switch (ReadWholeFile(file, bytes, kMostFontFileBytes)) {
    case WholeFile::Read:
      break;
    case WholeFile::TooLarge:
      return FontFileOutcome::TooLarge;
    case WholeFile::Missing:
      return FontFileOutcome::NotAFont;
  }
  WeighedFontFile weighed = WeighFontFile(bytes);
  if (weighed.outcome == FontFileOutcome::NotAFont && !OtherFontKind(bytes, bytes.size()).empty())
    return FontFileOutcome::OtherKind;
  if (weighed.outcome != FontFileOutcome::Registered) return weighed.outcome;
  Registered entry{file, nullptr, {}};
  auto drawn = std::make_shared<const std::vector<std::uint8_t>>(std::move(weighed.drawn));
  // The library's own word on each face of the copy: the first face's is
  // the file's.
  for (WeighedFontFile::Face& face : weighed.faces) {
    const FaceVerdict verdict = CheckFace(*drawn, face.index);
    if (verdict != FaceVerdict::Opens) {
      if (face.fileIndex != 0) continue;
      return verdict == FaceVerdict::NeedsHinting ? FontFileOutcome::NeedsHinting
                                                  : FontFileOutcome::NotAFont;
    }
    entry.faces.push_back(
        Registered::Face{face.index, std::move(face.families), face.openingBytes});
  }
  entry.bytes = std::move(drawn);
  std::lock_guard lock(RegistryMutex());
  auto& registry = Registry();
  // Registered again (a new game reads the scenario's settings again): the
  // new copy takes the old one's place.
  const auto same = [&](const Registered& known) { return known.file == file; };
  std::uint64_t held = HeldBytes(registry);
  for (const Registered& known : registry)
    if (same(known)) held -= known.bytes->size();
  if (held + entry.bytes->size() > kMostRegisteredFontBytes) return FontFileOutcome::TooManyFonts;
  std::erase_if(registry, same);
  registry.push_back(std::move(entry));
  return FontFileOutcome::Registered;
}

std::string OtherFontFileKind(const std::string& path) {
  const std::string file = ResolvePath(path);
  std::vector<std::uint8_t> start;
  const std::optional<std::uint64_t> size = FileSize(file);
  if (!size || !ReadFile(file, start, 64)) return {};
  return OtherFontKind(start, *size);
}

void ClearPrivateFontFiles() {
  std::lock_guard lock(RegistryMutex());
  Registry().clear();
}

std::optional<PrivateFont> FindPrivateFont(const std::string& familyUtf8) {
  std::lock_guard lock(RegistryMutex());
  const auto& registry = Registry();
  for (auto it = registry.rbegin(); it != registry.rend(); ++it) {
    for (const Registered::Face& face : it->faces)
      for (const std::string& family : face.families)
        if (EqualIgnoringAsciiCase(family, familyUtf8))
          return PrivateFont{it->bytes, face.index, it->file, face.openingBytes};
  }
  return std::nullopt;
}

std::optional<std::string> FindPrivateFontFile(const std::string& familyUtf8) {
  std::optional<PrivateFont> font = FindPrivateFont(familyUtf8);
  if (!font) return std::nullopt;
  return font->file;
}

std::vector<std::string> PrivateFontFamilies() {
  std::lock_guard lock(RegistryMutex());
  std::vector<std::string> families;
  const auto& registry = Registry();
  for (auto it = registry.rbegin(); it != registry.rend(); ++it)
    for (const Registered::Face& face : it->faces)
      families.insert(families.end(), face.families.begin(), face.families.end());
  return families;
}

std::uint64_t PrivateFontBytes() {
  std::lock_guard lock(RegistryMutex());
  return HeldBytes(Registry());
}

}  // namespace platform
