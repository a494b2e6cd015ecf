#include "ui/system/SystemWindowLinks.h"

namespace {

SystemWindowLinks noLinks;
SystemWindowLinks* gLinks = nullptr;

}  // namespace

SystemWindowLinks& SystemLinks() {
  return gLinks != nullptr ? *gLinks : noLinks;
}

void SetSystemWindowLinks(SystemWindowLinks* links) {
  gLinks = links;
}
