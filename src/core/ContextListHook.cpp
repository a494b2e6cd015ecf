#include "core/ContextListHook.h"

#include <utility>

#include "core/Installed.h"

namespace {

// Made with the program, so that the check of the program's set-up sees
// it whether or not anything read a list yet.
Hook<std::vector<std::string>(const std::string&)> installedReader{"ContextListReader"};

}  // namespace

void SetContextListReader(ContextListReader reader) {
  installedReader = std::move(reader);
}

std::vector<std::string> ReadContextList(const std::string& key) {
  return installedReader ? installedReader(key) : std::vector<std::string>{};
}
