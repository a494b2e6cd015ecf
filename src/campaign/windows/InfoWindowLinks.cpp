/*
 * Hands out one shared set of do-nothing links, built on the first call.
 */
#include "campaign/windows/InfoWindowLinks.h"

InfoWindowLinks& NoInfoWindowLinks() {
  static InfoWindowLinks none;
  return none;
}
