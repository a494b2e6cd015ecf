#include "core/ContextListHook.h"

#include <utility>

namespace {

ContextListReader& Reader() {
  static ContextListReader reader;
  return reader;
}

}  // namespace

void SetContextListReader(ContextListReader reader) {
  Reader() = std::move(reader);
}

std::vector<std::string> ReadContextList(const std::string& key) {
  const ContextListReader& reader = Reader();
  return reader ? reader(key) : std::vector<std::string>{};
}
