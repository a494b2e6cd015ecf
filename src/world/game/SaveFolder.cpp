#include "world/game/SaveFolder.h"

#include "core/Sjis.h"
#include "core/files/RefusedFiles.h"
#include "core/loop/Options.h"
#include "platform/sys/Files.h"
#include "platform/sys/RealPaths.h"

bool SaveStaysInFolder(const std::string& path) {
  // A whole path a tool names lies where the tool says.
  if (ScenarioFolder.empty() || !path.starts_with(ScenarioFolder)) return true;
  if (!platform::PathExists(path)) return true;
  if (platform::LiesWithin(path, platform::RealRoots({ScenarioFolder}))) return true;
  ReportRefusedFile(path, Sjis("シナリオのフォルダの外を指しています"));
  return false;
}
