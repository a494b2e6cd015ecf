#include "app/LoadingLinks.h"

namespace {
LoadingLinks* installed = nullptr;
}  // namespace

LoadingLinks& TheLoadingLinks() {
  static LoadingLinks standIn;
  return installed ? *installed : standIn;
}

void SetLoadingLinks(LoadingLinks* links) {
  installed = links;
}
