#include <sys/stat.h>

#include <algorithm>

#include "platform/sys/FileNames.h"
#include "platform/sys/Files.h"
#include "platform/sys/FolderIndex.h"
#include "platform/sys/TextCodec.h"

namespace platform {

namespace {

bool ExistsOnDisk(const std::string& diskPath) {
  struct stat st;
  // lstat: a link counts as present even when it leads nowhere, so that the
  // engine's path keeps naming it.
  return lstat(diskPath.c_str(), &st) == 0;
}

std::vector<std::string> SplitComponents(const std::string& normalised) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= normalised.size()) {
    const std::size_t end = std::min(normalised.find('/', start), normalised.size());
    if (end > start) parts.push_back(normalised.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The name on disk inside diskFolder that stands for one engine component, or
// empty when none does. A settled index of the folder answers alone, so a
// name the folder lacks costs a stat of the folder; otherwise the exact
// forms are tried before a listing is read (a folder whose names are all
// found as spelled is never read).
std::string MatchComponent(const std::string& diskFolder, const std::string& component) {
  const filenames::NameMatcher matcher(component);
  const filenames::KeptIndex kept = filenames::KeptIndexOfFolder(diskFolder);
  if (kept.index && kept.settled) return kept.index->Match(component, matcher);
  if (ExistsOnDisk(diskFolder + component)) return component;
  const std::string& utf8 = matcher.Utf8Form();
  if (!utf8.empty() && ExistsOnDisk(diskFolder + utf8)) return utf8;

  const auto index = kept.index ? kept.index : filenames::IndexOfFolder(diskFolder);
  return index ? index->Find(matcher) : std::string();
}

}  // namespace

std::string NormaliseSeparators(const std::string& path) {
  std::string result;
  result.reserve(path.size());
  bool pendingSeparator = false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto c = static_cast<unsigned char>(path[i]);
    if (c == '/' || c == '\\') {
      pendingSeparator = true;
      continue;
    }
    if (pendingSeparator) {
      result.push_back('/');
      pendingSeparator = false;
    }
    result.push_back(path[i]);
    if (IsCp932LeadByte(c) && i + 1 < path.size()) {
      // The trail byte may be 0x5C ("\"), which is part of the character.
      result.push_back(path[++i]);
    }
  }
  if (pendingSeparator) result.push_back('/');
  return result;
}

std::string ResolvePath(const std::string& path) {
  const std::string normalised = NormaliseSeparators(path);
  if (normalised.empty() || ExistsOnDisk(normalised)) return normalised;

  const bool absolute = normalised.front() == '/';
  const bool trailing = normalised.size() > 1 && normalised.back() == '/';
  std::string resolved = absolute ? "/" : "";
  bool matching = true;
  const auto components = SplitComponents(normalised);
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string& component = components[i];
    std::string onDisk = component;
    if (matching && component != "." && component != "..") {
      onDisk = MatchComponent(resolved, component);
      if (onDisk.empty()) {
        // The rest does not exist; it keeps its spelling, so that a file
        // written there gets the name the engine gave it.
        matching = false;
        onDisk = component;
      }
    }
    resolved += onDisk;
    if (i + 1 < components.size() || trailing) resolved += '/';
  }
  return resolved;
}

}  // namespace platform
