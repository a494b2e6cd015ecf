/*
 * Holds the installed flow as a plain pointer and never deletes it.
 */
#include "ui/sheet/SheetFlow.h"

namespace {
SheetFlow* gFlow = nullptr;
}

SheetFlow* CurrentSheetFlow() {
  return gFlow;
}

void SetSheetFlow(SheetFlow* flow) {
  gFlow = flow;
}
