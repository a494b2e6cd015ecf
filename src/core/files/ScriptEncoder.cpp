#include "core/files/ScriptEncoder.h"

#include "core/Sjis.h"
#include "core/files/RefusedFiles.h"
#include "core/files/Scramble.h"
#include "core/loop/Options.h"
#include "platform/sys/Files.h"
#include "platform/sys/RealPaths.h"

std::string ScriptRootFolder() {
  if (platform::IsDirectory(ScenarioFolder + "script2")) return ScenarioFolder + "script2/";
  return ScenarioFolder + "script/";
}

std::vector<std::string> CollectScriptFiles(const std::string& root) {
  std::vector<std::string> files;
  std::vector<std::string> stack{root};
  // A folder reached again through a link is walked once only; links out of
  // the folder are not followed (the encoder rewrites what it finds).
  platform::FolderWalkGuard walk({root});
  while (!stack.empty()) {
    const std::string folder = stack.back();
    stack.pop_back();
    if (!walk.Enter(folder)) continue;
    for (const platform::DirEntry& entry : platform::FindFiles(folder + "*.dat")) {
      if (!entry.isDirectory && walk.Holds(folder + entry.name))
        files.push_back(folder + entry.name);
    }
    for (const platform::DirEntry& entry : platform::ListDirectory(folder)) {
      if (entry.isDirectory) stack.push_back(folder + entry.name + "/");
    }
  }
  return files;
}

namespace {

// The script reader takes at most 8 MiB of script files together
// (ScriptFileReader::kMostScriptBytes); a larger file is never read as a
// script, and the encoder leaves it as it is.
constexpr std::size_t kMostScriptFileBytes = std::size_t{8} << 20;

}  // namespace

bool EncodeScriptFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  const platform::WholeFile read = platform::ReadWholeFile(path, bytes, kMostScriptFileBytes);
  if (read == platform::WholeFile::TooLarge) {
    ReportRefusedFile(path, Sjis("大きすぎます（8MBまで）"));
  }
  if (read != platform::WholeFile::Read) return false;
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
