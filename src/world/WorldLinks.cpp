#include "world/WorldLinks.h"

namespace {

WorldLinks*& Installed() {
  static WorldLinks* links = nullptr;
  return links;
}

}  // namespace

WorldLinks* GetWorldLinks() {
  return Installed();
}

void SetWorldLinks(WorldLinks* links) {
  Installed() = links;
}
