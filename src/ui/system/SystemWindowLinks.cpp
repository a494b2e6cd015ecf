/*
 * Holds the one process-wide slot through which the system windows reach the installed links.
 */
#include "ui/system/SystemWindowLinks.h"

#include "core/Installed.h"

namespace {

Installed<SystemWindowLinks> systemLinksSlot{"SystemWindowLinks"};

}  // namespace

SystemWindowLinks& SystemLinks() {
  return *systemLinksSlot;
}

void SetSystemWindowLinks(SystemWindowLinks* links) {
  systemLinksSlot.Set(links);
}
