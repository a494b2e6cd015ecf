/*
 * Holds the one installed war declaration in a slot that callers read or replace.
 */
#include "flow/WarDeclaration.h"

#include "core/Installed.h"

namespace {

Installed<WarDeclaration> declarationSlot{"WarDeclaration"};

}  // namespace

WarDeclaration& TheWarDeclaration() {
  return *declarationSlot;
}

void SetWarDeclaration(WarDeclaration* declaration) {
  declarationSlot.Set(declaration);
}
