#include "platform/gdi/PrivateFonts.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/gdi/Font.h"
#include "platform/gdi/FontNameIndex.h"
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

// What the files of the same bytes share (links to one file, or copies of
// it): the copy the font library reads, its faces, and their names in the
// index, once.
struct Copy {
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
  std::size_t digest = 0;  // of the bytes
  // What it holds: its bytes, its name lists and its names' entries in
  // the index.
  std::uint64_t held = 0;
  // The registrations of the files it was made from, by their order.
  std::set<std::uint64_t> registrations;
};

struct Registered {
  std::string file;                // path on disk
  std::optional<FileStamp> stamp;  // as it was when read
  std::uint64_t copy = 0;
};

// The registered files, by the order of their registration (the last wins
// a name), their copies by number, and the index of their names.
struct Registry {
  std::map<std::uint64_t, Registered> files;
  std::unordered_map<std::string, std::uint64_t> orderOfFile;
  std::unordered_map<std::uint64_t, Copy> copies;
  std::unordered_multimap<std::size_t, std::uint64_t> copiesByDigest;
  FontNameIndex names;
  std::uint64_t held = 0;
  std::uint64_t lastOrder = 0;
  std::uint64_t lastCopy = 0;
};

std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

Registry& TheRegistry() {
  static Registry registry;
  return registry;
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

// What a copy made now will hold once kept: its bytes, each list of
// family names once, and an entry in the index for each of their names
// (an estimate from above: names the lists share count for each).
std::uint64_t HeldBy(const Copy& copy) {
  std::uint64_t held = copy.bytes->capacity();
  std::set<const std::vector<std::string>*> counted;
  for (const Copy::Face& face : copy.faces) {
    if (!counted.insert(face.families.get()).second) continue;
    held += NamesBytes(*face.families);
    for (const std::string& name : *face.families) held += name.size() + FontNameIndex::kEntryBytes;
  }
  return held;
}

std::size_t DigestOf(const std::vector<std::uint8_t>& bytes) {
  return std::hash<std::string_view>()(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A copy kept already that holds the same bytes as this one, or 0.
std::uint64_t SameCopy(const Registry& registry, const Copy& copy) {
  const auto [first, last] = registry.copiesByDigest.equal_range(copy.digest);
  for (auto it = first; it != last; ++it)
    if (*registry.copies.at(it->second).bytes == *copy.bytes) return it->second;
  return 0;
}

// The registration at order goes: its copy with it when no other file
// holds the copy, or the copy's names move to its latest registration.
void Forget(Registry& registry, std::uint64_t order) {
  const auto file = registry.files.find(order);
  const std::uint64_t number = file->second.copy;
  registry.files.erase(file);
  Copy& copy = registry.copies.at(number);
  copy.registrations.erase(order);
  if (!copy.registrations.empty()) {
    registry.names.Move(number, *copy.registrations.rbegin());
    return;
  }
  registry.names.Remove(number);
  registry.held -= copy.held;
  const auto [first, last] = registry.copiesByDigest.equal_range(copy.digest);
  for (auto it = first; it != last; ++it)
    if (it->second == number) {
      registry.copiesByDigest.erase(it);
      break;
    }
  registry.copies.erase(number);
}

// Registers file with a copy: the one numbered copyNumber, or fresh (one of
// the same bytes kept already is taken instead), in the place of what was
// registered from the file before, within the bound of what the copies
// and their names may hold together.
FontFileOutcome Keep(const std::string& file, const std::optional<FileStamp>& stamp,
                     std::uint64_t copyNumber, std::optional<Copy> fresh) {
  Registry& registry = TheRegistry();
  if (fresh) {
    fresh->digest = DigestOf(*fresh->bytes);
    if (const std::uint64_t same = SameCopy(registry, *fresh)) {
      copyNumber = same;
      fresh.reset();
    }
  }
  const auto replaced = registry.orderOfFile.find(file);
  std::uint64_t freed = 0;
  if (replaced != registry.orderOfFile.end()) {
    const std::uint64_t held = registry.files.at(replaced->second).copy;
    const Copy& copy = registry.copies.at(held);
    if (held != copyNumber && copy.registrations.size() == 1) freed = copy.held;
  }
  const std::uint64_t added = fresh ? HeldBy(*fresh) : 0;
  if (registry.held - freed + added > kMostRegisteredFontBytes)
    return FontFileOutcome::TooManyFonts;
  const std::uint64_t order = ++registry.lastOrder;
  if (fresh) {
    copyNumber = ++registry.lastCopy;
    Copy& copy = registry.copies.emplace(copyNumber, std::move(*fresh)).first->second;
    copy.held = added;
    registry.held += added;
    registry.copiesByDigest.emplace(copy.digest, copyNumber);
    std::vector<const std::vector<std::string>*> names;
    for (const Copy::Face& face : copy.faces) names.push_back(face.families.get());
    registry.names.Add(copyNumber, order, names);
  } else {
    registry.names.Move(copyNumber, order);
  }
  registry.copies.at(copyNumber).registrations.insert(order);
  if (replaced != registry.orderOfFile.end()) Forget(registry, replaced->second);
  registry.files.emplace(order, Registered{file, stamp, copyNumber});
  registry.orderOfFile[file] = order;
  return FontFileOutcome::Registered;
}

// The outcome of a file already weighed as it is now: registered again
// with the copy it gave, or refused again. nullopt when it must be weighed.
std::optional<FontFileOutcome> Known(const std::string& file, const FileStamp& stamp) {
  const Registry& registry = TheRegistry();
  if (const auto same = registry.orderOfFile.find(file);
      same != registry.orderOfFile.end() && registry.files.at(same->second).stamp == stamp)
    return FontFileOutcome::Registered;
  for (const auto& [order, known] : registry.files) {
    if (known.stamp == stamp) return Keep(file, stamp, known.copy, std::nullopt);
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
// the copy filled, or why not.
FontFileOutcome Weigh(const std::string& file, Copy& copy, WeighingBudget& budget) {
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
  // The file's bytes go before the library opens the copy, and so does the
  // room the copy did not fill (it was reserved from what the file held):
  // a copy keeps the memory it holds, and no more.
  std::vector<std::uint8_t>().swap(bytes);
  weighed.drawn.shrink_to_fit();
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
    if (shared == nullptr) {
      // Its names go into the index once the copy is kept (FontNameIndex):
      // each walks the tree of the names registered.
      std::uint64_t indexed = 0;
      for (const std::string& name : face.families)
        indexed += kStepsPerNameIndexed + name.size() * kStepsPerNameLetterIndexed;
      if (!budget.Take(indexed)) return FontFileOutcome::ListTooCostly;
      shared = std::make_shared<const std::vector<std::string>>(std::move(face.families));
    }
    copy.faces.push_back(Copy::Face{face.index, shared, checked.openingBytes, checked.heldBytes});
  }
  copy.bytes = std::move(drawn);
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
  Copy copy;
  const FontFileOutcome outcome = Weigh(file, copy, budget);
  // Refused for what was left of a list's budget: another list may have more.
  if (outcome == FontFileOutcome::ListTooCostly) return outcome;
  if (outcome != FontFileOutcome::Registered) return RememberRefused(stamp, outcome);
  std::lock_guard lock(RegistryMutex());
  return Keep(file, stamp, 0, std::move(copy));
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
  Registry& registry = TheRegistry();
  registry.files.clear();
  registry.orderOfFile.clear();
  registry.copies.clear();
  registry.copiesByDigest.clear();
  registry.names.Clear();
  registry.held = 0;
  Refused().clear();
}

std::optional<PrivateFont> FindPrivateFont(const std::string& familyUtf8) {
  std::lock_guard lock(RegistryMutex());
  const Registry& registry = TheRegistry();
  const std::optional<FontNameIndex::Found> found = registry.names.Find(familyUtf8);
  if (!found) return std::nullopt;
  const Copy& copy = registry.copies.at(found->copy);
  const Copy::Face& face = copy.faces[found->face];
  const std::string& file = registry.files.at(*copy.registrations.rbegin()).file;
  return PrivateFont{copy.bytes, face.index, file, face.openingBytes, face.heldBytes};
}

std::optional<std::string> FindPrivateFontFile(const std::string& familyUtf8) {
  std::optional<PrivateFont> font = FindPrivateFont(familyUtf8);
  if (!font) return std::nullopt;
  return font->file;
}

std::vector<std::string> PrivateFontFamilies() {
  std::lock_guard lock(RegistryMutex());
  std::vector<std::string> families;
  const Registry& registry = TheRegistry();
  // Each copy once, by its latest registration.
  std::set<std::uint64_t> listed;
  for (auto it = registry.files.rbegin(); it != registry.files.rend(); ++it) {
    if (!listed.insert(it->second.copy).second) continue;
    for (const Copy::Face& face : registry.copies.at(it->second.copy).faces)
      families.insert(families.end(), face.families->begin(), face.families->end());
  }
  return families;
}

std::uint64_t PrivateFontFilesWeighed() {
  return FilesWeighed().load(std::memory_order_relaxed);
}

std::uint64_t PrivateFontBytes() {
  std::lock_guard lock(RegistryMutex());
  return TheRegistry().held;
}

std::uint64_t PrivateFontNamesCompared() {
  std::lock_guard lock(RegistryMutex());
  return TheRegistry().names.Compared();
}

}  // namespace platform
