#include "platform/gdi/PrivateFonts.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <set>

#include "platform/gdi/Font.h"
#include "platform/gdi/fontfile/FaceCheck.h"
#include "platform/gdi/fontfile/FontFileKind.h"
#include "platform/gdi/fontfile/FontFileWeigher.h"
#include "platform/sys/Files.h"

namespace platform {

namespace {

// What tells a file from a later one without reading it. A file changed
// within the clock step of the stamp seen keeps the stamp: it is then not
// weighed again, and its earlier copy (what was weighed) is what draws.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified = 0;  // nanoseconds
  std::int64_t changed = 0;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::string& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const auto nanos = [](const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
  };
  return FileStamp{st.st_dev, st.st_ino, st.st_size, nanos(st.st_mtim), nanos(st.st_ctim)};
}

struct Registered {
  std::string file;                // path on disk
  std::optional<FileStamp> stamp;  // as it was when read
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  struct Face {
    std::uint32_t index = 0;
    // UTF-8, every name the face gives itself; one list for the faces of a
    // file that give the same names (a collection's faces mostly share
    // their name table).
    std::shared_ptr<const std::vector<std::string>> families;
    std::uint64_t openingBytes = 0;
    std::uint64_t heldBytes = 0;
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

// Files refused, by stamp, so that a file named again and again is weighed
// once; the most recent kept.
constexpr std::size_t kMostRefusedKept = 256;
std::deque<std::pair<FileStamp, FontFileOutcome>>& Refused() {
  static std::deque<std::pair<FileStamp, FontFileOutcome>> refused;
  return refused;
}

// What a list of family names holds: its strings and their records.
std::uint64_t NamesBytes(const std::vector<std::string>& names) {
  std::uint64_t bytes = sizeof(names);
  for (const std::string& name : names) bytes += sizeof(name) + name.capacity();
  return bytes;
}

// What the registry holds: each copy once, however many files (links, or a
// file named again) share it, and each list of family names once. The
// entry at `skip` (the one a new entry replaces) is left out, `added`
// counted besides.
std::uint64_t HeldBytes(const std::vector<Registered>& registry, const Registered* skip = nullptr,
                        const Registered* added = nullptr) {
  std::set<const void*> counted;
  std::uint64_t held = 0;
  const auto count = [&](const Registered& entry) {
    if (counted.insert(entry.bytes.get()).second) held += entry.bytes->size();
    for (const Registered::Face& face : entry.faces)
      if (counted.insert(face.families.get()).second) held += NamesBytes(*face.families);
  };
  for (const Registered& entry : registry)
    if (&entry != skip) count(entry);
  if (added != nullptr) count(*added);
  return held;
}

// Keeps entry in the registry in the place of what was registered from its
// file before, within the bound of what the copies and their names may
// hold together. The registry is not copied: a list of hundreds of
// collections of a hundred faces each copied it whole for every file.
FontFileOutcome Keep(Registered entry) {
  auto& registry = Registry();
  const auto same = std::find_if(registry.begin(), registry.end(),
                                 [&](const Registered& known) { return known.file == entry.file; });
  const Registered* replaced = same != registry.end() ? &*same : nullptr;
  if (HeldBytes(registry, replaced, &entry) > kMostRegisteredFontBytes)
    return FontFileOutcome::TooManyFonts;
  if (same != registry.end()) registry.erase(same);
  registry.push_back(std::move(entry));
  return FontFileOutcome::Registered;
}

// The outcome of a file already weighed as it is now: registered again
// from the copy it gave, or refused again. nullopt when it must be weighed.
std::optional<FontFileOutcome> Known(const std::string& file, const FileStamp& stamp) {
  for (const Registered& known : Registry()) {
    if (known.stamp != stamp) continue;
    if (known.file == file) return FontFileOutcome::Registered;
    Registered again = known;
    again.file = file;
    return Keep(std::move(again));
  }
  for (const auto& [refused, outcome] : Refused())
    if (refused == stamp) return outcome;
  return std::nullopt;
}

FontFileOutcome RememberRefused(const std::optional<FileStamp>& stamp, FontFileOutcome outcome) {
  if (stamp) {
    std::lock_guard lock(RegistryMutex());
    auto& refused = Refused();
    refused.emplace_back(*stamp, outcome);
    if (refused.size() > kMostRefusedKept) refused.pop_front();
  }
  return outcome;
}

std::atomic<std::uint64_t>& FilesWeighed() {
  static std::atomic<std::uint64_t> count{0};
  return count;
}

// Weighs the file and writes its copy within the budget; Registered with
// the entry filled, or why not.
FontFileOutcome Weigh(const std::string& file, Registered& entry, WeighingBudget& budget) {
  // Charged by its size before it is read; a file past the bound is not read.
  const std::uint64_t size = FileSize(file).value_or(0);
  if (size <= kMostFontFileBytes && !budget.Take(size * kStepsPerByteRead))
    return FontFileOutcome::ListTooCostly;
  FilesWeighed().fetch_add(1, std::memory_order_relaxed);
  std::vector<std::uint8_t> bytes;
  switch (ReadWholeFile(file, bytes, kMostFontFileBytes)) {
    case WholeFile::Read:
      break;
    case WholeFile::TooLarge:
      return FontFileOutcome::TooLarge;
    case WholeFile::Missing:
      return FontFileOutcome::NotAFont;
  }
  WeighedFontFile weighed = WeighFontFile(bytes, budget);
  if (weighed.outcome == FontFileOutcome::NotAFont && !OtherFontKind(bytes, bytes.size()).empty())
    return FontFileOutcome::OtherKind;
  if (weighed.outcome != FontFileOutcome::Registered) return weighed.outcome;
  // The file's bytes go before the library opens the copy.
  std::vector<std::uint8_t>().swap(bytes);
  auto drawn = std::make_shared<const std::vector<std::uint8_t>>(std::move(weighed.drawn));
  // The library's own word on each face of the copy: the first face's is
  // the file's.
  std::map<std::vector<std::string>, std::shared_ptr<const std::vector<std::string>>> names;
  for (WeighedFontFile::Face& face : weighed.faces) {
    const CheckedFace checked = CheckFace(*drawn, face.index);
    if (!budget.Spend(checked.openingBytes * kStepsPerByteOpened))
      return FontFileOutcome::ListTooCostly;
    if (checked.verdict != FaceVerdict::Opens) {
      if (face.fileIndex != 0) continue;
      switch (checked.verdict) {
        case FaceVerdict::NeedsHinting:
          return FontFileOutcome::NeedsHinting;
        case FaceVerdict::HoldsTooMuch:
          return FontFileOutcome::HoldsTooMuch;
        case FaceVerdict::CellTooSmall:
          return FontFileOutcome::CellTooSmall;
        default:
          return FontFileOutcome::NotAFont;
      }
    }
    auto& shared = names[face.families];
    if (shared == nullptr)
      shared = std::make_shared<const std::vector<std::string>>(std::move(face.families));
    entry.faces.push_back(
        Registered::Face{face.index, shared, checked.openingBytes, checked.heldBytes});
  }
  entry.bytes = std::move(drawn);
  return FontFileOutcome::Registered;
}

}  // namespace

FontFileOutcome RegisterPrivateFontFile(const std::string& path, WeighingBudget& budget) {
  if (!budget.Take(kStepsPerFileNamed)) return FontFileOutcome::ListTooCostly;
  const std::string file = ResolvePath(path);
  const std::optional<FileStamp> stamp = StampOf(file);
  if (stamp) {
    std::lock_guard lock(RegistryMutex());
    if (const std::optional<FontFileOutcome> known = Known(file, *stamp)) return *known;
  }
  Registered entry{file, stamp, nullptr, {}};
  const FontFileOutcome outcome = Weigh(file, entry, budget);
  // Refused for what was left of a list's budget: another list may have more.
  if (outcome == FontFileOutcome::ListTooCostly) return outcome;
  if (outcome != FontFileOutcome::Registered) return RememberRefused(stamp, outcome);
  std::lock_guard lock(RegistryMutex());
  return Keep(std::move(entry));
}

FontFileOutcome RegisterPrivateFontFile(const std::string& path) {
  WeighingBudget budget(kMostFontListWeighingSteps);
  return RegisterPrivateFontFile(path, budget);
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
  Refused().clear();
}

std::optional<PrivateFont> FindPrivateFont(const std::string& familyUtf8) {
  std::lock_guard lock(RegistryMutex());
  const auto& registry = Registry();
  for (auto it = registry.rbegin(); it != registry.rend(); ++it) {
    for (const Registered::Face& face : it->faces)
      for (const std::string& family : *face.families)
        if (EqualIgnoringAsciiCase(family, familyUtf8))
          return PrivateFont{it->bytes, face.index, it->file, face.openingBytes, face.heldBytes};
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
      families.insert(families.end(), face.families->begin(), face.families->end());
  return families;
}

std::uint64_t PrivateFontFilesWeighed() {
  return FilesWeighed().load(std::memory_order_relaxed);
}

std::uint64_t PrivateFontBytes() {
  std::lock_guard lock(RegistryMutex());
  return HeldBytes(Registry());
}

}  // namespace platform
