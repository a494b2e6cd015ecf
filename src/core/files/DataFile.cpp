#include "core/files/DataFile.h"

#include <deque>
#include <optional>
#include <set>

#include "core/loop/Options.h"
#include "platform/sys/Files.h"

namespace {

constexpr const char* kImageExtensions[] = {".png", ".jpg", ".bmp"};

// The folders an asset is looked for in, the scenario's first; the default
// folder is not searched a second time when it is the scenario.
std::vector<const std::string*> SearchRoots() {
  std::vector<const std::string*> roots{&ScenarioFolder};
  if (ScenarioFolder != DefaultFolder) roots.push_back(&DefaultFolder);
  return roots;
}

std::optional<std::string> SearchTree(const std::string& root, const std::string& name) {
  // Folders are remembered by where they lie on disk, so that a link back up
  // the tree cannot make the walk go round for ever.
  std::set<platform::FileId> visited;
  std::deque<std::string> queue{root};
  while (!queue.empty()) {
    const std::string folder = std::move(queue.front());
    queue.pop_front();
    if (!platform::IsDirectory(folder)) continue;
    const auto identity = platform::GetFileId(folder);
    if (!identity || !visited.insert(*identity).second) continue;
    if (platform::PathExists(folder + name)) return folder + name;
    for (const auto& entry : platform::ListDirectory(folder)) {
      if (entry.isDirectory) queue.push_back(folder + entry.name + "/");
    }
  }
  return std::nullopt;
}

}  // namespace

std::string ResolveDataPath(const std::string& name) {
  std::string inScenario = ScenarioFolder + name;
  if (platform::PathExists(inScenario)) return inScenario;
  return DefaultFolder + name;
}

std::string FindDataFile(const std::string& name) {
  if (name.find('.') != std::string::npos) return ResolveDataPath(name);
  for (const std::string* folder : SearchRoots()) {
    for (const char* extension : kImageExtensions) {
      std::string candidate = *folder + name + extension;
      if (platform::PathExists(candidate)) return candidate;
    }
  }
  return ResolveDataPath(name);
}

std::string FindDataFileInTree(const std::string& name, const std::string& folder) {
  for (const std::string* root : SearchRoots()) {
    if (auto found = SearchTree(*root + folder, name)) return *found;
  }
  return ResolveDataPath(folder + name);
}

std::vector<std::string> ListImageFiles(const std::string& folder, const std::string& pattern) {
  for (const std::string* root : SearchRoots()) {
    std::vector<std::string> paths;
    for (const char* extension : kImageExtensions) {
      for (const auto& entry : platform::FindFiles(*root + folder + pattern + extension)) {
        if (!entry.isDirectory) paths.push_back(*root + folder + entry.name);
      }
    }
    if (!paths.empty()) return paths;
  }
  return {};
}
