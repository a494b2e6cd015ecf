#include "core/files/DataFile.h"

#include <optional>

#include "core/Sjis.h"
#include "core/files/RefusedFiles.h"
#include "core/loop/Options.h"
#include "platform/sys/Files.h"
#include "platform/sys/FolderTree.h"
#include "platform/sys/RealPaths.h"

namespace {

constexpr const char* kImageExtensions[] = {".png", ".jpg", ".bmp"};

// The folders an asset is looked for in, the scenario's first; the default
// folder is not searched a second time when it is the scenario.
std::vector<const std::string*> SearchRoots() {
  std::vector<const std::string*> roots{&ScenarioFolder};
  if (ScenarioFolder != DefaultFolder) roots.push_back(&DefaultFolder);
  return roots;
}

// The folders a data file may lie in once its links are resolved. Before a
// scenario is chosen its names are relative to the program's folder.
std::vector<std::string> DataFolders() {
  return {ScenarioFolder.empty() ? std::string("./") : ScenarioFolder, DefaultFolder, "a_system/"};
}

void ReportOutside(const std::string& path) {
  ReportRefusedFile(path, Sjis("シナリオのフォルダの外を指しています"));
}

std::optional<std::string> SearchTree(const std::string& root, const std::string& name) {
  // The tree's folders and names are kept between look-ups (a battle asks
  // for its map at every start); the walk stays in the scenario's folders
  // and goes round no link. Each folder that may hold the name is asked in
  // the walk's order.
  bool cutShort = false;
  for (const std::string& folder :
       platform::TreeFoldersHolding(root, name, DataFolders(), &cutShort)) {
    if (DataFileExists(folder + name)) return folder + name;
  }
  // A tree past the walk's bounds is searched only as far as they reach.
  if (cutShort) {
    ReportRefusedFile(root, Sjis("フォルダが多すぎるか深すぎます（") +
                                std::to_string(platform::kMostTreeFolders) + Sjis("フォルダ、") +
                                std::to_string(platform::kMostTreeNames) + Sjis("項目、") +
                                std::to_string(platform::kMostWalkDepth) + Sjis("階層まで）"));
  }
  return std::nullopt;
}

}  // namespace

bool NameStaysInFolder(const std::string& name) {
  const std::string normalised = platform::NormaliseSeparators(name);
  bool stays = normalised.empty() || normalised.front() != '/';
  for (std::size_t start = 0; stays && start < normalised.size();) {
    const std::size_t end = std::min(normalised.find('/', start), normalised.size());
    stays = normalised.compare(start, end - start, "..") != 0;
    start = end + 1;
  }
  if (!stays) ReportOutside(name);
  return stays;
}

bool DataFileExists(const std::string& path) {
  if (!platform::PathExists(path)) return false;
  if (platform::LiesWithin(path, platform::RealRoots(DataFolders()))) return true;
  ReportOutside(path);
  return false;
}

std::string ResolveDataPath(const std::string& name) {
  if (!NameStaysInFolder(name)) return {};
  std::string inScenario = ScenarioFolder + name;
  if (DataFileExists(inScenario)) return inScenario;
  std::string inDefault = DefaultFolder + name;
  if (platform::PathExists(inDefault) && !DataFileExists(inDefault)) return {};
  return inDefault;
}

std::string FindDataFile(const std::string& name) {
  if (name.find('.') != std::string::npos) return ResolveDataPath(name);
  if (!NameStaysInFolder(name)) return {};
  for (const std::string* folder : SearchRoots()) {
    for (const char* extension : kImageExtensions) {
      std::string candidate = *folder + name + extension;
      if (DataFileExists(candidate)) return candidate;
    }
  }
  return ResolveDataPath(name);
}

std::string FindDataFileInTree(const std::string& name, const std::string& folder) {
  if (!NameStaysInFolder(folder + name)) return {};
  for (const std::string* root : SearchRoots()) {
    if (auto found = SearchTree(*root + folder, name)) return *found;
  }
  return ResolveDataPath(folder + name);
}

std::vector<std::string> ListImageFiles(const std::string& folder, const std::string& pattern) {
  if (!NameStaysInFolder(folder + pattern)) return {};
  for (const std::string* root : SearchRoots()) {
    std::vector<std::string> paths;
    for (const char* extension : kImageExtensions) {
      for (const auto& entry : platform::FindFiles(*root + folder + pattern + extension)) {
        const std::string path = *root + folder + entry.name;
        if (!entry.isDirectory && DataFileExists(path)) paths.push_back(path);
      }
    }
    if (!paths.empty()) return paths;
  }
  return {};
}
