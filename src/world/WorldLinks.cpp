/*
 * Keeps one program-wide pointer to the installed links, null until set and never deleted here.
 */
#include "world/WorldLinks.h"

namespace {

WorldLinks*& WorldLinksSlot() {
  static WorldLinks* links = nullptr;
  return links;
}

}  // namespace

WorldLinks* GetWorldLinks() {
  return WorldLinksSlot();
}

void SetWorldLinks(WorldLinks* links) {
  WorldLinksSlot() = links;
}
