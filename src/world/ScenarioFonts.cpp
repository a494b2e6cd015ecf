#include "world/ScenarioFonts.h"

#include "core/files/DataFile.h"
#include "platform/gdi/Font.h"

std::vector<std::string> RegisterScenarioFonts(const std::vector<std::string>& fontFiles) {
  std::vector<std::string> registered;
  for (const std::string& file : fontFiles) {
    if (file.empty()) continue;
    std::string path = ResolveDataPath("image/" + file);
    if (platform::RegisterPrivateFontFile(path)) registered.push_back(path);
  }
  return registered;
}
