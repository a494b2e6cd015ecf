#include "core/files/ScriptEncoder.h"

#include <set>

#include "core/files/Scramble.h"
#include "core/loop/Options.h"
#include "platform/sys/Files.h"

std::string ScriptRootFolder() {
  if (platform::IsDirectory(ScenarioFolder + "script2")) return ScenarioFolder + "script2/";
  return ScenarioFolder + "script/";
}

std::vector<std::string> CollectScriptFiles(const std::string& root) {
  std::vector<std::string> files;
  std::vector<std::string> stack{root};
  // A folder reached again through a link is walked once only.
  std::set<platform::FileId> walked;
  while (!stack.empty()) {
    const std::string folder = stack.back();
    stack.pop_back();
    const auto identity = platform::GetFileId(folder);
    if (!identity || !walked.insert(*identity).second) continue;
    for (const platform::DirEntry& entry : platform::FindFiles(folder + "*.dat")) {
      if (!entry.isDirectory) files.push_back(folder + entry.name);
    }
    for (const platform::DirEntry& entry : platform::ListDirectory(folder)) {
      if (entry.isDirectory) stack.push_back(folder + entry.name + "/");
    }
  }
  return files;
}

bool EncodeScriptFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!platform::ReadFile(path, bytes)) return false;
  if (IsScrambled(bytes.data(), bytes.size())) return true;
  std::vector<std::uint8_t> buffer(ScrambleHeaderSize + bytes.size());
  std::copy(bytes.begin(), bytes.end(), buffer.begin() + ScrambleHeaderSize);
  ScrambleData(buffer.data(), buffer.size());
  return platform::WriteFileReplacing(path, buffer.data(), buffer.size());
}

void EncodeScriptFiles() {
  // Without a chosen scenario there is nothing of a scenario to encode (the
  // bare "script/" would be a folder of the current folder).
  if (ScenarioFolder.empty()) return;
  for (const std::string& file : CollectScriptFiles(ScriptRootFolder())) EncodeScriptFile(file);
}
